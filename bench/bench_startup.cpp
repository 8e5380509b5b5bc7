// Start-up benchmark: the time from starting the program until its main window is
// first painted, with a 1 MB text and a vocabulary of 1,000,000 or 5,000,000 entries,
// beside the time a minimal Qt program (bench/reference_window.cpp) takes to show the
// same text in a QPlainTextEdit. The two take turns, and each ratio is taken pair by
// pair; the table shows medians. Also: when the vocabulary is ready, how long after the
// window was painted (what the user waits for: 0.3 s at 1,000,000 entries, 1 s at
// 5,000,000), beside `LC_ALL=C sort -f -u` of the vocabulary file in the same run, and
// the peak memory of the program then. Each vocabulary is started with no dictionary
// chosen and with the installed dictionaries and Hunspell dictionaries a new user gets,
// taking turns; with them, also when they are ready (loaded on workers after the first
// paint, Hunspell's answers for the text's words asked).
//
// Usage: bench_startup [entries ...]    (default: 1000000 5000000)
// Runs offscreen unless QT_QPA_PLATFORM or DISPLAY says otherwise.
#include "bench_data.h"
#include "bench_timing.h"

#include "app/program.h"
#include "common/app_path.h"
#include "common/files.h"
#include "mainwindow/main_window.h"
#include "widgets/text_box.h"
#include "workbench/word_help_source.h"

#include <QApplication>
#include <QScreen>
#include <QStyle>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using bench::Median;

double NowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Child: starts the program as RunProgram does, on the data files of `folder`; prints
// when the window was first painted, when the vocabulary was ready, the peak memory in
// KiB, and when the dictionaries and Hunspell were ready.
class FirstPaint : public QObject {
public:
    double at = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && at == 0) at = NowMs();
        return false;
    }
};

int RunProgramChild(const std::string& folder) {
    SetAppPathForTesting(folder);
    QApplication::setApplicationName(QString::fromLatin1(kApplicationTitle));
    QApplication app(
        *new int(1), new char* [1] { const_cast<char*>("tarvenor") });
    QApplication::setStyle(QStringLiteral("Fusion"));
    FirstPaint paint;
    CreateProgramWindows();
    frmMain->memMainTextBox->viewport()->installEventFilter(&paint);
    frmMain->setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, frmMain->size(),
                                             frmMain->screen()->availableGeometry()));
    frmMain->show();
    frmMain->ReportStartupProblems();
    double ready = 0, dictionariesReady = 0, helpReady = 0;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (ready == 0 && !frmMain->VocabularyLoading()) ready = NowMs();
        if (dictionariesReady == 0 && frmMain->HelpSource->Help().dictionaries)
            dictionariesReady = NowMs();
        if (helpReady == 0 && !frmMain->HelpSource->Loading()) helpReady = NowMs();
        if (ready == 0 || helpReady == 0 || paint.at == 0) return;
        std::printf("%.3f %.3f %ld %.3f %.3f\n", paint.at, ready, bench::PeakRssKiB(),
                    dictionariesReady, helpReady);
        std::fflush(stdout);
        std::_Exit(0); // no close: nothing is saved, the data stay as generated
    });
    poll.start(1);
    return QApplication::exec();
}

// Runs a child and reads its figures; returns the start time.
double Spawn(const std::string& command, std::vector<double>& figures, int count) {
    const double start = NowMs();
    figures.assign(static_cast<std::size_t>(count), 0);
    if (FILE* p = popen(("exec " + command).c_str(), "r")) {
        for (double& f : figures)
            if (std::fscanf(p, "%lf", &f) != 1)
                std::fprintf(stderr, "no figures from: %s\n", command.c_str());
        pclose(p);
    }
    return start;
}

struct Row {
    int entries = 0;
    double vocabMiB = 0;
    bool dictionaries = false;
    std::vector<double> reference, window, ratio, ready, afterPaint, sort, peakMiB,
        dictionariesReady, helpReady;
};

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--program") return RunProgramChild(argv[2]);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::vector<int> counts;
    for (int i = 1; i < argc; ++i) counts.push_back(std::atoi(argv[i]));
    if (counts.empty()) counts = {1000000, 5000000};
    const int runs = 5;
    const std::string self = std::filesystem::canonical("/proc/self/exe").string();
    const std::string reference = std::filesystem::path(self).parent_path() / "reference_window";

    const std::string text = MakeNaturalText(1'000'000);
    std::vector<Row> rows;
    for (int count : counts) {
        const auto dir =
            std::filesystem::temp_directory_path() /
            ("bench_startup_" + std::to_string(getpid()) + "_" + std::to_string(count));
        std::filesystem::create_directories(dir);
        const std::string folder = dir.string() + "/";
        WriteFileAtomic(folder + "default.tdv", MakeVocabularyFile(count));
        WriteFileAtomic(folder + "defaulttext.txt", text);
        Row without, with;
        for (Row* row : {&without, &with}) {
            row->entries = count;
            row->vocabMiB =
                static_cast<double>(std::filesystem::file_size(folder + "default.tdv")) / 1048576.0;
            row->dictionaries = row == &with;
        }
        // None chosen, or the default choice (no settings file).
        const auto choose = [&folder](bool dictionaries) {
            if (dictionaries)
                std::filesystem::remove(folder + "appconfig.ini");
            else
                WriteFileAtomic(folder + "appconfig.ini",
                                "[dictionaries]\r\ndictionary1=none\r\n\r\n[morphology]\r\n"
                                "hunspell=none\r\n");
        };
        std::vector<double> f;
        for (bool dictionaries : {false, true}) { // warm the page cache
            choose(dictionaries);
            Spawn("'" + self + "' --program '" + folder + "'", f, 5);
        }
        for (int run = 0; run < runs; ++run) {
            for (Row* row : {&without, &with}) {
                choose(row->dictionaries);
                double start = Spawn("'" + reference + "' '" + folder + "defaulttext.txt'", f, 1);
                const double ref = f[0] - start;
                start = Spawn("'" + self + "' --program '" + folder + "'", f, 5);
                row->reference.push_back(ref);
                row->window.push_back(f[0] - start);
                row->ratio.push_back((f[0] - start) / ref);
                row->ready.push_back(f[1] - start);
                row->afterPaint.push_back(f[1] - f[0]);
                row->peakMiB.push_back(f[2] / 1024.0);
                row->dictionariesReady.push_back(f[3] - start);
                row->helpReady.push_back(f[4] - start);
                const double sortStart = NowMs();
                if (std::system(
                        ("LC_ALL=C sort -f -u '" + folder + "default.tdv' > /dev/null").c_str()) !=
                    0)
                    std::fprintf(stderr, "sort failed\n");
                row->sort.push_back(NowMs() - sortStart);
            }
        }
        rows.push_back(without);
        rows.push_back(with);
        std::filesystem::remove_all(dir);
    }

    std::printf("Start-up to the first painted window, 1 MB text (lines of 60-90 characters), "
                "%d runs each, medians; the ratio taken pair by pair\n\n",
                runs);
    std::printf("| entries | vocabulary MiB | dictionaries | minimal Qt program ms | program's "
                "window ms | window / minimal (<= 1.5) | vocabulary ready ms | ready after the "
                "window was painted ms (<= 300 at 1M, <= 1000 at 5M) | sort -f -u of the file ms "
                "| dictd dictionaries ready ms | Hunspell ready ms | peak memory MiB |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|---|---|---|\n");
    for (const Row& r : rows) {
        char dictionariesReady[16] = "-", helpReady[16] = "-";
        if (r.dictionaries) {
            std::snprintf(dictionariesReady, sizeof dictionariesReady, "%.0f",
                          Median(r.dictionariesReady));
            std::snprintf(helpReady, sizeof helpReady, "%.0f", Median(r.helpReady));
        }
        std::printf(
            "| %d | %.1f | %s | %.0f | %.0f | %.2f | %.0f | %.0f | %.0f | %s | %s | %.0f |\n",
            r.entries, r.vocabMiB, r.dictionaries ? "installed ones" : "none chosen",
            Median(r.reference), Median(r.window), Median(r.ratio), Median(r.ready),
            Median(r.afterPaint), Median(r.sort), dictionariesReady, helpReady, Median(r.peakMiB));
    }
    return 0;
}
