#pragma once
// The system clipboard as plain text. The text is UTF-8 and reaches the clipboard as Unicode, so
// characters outside ASCII survive. A test can take the texts instead of the real clipboard.
#include <functional>
#include <string>
#include <string_view>

namespace kit {

// Empties the clipboard and puts the text on it.
void WriteClipboardText(std::string_view text);
// The clipboard's plain text; empty when it holds none.
std::string ReadClipboardText();

// While set, every written text goes to the recorder and the clipboard is left alone. nullptr undoes it.
using ClipboardRecorder = std::function<void(std::string_view text)>;
void SetClipboardRecorder(ClipboardRecorder recorder);

} // namespace kit
