// The translation pass over the whole text.
#include "app/memo_box.h"
#include "app/umainform.h"
#include "app/win1252.h"
#include "common/files.h"
#include "translation/pass_rules.h"
#include "translation/translate.h"

#include <QLabel>

void TfrmMain::btnTranslateClick() {
    PassMemory memory;
    const PassResult pass = TranslateText(
        memMainTextBox->Text(),
        [&memory](std::string_view word, std::string_view line) {
            return Translate(word, line, &memory);
        },
        [this](const std::string& progress) { StatusPanel0->setText(toQt(progress)); });
    // One edit, so one Ctrl+Z brings back the text as it was before the pass. When
    // the pass was stopped by an error, this keeps every word the user had resolved.
    memMainTextBox->SetText(JoinLines(pass.lines));
    if (pass.error) std::rethrow_exception(pass.error); // the panel keeps its percentage
    StatusPanel0->clear();
}
