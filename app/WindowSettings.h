#pragma once
// Storing and loading the main window's settings ("quarrow.cfg"), and the paths of both settings files.
#include "kit/core/Stream.h"

#include <string>

namespace kit {
class TopWindow;
}

std::string ConfigPath(); // "quarrow.cfg" in the executable's folder
std::string IniPath();    // "quarrow.ini" in the executable's folder

// The callback through which the store and load routines reach the window: the function it runs with the
// stream, and the window it runs it on.
struct SerializeAction {
    void (*function)(kit::Stream&, kit::TopWindow&);
    kit::TopWindow* window;
    void operator()(kit::Stream& s) const { function(s, *window); }
};
// Runs the window's serialization with the stream.
void CallSerialize(kit::Stream& s, kit::TopWindow& window);
kit::StreamCallback MakeSerializeCallback(kit::TopWindow& window);

// Loads the file into the window; false when it fails, with the stored items as they were and the window
// opening where its normal rectangle says: where the window manager puts it, when never shown.
bool LoadWindowSettings(kit::TopWindow& window, const std::string& path);
// Stores the window into the file; false when it could not be written.
bool StoreWindowSettings(kit::TopWindow& window, const std::string& path);

// The window's placement record: version, normal-state and current rectangles, state flags. Reading sets
// the rectangle the window opens with, fitted with its frame into the primary screen's work area.
void SerializePlacement(kit::Stream& s, kit::TopWindow& window);
