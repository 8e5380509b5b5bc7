// Vocabulary benchmark on generated Portuguese-like vocabularies of 1,000,000 and
// 5,000,000 entries, saved by the program (so in its order). One table per run; every
// ratio is measured side by side in the same run, the measures taking turns:
//   - LoadVocab (in a fresh process each time) against `cat` of the file and against
//     `LC_ALL=C sort -f -u` of the file, and how the load grows from the smaller size;
//   - the load's memory: the peak, and what the loaded vocabulary keeps, against the
//     file's size;
//   - how long one "Add translation" blocks the GUI thread in the real main window: the
//     longest time the event loop could not run, from the click until its background
//     save is on disk (a 1 ms timer turns meanwhile), and how long that save takes;
//   - a whole session in a fresh process each time (load, additions, close): how long
//     the first addition takes to reach the disk (the run's first save, which keeps
//     the backups) and the later ones, how long the close takes, and the session's peak
//     memory, against one fsync'd write of the file;
//   - one lookup of a word's translations.
//
// Usage: bench_vocab [entries ...]      (default: 1000000 5000000)
// Run offscreen: QT_QPA_PLATFORM=offscreen build/bench/bench_vocab
#include "bench_data.h"

#include "bench_timing.h"
#include "common/app_path.h"
#include "common/files.h"
#include "data/vocab.h"
#include "support/app_fixture.h"
#include "widgets/list_box.h"
#include "widgets/text_box.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <fcntl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using bench::Median;

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point from) {
    return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
}

double RunCommandMs(const std::string& command) {
    const auto start = Clock::now();
    if (std::system(command.c_str()) != 0) std::fprintf(stderr, "failed: %s\n", command.c_str());
    return Ms(start);
}

struct LoadFigures {
    double ms = 0;
    long beforeKiB = 0, peakKiB = 0, afterKiB = 0;
    int entries = 0, inOrder = 0;
};

// Child process: loads the vocabulary of `folder` and prints its figures.
int MeasureLoad(const std::string& folder) {
    SetAppPathForTesting(folder);
    const long before = bench::CurrentRssKiB();
    const auto start = Clock::now();
    LoadVocab();
    const double ms = Ms(start);
    std::printf("%f %ld %ld %ld %d %d\n", ms, before, bench::PeakRssKiB(), bench::CurrentRssKiB(),
                Vocab.EntryCount(), Vocab.LoadedInFileOrder() ? 1 : 0);
    return 0;
}

LoadFigures LoadInChild(const std::string& self, const std::string& folder) {
    LoadFigures f;
    const std::string cmd = "'" + self + "' --load '" + folder + "'";
    if (FILE* p = popen(cmd.c_str(), "r")) {
        if (std::fscanf(p, "%lf %ld %ld %ld %d %d", &f.ms, &f.beforeKiB, &f.peakKiB, &f.afterKiB,
                        &f.entries, &f.inOrder) != 6)
            std::fprintf(stderr, "load child gave no figures\n");
        pclose(p);
    }
    return f;
}

struct SessionFigures {
    double firstOnDiskMs = 0, laterOnDiskMs = 0, closeMs = 0;
    long beforeKiB = 0, peakKiB = 0;
};

// Picks "casa" in the text and adds translation `i` with "Add translation"; returns how
// long the click blocked the GUI thread.
double AddTranslation(TfrmMain* w, int i) {
    w->Edit1->setText(QStringLiteral("house %1").arg(i));
    QApplication::processEvents();
    const auto start = Clock::now();
    w->btnAddTranslation->click();
    return Ms(start);
}

void PickCasa(TfrmMain* w) {
    w->memMainTextBox->ResetText("uma casa");
    w->memMainTextBox->SetSelStart(5);
    w->Memo1MouseDown(Qt::LeftButton, {}, {});
}

// Child process: one session of the real main window on the data folder: the load, a
// first addition (its save keeps the run's backups), later additions, the close.
int MeasureSession(int argc, char** argv, const std::string& folder) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    MessageBoxRecorder boxes; // a message box would wait for an answer
    SetAppPathForTesting(folder);
    SessionFigures f;
    RunningProgram program;
    // The windows exist, the vocabulary is not loaded yet (it loads once they are painted).
    const long before = bench::CurrentRssKiB();
    TfrmMain* w = program.Main();
    w->show();
    while (w->VocabularyLoading()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    PickCasa(w);
    const auto first = Clock::now();
    AddTranslation(w, 0);
    WaitForVocabSaves();
    f.firstOnDiskMs = Ms(first);
    std::vector<double> later;
    for (int i = 1; i <= 3; ++i) {
        const auto start = Clock::now();
        AddTranslation(w, i);
        WaitForVocabSaves();
        later.push_back(Ms(start));
    }
    f.laterOnDiskMs = Median(later);
    const auto closing = Clock::now();
    if (!program.Close()) std::fprintf(stderr, "the close failed\n");
    f.closeMs = Ms(closing);
    std::printf("%f %f %f %ld %ld\n", f.firstOnDiskMs, f.laterOnDiskMs, f.closeMs, before,
                bench::PeakRssKiB());
    return 0;
}

SessionFigures SessionInChild(const std::string& self, const std::string& folder) {
    SessionFigures f;
    // Every session's first save is also the day's first, so it keeps both backups.
    std::filesystem::remove_all(folder + "backups");
    const std::string cmd = "'" + self + "' --session '" + folder + "'";
    if (FILE* p = popen(cmd.c_str(), "r")) {
        if (std::fscanf(p, "%lf %lf %lf %ld %ld", &f.firstOnDiskMs, &f.laterOnDiskMs, &f.closeMs,
                        &f.beforeKiB, &f.peakKiB) != 5)
            std::fprintf(stderr, "session child gave no figures\n");
        pclose(p);
    }
    return f;
}

// One write of the bytes to a new file with fsync, as plain as it gets: the yardstick of
// a save.
double FsyncedWriteMs(const std::string& path, const std::string& bytes) {
    const auto start = Clock::now();
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    for (std::size_t done = 0; fd >= 0 && done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    if (fd < 0 || ::fsync(fd) != 0) std::fprintf(stderr, "reference write failed\n");
    ::close(fd);
    const double ms = Ms(start);
    ::unlink(path.c_str());
    return ms;
}

struct SizeResult {
    int count = 0;
    double fileMiB = 0;
    std::vector<double> load, cat, sort, loadPerSort, loadPerCat, peakPerFile, keptPerFile;
    std::vector<double> addBlocks, saveToDisk;
    std::vector<double> firstOnDisk, laterOnDisk, closeMs, fsyncedWrite, firstPerWrite,
        sessionPeakPerFile;
    double lookupUs = 0;
    bool inOrder = true;
};

SizeResult MeasureSize(const std::string& self, int count, int runs) {
    SizeResult r;
    r.count = count;
    TempAppFolder folder;
    folder.Write("default.tdv", MakeVocabularyFile(count));
    const std::string file = folder.Path("default.tdv");
    r.fileMiB = static_cast<double>(std::filesystem::file_size(file)) / (1024.0 * 1024.0);
    const double fileKiB = r.fileMiB * 1024.0;

    RunCommandMs("cat '" + file + "' > /dev/null"); // into the page cache
    for (int run = 0; run < runs; ++run) {
        const LoadFigures load = LoadInChild(self, folder.Dir());
        const double cat = RunCommandMs("cat '" + file + "' > /dev/null");
        const double sort = RunCommandMs("LC_ALL=C sort -f -u '" + file + "' > /dev/null");
        r.load.push_back(load.ms);
        r.cat.push_back(cat);
        r.sort.push_back(sort);
        r.loadPerSort.push_back(load.ms / sort);
        r.loadPerCat.push_back(load.ms / cat);
        r.peakPerFile.push_back(static_cast<double>(load.peakKiB - load.beforeKiB) / fileKiB);
        r.keptPerFile.push_back(static_cast<double>(load.afterKiB - load.beforeKiB) / fileKiB);
        r.inOrder = r.inOrder && load.inOrder == 1;
    }

    // Whole sessions, each in a fresh process, taking turns with the reference write.
    {
        const std::string bytes = ReadWholeFile(file);
        for (int run = 0; run < runs; ++run) {
            const SessionFigures s = SessionInChild(self, folder.Dir());
            const double write = FsyncedWriteMs(folder.Path("reference.tdv"), bytes);
            r.firstOnDisk.push_back(s.firstOnDiskMs);
            r.laterOnDisk.push_back(s.laterOnDiskMs);
            r.closeMs.push_back(s.closeMs);
            r.fsyncedWrite.push_back(write);
            r.firstPerWrite.push_back(s.firstOnDiskMs / write);
            r.sessionPeakPerFile.push_back(static_cast<double>(s.peakKiB - s.beforeKiB) / fileKiB);
        }
    }

    // "Add translation" in the real main window, with the vocabulary loaded.
    {
        RunningProgram program;
        TfrmMain* w = program.Main();
        w->show();
        while (w->VocabularyLoading()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        PickCasa(w);
        for (int i = 0; i < runs + 2; ++i) {
            w->Edit1->setText(QStringLiteral("house %1").arg(i));
            QApplication::processEvents();
            r.addBlocks.push_back(0);
            auto tick = Clock::now();
            QTimer timer;
            timer.setTimerType(Qt::PreciseTimer);
            QObject::connect(&timer, &QTimer::timeout, [&] {
                r.addBlocks.back() = std::max(r.addBlocks.back(), Ms(tick));
                tick = Clock::now();
            });
            timer.start(1);
            const auto start = Clock::now();
            std::atomic<bool> saved{false};
            std::thread waiter;
            QTimer::singleShot(0, [&] {
                tick = Clock::now();
                w->btnAddTranslation->click();
                waiter = std::thread([&saved] {
                    WaitForVocabSaves();
                    saved = true;
                });
            });
            // The event loop runs while the save is in flight, as in the program.
            while (!saved) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
            waiter.join();
            r.addBlocks.back() = std::max(r.addBlocks.back(), Ms(tick));
            r.saveToDisk.push_back(Ms(start));
        }
        // Lookups of words held.
        std::vector<std::string> words;
        std::mt19937 rng(7);
        for (int i = 0; i < 2000; ++i) {
            const std::string_view e =
                Vocab.EntryAt(static_cast<int>(rng() % static_cast<unsigned>(Vocab.EntryCount())));
            words.emplace_back(e.substr(1, e.find("]=") - 1));
        }
        std::size_t found = 0;
        const auto start = Clock::now();
        for (int round = 0; round < 20; ++round)
            for (const auto& word : words) found += Vocab.TranslationsOf(word).size();
        r.lookupUs = Ms(start) * 1000.0 / (20.0 * static_cast<double>(words.size()));
        if (found == 0) std::fprintf(stderr, "lookups found nothing\n");
    }
    return r;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--load") return MeasureLoad(argv[2]);
    if (argc == 3 && std::string(argv[1]) == "--session")
        return MeasureSession(argc, argv, argv[2]);
    if (argc == 4 && std::string(argv[1]) == "--write") { // a file to look at by hand
        WriteFileAtomic(argv[2], MakeVocabularyFile(std::atoi(argv[3])));
        return 0;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::vector<int> counts;
    for (int i = 1; i < argc; ++i) counts.push_back(std::atoi(argv[i]));
    if (counts.empty()) counts = {1000000, 5000000};
    const int runs = 5;
    const std::string self = std::filesystem::canonical("/proc/self/exe").string();

    std::vector<SizeResult> results;
    for (int count : counts) results.push_back(MeasureSize(self, count, runs));

    std::printf("Vocabulary benchmark: files saved by the program, %d runs each, medians; "
                "each ratio taken run by run, the measures taking turns\n\n",
                runs);
    std::printf(
        "| entries | file MiB | LoadVocab ms | cat ms | sort -f -u ms | load / sort (<= 0.3) "
        "| load / cat | peak memory / file | kept memory / file (<= 2) "
        "| Add translation: longest GUI block until saved ms, median / max (< 16) "
        "| addition on disk after ms "
        "| TranslationsOf us |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|---|---|---|\n");
    for (const SizeResult& r : results) {
        std::printf("| %d | %.1f | %.0f | %.0f | %.0f | %.3f | %.2f | %.2f | %.2f | %.3f / %.3f | "
                    "%.0f | %.2f |\n",
                    r.count, r.fileMiB, Median(r.load), Median(r.cat), Median(r.sort),
                    Median(r.loadPerSort), Median(r.loadPerCat), Median(r.peakPerFile),
                    Median(r.keptPerFile), Median(r.addBlocks),
                    *std::max_element(r.addBlocks.begin(), r.addBlocks.end()), Median(r.saveToDisk),
                    r.lookupUs);
        if (!r.inOrder) std::printf("(%d entries: the load needed a sort)\n", r.count);
    }
    std::printf("\nSessions in a fresh process each: the first addition's save is the run's first "
                "(it keeps default.tdv.bak and the day's copy); the reference is one fsync'd "
                "write of the file, taking turns with the sessions\n\n");
    std::printf("| entries | first addition on disk ms | later additions on disk ms | close ms "
                "| fsync'd write of the file ms | first on disk / write (<= 1.5) "
                "| session peak memory / file (<= 1.5) |\n");
    std::printf("|---|---|---|---|---|---|---|\n");
    for (const SizeResult& r : results)
        std::printf("| %d | %.0f | %.0f | %.0f | %.0f | %.2f | %.2f |\n", r.count,
                    Median(r.firstOnDisk), Median(r.laterOnDisk), Median(r.closeMs),
                    Median(r.fsyncedWrite), Median(r.firstPerWrite), Median(r.sessionPeakPerFile));
    if (results.size() >= 2) {
        const SizeResult &a = results.front(), &b = results.back();
        std::printf("\nLoadVocab growth, %d -> %d entries: %.2fx the time for %.2fx the entries "
                    "(target <= %.2fx)\n",
                    a.count, b.count, Median(b.load) / Median(a.load),
                    static_cast<double>(b.count) / a.count, 1.1 * b.count / a.count);
    }
    return 0;
}
