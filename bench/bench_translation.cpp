// The translation pass and the whole-text commands on a generated 10 MB natural-
// language text (lines of 60 to 90 characters), through the real main window
// offscreen, beside the toolkit's floor measured in the same run: setting a text into
// the text box. Every word has a fixed translation, so the choice dialog never opens.
//
// For each command: its time, the time of setting the same text into the text box (the
// text it starts from) and of setting the text it produces, each ratio taken run by
// run with the measures taking turns; and the longest time the event loop did not run
// during the command (a 5 ms timer measures the gaps), which is how long the window
// could not repaint.
//
// Run: QT_QPA_PLATFORM=offscreen build/bench/bench_translation [megabytes]
#include "bench_data.h"
#include "bench_timing.h"
#include "support/app_fixture.h"

#include "translation/choice_dialog.h"
#include "widgets/text_box.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <set>
#include <vector>

namespace {

using bench::CpuMs;
using bench::Median;

constexpr int kRuns = 5;

// CPU time of work, and the longest stretch in which the event loop did not run.
struct Measured {
    double cpuMs = 0, longestFreezeMs = 0;
};

Measured Measure(const std::function<void()>& work) {
    QElapsedTimer sinceTick;
    double longest = 0;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        longest = std::max(longest, static_cast<double>(sinceTick.nsecsElapsed()) / 1e6);
        sinceTick.restart();
    });
    tick.start(5);
    sinceTick.start();
    const double before = CpuMs();
    work();
    const double cpu = CpuMs() - before;
    longest = std::max(longest, static_cast<double>(sinceTick.nsecsElapsed()) / 1e6);
    return {cpu, longest};
}

// Opens of the choice dialog: there must be none.
class DialogGuard : public QObject {
public:
    int opened = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Show) {
            ++opened;
            QMetaObject::invokeMethod(frmAuto, &TfrmAuto::reject, Qt::QueuedConnection);
        }
        return false;
    }
};

struct Row {
    const char* name;
    std::vector<double> command, setFrom, setResult, perFrom, perResult, freeze;
};

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const double megabytes = argc > 1 ? std::atof(argv[1]) : 10.0;
    const std::string text = MakeNaturalText(static_cast<std::size_t>(megabytes * 1e6));

    // A fixed translation for every word of the text, in the text's own case and lower case.
    std::set<std::string> words;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t end = text.find_first_of(" ,.\r\n", i);
        const std::size_t stop = end == std::string::npos ? text.size() : end;
        if (stop > i) words.insert(text.substr(i, stop - i));
        i = stop + 1;
    }
    std::string config = "[alwaystranslate]\r\n";
    for (const auto& w : words) config += w + "=t" + w + "\r\n";

    TempAppFolder folder;
    folder.Write("defaulttext.txt.cfg", config);
    RunningProgram program;
    TfrmMain* w = program.Main();
    w->show();
    QApplication::processEvents();
    TextBox& box = *w->memMainTextBox;
    DialogGuard guard;
    frmAuto->installEventFilter(&guard);

    // Each command starts from its text in the text box, as when the user presses it.
    struct Command {
        const char* name;
        std::string from;
        std::function<void()> run;
    };
    box.ResetText(text);
    w->btnTranslate->click();
    const std::string translated = box.Text();
    std::vector<Command> commands = {
        {"translation pass", text, [w] { w->btnTranslate->click(); }},
        {"Clear Text", translated, [w] { w->btnClearText->click(); }},
        {"Clear double spaces", translated, [w] { w->btnClearDouble->click(); }},
    };

    std::vector<Row> rows;
    for (const Command& c : commands) {
        Row row{c.name, {}, {}, {}, {}, {}, {}};
        box.ResetText(c.from);
        c.run();
        const std::string result = box.Text();
        for (int run = 0; run < kRuns; ++run) {
            box.ResetText(c.from);
            QApplication::processEvents();
            const double setFrom = Measure([&] { box.SetText(c.from); }).cpuMs;
            box.ResetText(c.from);
            QApplication::processEvents();
            const double setResult = Measure([&] { box.SetText(result); }).cpuMs;
            box.ResetText(c.from);
            QApplication::processEvents();
            const Measured m = Measure(c.run);
            row.command.push_back(m.cpuMs);
            row.setFrom.push_back(setFrom);
            row.setResult.push_back(setResult);
            row.perFrom.push_back(m.cpuMs / setFrom);
            row.perResult.push_back(m.cpuMs / setResult);
            row.freeze.push_back(m.longestFreezeMs);
        }
        if (box.Text() != result) std::printf("%s: the result differs between runs\n", c.name);
        rows.push_back(row);
    }
    const auto marks = std::count(translated.begin(), translated.end(), '|');

    std::printf(
        "Whole-text commands on a %.1f MB text of %d lines (60-90 characters), %zu distinct "
        "words, each with a fixed translation; %d runs, medians of CPU time, ratios run by run\n\n",
        static_cast<double>(text.size()) / 1e6, box.LineCount(), words.size(), kRuns);
    std::printf(
        "| command | command ms | set its text ms | set its result ms | command / set its text "
        "| command / set its result (<= 1.25) | longest freeze ms |\n");
    std::printf("|---|---|---|---|---|---|---|\n");
    for (const Row& r : rows)
        std::printf("| %s | %.0f | %.0f | %.0f | %.2f | %.2f | %.0f |\n", r.name, Median(r.command),
                    Median(r.setFrom), Median(r.setResult), Median(r.perFrom), Median(r.perResult),
                    Median(r.freeze));
    std::printf("\nevery word translated, no dialog: %s\n",
                marks > 0 && guard.opened == 0 ? "yes" : "NO");
    frmAuto->removeEventFilter(&guard);
    return guard.opened == 0 ? 0 : 1;
}
