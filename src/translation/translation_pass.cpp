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
    const std::string before = memMainTextBox->Text();
    const PassResult pass = TranslateText(
        before,
        [&memory](std::string_view word, std::string_view line) {
            return Translate(word, line, &memory);
        },
        [this](const std::string& progress) { StatusPanel0->setText(toQt(progress)); });
    // One edit, so one Ctrl+Z brings back the text as it was before the pass; none
    // when the pass changed nothing. When the pass was ended by an error or by STOP,
    // this keeps every word the user had resolved.
    const std::string after = JoinLines(pass.lines);
    if (after != before) memMainTextBox->SetText(after);
    if (pass.error) std::rethrow_exception(pass.error); // the panel keeps its percentage
    StatusPanel0->clear();
}
