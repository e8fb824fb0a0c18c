#pragma once
// The main routine: builds the main window, runs its loop, stores its settings, destroys it.
void RunApplication();
