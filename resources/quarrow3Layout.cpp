#include "resources/quarrow3Layout.h"

void ApplyLayout(Withquarrow3Layout<kit::TopWindow>& w)
{
    w.setObjectName("quarrow3Layout");
    struct Item {
        QWidget* control;
        const char* id;
    };
    const Item items[] = {
        {&w.menu, "menu"},           {&w.basepathedit, "basepathedit"}, {&w.pathlabel, "pathlabel"},
        {&w.findlabel, "findlabel"}, {&w.clearbutton, "clearbutton"},   {&w.finddroplist, "finddroplist"},
        {&w.lookupdroplist, "lookupdroplist"}, {&w.status_label, "status_label"}, {&w.criteria, "criteria"},
        {&w.choosepathbutton, "choosepathbutton"}, {&w.searchbutton, "searchbutton"},
        {&w.matchlabel, "matchlabel"}, {&w.criterialabel, "criterialabel"},
    };
    for (const Item& item : items) {
        item.control->setObjectName(item.id);
        item.control->setParent(&w);
    }
    w.basepathedit.setReadOnly(true);
    w.pathlabel.SetText("Search Path");
    w.findlabel.SetText(" Match");
    w.clearbutton.setText("Clear Grid");
    w.criterialabel.SetText("Search Criteria");
    w.searchbutton.setText("Search");
    w.matchlabel.SetText(" Lookup");
}
