#include "app/quarrow3.h"

// Filled in with the settings files.
void quarrow3::Serialize(kit::Stream&) {}
void quarrow3::LoadSettings() {}
