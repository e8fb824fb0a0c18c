#include "app/quarrow3.h"

#include "search/SplitCsv.h"

void quarrow3::ClearGrid()
{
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
}

void quarrow3::SetColumnLetters()
{
    const int n = grid.GetColumnCount();
    if (n == 0)
        return;
    grid.SetHeader(0, "A");
    const std::vector<std::string> names = ::SplitCsv(",A,B,C,D,E,F,G,H,I,J,K,L,M,N,O,P,Q,R,S,T,U,V,W,X,Y,Z", ',');
    int i = 1, p = 0;
    for (int c = 1; c < n; ++c) {
        if (++i == 27) {
            ++p;
            i = 1;
        }
        grid.SetHeader(c, p < 27 ? names[static_cast<size_t>(p)] + names[static_cast<size_t>(i)] : std::string());
    }
}
