#pragma once
// The layout of the main window: its 13 controls in table order. The window carries the name
// "quarrow3Layout" and every control its layout id.
#include "kit/gui/Button.h"
#include "kit/gui/DropList.h"
#include "kit/gui/EditString.h"
#include "kit/gui/Label.h"
#include "kit/gui/MenuBar.h"
#include "kit/gui/TopWindow.h"

template <class T>
class Withquarrow3Layout : public T {
public:
    kit::MenuBar menu;
    kit::EditString basepathedit;
    kit::Label pathlabel;
    kit::Label findlabel;
    kit::Button clearbutton;
    kit::DropList finddroplist;
    kit::DropList lookupdroplist;
    kit::Label status_label;
    kit::EditString criteria;
    kit::Button choosepathbutton;
    kit::Button searchbutton;
    kit::Label matchlabel;
    kit::Label criterialabel;

    ~Withquarrow3Layout() override = default;
};

// Gives the window and its controls their names, texts, flags and places, and adds the controls as
// the window's children in table order.
void ApplyLayout(Withquarrow3Layout<kit::TopWindow>& window);
