#pragma once
// The layout of the main window: its 13 controls in table order. The window carries the name
// "quarrow3Layout" and every control its layout id.
#include "kit/gui/Button.h"
#include "kit/gui/DropList.h"
#include "kit/gui/EditString.h"
#include "kit/gui/Label.h"
#include "kit/gui/LayoutUnits.h"
#include "kit/gui/MenuBar.h"
#include "kit/gui/TopWindow.h"

#include <QString>

#include <string_view>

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

    // The design size, 564 x 320 layout units, in pixels.
    static QSize LayoutSize() { return kit::LayoutUnits::Size(564, 320); }

    ~Withquarrow3Layout() override = default;
};

// Gives the window and its controls their names, texts, flags, fonts and places, and adds the controls
// as the window's children in table order.
void ApplyLayout(Withquarrow3Layout<kit::TopWindow>& window);
// ApplyLayout, then the layout size as the window's size and smallest size, opening centred.
void SetUpLayout(Withquarrow3Layout<kit::TopWindow>& window);
void SetUpLayoutWithTitle(Withquarrow3Layout<kit::TopWindow>& window, std::string_view title);

// A layout text through the translation lookup. A leading part that ends in a vertical tab names the
// translation context and is never shown.
QString TranslateLayoutText(std::string_view text);
