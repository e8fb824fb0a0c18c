#include "kit/gui/Launch.h"

#include "TempDir.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <cstring>
#include <optional>

namespace {

// The real opener's road, with a stand-in for xdg-open that writes down what it was given.
class Launch : public testing::Test {
protected:
    Launch() { kit::SetLaunchHandler(nullptr); }
    ~Launch() override
    {
        kit::SetFileOpener("xdg-open");
        kit::SetLaunchHandler([](std::string_view, std::string_view target) {
            ADD_FAILURE() << "unexpected launch: " << target;
            return false;
        });
    }

    void UseOpener(const std::string& script)
    {
        const std::string program = dir.Write("opener", "#!/bin/sh\n" + script);
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
        kit::SetFileOpener(program);
    }
    // Opens the file and waits until the opener has ended or the failure came.
    std::optional<std::string> Open(const std::string& path)
    {
        std::optional<std::string> failure;
        kit::OpenWithApplication(path, [&](const std::string& reason) { failure = reason; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return failure || std::filesystem::exists(dir / "done"); }, 10000));
        return failure;
    }

    TempDir dir;
};

TEST_F(Launch, TheOpenerGetsThePathsOwnBytes)
{
    UseOpener("printf '%s' \"$1\" > \"$(dirname \"$0\")/arg\"; touch \"$(dirname \"$0\")/done\"\n");
    const std::string file = dir.Write("caf\xe9 100%.csv", "N\n"); // a Latin-1 name, not UTF-8
    EXPECT_EQ(Open(file), std::nullopt);
    const std::string arg = TempDir::Read(dir / "arg");
    ASSERT_TRUE(arg.starts_with("file://")) << arg;
    EXPECT_EQ(QByteArray::fromPercentEncoding(QByteArray::fromStdString(arg.substr(7))).toStdString(), file);
    EXPECT_EQ(kit::LocalFileUrl("/d/caf\xe9 100%.csv"), "file:///d/caf%E9%20100%25.csv");
}

TEST_F(Launch, AFailureComesWithItsReason)
{
    const std::string file = dir.Write("a.csv", "N\n");
    UseOpener("echo 'xdg-open: no method available for opening this' >&2; exit 3\n");
    EXPECT_EQ(Open(file), "xdg-open: no method available for opening this");
    UseOpener("exit 4\n");
    EXPECT_EQ(Open(file), dir / "opener" + " ended with code 4");
    kit::SetFileOpener(dir / "no-such-opener");
    EXPECT_EQ(Open(file), "no application was found to open it (" + dir / "no-such-opener" + " is not installed)");
    EXPECT_EQ(Open(dir / "gone.csv"), std::strerror(ENOENT));
    EXPECT_EQ(Open(dir.path()), std::strerror(EISDIR));
}

TEST_F(Launch, AnOpenerEndedWithTheProgramReportsNothing)
{
    // An opener that waits on the application it started, as xdg-open does without a desktop.
    UseOpener("touch \"$(dirname \"$0\")/started\"; exec sleep 30\n");
    std::optional<std::string> failure;
    kit::OpenWithApplication(dir.Write("a.csv", "N\n"), [&](const std::string& reason) { failure = reason; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return std::filesystem::exists(dir / "started"); }, 10000));
    // The program's end destroys, with the application object, the openers still running.
    qDeleteAll(QCoreApplication::instance()->findChildren<QProcess*>(Qt::FindDirectChildrenOnly));
    EXPECT_EQ(failure, std::nullopt);
}

TEST_F(Launch, AnApplicationOutlivingItsOpenerMayStillWriteErrors)
{
    // The application inherits the opener's error output; writing to it after the opener is gone
    // must not kill it with a broken pipe. It writes once the program has reaped the opener.
    UseOpener("d=$(dirname \"$0\"); (while kill -0 $$ 2>/dev/null; do sleep 0.01; done; echo late >&2;"
              " touch \"$d/alive\") & touch \"$d/done\"\n");
    EXPECT_EQ(Open(dir.Write("a.csv", "N\n")), std::nullopt);
    EXPECT_TRUE(QTest::qWaitFor([&] { return std::filesystem::exists(dir / "alive"); }, 10000));
}

} // namespace
