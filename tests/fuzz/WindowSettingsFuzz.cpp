// Any bytes as "quarrow.cfg": a load that fails leaves the window storing exactly what it stored before,
// and any load, failed or not, leaves a window that stores what it holds and loads that again unchanged.
#include "FuzzFolder.h"
#include "app/WindowSettings.h"
#include "app/quarrow3.h"
#include "kit/gui/Prompt.h"

#include <QApplication>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string_view>

namespace {

quarrow3* g_window = nullptr;
std::string g_path;

// What the window would store.
std::string Stored(quarrow3& w)
{
    kit::Stream s = kit::Stream::ForStoring();
    CallSerialize(s, w);
    return s.Data();
}

// What the window would store, with the placement it opens with.
std::string State(quarrow3& w)
{
    const auto rect = [](const QRect& r) {
        return std::to_string(r.x()) + "," + std::to_string(r.y()) + "," + std::to_string(r.width()) + "," +
               std::to_string(r.height()) + ";";
    };
    return Stored(w) + "|" + rect(w.normalrect) + rect(w.openrect) + std::to_string(w.opencentred) +
           std::to_string(w.openmaximized) + std::to_string(w.openfullscreen);
}

void WriteFile(std::string_view bytes)
{
    std::ofstream(g_path, std::ios::binary | std::ios::trunc) << bytes;
}

} // namespace

// Fontconfig's caches, made for the window's fonts, live until the process ends.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QApplication app(*argc, *argv);
    // A load shows nothing; a box would mean it does, and would wait for a person.
    kit::SetPromptHandler([](const kit::PromptRecord&) { abort(); });
    g_path = FuzzFolder() + "/quarrow.cfg";
    g_window = new quarrow3;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    quarrow3& w = *g_window;
    const std::string before = Stored(w);
    WriteFile(std::string_view(reinterpret_cast<const char*>(data), size));
    const bool loadedFile = LoadWindowSettings(w, g_path);
    if (!loadedFile && Stored(w) != before)
        abort();
    const std::string loaded = State(w);
    if (!StoreWindowSettings(w, g_path) || !LoadWindowSettings(w, g_path) || State(w) != loaded)
        abort();
    return 0;
}
