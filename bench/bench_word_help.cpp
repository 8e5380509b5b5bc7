// What the installed dictionaries and Hunspell cost the window, through the real main
// window offscreen, on a text of about 10 MB drawn from real Portuguese words and their
// forms and a vocabulary that translates one base word in three: each action timed
// with none chosen and with the default choice (FreeDict por-eng, eng-por read in
// reverse, Hunspell pt_PT and pt_BR), the two taking turns in the same run.
//   - a pick (a mouse press on a word), the dictionary pane shown: the pane's lookup and
//     its rows are part of it;
//   - one keystroke and one scrolled page with the word states on (the fifth look);
//   - the choice dialog filled for a new word (its suggestions);
//   - the text statistics: the first count after the dictionaries were loaded, and a
//     later one (new words told apart by their help, grouped under their base forms).
// Targets: each interactive action under 16 ms (a frame); the statistics at most 2x
// those without.
//
// Run: QT_QPA_PLATFORM=offscreen build/bench/bench_word_help [MB of text]
#include "bench_data.h"
#include "bench_timing.h"
#include "support/app_fixture.h"

#include "data/config.h"
#include "data/config_names.h"
#include "dictionary/hunspell_charset.h"
#include "flexion/flexion_rules.h"
#include "translation/choice_dialog.h"
#include "widgets/text_box.h"
#include "workbench/dictionary_pane.h"
#include "workbench/text_statistics_window.h"
#include "workbench/word_help_source.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <unordered_set>

namespace {

using bench::CpuMs;
using bench::Median;

// pt_PT's words in lower case, with the forms the inflection generator makes of its
// nouns, adjectives and verbs (most of them real), in a random order.
std::vector<std::string> WordPool() {
    const HunspellCharset utf8 = HunspellCharset::Named("UTF-8").value();
    std::vector<std::string> pool;
    std::unordered_set<std::string> seen;
    const auto add = [&](std::string w) {
        if (!w.empty() && seen.insert(w).second) pool.push_back(std::move(w));
    };
    const std::string words = ReadWholeFile(std::string(kHunspellFolder) + "/pt_PT.dic");
    for (std::string_view line : SplitLines(words)) {
        const std::optional<std::string> word =
            utf8.ToCp1252(line.substr(0, line.find_first_of("/\t")));
        if (!word || word->empty() || !(word->front() >= 'a' && word->front() <= 'z')) continue;
        add(*word);
        if (line.find("CAT=v,") != std::string_view::npos)
            for (std::string& form : VerbalForms(*word)) add(std::move(form));
        else if (line.find("CAT=nc") != std::string_view::npos ||
                 line.find("CAT=adj") != std::string_view::npos)
            for (std::string& form : NominalForms(*word, word->back() == 'o', true))
                add(std::move(form));
    }
    std::shuffle(pool.begin(), pool.end(), std::mt19937(11));
    return pool;
}

// One base word in three translated, as the program saves its file.
std::string MakeVocabulary(const std::vector<std::string>& pool) {
    VocabList vocab;
    std::vector<std::string> entries;
    for (std::size_t i = 0; i < pool.size(); i += 3)
        entries.push_back("[" + pool[i] + "]=t" + std::to_string(i));
    vocab.AddEntries(entries);
    return vocab.ToBytes();
}

struct Row {
    const char* name;
    std::vector<double> off, on;
    bool interactive;
};

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const double megabytes = argc > 1 ? std::atof(argv[1]) : 10.0;
    if (!FileExists(std::string(kHunspellFolder) + "/pt_PT.dic") ||
        !FileExists(std::string(kInstalledDictionariesFolder) + "/freedict-por-eng.index")) {
        std::printf("hunspell-pt-pt or dict-freedict-por-eng is not installed\n");
        return 1;
    }
    const std::vector<std::string> pool = WordPool();
    const std::string text = bench::MakeZipfText(pool, static_cast<std::size_t>(megabytes * 1e6));

    TempAppFolder folder;
    SetInstalledDictionariesFolderForTesting(std::nullopt); // the installed ones
    SetHunspellFolderForTesting(std::nullopt);
    folder.Write("default.tdv", MakeVocabulary(pool));
    folder.Write("defaulttext.txt", text);
    RunningProgram program;
    TfrmMain* form = program.Main();
    TextBox* box = form->memMainTextBox;
    form->show();
    QWidget* screen = box->viewport();
    const auto paint = [screen] { screen->repaint(); };
    const auto time = [&](const std::function<void()>& action) {
        const double before = CpuMs();
        action();
        paint();
        return CpuMs() - before;
    };
    const auto waitUntil = [](const std::function<bool()>& done) {
        while (!done()) QApplication::processEvents(QEventLoop::AllEvents, 10);
    };
    waitUntil([&] { return !VocabLoading() && !form->HelpSource->Loading(); });
    if (!form->mnuDictionaryPane->isChecked()) form->mnuDictionaryPane->trigger();
    // None chosen, or the default choice again (the sections removed).
    const auto choose = [&](bool on) {
        AppConfig->WriteString(kDictionariesSection, "dictionary1", on ? "" : "none");
        AppConfig->WriteString(kMorphologySection, kHunspellDictionariesKey, on ? "" : "none");
        form->HelpSource->Load(*AppConfig);
        waitUntil([&] { return !form->HelpSource->Loading(); });
        QApplication::processEvents(); // the swap reaches the listeners
        paint();
    };

    Row pick{"one pick, the dictionary pane shown", {}, {}, true};
    Row key{"one keystroke (word states on)", {}, {}, true};
    Row scroll{"scroll one page (word states on)", {}, {}, true};
    Row dialog{"choice dialog filled for a new word", {}, {}, true};
    Row firstCount{"text statistics, first count after loading", {}, {}, false};
    Row laterCount{"text statistics, a later count", {}, {}, false};
    std::mt19937 rng(3);
    for (int run = 0; run < 3; ++run) {
        for (bool on : {false, true}) {
            choose(on);
            (on ? firstCount.on : firstCount.off).push_back(time([&] {
                form->frmStatistics->Count();
            }));
            (on ? laterCount.on : laterCount.off).push_back(time([&] {
                form->frmStatistics->Count();
            }));
            for (int i = 0; i < 10; ++i) {
                box->SetSelStart(0);
                box->verticalScrollBar()->setValue(static_cast<int>(rng() % 100000));
                paint();
                const QPoint at = box->cursorRect(box->cursorForPosition(QPoint(60, 40))).center();
                (on ? pick.on : pick.off).push_back(time([&] {
                    QMouseEvent press(QEvent::MouseButtonPress, at, screen->mapToGlobal(at),
                                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
                    QApplication::sendEvent(screen, &press);
                    QMouseEvent release(QEvent::MouseButtonRelease, at, screen->mapToGlobal(at),
                                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
                    QApplication::sendEvent(screen, &release);
                }));
                (on ? scroll.on : scroll.off).push_back(time([&] {
                    box->verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
                }));
                (on ? key.on : key.off).push_back(time([&] {
                    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier,
                                    QStringLiteral("a"));
                    QApplication::sendEvent(box, &press);
                    QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier,
                                      QStringLiteral("a"));
                    QApplication::sendEvent(box, &release);
                }));
                const std::string& word = pool[rng() % pool.size()];
                (on ? dialog.on : dialog.off).push_back(time([&] {
                    frmAuto->Prepare(word, " " + word + " ", {}, word);
                }));
            }
        }
    }

    const TextStatistics& s = form->frmStatistics->Statistics();
    std::printf("Dictionaries and Hunspell in the window: text of %.1f MB (%lld running words, "
                "%lld distinct, %lld new of them known through a base form), vocabulary of %d "
                "entries; CPU ms, medians\n\n",
                static_cast<double>(text.size()) / 1e6, static_cast<long long>(s.words),
                static_cast<long long>(s.distinct),
                static_cast<long long>(s.NewDistinct(NewWordHelp::BaseForm)), Vocab.EntryCount());
    std::printf("| %-44s | %10s | %10s | %7s | %-8s |\n", "action", "none ms", "chosen ms", "ratio",
                "target");
    std::printf("|%s|%s|%s|%s|%s|\n", std::string(46, '-').c_str(), std::string(12, '-').c_str(),
                std::string(12, '-').c_str(), std::string(9, '-').c_str(),
                std::string(10, '-').c_str());
    bool met = true;
    for (const Row* r : {&pick, &key, &scroll, &dialog, &firstCount, &laterCount}) {
        const double off = Median(r->off), on = Median(r->on);
        const bool ok = r->interactive ? on < 16.0 : on <= 2 * off;
        met = met && ok;
        std::printf("| %-44s | %10.2f | %10.2f | %7.2f | %-8s |\n", r->name, off, on, on / off,
                    ok ? (r->interactive ? "< 16 ms" : "<= 2x") : "MISSED");
    }
    std::printf("\ntargets %s\n", met ? "met" : "MISSED");
    return met ? 0 : 1;
}
