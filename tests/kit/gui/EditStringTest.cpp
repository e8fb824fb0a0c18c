/*
 * Fills a kit::EditString by SetText, by paste and by typing, and checks that 40003 characters and
 * more survive.
 */
#include "kit/gui/EditString.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <string>

// Past QLineEdit's default limit of 32767 characters, so that a cut would show.
TEST(EditString, KeepsALongTextWholeHoweverItComes)
{
    const std::string longtext = std::string(40000, 'a') + ",zz";
    kit::EditString field;
    field.SetText(longtext);
    EXPECT_EQ(field.GetText(), longtext);

    // Emptied so that what follows can only come from the paste.
    field.clear();
    QGuiApplication::clipboard()->setText(QString::fromStdString(longtext));
    field.paste();
    EXPECT_EQ(field.GetText(), longtext);

    QTest::keyClicks(&field, "b");
    EXPECT_EQ(field.GetText(), longtext + "b");
}
