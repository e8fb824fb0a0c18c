#include "app/RunApplication.h"

#include "app/quarrow3.h"

void RunApplication()
{
    quarrow3 window;
    window.Run();
}
