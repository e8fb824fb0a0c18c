#pragma once
// Reads the RTF of simple documents (character and paragraph formatting, fonts, colours, escapes,
// Unicode and code-page characters) into HTML for a rich-text view. What it does not know it skips;
// broken or truncated input gives whatever could be read, never an error.
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

class RtfReader {
public:
    static std::string ToHtml(std::string_view rtf);

private:
    enum class Dest { Text, Skip, FontTable, ColourTable };
    struct Format {
        bool bold = false;
        bool italic = false;
        bool underline = false;
        int halfpoints = 0; // 0: the view's own size
        int colour = 0;     // index into the colour table; 0 is the automatic colour
        int font = -1;      // -1: the document's default font
        bool operator==(const Format&) const = default;
    };
    struct State {
        Format chr;
        int align = 0; // 0 left, 1 centre, 2 right, 3 justified
        Dest dest = Dest::Text;
        int uc = 1; // fallback characters that follow each \u
    };
    struct Run {
        Format chr;
        std::string text; // UTF-8; LF stands for a line break
    };
    struct Font {
        std::string name;
        std::string family; // generic CSS family, may be empty
        bool complete = false; // its name ended with ";"
    };
    struct Colour {
        int red = 0, green = 0, blue = 0;
        bool set = false;
    };

    explicit RtfReader(std::string_view rtf);
    std::string Read();
    void ControlWord(std::string_view word, bool hasParam, int param);
    void ControlSymbol(char c);
    void Byte(char c);
    void Unicode(char32_t c);
    void FlushBytes();
    void EndParagraph();
    void AddText(std::string_view utf8);
    bool Skipping();
    std::string RunHtml(const Run& run) const;
    std::string FontCss(int font) const;

    std::string_view in_;
    size_t pos_ = 0;
    State st_;
    std::vector<State> stack_;
    std::string codepage_ = "windows-1252";
    std::string bytes_; // code-page bytes not yet converted
    char16_t high_ = 0; // first half of a surrogate pair
    int skipchars_ = 0; // fallback characters still to skip after \u
    int deffont_ = -1;
    int fontdef_ = 0; // font being defined in the font table
    std::map<int, Font> fonts_;
    std::vector<Colour> colours_;
    Colour colour_; // colour being defined in the colour table
    std::vector<Run> para_;
    std::string body_;
};

} // namespace kit
