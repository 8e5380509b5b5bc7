// The translation pass over the whole text.
#include "common/files.h"
#include "mainwindow/main_window.h"
#include "translation/pass_rules.h"
#include "translation/translate.h"
#include "widgets/text_box.h"
#include "widgets/win1252.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>

namespace {
constexpr int kRepaintEveryMs = 50;
} // namespace

void TfrmMain::btnTranslateClick() {
    PassMemory memory;
    PassAnswers answers;
    std::string shown;
    QElapsedTimer sinceEvents;
    sinceEvents.start();
    const std::string before = memMainTextBox->Text();
    KeepSourceBeforePass(before);
    const PassResult pass = TranslateText(
        before,
        [&memory, &answers](std::string_view word, std::string_view line) {
            return Translate(word, line, &memory, &answers);
        },
        [this, &shown, &sinceEvents](const std::string& progress) {
            // The percentage changes a hundred times at most: the panel is set only then.
            if (progress != shown) StatusPanel0->setText(toQt(shown = progress));
            // The window repaints while a long pass works; the user's input (and a close)
            // waits for its end, so the text cannot change under it.
            if (sinceEvents.elapsed() >= kRepaintEveryMs) {
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                sinceEvents.restart();
            }
        },
        &memory);
    // One edit, so one Ctrl+Z brings back the text as it was before the pass; none
    // when the pass changed nothing. When the pass was ended by an error or by STOP,
    // this keeps every word the user had resolved.
    if (pass.text != before) memMainTextBox->SetText(pass.text);
    if (pass.error) std::rethrow_exception(pass.error); // the panel keeps its percentage
    // A pass in which the user answered a word for all its occurrences tells how much
    // that spared; any other pass leaves the panel empty.
    StatusPanel0->setText(answers.Used() ? toQt(answers.Summary()) : QString());
}
