#include "widgets/input_box.h"

#include "widgets/win1252.h"

#include <QInputDialog>
#include <QLineEdit>

namespace {
InputBoxHook& Hook() {
    static InputBoxHook hook;
    return hook;
}
} // namespace

void SetInputBoxHookForTesting(InputBoxHook hook) { Hook() = std::move(hook); }

InputBoxResult InputBox(QWidget* parent, const std::string& caption, const std::string& prompt,
                        const std::string& preset) {
    if (Hook()) {
        auto answer = Hook()(caption, prompt, preset);
        return answer ? InputBoxResult{true, *answer} : InputBoxResult{false, preset};
    }
    QInputDialog dialog(parent);
    dialog.setWindowTitle(toQt(caption));
    dialog.setLabelText(toQt(prompt));
    dialog.setTextValue(toQt(preset));
    Cp1252Validator validator;
    if (auto* edit = dialog.findChild<QLineEdit*>()) edit->setValidator(&validator);
    if (dialog.exec() != QDialog::Accepted) return {false, preset};
    return {true, fromQt(dialog.textValue())};
}
