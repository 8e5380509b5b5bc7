#pragma once
// The installed dictionaries and Hunspell's morphology as the program holds them: the
// user's choice read from "appconfig.ini", each part loaded on a worker thread and
// swapped in on the GUI thread, where every lookup then runs. The window never waits
// for them: until a part is there it adds nothing. The morphology in particular is
// never stood in for by the regular endings while Hunspell loads (they would read
// "viu" as a form of "vir").
#include "dictionary/word_help.h"

#include <QObject>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

class IniFile;
class HunspellMorphology;

class WordHelpSource : public QObject {
    Q_OBJECT
public:
    explicit WordHelpSource(QObject* parent = nullptr);
    ~WordHelpSource() override; // waits for the workers

    // Reads the choice; the parts that changed are loaded by the StartLoading calls, in
    // the background. What was loaded before serves until its successor is there; a
    // part no longer chosen is dropped at once.
    void ReadChoice(const IniFile& appConfig);
    void StartLoadingDictionaries();
    void StartLoadingMorphology();
    void StartLoading() {
        StartLoadingDictionaries();
        StartLoadingMorphology();
    }
    // Both at once: after the user changed the choice.
    void Load(const IniFile& appConfig) {
        ReadChoice(appConfig);
        StartLoading();
    }
    const WordHelpChoice& Choice() const { return choice_; }

    // What is loaded, for lookups on the GUI thread.
    WordHelp Help() const;
    // A part of the choice is still to load, or loading.
    bool Loading() const { return dictionariesLoading_ || morphologyLoading_; }
    // Today's base-form hints from the regular endings serve: no Hunspell dictionary is
    // chosen and installed, or none of them could be loaded.
    bool RegularEndingsServe() const;
    // Shows each message once per run (through `problem`): a dictionary that could not
    // be loaded, an entry that could not be read.
    void Report(const std::vector<std::string>& errors);
    // The file of the text: once Hunspell is loaded, its worker reads it and asks about
    // every word before the morphology is swapped in. Hunspell's first answer for a
    // word costs some 25 times a later one, and the first count of the statistics asks
    // them all. The file, not the text box: reading a large text out of the text box
    // would hold the window up; an edit since does not matter to a cache.
    void SetWarmUpFile(std::function<std::string()> path) { warmUpFile_ = std::move(path); }

signals:
    void changed(); // a part was swapped in, or dropped
    void problem(const QString& text);

private:
    struct Worker {
        std::thread thread;
        std::atomic<bool> done{false};
    };
    void DictionariesLoaded(int generation, LoadedDictionaries& loaded);
    void MorphologyLoaded(int generation, std::shared_ptr<HunspellMorphology> loaded);
    void StartWorker(std::function<void()> job, int niceness);
    void JoinFinishedWorkers();

    WordHelpChoice choice_;
    // What the loaded parts were loaded from, so a new choice reloads only what changed.
    std::vector<DictionaryChoice> dictionariesFrom_;
    std::vector<HunspellDictionaryFiles> hunspellFrom_;
    int dictionariesGeneration_ = 0, morphologyGeneration_ = 0;
    bool dictionariesLoading_ = false, morphologyLoading_ = false;
    bool dictionariesToStart_ = false, morphologyToStart_ = false;

    std::unique_ptr<DictionarySet> dictionaries_;
    std::shared_ptr<HunspellMorphology> morphology_;
    std::set<std::string> reported_;
    std::function<std::string()> warmUpFile_;
    std::atomic<bool> stopping_{false}; // the workers end what can be cut short
    std::vector<std::unique_ptr<Worker>> workers_;
};

// The source the main window holds, while it lives; nullptr otherwise.
WordHelpSource* ProgramWordHelp();
// What it has loaded; nothing when there is no source.
WordHelp CurrentWordHelp();
