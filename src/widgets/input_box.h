#pragma once
// A modal input box with a caption, a prompt and a pre-filled text.
#include <functional>
#include <optional>
#include <string>

class QWidget;

struct InputBoxResult {
    bool accepted = false; // false when the user cancelled
    std::string text;      // the edited text, or the pre-filled text when cancelled
};

InputBoxResult InputBox(QWidget* parent, const std::string& caption, const std::string& prompt,
                        const std::string& preset);

// Test-only: when set, answers every input box instead of showing it. The hook gets
// caption, prompt and pre-filled text and returns the typed text, or nothing to cancel.
using InputBoxHook = std::function<std::optional<std::string>(
    const std::string& caption, const std::string& prompt, const std::string& preset)>;
void SetInputBoxHookForTesting(InputBoxHook hook);
