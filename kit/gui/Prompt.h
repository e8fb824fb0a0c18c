#pragma once
// Modal message boxes whose text is the system's rich-text markup (kit/core/Qtf.h), titled with the
// application's title. A test can take the boxes instead of a person: see SetPromptHandler.
#include <functional>
#include <string>
#include <string_view>

namespace kit {

enum class PromptKind { Information, Exclamation };

struct PromptRecord {
    PromptKind kind;
    std::string qtf;
};

void SetAppTitle(std::string_view title);
const std::string& GetAppTitle();

void PromptOK(std::string_view qtf);    // information icon, one OK button
void Exclamation(std::string_view qtf); // exclamation icon, one OK button

// While a handler is set, every box goes to it and nothing is shown. Pass nullptr to show again.
using PromptHandler = std::function<void(const PromptRecord&)>;
void SetPromptHandler(PromptHandler handler);

} // namespace kit
