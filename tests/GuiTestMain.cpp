// Window tests run under Qt's offscreen platform with every modal thing answered by the test.
#include "kit/gui/FileSel.h"
#include "kit/gui/Launch.h"
#include "kit/gui/Prompt.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {
QtMessageHandler g_original = nullptr;

// The offscreen platform says so for every window it cannot raise; that noise hides real output.
void QuietMessages(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (!text.startsWith("This plugin does not support") && g_original)
        g_original(type, context, text);
}
} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    g_original = qInstallMessageHandler(QuietMessages);
    // Nothing may wait for a person: unanswered boxes and dialogs fail loudly instead.
    kit::SetPromptHandler([](const kit::PromptRecord& r) { ADD_FAILURE() << "unexpected message box: " << r.qtf; });
    kit::FileSel::SetTestAnswerer([](const kit::FileSel::Request& r) -> std::optional<std::string> {
        ADD_FAILURE() << "unexpected dialog: " << r.title;
        return std::nullopt;
    });
    kit::SetLaunchHandler([](std::string_view, std::string_view target) {
        ADD_FAILURE() << "unexpected launch: " << target;
        return false;
    });
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
