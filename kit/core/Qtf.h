#pragma once
// The small rich-text markup of the system's messages: "[* bold]", "[@6 coloured]", "&" as a line
// break, and "`" escaping the character after it.
#include <string>
#include <string_view>

namespace kit {

// Escapes outside text so that it shows literally: "`" before every ASCII sign from "!" up,
// LF becomes "&".
std::string DeQtf(std::string_view text);
// The markup as Qt rich text (HTML). An unclosed group runs to the end of the text.
std::string QtfToHtml(std::string_view qtf);
// The markup's plain text: what a reader sees, without formatting; "&" gives LF.
std::string QtfToPlain(std::string_view qtf);

} // namespace kit
