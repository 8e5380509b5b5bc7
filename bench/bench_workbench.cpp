// Word workbench figures on a generated 10 MB text in the real main window, offscreen:
// one pick near the end of the text by a real mouse press, picks deep in a line of a
// million characters, and one "Translate all as...", beside the time of setting the
// same text into the text box.
// Targets: a pick under 1 ms; "Translate all as..." at most 3x setting the text.
#include "bench_timing.h"
#include "support/app_fixture.h"
#include "widgets/list_box.h"
#include "widgets/text_box.h"
#include "widgets/win1252.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QTextCursor>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <random>

namespace {

using bench::Median;
using bench::MillisecondsOf;

// Lines of 8 to 14 words, CR LF, until the text holds about `bytes` characters.
std::string GenerateText(std::size_t bytes) {
    static const char* const words[] = {
        "the",      "casa",       "good",          "morning", "um",     "dois",
        "Lisboa",   "what?",      "and",           "of",      "grande", "alto",
        "test_one", "well-known", "don't",         "(sim)",   "to",     "a",
        "is",       "tr\xEAs",    "cora\xE7\xE3o", "said,",   "end.",   "|marked|"};
    std::mt19937 random(42);
    std::uniform_int_distribution<std::size_t> pickWord(0, std::size(words) - 1);
    std::uniform_int_distribution<int> lineLength(8, 14);
    std::string text;
    text.reserve(bytes + 200);
    while (text.size() < bytes) {
        const int n = lineLength(random);
        for (int i = 0; i < n; ++i) {
            if (i > 0) text += ' ';
            text += words[pickWord(random)];
        }
        text += "\r\n";
    }
    text += "the last line of the text";
    return text;
}

// A real left press (and release) on the character place before offset.
void ClickAt(TextBox* box, int offset) {
    QTextCursor c(box->document());
    c.setPosition(box->OffsetToPosition(offset));
    const QPoint at = box->cursorRect(c).center();
    const QPoint global = box->viewport()->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(box->viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(box->viewport(), &release);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TempAppFolder folder;
    RunningProgram program;
    TfrmMain* form = program.Main();
    TextBox* box = form->memMainTextBox;
    form->show();
    QApplication::processEvents();

    const std::string text = GenerateText(10'000'000);
    box->ResetText(text);
    QApplication::processEvents();

    std::vector<double> setText;
    for (int i = 0; i < 3; ++i) setText.push_back(MillisecondsOf([&] { box->SetText(text); }));
    QApplication::processEvents();

    // Picks on the last lines: the caret is brought there first so the place is on screen;
    // the press itself (the text box's own handling and the pick) is what is timed.
    const int length = static_cast<int>(text.size());
    std::vector<double> picks;
    std::size_t from = text.size();
    for (int i = 0; i < 21; ++i) {
        from = text.rfind(" the ", from - 1); // inside one of the last occurrences of "the"
        const int offset = static_cast<int>(from) + 2;
        box->SetSelStart(offset);
        QApplication::processEvents();
        picks.push_back(MillisecondsOf([&] { ClickAt(box, offset); }));
    }
    const std::string lastPick = fromQt(form->lblWord->text());

    // "Translate all as..." for "the", picked near the end; the text is set back each run.
    InputBoxAnswers answers;
    std::vector<double> translateAll;
    std::size_t changed = 0;
    for (int i = 0; i < 3; ++i) {
        box->SetText(text);
        const int offset = length - 6; // inside the "the" before "text"
        box->SetSelStart(offset);
        QApplication::processEvents();
        ClickAt(box, offset);
        if (fromQt(form->lblWord->text()) != "the") std::fprintf(stderr, "picked the wrong word\n");
        answers.answers.push_back("um");
        translateAll.push_back(MillisecondsOf([&] { form->MenuItem3Click(); }));
        changed = box->Text().size();
        QApplication::processEvents();
    }

    // Picks deep in one line of a million characters (within the text box's limit):
    // the pick reads a window around the caret, so it costs what a pick in a short line
    // does; what remains is the text box's own work for the press.
    const int textLines = box->LineCount();
    std::string line;
    for (int i = 0; line.size() < 1'000'000; ++i) line += "palavra" + std::to_string(i) + ", ";
    box->ResetText(line);
    QApplication::processEvents();
    std::vector<double> longLinePicks;
    for (int i = 1; i <= 11; ++i) {
        const int offset = static_cast<int>(line.size()) * i / 12;
        box->SetSelStart(offset);
        QApplication::processEvents();
        longLinePicks.push_back(MillisecondsOf([&] { ClickAt(box, offset); }));
    }
    std::vector<double> longLinePickRule; // the pick itself, without the press
    for (int i = 1; i <= 11; ++i) {
        box->SetSelStart(static_cast<int>(line.size()) * i / 12);
        longLinePickRule.push_back(
            MillisecondsOf([&] { form->Memo1MouseDown(Qt::LeftButton, {}, {}); }));
    }

    const double base = Median(setText);
    std::printf("Word workbench, generated text of %.1f MB (%d lines)\n",
                static_cast<double>(text.size()) / 1e6, textLines);
    std::printf("%-44s %10s %10s\n", "operation", "median ms", "x set text");
    std::printf("%-44s %10.3f %10.2f\n", "set the text into the text box (SetText)", base, 1.0);
    std::printf("%-44s %10.3f %10.4f   (max %.3f ms; last word \"%s\")\n",
                "pick near the end (real mouse press)", Median(picks), Median(picks) / base,
                *std::max_element(picks.begin(), picks.end()), lastPick.c_str());
    std::printf("%-44s %10.3f %10.4f   (max %.3f ms)\n", "pick in a line of 1,000,000 characters",
                Median(longLinePicks), Median(longLinePicks) / base,
                *std::max_element(longLinePicks.begin(), longLinePicks.end()));
    std::printf("%-44s %10.3f %10.4f   (the pick alone, without the press)\n", "",
                Median(longLinePickRule), Median(longLinePickRule) / base);
    std::printf("%-44s %10.3f %10.2f   (text %zu -> %zu bytes)\n",
                "Translate all as... \"the\" -> um", Median(translateAll),
                Median(translateAll) / base, text.size(), changed);
    std::printf("targets: pick < 1 ms: %s; Translate all as... <= 3x set text: %s\n",
                Median(picks) < 1.0 ? "met" : "MISSED",
                Median(translateAll) <= 3 * base ? "met" : "MISSED");
    return 0;
}
