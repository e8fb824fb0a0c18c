#include "app/WindowSettings.h"

#include "app/quarrow3.h"
#include "kit/core/IniFile.h"
#include "kit/core/NativePath.h"
#include "kit/core/Text.h"

#include <QGuiApplication>
#include <QScreen>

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

// The stored rectangle cut down to the work area less the window frame and moved inside it.
QRect FitIntoWorkArea(const QRect& stored, const QWidget& window)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (stored.isEmpty() || !screen)
        return stored.isEmpty() ? QRect() : stored;
    const QRect frame = window.frameGeometry(), client = window.geometry();
    const QRect allowed = screen->availableGeometry().adjusted(client.left() - frame.left(), client.top() - frame.top(),
                                                               client.right() - frame.right(),
                                                               client.bottom() - frame.bottom());
    const int width = std::min(stored.width(), allowed.width());
    const int height = std::min(stored.height(), allowed.height());
    const int left = std::min(std::max(stored.left(), allowed.left()), allowed.left() + allowed.width() - width);
    const int top = std::min(std::max(stored.top(), allowed.top()), allowed.top() + allowed.height() - height);
    return QRect(left, top, width, height);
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

void CallSerialize(kit::Stream& s, quarrow3& window)
{
    window.Serialize(s);
}

kit::StreamCallback MakeSerializeCallback(quarrow3& window)
{
    return SerializeAction{&CallSerialize, &window};
}

bool LoadWindowSettings(quarrow3& window, const std::string& path)
{
    return kit::LoadFromFile(path, MakeSerializeCallback(window));
}

bool StoreWindowSettings(quarrow3& window, const std::string& path)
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
        window.openrect = FitIntoWorkArea(normal, window);
        window.openmaximized = flags & kMaximized;
        window.openfullscreen = version >= 1 && (flags & kFullScreen);
    }
}

void LoadIniSettings(quarrow3& window, const std::string& path)
{
    if (!kit::FileExists(path))
        return;
    kit::IniFile ini;
    ini.Load(path);
    // A value without a number keeps the default: the lowest int as a limit would refuse every search.
    const auto number = [&ini](const char* key, int otherwise) {
        int value = otherwise;
        if (const std::string* text = ini.Find(key))
            kit::ScanInt(*text, value);
        return value;
    };
    window.usesystemcharset = number("USESYSTEMCHARSET", 0) != 0;
    window.maxdepth = number("MAXDEPTH", 20);
    window.maxfiles = number("MAXFILES", 20000);
    window.maxfolders = number("MAXFOLDERS", 20000);
    window.maxresults = number("MAXRESULTS", 320000);
}
