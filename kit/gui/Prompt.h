#pragma once
// Modal message boxes whose text is the system's rich-text markup (kit/core/Qtf.h), titled with the
// application's title. A test can take the boxes instead of a person: see SetPromptHandler.
#include <functional>
#include <string>
#include <string_view>

class QPixmap;

namespace kit {

enum class PromptKind { Information, Exclamation, About };

struct PromptRecord {
    PromptKind kind;
    std::string qtf;
    std::string title;     // set for About boxes; the others carry the application's title
    int picturewidth = 0;  // size of an About box's picture
    int pictureheight = 0;
    std::string button;    // an About box's button text, through the translation lookup
};

void SetAppTitle(std::string_view title);
const std::string& GetAppTitle();

void PromptOK(std::string_view qtf);    // information icon, one OK button
void Exclamation(std::string_view qtf); // exclamation icon, one OK button
// The given picture in place of an icon, one OK button (its text through the translation lookup), its
// own title.
void PromptAbout(std::string_view title, const QPixmap& picture, std::string_view qtf);

// While a handler is set, every box goes to it and nothing is shown. Pass nullptr to show again.
using PromptHandler = std::function<void(const PromptRecord&)>;
void SetPromptHandler(PromptHandler handler);

} // namespace kit
