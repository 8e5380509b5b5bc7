// The translation pass and the other whole-text commands on a generated natural-
// language text of 10.5 MB (lines of 60 to 90 characters), through the real main
// window offscreen, measured as the user waits for them: from the click until the new
// text is shown and painted. Every word has a fixed translation, so the choice dialog
// never opens.
//
// For each command: its time (wall clock, and the CPU time of all threads), beside
// the toolkit's floor measured in the same run, taking turns: setPlainText of the text
// the command shows, painted; the ratio taken run by run. And the longest time the
// window could not answer: the longest gap between the turns of a 2 ms timer (an X
// client pinging the window would wait as long), with the CPU time the GUI thread
// spent in that gap (on a busy machine the gap also holds time spent waiting for a
// core). Targets: each command at most 1.1x its floor, no freeze of 100 ms or more.
//
// Run: QT_QPA_PLATFORM=offscreen build/bench/bench_translation [megabytes]
// bench_translation --write FOLDER [megabytes] writes the same text, with two spaces
// after each full stop, as FOLDER/defaulttext.txt with its fixed translations beside it
// (for bench/real_window_freeze.sh).
#include "bench_data.h"
#include "bench_timing.h"
#include "support/app_fixture.h"

#include "common/files.h"
#include "translation/choice_dialog.h"
#include "widgets/text_box.h"
#include "widgets/win1252.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <set>
#include <vector>

namespace {

using bench::CpuMs;
using bench::Median;

constexpr int kRuns = 5;

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

struct Measured {
    double wallMs = 0, cpuMs = 0, freezeMs = 0, freezeCpuMs = 0;
};

// Runs work, then paints the window, while a 2 ms timer notes the longest gap between
// its turns.
Measured Measure(QWidget* window, const std::function<void()>& work) {
    QElapsedTimer sinceTick;
    double tickCpu = ThreadCpuMs();
    Measured m;
    const auto gap = [&] {
        const double wall = static_cast<double>(sinceTick.nsecsElapsed()) / 1e6;
        const double cpu = ThreadCpuMs() - tickCpu;
        if (wall > m.freezeMs) {
            m.freezeMs = wall;
            m.freezeCpuMs = cpu;
        }
        sinceTick.restart();
        tickCpu = ThreadCpuMs();
    };
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, gap);
    QApplication::processEvents();
    tick.start(2);
    QElapsedTimer wall;
    wall.start();
    sinceTick.start();
    const double cpu = CpuMs();
    work();
    window->repaint();
    m.wallMs = static_cast<double>(wall.nsecsElapsed()) / 1e6;
    m.cpuMs = CpuMs() - cpu;
    gap();
    return m;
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
    std::string name;
    std::vector<double> wall, cpu, floorWall, floorCpu, ratio, cpuRatio, freeze, freezeCpu;
};

// Two spaces after every full stop, as many typists write: the text Clear double
// spaces has work on.
std::string WithDoubleSpaces(const std::string& text) {
    std::string out;
    out.reserve(text.size() + text.size() / 20);
    for (std::size_t i = 0; i < text.size(); ++i) {
        out += text[i];
        if (text[i] == '.' && i + 1 < text.size() && text[i + 1] == ' ') out += ' ';
    }
    return out;
}

// A fixed translation for every word of the text, in the text's own case.
std::string FixedTranslations(const std::string& text, std::set<std::string>& words) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t end = text.find_first_of(" ,.\r\n", i);
        const std::size_t stop = end == std::string::npos ? text.size() : end;
        if (stop > i) words.insert(text.substr(i, stop - i));
        i = stop + 1;
    }
    std::string config = "[alwaystranslate]\r\n";
    for (const auto& w : words) config += w + "=t" + w + "\r\n";
    return config;
}

} // namespace

int main(int argc, char** argv) {
    const bool write = argc >= 3 && std::string(argv[1]) == "--write";
    const int sizeArg = write ? 3 : 1;
    const double megabytes = argc > sizeArg ? std::atof(argv[sizeArg]) : 10.5;
    const std::string text = MakeNaturalText(static_cast<std::size_t>(megabytes * 1e6));
    const std::string spaced = WithDoubleSpaces(text);
    std::set<std::string> words;
    const std::string config = FixedTranslations(text, words);
    if (write) {
        const std::string folder = std::string(argv[2]) + "/";
        WriteFileAtomic(folder + "defaulttext.txt", spaced);
        WriteFileAtomic(folder + "defaulttext.txt.cfg", config);
        WriteFileAtomic(folder + "story.txt", spaced);
        WriteFileAtomic(folder + "story.txt.cfg", config);
        return 0;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    TempAppFolder folder;
    folder.Write("defaulttext.txt.cfg", config);
    folder.Write("story.txt", spaced);
    folder.Write("story.txt.cfg", config);
    RunningProgram program;
    TfrmMain* w = program.Main();
    w->resize(900, 700);
    w->show();
    QApplication::processEvents();
    TextBox& box = *w->memMainTextBox;
    DialogGuard guard;
    frmAuto->installEventFilter(&guard);

    // Each command starts from its text in the text box, as when the user presses it.
    struct Command {
        std::string name;
        std::function<void()> prepare, run;
    };
    const auto load = [&box](const std::string& t) { return [&box, &t] { box.ResetText(t); }; };
    box.ResetText(text);
    w->btnTranslate->click();
    const std::string translated = box.Text();
    const std::string storyPath = folder.Path("story.txt");
    const std::vector<Command> commands = {
        {"translation pass", load(text), [w] { w->btnTranslate->click(); }},
        {"Clear Text", load(translated), [w] { w->btnClearText->click(); }},
        {"Clear double spaces (two spaces after each full stop)", load(spaced),
         [w] { w->btnClearDouble->click(); }},
        {"Ctrl+Z after the pass",
         [&box, w, &text] {
             box.ResetText(text);
             w->btnTranslate->click();
         },
         [&box] {
             QKeyEvent ctrlZ(QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier);
             QApplication::sendEvent(&box, &ctrlZ);
         }},
        {"Open file (" + std::to_string(spaced.size() / 1000000) + " MB)", load(text),
         [w, &storyPath] { w->OpenTextFile(storyPath); }},
    };

    std::vector<Row> rows;
    for (const Command& c : commands) {
        Row row{c.name, {}, {}, {}, {}, {}, {}, {}, {}};
        c.prepare();
        c.run();
        const QString shown = toQt(box.Text(), LineBreaks::TextBox);
        for (int run = 0; run < kRuns; ++run) {
            c.prepare();
            const Measured m = Measure(w, c.run);
            box.ResetText("");
            // The floor: the same text set into a text box and painted.
            const Measured floor = Measure(w, [&] { box.QPlainTextEdit::setPlainText(shown); });
            row.wall.push_back(m.wallMs);
            row.cpu.push_back(m.cpuMs);
            row.floorWall.push_back(floor.wallMs);
            row.floorCpu.push_back(floor.cpuMs);
            row.ratio.push_back(m.wallMs / floor.wallMs);
            row.cpuRatio.push_back(m.cpuMs / floor.cpuMs);
            row.freeze.push_back(m.freezeMs);
            row.freezeCpu.push_back(m.freezeCpuMs);
        }
        rows.push_back(row);
    }
    const auto marks = std::count(translated.begin(), translated.end(), '|');

    std::printf("Whole-text commands on a %.1f MB text of %d lines (60-90 characters), %zu "
                "distinct words, each with a fixed translation; %d runs, medians, ratios run "
                "by run; floor: setPlainText of the text the command shows, painted\n\n",
                static_cast<double>(text.size()) / 1e6, box.LineCount(), words.size(), kRuns);
    std::printf("| command | command ms | floor ms | command / floor (<= 1.1) | CPU ms, all "
                "threads | floor CPU ms | CPU / floor | longest freeze ms (< 100) | GUI "
                "thread's CPU in it ms |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|\n");
    for (const Row& r : rows)
        std::printf("| %s | %.0f | %.0f | %.2f | %.0f | %.0f | %.2f | %.0f | %.0f |\n",
                    r.name.c_str(), Median(r.wall), Median(r.floorWall), Median(r.ratio),
                    Median(r.cpu), Median(r.floorCpu), Median(r.cpuRatio), Median(r.freeze),
                    Median(r.freezeCpu));
    std::printf("\nevery word translated, no dialog: %s\n",
                marks > 0 && guard.opened == 0 ? "yes" : "NO");
    frmAuto->removeEventFilter(&guard);
    return guard.opened == 0 ? 0 : 1;
}
