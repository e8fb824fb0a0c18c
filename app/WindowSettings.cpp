#include "app/WindowSettings.h"

#include "kit/core/NativePath.h"
#include "kit/gui/TopWindow.h"

#include <algorithm>

namespace {

enum PlacementFlags : uint8_t { kAnyState = 0x04, kFullScreen = 0x20, kMaximized = 0x40, kMinimized = 0x80 };

// Far beyond any screen, and small enough that widths and QRect's inclusive edges cannot overflow.
constexpr int64_t kCoordLimit = int64_t{1} << 29;

void SerializeRect(kit::Stream& s, QRect& r)
{
    int32_t left = r.x(), top = r.y(), right = r.x() + r.width(), bottom = r.y() + r.height();
    s.Int32(left);
    s.Int32(top);
    s.Int32(right);
    s.Int32(bottom);
    if (s.IsLoading()) {
        const auto clamp = [](int32_t v) { return static_cast<int>(std::clamp<int64_t>(v, -kCoordLimit, kCoordLimit)); };
        const int l = clamp(left), t = clamp(top);
        r = QRect(l, t, std::max(0, clamp(right) - l), std::max(0, clamp(bottom) - t));
    }
}

} // namespace

std::string ConfigPath()
{
    return kit::AppendFileName(kit::GetExeFolder(), "quarrow.cfg");
}

std::string IniPath()
{
    return kit::AppendFileName(kit::GetExeFolder(), "quarrow.ini");
}

void CallSerialize(kit::Stream& s, kit::TopWindow& window)
{
    window.Serialize(s);
}

kit::StreamCallback MakeSerializeCallback(kit::TopWindow& window)
{
    return SerializeAction{&CallSerialize, &window};
}

bool LoadWindowSettings(kit::TopWindow& window, const std::string& path)
{
    // A failed load reads the memory copy back; for a window never shown its empty normal rectangle
    // leaves the window to open where the window manager puts a new one, at the size it already has.
    return kit::LoadFromFile(path, MakeSerializeCallback(window));
}

bool StoreWindowSettings(kit::TopWindow& window, const std::string& path)
{
    return kit::StoreToFile(path, MakeSerializeCallback(window));
}

void SerializePlacement(kit::Stream& s, kit::TopWindow& window)
{
    int32_t version = 1;
    s.PackedInt(version);
    // A window never shown has no geometry or state of its own yet: its placement is what it will open with.
    const bool shown = window.testAttribute(Qt::WA_WState_Created);
    QRect normal = window.normalrect;
    QRect current = shown ? window.geometry() : window.normalrect;
    uint8_t flags = 0;
    if (s.IsStoring()) {
        const Qt::WindowStates state = window.windowState();
        if (shown ? state.testFlag(Qt::WindowMinimized) : false)
            flags |= kMinimized;
        if (shown ? state.testFlag(Qt::WindowMaximized) : window.openmaximized)
            flags |= kMaximized;
        if (shown ? state.testFlag(Qt::WindowFullScreen) : window.openfullscreen)
            flags |= kFullScreen;
        if (flags)
            flags |= kAnyState;
    }
    SerializeRect(s, normal);
    SerializeRect(s, current);
    s.Byte(flags);
    if (s.IsLoading()) {
        window.normalrect = normal;
        window.openrect = kit::TopWindow::FitRect(normal, kit::TopWindow::WorkArea(), window.FrameMargins());
        window.opencentred = false;
        window.openmaximized = flags & kMaximized;
        window.openfullscreen = version >= 1 && (flags & kFullScreen);
    }
}
