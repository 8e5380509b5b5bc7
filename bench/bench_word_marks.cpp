// What the word marks cost, through the real main window offscreen, on a generated
// text of about 10 MB and a vocabulary of 1,000,000 entries: each action the user
// takes, timed with the marks off and on, side by side in the same run, and the text
// statistics beside the time of setting the text. Every action includes the paint of
// the text box that shows its result, since the marks are made just before a paint.
// Targets: with the marks on, each interactive action under 16 ms (a frame), setting
// the text at most 1.2x the time with them off, the statistics at most 2x setting
// the text.
//
// Run: QT_QPA_PLATFORM=offscreen build/bench/bench_word_marks
#include "bench_timing.h"
#include "support/app_fixture.h"

#include "data/vocab.h"
#include "widgets/text_box.h"
#include "widgets/vocab_events.h"
#include "workbench/text_statistics_window.h"
#include "workbench/word_highlighter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>
#include <vector>

namespace {

using bench::CpuMs;
using bench::Median;

constexpr int kVocabWords = 500000; // two translations each: 1,000,000 entries
constexpr std::size_t kTextBytes = 10'000'000;

struct Data {
    std::string vocabulary, text, config;
};

// Words of two to four syllables; the first kVocabWords are in the vocabulary, the
// text draws most of its words from a few thousand of them and some from words that
// are not, with fixed translations, marked translations and capitals among them.
Data Generate() {
    std::mt19937 rng(20240611);
    const char* const syllables[] = {"ca",  "sa",  "me",  "ni",  "no",        "fa", "la",  "ra",
                                     "to",  "de",  "pe",  "lu",  "bo",        "ti", "gua", "ver",
                                     "mar", "pon", "tre", "dor", "\xE7\xE3o", "vi", "za",  "que"};
    auto pick = [&rng](std::size_t n) { return static_cast<std::size_t>(rng() % n); };
    std::vector<std::string> words;
    std::vector<bool> seen;
    std::mt19937 wordRng(7);
    while (words.size() < kVocabWords + 20000) {
        std::string w;
        const std::size_t n = 2 + wordRng() % 3;
        for (std::size_t i = 0; i < n; ++i) w += syllables[wordRng() % std::size(syllables)];
        w += std::to_string(words.size()); // keeps them distinct
        words.push_back(std::move(w));
    }
    Data d;
    d.vocabulary.reserve(40'000'000);
    for (int i = 0; i < kVocabWords; ++i)
        for (int t = 0; t < 2; ++t)
            d.vocabulary += "[" + words[i] + "]=t" + std::to_string(t) + words[i] + "\r\n";
    d.config = "[alwaystranslate]\r\n";
    for (int i = 0; i < 200; ++i)
        d.config += words[static_cast<std::size_t>(i)] + "=fixed" + std::to_string(i) + "\r\n";

    const char* const delimiters[] = {" ", " ", " ", " ", " ", ", ", ". ", ": ", " (", ") "};
    d.text.reserve(kTextBytes + 200);
    while (d.text.size() < kTextBytes) {
        const std::size_t n = 8 + pick(7);
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t r = pick(100);
            std::string w = r < 80   ? words[pick(5000)]                // known (some fixed)
                            : r < 95 ? words[kVocabWords + pick(20000)] // new
                                     : "|" + words[pick(5000)] + "|";   // translated
            if (pick(10) == 0 && w[0] >= 'a' && w[0] <= 'z') w[0] = static_cast<char>(w[0] - 32);
            d.text += w;
            d.text += i + 1 < n ? delimiters[pick(std::size(delimiters))] : ".";
        }
        d.text += "\r\n";
    }
    d.text += "the end";
    return d;
}

// CPU time of this process: the machine is shared, and a busy neighbour would
// otherwise decide the figures.

struct Row {
    const char* name;
    std::vector<double> off, on;
    bool interactive;
};

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const Data data = Generate();

    TempAppFolder folder;
    folder.Write("default.tdv", data.vocabulary);
    folder.Write("defaulttext.txt.cfg", data.config);
    RunningProgram program;
    TfrmMain* form = program.Main();
    TextBox* box = form->memMainTextBox;
    form->show();
    QApplication::processEvents();
    QWidget* screen = box->viewport();
    const auto paint = [screen] { screen->repaint(); };
    const auto setMarks = [form](bool on) {
        if (form->mnuHighlightWords->isChecked() != on) form->mnuHighlightWords->trigger();
    };
    const auto time = [&](const std::function<void()>& action) {
        const double before = CpuMs();
        action();
        paint();
        return CpuMs() - before;
    };

    box->ResetText(data.text);
    paint();

    // Each measure takes its turn with the marks off and on, alternately.
    Row setText{"set the text (SetText)", {}, {}, false};
    Row scroll{"scroll one page", {}, {}, true};
    Row key{"one keystroke", {}, {}, true};
    Row pick{"one pick (mouse press on a word)", {}, {}, true};
    Row addition{"one vocabulary addition (the marks update)", {}, {}, true};
    int added = 0;
    for (int run = 0; run < 5; ++run) {
        for (bool on : {false, true}) {
            setMarks(on);
            paint();
            (on ? setText.on : setText.off).push_back(time([&] { box->SetText(data.text); }));
        }
    }
    for (int run = 0; run < 15; ++run) {
        for (bool on : {false, true}) {
            setMarks(on);
            box->SetSelStart(0);
            box->verticalScrollBar()->setValue(1000 + run * 400 + (on ? 200 : 0));
            paint();
            (on ? scroll.on : scroll.off).push_back(time([&] {
                box->verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
            }));
            (on ? key.on : key.off).push_back(time([&] {
                QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
                QApplication::sendEvent(box, &press);
                QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier,
                                  QStringLiteral("a"));
                QApplication::sendEvent(box, &release);
            }));
            const QPoint at = box->cursorRect(box->cursorForPosition(QPoint(40, 40))).center();
            (on ? pick.on : pick.off).push_back(time([&] {
                QMouseEvent press(QEvent::MouseButtonPress, at, screen->mapToGlobal(at),
                                  Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(screen, &press);
                QMouseEvent release(QEvent::MouseButtonRelease, at, screen->mapToGlobal(at),
                                    Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
                QApplication::sendEvent(screen, &release);
            }));
            (on ? addition.on : addition.off).push_back(time([&] {
                Vocab.AddEntry("[added" + std::to_string(++added) + "]=x");
                VocabChanged();
                QCoreApplication::processEvents(); // the change reaches the listeners
            }));
        }
    }
    // The statistics of the whole text; afterwards a vocabulary addition also counts
    // the text's words again for the window and the status bar.
    setMarks(true);
    box->SetText(data.text);
    std::vector<double> statistics;
    for (int run = 0; run < 3; ++run)
        statistics.push_back(time([&] { form->frmStatistics->Count(); }));
    // Each turn of the event loop after an addition, until the statistics are up to
    // date again: the longest turn, and all of them together.
    Row turn{"addition, statistics counted: longest turn", {}, {}, true};
    Row updated{"addition, statistics counted: all turns", {}, {}, false};
    for (int run = 0; run < 5; ++run) {
        double longest = 0, total = 0;
        const auto addOne = [&] {
            Vocab.AddEntry("[added" + std::to_string(++added) + "]=x");
            VocabChanged();
            QCoreApplication::processEvents();
        };
        for (bool first = true; first || form->frmStatistics->Classifying(); first = false) {
            const double t = time([&] {
                if (first)
                    addOne();
                else
                    QCoreApplication::processEvents();
            });
            longest = std::max(longest, t);
            total += t;
        }
        turn.on.push_back(longest);
        updated.on.push_back(total);
    }
    const TextStatistics& s = form->frmStatistics->Statistics();
    std::printf("Word marks: text of %.1f MB (%d lines, %lld words, %lld distinct), vocabulary of "
                "%d entries; CPU ms, median of the runs\n\n",
                static_cast<double>(data.text.size()) / 1e6, box->LineCount(),
                static_cast<long long>(s.words), static_cast<long long>(s.distinct),
                Vocab.EntryCount());
    std::printf("| %-42s | %9s | %9s | %8s | %-10s |\n", "action", "off ms", "on ms", "on / off",
                "target");
    std::printf("|%s|%s|%s|%s|%s|\n", std::string(44, '-').c_str(), std::string(11, '-').c_str(),
                std::string(11, '-').c_str(), std::string(10, '-').c_str(),
                std::string(12, '-').c_str());
    bool met = true;
    const double setOff = Median(setText.off);
    for (const Row* r : {&setText, &scroll, &key, &pick, &addition, &turn, &updated}) {
        const double on = Median(r->on);
        const double off = r->off.empty() ? 0.0 : Median(r->off);
        const bool ok = r->interactive ? on < 16.0 : r->off.empty() || on <= 1.2 * off;
        met = met && ok;
        char offText[16] = "-", ratio[16] = "-";
        if (!r->off.empty()) {
            std::snprintf(offText, sizeof offText, "%.2f", off);
            std::snprintf(ratio, sizeof ratio, "%.2f", on / off);
        }
        const char* target = r->interactive ? "< 16 ms" : r->off.empty() ? "-" : "<= 1.2x";
        std::printf("| %-42s | %9s | %9.2f | %8s | %-10s |\n", r->name, offText, on, ratio,
                    ok ? target : "MISSED");
    }
    const double stats = Median(statistics);
    const bool statsOk = stats <= 2 * setOff;
    met = met && statsOk;
    std::printf("| %-42s | %9s | %9.2f | %8.2f | %-10s |\n", "text statistics (x set text, off)",
                "-", stats, stats / setOff, statsOk ? "<= 2x" : "MISSED");
    std::printf("\ntargets %s\n", met ? "met" : "MISSED");
    return met ? 0 : 1;
}
