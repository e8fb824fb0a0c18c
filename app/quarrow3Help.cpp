#include "app/quarrow3.h"

void quarrow3::ShowHelp() {}
void quarrow3::CloseHelp()
{
    helpdialog.close();
}
void quarrow3::ShowAbout() {}
