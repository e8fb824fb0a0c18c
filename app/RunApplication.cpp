#include "app/RunApplication.h"

#include "app/WindowSettings.h"
#include "app/quarrow3.h"

void RunApplication()
{
    quarrow3 window;
    window.Run();
    StoreWindowSettings(window, ConfigPath()); // a settings file that cannot be written is not reported
}
