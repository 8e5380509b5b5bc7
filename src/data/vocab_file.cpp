// The vocabulary file: loading it (at once or on a worker thread) and saving it (in
// the background, or now at close).
#include "common/app_path.h"
#include "common/background_writer.h"
#include "common/files.h"
#include "data/config_names.h"
#include "data/vocab.h"
#include "data/vocab_file_guard.h"

#include <atomic>
#include <filesystem>
#include <memory>
#include <thread>

VocabList Vocab;

namespace {

// All of this is touched on the GUI thread only, except where a comment says otherwise.

bool gLoadFailed = false; // the file exists but could not be read
std::size_t gBackgroundFrom = kBackgroundVocabLoadFrom;

std::string VocabFile() { return DataFilePath(kVocabFileName); }

// A file that could not be read is never replaced by what the program holds: that
// would lose its entries.
void RefuseUnreadFile(const std::string& path) {
    if (gLoadFailed && PathExists(path))
        throw FileError(path, "write",
                        "it could not be read when the program started, so it is not "
                        "overwritten (that would lose its entries)");
    gLoadFailed = false; // no such file any more: nothing left to protect
}

struct BackgroundLoad {
    std::string path;
    FileStamp stamp; // taken before the read
    std::function<void()> done;
    std::thread worker; // started by RunVocabLoad
    std::atomic<double> progress{0};
    // Written by the worker, read after it has been joined.
    VocabList result;
    std::exception_ptr error;
    bool saveWhenDone = false; // a save was asked for meanwhile
};
std::unique_ptr<BackgroundLoad> gLoad;

void Load(BackgroundLoad& load) {
    // Reading is the quick part; sorting out the lines takes the rest.
    constexpr double kReading = 0.3;
    try {
        load.stamp = StampOf(load.path);
        FileBytes bytes = ReadFileBytes(load.path, [&load](std::size_t got, std::size_t total) {
            load.progress = kReading * static_cast<double>(got) / static_cast<double>(total);
        });
        load.result.LoadFromFile(std::move(bytes), [&load](double share) {
            load.progress = kReading + (1 - kReading) * share;
        });
    } catch (...) {
        load.error = std::current_exception();
    }
    load.progress = 1;
    if (load.done) load.done();
}

// Waits for a load that nobody will finish any more (a new load starts) and drops it.
void DropBackgroundLoad() {
    if (!gLoad) return;
    if (gLoad->worker.joinable()) gLoad->worker.join();
    gLoad.reset();
}

BackgroundWriter& Saver() {
    static BackgroundWriter saver;
    return saver;
}

void LoadAtOnce(const std::string& path) {
    // The stamp first: a change made while the file is read is then merged later, never
    // taken for the version read.
    const FileStamp stamp = StampOf(path);
    try {
        Vocab.LoadFromFile(ReadFileBytes(path));
    } catch (const FileError&) {
        gLoadFailed = true;
        throw;
    }
    VocabFileLoaded(path, stamp, Vocab);
}

// How often the close merges and writes again while another program keeps changing
// the file.
constexpr int kCloseAttempts = 20;

} // namespace

void LoadVocab() {
    DropBackgroundLoad();
    Vocab = VocabList();
    gLoadFailed = false;
    const std::string path = VocabFile();
    VocabFileLoaded(path, {}, Vocab);
    // A folder or FIFO in its place is refused by the read, with its reason.
    if (PathExists(path)) LoadAtOnce(path);
}

bool StartVocabLoad(std::function<void()> done) {
    DropBackgroundLoad();
    Vocab = VocabList();
    gLoadFailed = false;
    const std::string path = VocabFile();
    VocabFileLoaded(path, {}, Vocab);
    if (!PathExists(path)) return false;
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec || !FileExists(path) || size < gBackgroundFrom) {
        LoadAtOnce(path);
        return false;
    }
    gLoad = std::make_unique<BackgroundLoad>();
    gLoad->path = path;
    gLoad->done = std::move(done);
    return true;
}

void RunVocabLoad() {
    if (gLoad && !gLoad->worker.joinable())
        gLoad->worker = std::thread([load = gLoad.get()] { Load(*load); });
}

bool VocabLoading() { return gLoad != nullptr; }

double VocabLoadProgress() { return gLoad ? gLoad->progress.load() : 1.0; }

void FinishVocabLoad() {
    if (!gLoad) return;
    RunVocabLoad();
    gLoad->worker.join();
    const std::unique_ptr<BackgroundLoad> load = std::move(gLoad);
    if (load->error) {
        gLoadFailed = true; // Vocab keeps what was added meanwhile
        std::rethrow_exception(load->error);
    }
    VocabList loaded = std::move(load->result);
    VocabFileLoaded(load->path, load->stamp, loaded);
    // Entries added meanwhile join as this run's changes.
    for (int i = 0; i < Vocab.EntryCount(); ++i) loaded.AddEntry(Vocab.EntryAt(i));
    Vocab = std::move(loaded);
    if (load->saveWhenDone) SaveVocab();
}

void SetBackgroundVocabLoadFromForTesting(std::size_t bytes) { gBackgroundFrom = bytes; }

void SaveVocab() {
    if (gLoad) { // written once the file's entries have joined the list
        gLoad->saveWhenDone = true;
        return;
    }
    const std::string path = VocabFile();
    RefuseUnreadFile(path);
    // While a write of ours is under way the file is ours in the making: a change made
    // elsewhere is looked for once the saver is idle again. The write itself replaces
    // only the version last seen; one changed meanwhile is told to the window, which
    // merges it and saves again.
    PrepareVocabWrite(path, Vocab, Saver().Idle());
    Saver().Submit([path, entries = Vocab.Snapshot()] { WriteVocabFileGuarded(path, entries); });
}

void SaveVocabNow() {
    FinishVocabLoad();
    WaitForVocabSaves();
    const std::string path = VocabFile();
    RefuseUnreadFile(path);
    for (int attempt = 1;; ++attempt) {
        PrepareVocabWrite(path, Vocab);
        if (WriteVocabFileGuarded(path, Vocab.Snapshot()) == VocabWrite::Written) return;
        if (attempt == kCloseAttempts)
            throw FileError(path, "write",
                            "another program kept changing it while it was being saved");
    }
}

bool MergeVocabFileIfChangedOutside() {
    // A load or a write of ours under way: the file is not another program's.
    if (gLoad || !Saver().Idle()) return false;
    return MergeVocabFileIfChanged(VocabFile(), Vocab);
}

void WaitForVocabSaves() { Saver().Wait(); }

void SetVocabSaveFailureHandler(std::function<void(std::exception_ptr)> handler) {
    Saver().SetFailureHandler(std::move(handler));
}
