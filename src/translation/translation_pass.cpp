// The translation pass over the whole text.
#include "common/files.h"
#include "mainwindow/main_window.h"
#include "translation/pass_rules.h"
#include "translation/translate.h"
#include "widgets/document_builder.h"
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
    const std::shared_ptr<const std::string> text = memMainTextBox->TextForCommand();
    const std::string& before = *text;
    KeepSourceBeforePass(before);
    // A large text goes into a document of its own while the pass works out the rest,
    // so showing the result takes little after the last word. Whether the pass changed
    // anything is told piece by piece.
    std::unique_ptr<DocumentBuilder> builder;
    if (TextBox::IsLargeText(before.size()))
        builder = std::make_unique<DocumentBuilder>(*memMainTextBox->document());
    std::size_t handedOut = 0;
    bool changed = false;
    const auto handOut = [&](std::string_view piece) {
        changed = changed || before.compare(handedOut, piece.size(), piece) != 0;
        handedOut += piece.size();
        builder->Append(std::string(piece));
    };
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
        &memory, builder ? std::function<void(std::string_view)>(handOut) : nullptr);
    // One edit, so one Ctrl+Z brings back the text as it was before the pass; none
    // when the pass changed nothing. When the pass was ended by an error or by STOP,
    // this keeps every word the user had resolved.
    if (builder) {
        if (changed || before.compare(handedOut, std::string::npos, pass.text) != 0) {
            builder->Append(pass.text);
            memMainTextBox->ReplaceDocument(*builder);
        }
    } else if (pass.text != before) {
        memMainTextBox->SetText(pass.text);
    }
    if (pass.error) std::rethrow_exception(pass.error); // the panel keeps its percentage
    // A pass in which the user answered a word for all its occurrences tells how much
    // that spared; any other pass leaves the panel empty.
    StatusPanel0->setText(answers.Used() ? toQt(answers.Summary()) : QString());
}
