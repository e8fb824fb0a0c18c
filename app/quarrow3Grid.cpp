#include "app/quarrow3.h"

using kit::LayoutUnits;

namespace {

// A spreadsheet name for any column: A..Z, AA..ZZ, AAA, ...
std::string ColumnName(int col)
{
    std::string name;
    for (int n = col + 1; n > 0; n = (n - 1) / 26)
        name.insert(name.begin(), static_cast<char>('A' + (n - 1) % 26));
    return name;
}

} // namespace

void quarrow3::ClearGrid()
{
    // The grid keeps its own column widths, shows both scroll bars and holds its selection and editing
    // options from its construction on; a reset only rebuilds its rows and columns.
    grid.Reset();
    grid.AddColumn("", 80);
    grid.Ready(false);
    for (int i = 0; i < 9; ++i)
        grid.AddColumn("", 140);
    SetColumnLetters();
    grid.Ready(true);
    grid.setFocusPolicy(Qt::ClickFocus);
    resultcount = 0;
    status_label.SetText("");

    using L = LayoutUnits;
    struct Item {
        QWidget* control;
        L::Pos h, v;
    };
    const Item items[] = {
        {&basepathedit, L::HSpan(32, 276), L::Top(48, 19)},
        {&pathlabel, L::Left(36, 144), L::Top(32, 16)},
        {&findlabel, L::Right(132, 48), L::Top(32, 19)},
        {&clearbutton, L::Right(128, 56), L::Top(88, 20)},
        {&finddroplist, L::Right(128, 56), L::Top(48, 19)},
        {&lookupdroplist, L::Right(188, 80), L::Top(48, 19)},
        {&criterialabel, L::Left(36, 108), L::Top(72, 20)},
        {&criteria, L::HSpan(32, 276), L::Top(88, 20)},
        {&choosepathbutton, L::Left(8, 20), L::Top(48, 19)},
        {&searchbutton, L::Right(188, 80), L::Top(80, 28)},
        {&matchlabel, L::Right(188, 80), L::Top(32, 19)},
        {&status_label, L::HSpan(8, 8), L::Bottom(5, 19)},
        {&grid, L::HSpan(5, 5), L::VSpan(115, 30)},
    };
    for (const Item& item : items)
        LayoutUnits::SetPlace(*item.control, item.h, item.v);
}

void quarrow3::SetColumnLetters()
{
    for (int c = 0; c < grid.GetColumnCount(); ++c)
        grid.SetHeader(c, ColumnName(c));
}
