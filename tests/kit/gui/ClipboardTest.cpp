/*
 * Writes text through the kit clipboard functions and reads it back, then shows that a recorder
 * receives the text and leaves the clipboard alone.
 */
#include "kit/gui/Clipboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(Clipboard, KeepsTabsLineBreaksAndTextOutsideAscii)
{
    const std::string text = "\"K\xc3\xb6ln\",\"a\tb\"\r\n\"\xe2\x82\xac \xe4\xb8\xad\"";
    kit::WriteClipboardText("something older");
    kit::WriteClipboardText(text);
    EXPECT_EQ(kit::ReadClipboardText(), text);
}

TEST(Clipboard, ARecorderTakesTheTextsInstead)
{
    kit::WriteClipboardText("before");
    std::vector<std::string> seen;
    kit::SetClipboardRecorder([&](std::string_view t) { seen.emplace_back(t); });
    kit::WriteClipboardText("recorded");
    // Removes the recorder, which refers to the local list, before that list goes away.
    kit::SetClipboardRecorder(nullptr);
    EXPECT_EQ(seen, std::vector<std::string>{"recorded"});
    EXPECT_EQ(kit::ReadClipboardText(), "before");
}

} // namespace
