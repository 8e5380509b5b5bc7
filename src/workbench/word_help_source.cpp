#include "workbench/word_help_source.h"

#include "common/text.h"
#include "data/ini_file.h"
#include "data/text_file.h"
#include "dictionary/hunspell_morphology.h"
#include "workbench/text_statistics_rules.h"

#include <QMetaObject>
#include <algorithm>
#include <functional>
#include <sys/resource.h>
#include <unistd.h>
#include <utility>

namespace {

WordHelpSource* gSource = nullptr;
// Hunspell's worker (half a second of loading, then the text's words) stands back for the
// window and the vocabulary's loading, which the user waits for; the dictionaries' few
// tens of milliseconds need not.
constexpr int kHunspellNiceness = 10;

// Asks the morphology about every word of the text file (lower case, as the program
// asks), so its answers are cached. A file that cannot be read leaves the cache empty.
void WarmUp(Morphology& morphology, const std::string& path, const std::atomic<bool>& stop) {
    std::string text;
    try {
        text = ReadTextFile(path).text;
    } catch (const FileError&) {
        return;
    }
    const WordTable words(text);
    for (const WordTable::Word& word : words.Words()) {
        if (stop) return;
        if (word.lower.find(kTranslationMark) == std::string::npos)
            morphology.BaseForms(WithoutQuestionMarks(word.lower));
    }
}

} // namespace

WordHelpSource* ProgramWordHelp() { return gSource; }

WordHelp CurrentWordHelp() { return gSource ? gSource->Help() : WordHelp{}; }

WordHelpSource::WordHelpSource(QObject* parent) : QObject(parent) {
    if (!gSource) gSource = this;
}

WordHelpSource::~WordHelpSource() {
    if (gSource == this) gSource = nullptr;
    // A worker posts its result to this object, which is still whole until they end.
    stopping_ = true;
    for (const auto& worker : workers_) worker->thread.join();
}

WordHelp WordHelpSource::Help() const {
    return {dictionaries_ && !dictionaries_->Empty() ? dictionaries_.get() : nullptr,
            morphology_.get()};
}

bool WordHelpSource::RegularEndingsServe() const {
    return choice_.hunspell.empty() || (!morphologyLoading_ && !morphology_);
}

void WordHelpSource::ReadChoice(const IniFile& appConfig) {
    choice_ = ReadWordHelpChoice(appConfig);
    bool dropped = false;
    if (choice_.dictionaries != dictionariesFrom_) {
        dictionariesFrom_ = choice_.dictionaries;
        ++dictionariesGeneration_; // what an earlier load brings is dropped
        dictionariesLoading_ = dictionariesToStart_ = !choice_.dictionaries.empty();
        if (!dictionariesLoading_ && dictionaries_) {
            dictionaries_.reset();
            dropped = true;
        }
    }
    if (choice_.hunspell != hunspellFrom_) {
        hunspellFrom_ = choice_.hunspell;
        ++morphologyGeneration_;
        morphologyLoading_ = morphologyToStart_ = !choice_.hunspell.empty();
        if (!morphologyLoading_ && morphology_) {
            morphology_.reset();
            dropped = true;
        }
    }
    if (dropped) emit changed();
}

void WordHelpSource::StartWorker(std::function<void()> job, int niceness) {
    JoinFinishedWorkers();
    auto worker = std::make_unique<Worker>();
    worker->thread = std::thread([job = std::move(job), done = &worker->done, niceness] {
        setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), niceness);
        job();
        *done = true;
    });
    workers_.push_back(std::move(worker));
}

// Each part on a worker of its own: the dictionaries (tens of milliseconds) need not
// wait for Hunspell (pt_BR takes half a second).
void WordHelpSource::StartLoadingDictionaries() {
    if (!std::exchange(dictionariesToStart_, false)) return;
    StartWorker(
        [this, generation = dictionariesGeneration_, chosen = choice_.dictionaries] {
            auto loaded = std::make_shared<LoadedDictionaries>(LoadDictionaries(chosen));
            QMetaObject::invokeMethod(
                this, [this, generation, loaded] { DictionariesLoaded(generation, *loaded); },
                Qt::QueuedConnection);
        },
        0);
}

void WordHelpSource::StartLoadingMorphology() {
    if (!std::exchange(morphologyToStart_, false)) return;
    StartWorker(
        [this, generation = morphologyGeneration_, chosen = choice_.hunspell,
         path = warmUpFile_ ? warmUpFile_() : std::string()] {
            std::shared_ptr<HunspellMorphology> loaded = HunspellMorphology::Load(chosen);
            if (loaded && !path.empty()) WarmUp(*loaded, path, stopping_);
            QMetaObject::invokeMethod(
                this, [this, generation, loaded] { MorphologyLoaded(generation, loaded); },
                Qt::QueuedConnection);
        },
        kHunspellNiceness);
}

void WordHelpSource::DictionariesLoaded(int generation, LoadedDictionaries& loaded) {
    JoinFinishedWorkers();
    if (generation != dictionariesGeneration_) return; // a newer choice is on its way
    dictionariesLoading_ = false;
    dictionaries_ = std::make_unique<DictionarySet>(std::move(loaded.set));
    Report(loaded.errors);
    emit changed();
}

void WordHelpSource::MorphologyLoaded(int generation, std::shared_ptr<HunspellMorphology> loaded) {
    JoinFinishedWorkers();
    if (generation != morphologyGeneration_) return;
    morphologyLoading_ = false;
    morphology_ = std::move(loaded);
    if (!morphology_)
        Report({"None of the Hunspell dictionaries chosen could be loaded; base forms come "
                "from the regular endings."});
    emit changed();
}

void WordHelpSource::Report(const std::vector<std::string>& errors) {
    for (const std::string& error : errors)
        if (reported_.insert(error).second) emit problem(QString::fromStdString(error));
}

void WordHelpSource::JoinFinishedWorkers() {
    std::erase_if(workers_, [](const std::unique_ptr<Worker>& worker) {
        if (!worker->done) return false;
        worker->thread.join();
        return true;
    });
}
