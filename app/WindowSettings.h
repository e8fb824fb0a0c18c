#pragma once
// Storing and loading the main window's settings ("quarrow.cfg") and the paths of both settings files.
#include <string>

class quarrow3;

std::string ConfigPath(); // "quarrow.cfg" in the executable's folder
std::string IniPath();    // "quarrow.ini" in the executable's folder
// Loads the file into the window; false (and the stored items as they were) when it fails.
bool LoadWindowSettings(quarrow3& window, const std::string& path);
// Stores the window into the file; false when it could not be written.
bool StoreWindowSettings(quarrow3& window, const std::string& path);
