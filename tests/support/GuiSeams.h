#pragma once
// The answers every window test starts with: a message box, dialog or launch that nobody expected fails
// the test. A test that installs its own answers puts these back afterwards.
#include "kit/gui/FileSel.h"
#include "kit/gui/Launch.h"
#include "kit/gui/Prompt.h"

#include <gtest/gtest.h>

inline void InstallFailingSeams()
{
    kit::SetPromptHandler([](const kit::PromptRecord& r) { ADD_FAILURE() << "unexpected message box: " << r.qtf; });
    kit::FileSel::SetTestAnswerer([](const kit::FileSel::Request& r) -> std::optional<std::string> {
        ADD_FAILURE() << "unexpected dialog: " << r.title;
        return std::nullopt;
    });
    kit::SetLaunchHandler([](std::string_view, std::string_view target) {
        ADD_FAILURE() << "unexpected launch: " << target;
        return false;
    });
}
