/*
 * Checks the binary settings file byte by byte, the ini text file beside it and the paths of both.
 * StoreWindowSettings writes a window's fields to a file and LoadWindowSettings reads them back,
 * so the tests compare stored bytes with a worked example, or write bytes by hand and look at the
 * fields afterwards. The Settings fixture gives each test its own temporary folder and window.
 * Tests that put files next to the program hold a SettingsFileAside while they do so.
 */
#include "app/IniSettings.h"
#include "app/WindowSettings.h"
#include "app/quarrow3.h"

#include "HexBytes.h"
#include "SettingsFileAside.h"
#include "TempDir.h"
#include "kit/gui/Prompt.h"

#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/stat.h>

using namespace std::string_literals;

namespace {

// Gives the four bytes lowest first: 724 is 0x2D4 and becomes D4 02 00 00. Going through uint32_t
// keeps sign bits out of the shifts, so -5 gives FB FF FF FF.
std::string Int32(int32_t v)
{
    const auto u = static_cast<uint32_t>(v);
    return {static_cast<char>(u & 0xff), static_cast<char>((u >> 8) & 0xff), static_cast<char>((u >> 16) & 0xff),
            static_cast<char>(u >> 24)};
}

// A whole settings file around a placement record, with no folder chosen.
std::string CfgWithPlacement(char version, const QRect& normal, char flags)
{
    // The second corner lies one past the last pixel, so it is x + width and not QRect::right():
    // 100 + 624 = 724, where right() would give 723.
    const std::string rect = Int32(normal.x()) + Int32(normal.y()) + Int32(normal.x() + normal.width()) +
                             Int32(normal.y() + normal.height());
    std::string bytes = "data\x01"s + version + rect + rect + flags + "\x00\x09\x00"s + "end\0"s;
    // The length counts what stands before it and not its own four bytes: 5 + 1 + 32 + 1 + 3 + 4 =
    // 46, in a file of 50.
    return bytes + Int32(static_cast<int32_t>(bytes.size()));
}

// Offsets in the file: marker, payload version, placement version, two rectangles, then the flags.
constexpr size_t kFlagsAt = 4 + 1 + 1 + 32;

// The worked example: client area (100, 80)-(724, 478), C:\csv chosen and shown.
const std::string kExample62 = "data\x01\x02"s + "\x64\x00\x00\x00\x50\x00\x00\x00\xD4\x02\x00\x00\xDE\x01\x00\x00"s +
                               "\x64\x00\x00\x00\x50\x00\x00\x00\xD4\x02\x00\x00\xDE\x01\x00\x00"s + "\x00"s +
                               "\x06" "C:\\csv"s + "\x04\x06" "C:\\csv"s + "end\0\x3A\x00\x00\x00"s;
const QRect kExampleRect(100, 80, 624, 398);

class Settings : public ::testing::Test {
protected:
    TempDir dir;
    std::string cfg = dir / "quarrow.cfg";
    quarrow3 w;

    void SetExampleState(quarrow3& window)
    {
        window.normalrect = kExampleRect;
        window.lastfolder = "C:\\csv";
        window.basepathedit.SetText("C:\\csv");
    }
    // Sets values that differ from the example's, so anything a failed load takes from a file
    // shows up in ExpectBeforeState. normalrect is empty while openrect is not: putting back the
    // memory copy empties openrect, which tells whether that step ran.
    void SetBeforeState(quarrow3& window)
    {
        window.normalrect = QRect();
        window.openrect = QRect(0, 0, 564, 320);
        window.opencentred = true;
        window.openmaximized = false;
        window.openfullscreen = false;
        window.lastfolder = "/before";
        window.basepathedit.SetText("/before path");
    }
    // Holds after a load that opened the file and then refused it. Folder, path and state flags
    // are as before, while openrect and opencentred change because they are worked out again from
    // the empty normalrect.
    void ExpectBeforeState(quarrow3& window, const std::string& what)
    {
        EXPECT_TRUE(window.normalrect.isEmpty()) << what;
        // The memory copy never held a shown window: the window manager places it, as a new window.
        EXPECT_TRUE(window.openrect.isEmpty()) << what;
        EXPECT_FALSE(window.opencentred) << what;
        EXPECT_FALSE(window.openmaximized) << what;
        EXPECT_FALSE(window.openfullscreen) << what;
        EXPECT_EQ(window.lastfolder, "/before") << what;
        EXPECT_EQ(window.basepathedit.GetText(), "/before path") << what;
    }
};

} // namespace

// The window is not shown, so its fields supply the rectangle and flags. The 62 bytes are 38
// before the flags, 1 for the flags, 7 and 8 for the two texts, 4 for the end marker and 4 for the
// length 0x3A = 58.
TEST_F(Settings, WorkedExampleIs62Bytes)
{
    SetExampleState(w);
    ASSERT_TRUE(StoreWindowSettings(w, cfg));
    EXPECT_EQ(HexBytes(TempDir::Read(cfg)), HexBytes(kExample62));
}

TEST_F(Settings, ShownWindowWritesItsClientAreaAndState)
{
    SetExampleState(w);
    w.setMinimumSize(0, 0); // with this machine's font the example is narrower than the layout size
    w.show();
    w.setGeometry(kExampleRect);
    w.normalrect = kExampleRect;
    ASSERT_TRUE(StoreWindowSettings(w, cfg));
    EXPECT_EQ(HexBytes(TempDir::Read(cfg)), HexBytes(kExample62));

    struct Case {
        Qt::WindowState state;
        char flags;
    };
    // 0x40 marks maximized and 0x80 minimized, each together with 0x04. The last row returns to
    // the normal state and must clear them all.
    const Case cases[] = {{Qt::WindowMaximized, '\x44'}, {Qt::WindowMinimized, '\x84'}, {Qt::WindowNoState, '\x00'}};
    for (const Case& c : cases) {
        w.setWindowState(c.state);
        ASSERT_TRUE(StoreWindowSettings(w, cfg));
        const std::string bytes = TempDir::Read(cfg);
        ASSERT_EQ(bytes.size(), 62u);
        EXPECT_EQ(HexBytes(bytes.substr(kFlagsAt, 1)), HexBytes(std::string(1, c.flags))) << c.state;
        EXPECT_EQ(bytes.substr(6, 16), kExample62.substr(6, 16)) << "the normal-state rectangle stays";
    }
}

TEST_F(Settings, NoFolderChosenIs50Bytes)
{
    w.normalrect = kExampleRect;
    ASSERT_TRUE(StoreWindowSettings(w, cfg));
    const std::string bytes = TempDir::Read(cfg);
    ASSERT_EQ(bytes.size(), 50u);
    EXPECT_EQ(HexBytes(bytes.substr(kFlagsAt)), HexBytes("\x00\x00\x09\x00"s + "end\0\x2E\x00\x00\x00"s));
}

TEST_F(Settings, RoundTripThroughStoreAndLoad)
{
    SetExampleState(w);
    // This folder name is 6 + 130 + 1 + 5 = 142 bytes long, so its length does not fit in seven
    // bits, and it ends in two-byte UTF-8 letters.
    w.lastfolder = "/data/" + std::string(130, 'x') + "/\xc3\xa9t\xc3\xa9";
    w.basepathedit.SetText("/data/\xc3\xa9t\xc3\xa9 \"quoted\"");
    w.openmaximized = true;
    ASSERT_TRUE(StoreWindowSettings(w, cfg));

    quarrow3 back;
    ASSERT_TRUE(LoadWindowSettings(back, cfg));
    EXPECT_EQ(back.lastfolder, w.lastfolder);
    EXPECT_EQ(back.basepathedit.GetText(), "/data/\xc3\xa9t\xc3\xa9 \"quoted\"");
    EXPECT_EQ(back.normalrect, kExampleRect);
    EXPECT_TRUE(back.openmaximized);
    EXPECT_FALSE(back.openfullscreen);
    // Storing what was loaded gives the same file.
    const std::string first = TempDir::Read(cfg);
    ASSERT_TRUE(StoreWindowSettings(back, cfg));
    EXPECT_EQ(HexBytes(TempDir::Read(cfg)), HexBytes(first));
}

TEST_F(Settings, StoredRectangleIsFittedWithTheFrameIntoTheWorkArea)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QRect a = screen->availableGeometry();
    const QMargins frame = w.FrameMargins(); // the window is not shown yet: the style's frame
    // Without a title bar height the title bar case below would store and expect the same
    // rectangle and prove nothing.
    ASSERT_GT(frame.top(), 0);
    const QRect f = a.marginsRemoved(frame);
    struct Case {
        const char* what;
        QRect stored;
        QRect opens;
    };
    // f is the room left for the client area once the frame lies inside the work area a. If f
    // starts at x = 0 and is 1000 wide, right() is 999, the off-right case stores x = 949, and the
    // window moves back to 800 so that its 200 pixels end at the edge.
    const Case cases[] = {
        {"inside", QRect(f.x() + 10, f.y() + 20, 200, 100), QRect(f.x() + 10, f.y() + 20, 200, 100)},
        {"larger", QRect(a.x() - 50, a.y() - 60, a.width() + 500, a.height() + 7), f},
        {"off right and bottom", QRect(f.right() - 50, f.bottom() - 40, 200, 100),
         QRect(f.x() + f.width() - 200, f.y() + f.height() - 100, 200, 100)},
        {"off left and top", QRect(a.x() - 30, a.y() - 40, 200, 100), QRect(f.x(), f.y(), 200, 100)},
        {"title bar above the work area", QRect(f.x() + 10, a.y(), 200, 100), QRect(f.x() + 10, f.y(), 200, 100)},
        {"empty: left to the system", QRect(), QRect()},
    };
    for (const Case& c : cases) {
        quarrow3 writer;
        writer.normalrect = c.stored;
        ASSERT_TRUE(StoreWindowSettings(writer, cfg));
        // Set to the opposite of the expected result, so a load that leaves the field alone fails.
        w.opencentred = true;
        ASSERT_TRUE(LoadWindowSettings(w, cfg)) << c.what;
        EXPECT_EQ(w.normalrect, c.stored) << c.what;
        EXPECT_EQ(w.openrect, c.opens) << c.what;
        EXPECT_FALSE(w.opencentred) << c.what; // also a rectangle fitted to the corner opens there
        EXPECT_EQ(kit::TopWindow::OpenRect(w.openrect, w.opencentred, a), c.opens) << c.what;
    }
}

TEST_F(Settings, StateFlagsAreRestoredButNotMinimized)
{
    struct Case {
        char version;
        char flags;
        bool maximized;
        bool fullscreen;
    };
    const Case cases[] = {
        {'\x02', '\x44', true, false}, {'\x02', '\x84', false, false}, {'\x02', '\x24', false, true},
        {'\x01', '\x24', false, false}, // a record before version 1 has no full-screen bit
        {'\x01', '\x44', true, false},  {'\x02', '\x00', false, false},
    };
    for (const Case& c : cases) {
        w.openmaximized = !c.maximized;
        w.openfullscreen = !c.fullscreen;
        dir.Write("quarrow.cfg", CfgWithPlacement(c.version, kExampleRect, c.flags));
        ASSERT_TRUE(LoadWindowSettings(w, cfg)) << HexBytes(std::string(1, c.flags));
        EXPECT_EQ(w.openmaximized, c.maximized) << HexBytes(std::string(1, c.flags));
        EXPECT_EQ(w.openfullscreen, c.fullscreen) << HexBytes(std::string(1, c.flags));
        EXPECT_EQ(w.basepathedit.GetText(), "");
    }
}

TEST_F(Settings, DamagedFileTakesNothingFromIt)
{
    quarrow3 writer;
    SetExampleState(writer);
    // Puts 0x44 in the file against the false of SetBeforeState, so a record applied before the
    // damage is found would show.
    writer.openmaximized = true;
    ASSERT_TRUE(StoreWindowSettings(writer, cfg));
    const std::string good = TempDir::Read(cfg);
    ASSERT_EQ(good.size(), 62u);
    struct Case {
        std::string what;
        std::string bytes;
    };
    // Each change hits one field of the 62 bytes: 0 is the begin marker, 39 the length of the
    // first text, 46 the type byte before the second, 54 the end marker and 58 the length. That
    // length should be 58, and 0x7E claims 126 bytes of text in a file of 62.
    std::vector<Case> cases = {
        {"begin marker", "Data" + good.substr(4)},
        {"end marker", good.substr(0, 54) + "end!" + good.substr(58)},
        {"length too large", good.substr(0, 58) + Int32(63)},
        {"length too small", good.substr(0, 58) + Int32(57)},
        {"bad value type", good.substr(0, 46) + "\x07" + good.substr(47)},
        {"text longer than the file", good.substr(0, 39) + "\x7E" + good.substr(40)},
        {"empty file", ""},
    };
    for (size_t n = 1; n < good.size(); ++n)
        cases.push_back({"cut short at " + std::to_string(n), good.substr(0, n)});
    for (const Case& c : cases) {
        SetBeforeState(w);
        dir.Write("quarrow.cfg", c.bytes);
        EXPECT_FALSE(LoadWindowSettings(w, cfg)) << c.what;
        ExpectBeforeState(w, c.what);
    }
}

TEST_F(Settings, UnopenableFilesChangeNothing)
{
    SetBeforeState(w);
    EXPECT_FALSE(LoadWindowSettings(w, dir / "absent.cfg"));
    EXPECT_FALSE(LoadWindowSettings(w, dir.path()));
    EXPECT_EQ(w.openrect, QRect(0, 0, 564, 320)); // not even the memory copy ran
    EXPECT_EQ(w.lastfolder, "/before");
    EXPECT_FALSE(StoreWindowSettings(w, dir / "no/such/quarrow.cfg"));
    EXPECT_FALSE(std::filesystem::exists(dir / "no"));
}

TEST_F(Settings, StoringOverASettingsFileWithTwoNamesReachesBoth)
{
    SetExampleState(w);
    dir.Write("quarrow.cfg", "an older file");
    // A hard link gives the same file a second name. A store that wrote a new file and renamed it
    // over the first name would leave the old text under the other one.
    std::filesystem::create_hard_link(cfg, dir / "other-name.cfg");
    ASSERT_TRUE(StoreWindowSettings(w, cfg));
    EXPECT_EQ(HexBytes(TempDir::Read(cfg)), HexBytes(kExample62));
    EXPECT_EQ(HexBytes(TempDir::Read(dir / "other-name.cfg")), HexBytes(kExample62));
}

TEST_F(Settings, IniSetsLimitsAndTheCodePageSwitch)
{
    struct Case {
        std::string ini;
        std::string included;
        bool charset;
        int depth, files, folders, results;
    };
    // The first setting of a key wins, across files too: after MAXDEPTH=3 the include can set only
    // files and folders to 9, and MAXFOLDERS=4 then comes too late. @end stops just the file it
    // stands in, so the last row still reads MAXDEPTH=3 after the include. Keys are
    // case-sensitive, text after a number is ignored, and a value without a number leaves the
    // default.
    const Case cases[] = {
        {"", "", false, 20, 20000, 20000, 320000},
        {"MAXDEPTH = 5", "", false, 5, 20000, 20000, 320000},
        {"MAXDEPTH:5", "", false, 5, 20000, 20000, 320000},
        {"   MAXDEPTH=5", "", false, 5, 20000, 20000, 320000},
        {"MAXDEPTH=5 // five", "", false, 5, 20000, 20000, 320000},
        {"maxdepth=5", "", false, 20, 20000, 20000, 320000},
        {"MAXFILES=100\nMAXFILES=200", "", false, 20, 100, 20000, 320000},
        {"USESYSTEMCHARSET=2", "", true, 20, 20000, 20000, 320000},
        {"USESYSTEMCHARSET=0", "", false, 20, 20000, 20000, 320000},
        {"[limits]\r\nMAXFOLDERS:30 folders\r\nMAXRESULTS= -5\r\n", "", false, 20, 20000, 30, -5},
        {"MAXDEPTH=\nMAXFILES=many\nUSESYSTEMCHARSET=yes\nMAXRESULTS=+", "", false, 20, 20000, 20000, 320000},
        // Beyond the int range: the nearest int, so a huge limit never turns into 0 or 1.
        {"MAXRESULTS=4294967296\nMAXDEPTH=-4294967297", "", false, -2147483647 - 1, 20000, 20000, 2147483647},
        {"USESYSTEMCHARSET=4294967296", "", true, 20, 20000, 20000, 320000},
        {"@end\nMAXDEPTH=5", "", false, 20, 20000, 20000, 320000},
        {"MAXDEPTH=3\n@include more.ini\nMAXFOLDERS=4", "MAXDEPTH=9\nMAXFILES=9\nMAXFOLDERS=9", false, 3, 9, 9, 320000},
        {"@include more.ini\nMAXDEPTH=3", "@end\nMAXDEPTH=9", false, 3, 20000, 20000, 320000},
    };
    for (const Case& c : cases) {
        TempDir here;
        here.Write("more.ini", c.included);
        const std::optional<IniSettings> ini = ReadIniSettings(here.Write("quarrow.ini", c.ini));
        ASSERT_TRUE(ini) << c.ini;
        EXPECT_EQ(ini->usesystemcharset != 0, c.charset) << c.ini;
        EXPECT_EQ(ini->maxdepth, c.depth) << c.ini;
        EXPECT_EQ(ini->maxfiles, c.files) << c.ini;
        EXPECT_EQ(ini->maxfolders, c.folders) << c.ini;
        EXPECT_EQ(ini->maxresults, c.results) << c.ini;
    }
}

TEST_F(Settings, TheWindowTakesTheIniNextToTheProgramAndKeepsItsLimitsWithoutOne)
{
    EXPECT_EQ(w.maxdepth, 20);
    EXPECT_EQ(w.maxfiles, 20000);
    EXPECT_EQ(w.maxfolders, 20000);
    EXPECT_EQ(w.maxresults, 320000);
    EXPECT_FALSE(w.usesystemcharset);

    const SettingsFileAside aside;
    w.maxdepth = 3;
    w.usesystemcharset = true;
    w.LoadSettings();
    EXPECT_EQ(w.maxdepth, 3);
    EXPECT_TRUE(w.usesystemcharset);
    EXPECT_FALSE(ReadIniSettings(dir.path())); // a folder is no file

    // The temporary stream is closed at the end of this statement, so the text is in the file
    // before LoadSettings reads it.
    std::ofstream(aside.ini, std::ios::binary) << "MAXFILES=7\nUSESYSTEMCHARSET=0";
    w.LoadSettings();
    EXPECT_EQ(w.maxdepth, 20); // a key the file does not set goes back to its default
    EXPECT_EQ(w.maxfiles, 7);
    EXPECT_FALSE(w.usesystemcharset);
}

TEST(SettingsPaths, BothFilesLiveInTheExecutablesFolder)
{
    const std::string folder = std::filesystem::canonical("/proc/self/exe").parent_path().string();
    EXPECT_EQ(ConfigPath(), folder + "/quarrow.cfg");
    EXPECT_EQ(IniPath(), folder + "/quarrow.ini");
}

TEST(SettingsPaths, APipeNamedLikeTheSettingsFileHoldsUpNeitherStartNorEnd)
{
    // Frees the name for mkfifo, which fails if it is taken. Declared first, it removes the pipe
    // after the other locals are gone.
    const SettingsFileAside aside;
    const std::string& cfg = aside.cfg;
    // Opening a pipe normally waits until its other end is opened too, and nothing here does that.
    // A waiting open in the constructor or in the store would hang the test.
    ASSERT_EQ(mkfifo(cfg.c_str(), 0600), 0);
    std::vector<std::string> prompts;
    kit::SetPromptHandler([&](const kit::PromptRecord& r) { prompts.push_back(r.qtf); });
    {
        quarrow3 w; // reads the settings file while it is built
        EXPECT_EQ(prompts, std::vector<std::string>{"Error loading configuration file!"});
        EXPECT_FALSE(StoreWindowSettings(w, cfg));
    }
    // The first handler fills the local prompts, so it must be replaced before that vector is
    // gone.
    kit::SetPromptHandler([](const kit::PromptRecord& r) { ADD_FAILURE() << "unexpected message box: " << r.qtf; });
    EXPECT_TRUE(std::filesystem::is_fifo(cfg));
}
