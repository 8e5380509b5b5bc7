// The source beside the text on a generated 10 MB text, half translated, in the real
// main window offscreen: opening the source pane, scrolling a page with it, the
// interlinear and two-column exports, Find and the next new word. The references,
// measured in the same run: setting the text into the text box, scrolling a page
// without the pane, and exporting the text's glossary.
// Targets: the pane opens in < 100 ms; a page scrolls in < 16 ms; each export <= 2x the
// glossary; Find and the next new word < 16 ms.
#include "bench_timing.h"
#include "parallel/source_pane.h"
#include "support/app_fixture.h"
#include "widgets/text_box.h"
#include "widgets/win1252.h"
#include "workbench/find_dialog.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>

#include <cstdio>
#include <random>

namespace {

using bench::Median;
using bench::MillisecondsOf;

// Known words (with their translations), and words the vocabulary does not hold.
const char* const kKnown[][2] = {
    {"the", "o"},  {"casa", "house"}, {"good", "bom"},   {"morning", "manh\xE3"},
    {"um", "one"}, {"dois", "two"},   {"grande", "big"}, {"alto", "tall"},
    {"and", "e"},  {"of", "de"},      {"to", "a"},       {"is", "\xE9"}};
const char* const kUnknown[] = {"Lisboa", "what?", "test_one", "(sim)", "said,", "end."};

struct Texts {
    std::string source, text; // the text: the source with half of its known words translated
    std::string vocabulary;
};

// Lines of 8 to 14 words, CR LF, until the source holds about `bytes` characters. Every
// unknown word is known to the vocabulary too, except in the last line, so the next new
// word from the start of the text is found only at its end.
Texts Generate(std::size_t bytes) {
    std::mt19937 random(42);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(kKnown) + std::size(kUnknown) - 1);
    std::uniform_int_distribution<int> lineLength(8, 14);
    Texts t;
    t.source.reserve(bytes + 200);
    t.text.reserve(bytes + bytes / 4);
    while (t.source.size() < bytes) {
        const int n = lineLength(random);
        for (int i = 0; i < n; ++i) {
            const char* sep = i > 0 ? " " : "";
            t.source += sep;
            t.text += sep;
            const std::size_t w = pick(random);
            if (w < std::size(kKnown)) {
                t.source += kKnown[w][0];
                t.text += random() % 2 ? std::string(kKnown[w][0])
                                       : "|" + std::string(kKnown[w][1]) + "|";
            } else {
                t.source += kUnknown[w - std::size(kKnown)];
                t.text += kUnknown[w - std::size(kKnown)];
            }
        }
        t.source += "\r\n";
        t.text += "\r\n";
    }
    t.source += "the um: novidade";
    t.text += "the um: novidade";
    for (const auto& k : kKnown) t.vocabulary += "[" + std::string(k[0]) + "]=" + k[1] + "\r\n";
    for (const char* u : {"lisboa", "what?", "test_one", "sim", "said", "end"})
        t.vocabulary += "[" + std::string(u) + "]=" + u + "\r\n";
    return t;
}

double ExportMs(QAction* command, FileDialogAnswers& files, const std::string& path) {
    files.answers.push_back(path);
    return MillisecondsOf([&] { command->trigger(); });
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const Texts t = Generate(10'000'000);
    TempAppFolder folder;
    folder.Write("default.tdv", t.vocabulary);
    RunningProgram program;
    TfrmMain* form = program.Main();
    TextBox* box = form->memMainTextBox;
    form->resize(1000, 700);
    form->show();
    while (form->VocabularyLoading()) QApplication::processEvents();

    // The default text's source, kept as a pass would keep it, then the translated text.
    box->ResetText(t.source);
    form->KeepSourceBeforePass(t.source);
    std::vector<double> setText;
    for (int i = 0; i < 3; ++i) setText.push_back(MillisecondsOf([&] { box->SetText(t.text); }));
    QApplication::processEvents();
    const double base = Median(setText);

    std::vector<double> rawText, wholeText;
    for (int i = 0; i < 5; ++i) {
        rawText.push_back(MillisecondsOf([&] { (void)box->document()->toRawText(); }));
        wholeText.push_back(MillisecondsOf([&] { (void)box->Text(); }));
    }

    // An edit as the user makes one: a space typed at the start of a line in the middle of
    // the text (an indentation, no new word).
    const auto typeInTheMiddle = [&] {
        const QTextBlock middle = box->document()->findBlockByNumber(box->LineCount() / 2);
        box->SetSelStart(box->PositionToOffset(middle.position()));
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        QApplication::sendEvent(box, &key);
    };

    // Opening the pane after an edit: the lines paired, the pane and the text box painted.
    SourcePane* pane = form->SourcePane1;
    std::vector<double> open, paired;
    for (int i = 0; i < 5; ++i) {
        form->mnuSourceBeside->setChecked(false);
        typeInTheMiddle();
        pane->SourceChanged();
        QApplication::processEvents();
        paired.push_back(MillisecondsOf([&] {
            open.push_back(MillisecondsOf([&] {
                form->mnuSourceBeside->setChecked(true);
                form->repaint();
            }));
            while (pane->Pairing()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }));
    }
    std::vector<double> reopen; // nothing changed since the lines were paired
    for (int i = 0; i < 5; ++i) {
        form->mnuSourceBeside->setChecked(false);
        QApplication::processEvents();
        reopen.push_back(MillisecondsOf([&] {
            form->mnuSourceBeside->setChecked(true);
            form->repaint();
        }));
    }
    const bool linesUp = pane->Alignment().LinesUp();

    // A page down, painted, with the pane and without it, from the middle of the text.
    QScrollBar* bar = box->verticalScrollBar();
    const auto scrollPages = [&] {
        std::vector<double> pages;
        bar->setValue(bar->maximum() / 2);
        QApplication::processEvents();
        for (int i = 0; i < 30; ++i)
            pages.push_back(MillisecondsOf([&] {
                bar->setValue(bar->value() + bar->pageStep());
                form->repaint();
            }));
        return Median(pages);
    };
    const double withPane = scrollPages();
    form->mnuSourceBeside->setChecked(false);
    QApplication::processEvents();
    const double withoutPane = scrollPages();
    form->mnuSourceBeside->setChecked(true);

    // The exports, each through its menu command with its file dialog answered, taking
    // turns with the glossary's: the machine's speed moves by a third within seconds,
    // and so moves both. Each export's ratio is the median of the ratios of its turns.
    FileDialogAnswers files;
    struct Timed {
        double ms, ratio;
    };
    const auto versusGlossary = [&](QAction* command, const char* name) {
        std::vector<double> runs, ratios;
        for (int i = 0; i < 5; ++i) {
            const double glossary = ExportMs(form->mnuExportGlossary, files, folder.Path("g.html"));
            runs.push_back(ExportMs(command, files, folder.Path(name)));
            ratios.push_back(runs.back() / glossary);
        }
        return Timed{Median(runs), Median(ratios)};
    };
    std::vector<double> glossaryRuns;
    for (int i = 0; i < 3; ++i)
        glossaryRuns.push_back(ExportMs(form->mnuExportGlossary, files, folder.Path("g.html")));
    const double glossary = Median(glossaryRuns);
    const Timed glossaryTsv = versusGlossary(form->mnuExportGlossary, "g.tsv");
    const Timed interlinear = versusGlossary(form->mnuExportInterlinear, "i.html");
    const Timed interlinearPdf = versusGlossary(form->mnuExportInterlinear, "i.pdf");
    const Timed twoColumnTsv = versusGlossary(form->mnuExportTwoColumn, "t.tsv");
    const Timed twoColumnHtml = versusGlossary(form->mnuExportTwoColumn, "t.html");

    // Find: a word found at once, and one found only in the last line; the next new
    // word from the start, found only in the last line (the first time, before it has
    // learnt which lines hold no new word, and again), and found at once. Each after an
    // edit, so the text is not the one laid in.
    typeInTheMiddle();
    form->mnuFind->trigger();
    form->frmFind->hide();
    const auto findMs = [&](const char* what, int from) {
        form->frmFind->edtFind->setText(QString::fromLatin1(what));
        std::vector<double> runs;
        for (int i = 0; i < 5; ++i) {
            box->SetSelStart(from);
            runs.push_back(MillisecondsOf([&] { form->FindNext(true); }));
        }
        return Median(runs);
    };
    const double findNear = findMs("casa", 0);
    const double findFar = findMs("novidade", 0);
    std::vector<double> newWordRuns;
    const auto newWordMs = [&](int from) {
        newWordRuns.clear();
        for (int i = 0; i < 5; ++i) {
            box->SetSelStart(from);
            newWordRuns.push_back(MillisecondsOf([&] { form->MoveToNewWord(true); }));
        }
        return Median(newWordRuns);
    };
    typeInTheMiddle();
    const double newWordFar = newWordMs(0);
    const double newWordFarFirst = newWordRuns.front();
    const std::string farWord = fromQt(box->textCursor().selectedText());
    const double newWordNear = newWordMs(static_cast<int>(t.text.size()) - 10);

    std::printf("The source beside the text, generated text of %.1f MB (%d lines), half "
                "translated%s\n",
                static_cast<double>(t.text.size()) / 1e6, box->LineCount(),
                linesUp ? "" : " (NOT lined up)");
    std::printf("%-50s %10s %10s\n", "operation", "median ms", "x ref");
    std::printf("%-50s %10.2f %10.2f\n", "reference: set the text into the text box", base, 1.0);
    std::printf("%-50s %10.2f %10.2f\n", "  of it: the document's text (toRawText)",
                Median(rawText), Median(rawText) / base);
    std::printf("%-50s %10.2f %10.2f\n", "  of it: that text in Windows-1252 (Text)",
                Median(wholeText), Median(wholeText) / base);
    std::printf("%-50s %10.2f %10.2f   target < 100 ms\n",
                "open the source pane after a change (paint)", Median(open), Median(open) / base);
    std::printf("%-50s %10.2f %10.2f   (on a worker thread, the window answering)\n",
                "  its lines paired, the pane painted again", Median(paired),
                Median(paired) / base);
    std::printf("%-50s %10.2f %10.2f   target < 100 ms\n",
                "open the pane again, the text unchanged", Median(reopen), Median(reopen) / base);
    std::printf("%-50s %10.2f %10.2f\n", "reference: a page down without the pane", withoutPane,
                1.0);
    std::printf("%-50s %10.2f %10.2f   target < 16 ms\n", "a page down with the pane", withPane,
                withPane / withoutPane);
    std::printf("%-50s %10.2f %10.2f\n", "reference: export the glossary (web page)", glossary,
                1.0);
    std::printf("%-50s %10.2f %10.2f\n", "reference: export the glossary (TSV)", glossaryTsv.ms,
                glossaryTsv.ratio);
    std::printf("%-50s %10.2f %10.2f   target <= 2x\n", "export the interlinear text (web page)",
                interlinear.ms, interlinear.ratio);
    std::printf("%-50s %10.2f %10.2f   target <= 2x\n", "export the interlinear text (PDF)",
                interlinearPdf.ms, interlinearPdf.ratio);
    std::printf("%-50s %10.2f %10.2f   target <= 2x\n", "export the two-column text (TSV)",
                twoColumnTsv.ms, twoColumnTsv.ratio);
    std::printf("%-50s %10.2f %10.2f   target <= 2x\n", "export the two-column text (web page)",
                twoColumnHtml.ms, twoColumnHtml.ratio);
    std::printf("%-50s %10.2f %10.4f   target < 16 ms\n", "Find: the next place, near", findNear,
                findNear / base);
    std::printf("%-50s %10.2f %10.4f   target < 16 ms\n", "Find: the next place, in the last line",
                findFar, findFar / base);
    std::printf("%-50s %10.2f %10.4f   target < 16 ms\n", "next new word, near", newWordNear,
                newWordNear / base);
    std::printf("%-50s %10.2f %10.4f   (found \"%s\")\n",
                "next new word, in the last line, the first time", newWordFarFirst,
                newWordFarFirst / base, farWord.c_str());
    std::printf("%-50s %10.2f %10.4f   target < 16 ms\n", "next new word, in the last line",
                newWordFar, newWordFar / base);
    return 0;
}
