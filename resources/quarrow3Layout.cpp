/*
 * Builds the main window from one table of controls. SetUpLayout has ApplyLayout name, fill,
 * parent and place each control, then sets the window's size and opening position, and has the
 * controls arranged last. SetUpLayoutWithTitle does the same and then sets the title.
 */
#include "resources/quarrow3Layout.h"

#include "kit/gui/QtText.h"
#include "kit/gui/Translate.h"

#include <QApplication>

using kit::LayoutUnits;

// For example, "\vSearch" has an empty context part and shows as "Search".
QString TranslateLayoutText(std::string_view text)
{
    return kit::Translate(text);
}

void ApplyLayout(Withquarrow3Layout<kit::TopWindow>& w)
{
    enum Flags { None = 0, ReadOnly = 1, NoTab = 2 };
    // One row of the table. A null text or tip leaves that property of the control untouched.
    struct Item {
        QWidget* control;
        const char* id;
        const char* text;
        const char* tip;
        int flags;
        LayoutUnits::Pos h, v;
    };
    using L = LayoutUnits;
    // Row order is also the order in which the controls become children, so it decides their
    // stacking: a later row lies above an earlier one where they overlap.
    const Item items[] = {
        {&w.menu, "menu", nullptr, nullptr, None, L::HSpan(0, -68), L::Top(0, 24)},
        {&w.basepathedit, "basepathedit", nullptr, nullptr, ReadOnly | NoTab, L::HSpan(32, 276), L::Top(48, 19)},
        {&w.pathlabel, "pathlabel", "Search Path", nullptr, None, L::Left(36, 144), L::Top(32, 16)},
        {&w.findlabel, "findlabel", " Match", nullptr, None, L::Right(132, 48), L::Top(32, 19)},
        {&w.clearbutton, "clearbutton", "\vClear Grid", "Clear search results", None, L::Right(128, 56),
         L::Top(88, 20)},
        {&w.finddroplist, "finddroplist", nullptr, nullptr, NoTab, L::Right(128, 52), L::Top(48, 19)},
        {&w.lookupdroplist, "lookupdroplist", nullptr, nullptr, NoTab, L::Right(188, 80), L::Top(48, 19)},
        {&w.status_label, "status_label", nullptr, nullptr, None, L::HSpan(4, -12), L::Bottom(9, 19)},
        {&w.criteria, "criteria", nullptr, nullptr, NoTab, L::HSpan(32, 276), L::Top(88, 19)},
        {&w.choosepathbutton, "choosepathbutton", nullptr, nullptr, None, L::Left(8, 20), L::Top(48, 19)},
        {&w.searchbutton, "searchbutton", "\vSearch", "Click once to start search", None, L::Right(200, 64),
         L::Top(80, 28)},
        {&w.matchlabel, "matchlabel", " Lookup", nullptr, None, L::Right(188, 80), L::Top(32, 19)},
        {&w.criterialabel, "criterialabel", "Search Criteria", nullptr, None, L::Left(36, 108), L::VSpan(72, 229)},
    };

    w.setObjectName("quarrow3Layout");
    for (const Item& item : items) {
        QWidget& c = *item.control;
        if (item.text) {
            // Labels and buttons take their text through different calls. A text given to another
            // kind of control would be ignored without notice.
            if (auto* label = qobject_cast<kit::Label*>(&c))
                label->SetText(kit::FromQt(TranslateLayoutText(item.text)));
            else if (auto* button = qobject_cast<kit::Button*>(&c))
                button->setText(TranslateLayoutText(item.text));
        }
        if (item.tip)
            c.setToolTip(TranslateLayoutText(item.tip));
        // The cast is unchecked, so ReadOnly may stand only in rows whose control is an
        // EditString; here that is basepathedit.
        if (item.flags & ReadOnly)
            static_cast<kit::EditString&>(c).setReadOnly(true);
        // ClickFocus takes the control out of the Tab chain but still lets the mouse focus it.
        if (item.flags & NoTab)
            c.setFocusPolicy(Qt::ClickFocus);
        if (&c == &w.status_label) {
            QFont font = QApplication::font();
            // The pixel size comes from layout units, so the text scales with the rest of the
            // layout.
            font.setPixelSize(LayoutUnits::Vert(12));
            font.setBold(true);
            c.setFont(font);
        }
        c.setObjectName(item.id);
        // The controls are members of the window, not heap objects. They are destroyed before the
        // window's QWidget base and detach themselves then, so Qt does not delete them a second
        // time.
        c.setParent(&w);
        LayoutUnits::SetPlace(c, item.h, item.v);
    }
    // The table's flags can express click-only focus at the least, so the menu's refusal of both
    // Tab and click focus is set here.
    w.menu.setFocusPolicy(Qt::NoFocus);
}

void SetUpLayout(Withquarrow3Layout<kit::TopWindow>& w)
{
    ApplyLayout(w);
    const QSize size = Withquarrow3Layout<kit::TopWindow>::LayoutSize();
    w.setMinimumSize(size);
    w.resize(size);
    w.openrect = QRect(QPoint(0, 0), size);
    w.opencentred = true;
    // Comes last because it needs the places stored by ApplyLayout and the size set above.
    LayoutUnits::Arrange(w);
}

void SetUpLayoutWithTitle(Withquarrow3Layout<kit::TopWindow>& w, std::string_view title)
{
    SetUpLayout(w);
    w.SetTitle(title);
}
