// Window tests run under Qt's offscreen platform with every modal thing answered by the test.
#include "GuiSeams.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    // Nothing may wait for a person: unanswered boxes and dialogs fail loudly instead.
    InstallFailingSeams();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
