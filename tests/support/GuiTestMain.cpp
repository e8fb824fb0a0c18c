// Window tests run under Qt's offscreen platform with every modal thing answered by the test.
#include "GuiSeams.h"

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
    InstallFailingSeams();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
