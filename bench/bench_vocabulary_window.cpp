// Vocabulary window, export and import on a generated vocabulary of 1,000,000 entries,
// in the real program offscreen. Prints one table: opening the window, filter
// keystrokes (word prefix and "contains"), export to TSV and the import of a
// 100,000-row TSV file, beside the times of `grep -ci`, the vocabulary's own save and
// load, and `LC_ALL=C sort -f -u` of the vocabulary file, all measured in this run.
// Targets: the window opens and a prefix keystroke answers under 50 ms; a contains
// keystroke at most 2x grep -ci; export at most 2x the save; an import at most 2x the
// load of as many lines.
//
// Usage: bench_vocabulary_window [entries]
#include "bench_timing.h"
#include "data/vocab.h"
#include "support/app_fixture.h"
#include "vocabulary/vocab_exchange.h"
#include "vocabulary/vocabulary_window.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <unordered_set>

namespace {

using bench::Median;
using bench::MillisecondsOf;

double Best(int runs, const std::function<double()>& measure) {
    double best = 1e18;
    for (int i = 0; i < runs; ++i) best = std::min(best, measure());
    return best;
}

// Two measures taken in turn, A B A B ...: the median of each and of the ratios A/B
// pair by pair, which holds when the machine's speed drifts during the run.
struct Paired {
    double a, b, ratio;
};
Paired MeasurePaired(int runs, const std::function<double()>& a, const std::function<double()>& b) {
    std::vector<double> as, bs, ratios;
    for (int i = 0; i < runs; ++i) {
        as.push_back(a());
        bs.push_back(b());
        ratios.push_back(as.back() / bs.back());
    }
    return {Median(as), Median(bs), Median(ratios)};
}

double CommandMilliseconds(const std::string& command) {
    return MillisecondsOf([&] {
        if (std::system(command.c_str()) != 0)
            std::fprintf(stderr, "failed: %s\n", command.c_str());
    });
}

std::string RandomWord(std::mt19937& rng) {
    static const char* syllables[] = {"ca", "sa",       "lo", "ma", "te", "ri",   "bo",
                                      "nu", "\xE7\xE3", "de", "fi", "gu", "\xE9", "pa",
                                      "to", "ve",       "zi", "qu", "ar", "en",   "is",
                                      "or", "un",       "tr", "ch", "lh", "nh",   "\xF5"};
    std::string w;
    const int n = 3 + static_cast<int>(rng() % 4);
    for (int i = 0; i < n; ++i) w += syllables[rng() % std::size(syllables)];
    return w;
}

std::string RandomEntry(std::mt19937& rng) {
    return "[" + RandomWord(rng) + "]=" + RandomWord(rng) + " " + RandomWord(rng);
}

// The window's filter box takes a keystroke; the table is painted again.
double Keystroke(VocabularyWindow* w, const QString& text) {
    return MillisecondsOf([&] {
        w->edtFilter->setText(text);
        w->tblEntries->viewport()->repaint();
        QApplication::processEvents();
    });
}

// The slowest keystroke of typing the word, and of deleting it again.
double SlowestKeystroke(VocabularyWindow* w, const QString& word) {
    double slowest = 0;
    for (qsizetype n = 1; n <= word.size(); ++n)
        slowest = std::max(slowest, Keystroke(w, word.left(n)));
    for (qsizetype n = word.size() - 1; n >= 0; --n)
        slowest = std::max(slowest, Keystroke(w, word.left(n)));
    return slowest;
}

std::string Tsv(const std::vector<std::string>& entries) {
    std::string out;
    for (const std::string& e : entries) {
        const std::size_t sep = e.find("]=");
        out.append(e, 1, sep - 1).append("\t").append(e, sep + 2).append("\n");
    }
    return out;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int count = argc > 1 ? std::atoi(argv[1]) : 1'000'000;
    const int importRows = count / 10;

    TempAppFolder folder;
    std::mt19937 rng(42);
    {
        std::string file;
        for (int i = 0; i < count; ++i) file += RandomEntry(rng) + "\r\n";
        folder.Write("default.tdv", file);
    }
    RunningProgram program; // loads the vocabulary, as at start-up
    TfrmMain* form = program.Main();
    form->show();
    // A large vocabulary loads on a worker thread; the window's command waits for it.
    while (form->VocabularyLoading()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const std::string vocabFile = folder.Path("default.tdv");

    // Opening: creating the window over the whole vocabulary and painting it.
    std::vector<double> opens;
    for (int i = 0; i < 5; ++i) {
        delete form->frmVocabulary;
        form->frmVocabulary = nullptr;
        opens.push_back(MillisecondsOf([&] {
            form->mnuVocabulary->trigger();
            form->frmVocabulary->repaint();
            QApplication::processEvents();
        }));
    }
    std::sort(opens.begin(), opens.end());
    VocabularyWindow* w = form->frmVocabulary;

    // Output to a file: grep stops at the first match when it writes to /dev/null.
    const std::string toolOutput = folder.Path("tool-output");
    const auto tool = [&](const std::string& command) {
        return [&, command] {
            return CommandMilliseconds(command + " '" + vocabFile + "' > '" + toolOutput + "'");
        };
    };
    const QString word = QStringLiteral("casa");
    double prefix = 1e18;
    for (int run = 0; run < 3; ++run) {
        w->cbxMatch->setCurrentIndex(int(VocabMatch::WordStartsWith));
        prefix = std::min(prefix, SlowestKeystroke(w, word));
    }
    // The first "contains" keystroke after a change folds the vocabulary once; the
    // keystrokes after it search the folded copy.
    const Paired firstContains = MeasurePaired(
        5,
        [&] {
            w->edtFilter->clear();
            w->cbxMatch->setCurrentIndex(int(VocabMatch::WordStartsWith));
            w->cbxMatch->setCurrentIndex(int(VocabMatch::Contains));
            return Keystroke(w, word.left(1));
        },
        tool("LC_ALL=C grep -ci casa"));
    const Paired contains = MeasurePaired(
        5, [&] { return SlowestKeystroke(w, word); }, tool("LC_ALL=C grep -ci casa"));
    const double sortTime = Best(3, tool("LC_ALL=C sort -f -u"));

    // Export to TSV against the vocabulary's own save, both flushed to disk.
    const std::string tsvFile = folder.Path("export.tsv");
    std::size_t exported = 0;
    const Paired exportSave = MeasurePaired(
        5,
        [&] {
            return MillisecondsOf([&] {
                AtomicFileWriter out(tsvFile);
                exported = ExportVocab(Vocab, ExportFormat::TsvUtf8, nullptr,
                                       [&out](std::string_view p) { out.Write(p); });
                out.Commit();
            });
        },
        [] { return MillisecondsOf([] { SaveVocabNow(); }); });

    // Import: half the rows new, half held already in other letter case; against the
    // load of a vocabulary file of as many lines.
    std::vector<std::string> rows;
    for (int i = 0; i < importRows; ++i) {
        if (i % 2) {
            std::string held(
                Vocab.EntryAt(static_cast<int>(rng() % static_cast<unsigned>(Vocab.EntryCount()))));
            for (char& c : held)
                if (c >= 'a' && c <= 'z' && rng() % 2) c = static_cast<char>(c - 32);
            rows.push_back(held);
        } else {
            rows.push_back(RandomEntry(rng));
        }
    }
    folder.Write("import.tsv", Tsv(rows));
    {
        std::string lines;
        for (const std::string& r : rows) lines += r + "\r\n";
        folder.Write("lines.tdv", lines);
    }
    const auto loadLines = [&] {
        return MillisecondsOf([&] {
            VocabList v;
            v.LoadFromBytes(ReadWholeFile(folder.Path("lines.tdv")));
        });
    };
    const VocabList before = Vocab;
    std::size_t added = 0;
    const Paired import = MeasurePaired(
        5,
        [&] {
            Vocab = before;
            return MillisecondsOf([&] {
                const ImportPlan plan = PlanImport(ReadWholeFile(folder.Path("import.tsv")), Vocab);
                Vocab.AddEntries(plan.newEntries);
                added = plan.newEntries.size();
            });
        },
        loadLines);
    const double importSave = Best(3, [&] { return MillisecondsOf([] { SaveVocabNow(); }); });
    const Paired importEmpty = MeasurePaired(
        5,
        [&] {
            return MillisecondsOf([&] {
                VocabList v;
                v.AddEntries(PlanImport(ReadWholeFile(folder.Path("import.tsv")), v).newEntries);
            });
        },
        loadLines);

    const auto verdict = [](bool met) { return met ? "met" : "MISSED"; };
    std::printf(
        "Vocabulary window, export and import: %d entries in the vocabulary, import of %d rows "
        "(%zu new)\n\n",
        Vocab.EntryCount() - static_cast<int>(added), importRows, added);
    std::printf("| measure | time | reference | ratio | target | |\n|---|---|---|---|---|---|\n");
    std::printf("| open the vocabulary window | %.1f ms (median of 5) | | | < 50 ms | %s |\n",
                opens[2], verdict(opens[2] < 50));
    std::printf("| prefix keystroke, slowest of typing and deleting \"casa\" | %.1f ms | | | < 50 "
                "ms | %s |\n",
                prefix, verdict(prefix < 50));
    std::printf("| first contains keystroke after a change (folds the vocabulary) | %.1f ms | grep "
                "-ci casa %.1f ms | "
                "%.2fx | <= 2x | %s |\n",
                firstContains.a, firstContains.b, firstContains.ratio,
                verdict(firstContains.ratio <= 2));
    std::printf("| contains keystroke, slowest of typing and deleting \"casa\" | %.1f ms | grep "
                "-ci casa %.1f ms | "
                "%.2fx | <= 2x | %s |\n",
                contains.a, contains.b, contains.ratio, verdict(contains.ratio <= 2));
    std::printf(
        "| export to TSV (%zu entries) | %.1f ms | SaveVocabNow %.1f ms | %.2fx | <= 2x | %s |\n",
        exported, exportSave.a, exportSave.b, exportSave.ratio, verdict(exportSave.ratio <= 2));
    std::printf("| import %d TSV rows into the vocabulary | %.1f ms | load of %d lines %.1f ms | "
                "%.2fx | <= 2x | %s |\n",
                importRows, import.a, importRows, import.b, import.ratio,
                verdict(import.ratio <= 2));
    std::printf("| (the same into an empty vocabulary) | %.1f ms | load of %d lines %.1f ms | "
                "%.2fx | | |\n",
                importEmpty.a, importRows, importEmpty.b, importEmpty.ratio);
    std::printf("| (the import's one save of the vocabulary) | %.1f ms | | | | |\n", importSave);
    std::printf("| (LC_ALL=C sort -f -u of the vocabulary file) | %.1f ms | | | | |\n", sortTime);
    std::printf("\nTimes are medians of 5 (open), best of 3 (prefix, save, sort) or medians of 5 "
                "pairs taken in "
                "turn with the reference, whose ratio is the median of the pairs' ratios.\n");
    return 0;
}
