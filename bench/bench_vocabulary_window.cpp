// Vocabulary window, export and import on a generated vocabulary (1,000,000 entries by
// default), in the real program offscreen, measured as the user waits for them. One
// table; every row beside its reference measured in the same run:
//   - the first open of the window and the first "contains" keystroke, each in a fresh
//     process (the program started, the vocabulary loaded, the window never opened);
//     the open beside a minimal Qt program opening a table of as many rows in a fresh
//     process, the keystroke beside `grep -ci`;
//   - keystrokes of the prefix and "contains" filters, typing and deleting "casa";
//   - export to TSV beside the vocabulary's own save;
//   - the import of a 100,000-row TSV file (half of it new) through the menu: the file
//     dialog answered, the preview shown until it is filled and its Import pressed;
//     beside loading as many lines as a vocabulary file.
// Targets: the window opens in under 50 ms, a prefix keystroke answers under 50 ms, a
// contains keystroke at most 2x grep -ci, export at most 2x the save, an import at most
// 2x the load of its lines.
//
// Usage: bench_vocabulary_window [entries]
#include "bench_timing.h"
#include "data/vocab.h"
#include "support/app_fixture.h"
#include "vocabulary/vocab_exchange.h"
#include "vocabulary/vocabulary_window.h"
#include "widgets/file_dialog.h"
#include "widgets/vocab_events.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>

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

void WaitForVocabulary(TfrmMain* form) {
    while (form->VocabularyLoading()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// Child: the program on the data folder, its vocabulary loaded; prints the first open
// of the vocabulary window and then the first "contains" keystroke, in ms.
int FirstOpenChild(const std::string& folder) {
    SetAppPathForTesting(folder);
    RunningProgram program;
    TfrmMain* form = program.Main();
    form->show();
    WaitForVocabulary(form);
    QApplication::processEvents();
    const double open = MillisecondsOf([&] {
        form->mnuVocabulary->trigger();
        form->frmVocabulary->repaint();
        QApplication::processEvents();
    });
    VocabularyWindow* w = form->frmVocabulary;
    w->cbxMatch->setCurrentIndex(int(VocabMatch::Contains));
    QApplication::processEvents();
    const double contains = Keystroke(w, QStringLiteral("c"));
    std::printf("%f %f\n", open, contains);
    std::fflush(stdout);
    std::_Exit(0); // no close: nothing is saved
}

// A model of `rows` rows and two columns, each cell its row number.
class Rows : public QAbstractTableModel {
public:
    explicit Rows(int rows) : rows_(rows) {}
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : rows_;
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : 2;
    }
    QVariant data(const QModelIndex& index, int role) const override {
        return role == Qt::DisplayRole ? QVariant(index.row()) : QVariant();
    }

private:
    int rows_;
};

// Child, the reference: a minimal Qt program shows a main window, then opens a window
// with a table of that many rows (fixed row heights) the first time; prints the ms.
int ReferenceOpenChild(int rows) {
    QMainWindow main;
    main.setCentralWidget(new QPlainTextEdit(QStringLiteral("text")));
    main.show();
    QApplication::processEvents();
    QWidget* window = nullptr;
    const double open = MillisecondsOf([&] {
        window = new QWidget(&main, Qt::Window);
        auto* table = new QTableView(window);
        table->verticalHeader()->hide();
        table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 6);
        table->setModel(new Rows(rows));
        (new QVBoxLayout(window))->addWidget(table);
        window->resize(600, 480);
        window->show();
        window->repaint();
        QApplication::processEvents();
    });
    std::printf("%f\n", open);
    std::fflush(stdout);
    std::_Exit(0);
}

std::vector<double> ChildFigures(const std::string& command, int count) {
    std::vector<double> figures(static_cast<std::size_t>(count), 0);
    if (FILE* p = popen(command.c_str(), "r")) {
        for (double& f : figures)
            if (std::fscanf(p, "%lf", &f) != 1)
                std::fprintf(stderr, "no figures: %s\n", command.c_str());
        pclose(p);
    }
    return figures;
}

// Answers the preview of an import once it is filled: presses its Import button.
class PressImport {
public:
    PressImport() {
        poll_.setInterval(1);
        QObject::connect(&poll_, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal) return;
            auto* box = modal->findChild<QDialogButtonBox*>();
            QPushButton* import = box ? box->button(QDialogButtonBox::Ok) : nullptr;
            if (import && import->isEnabled()) import->click();
        });
        poll_.start();
    }

private:
    QTimer poll_;
};

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 3 && std::string(argv[1]) == "--first") return FirstOpenChild(argv[2]);
    if (argc == 3 && std::string(argv[1]) == "--reference")
        return ReferenceOpenChild(std::atoi(argv[2]));
    const int count = argc > 1 ? std::atoi(argv[1]) : 1'000'000;
    const int importRows = 100'000;
    const std::string self = std::filesystem::canonical("/proc/self/exe").string();

    TempAppFolder folder;
    std::mt19937 rng(42);
    {
        std::string file;
        for (int i = 0; i < count; ++i) file += RandomEntry(rng) + "\r\n";
        folder.Write("default.tdv", file);
    }
    const std::string vocabFile = folder.Path("default.tdv");
    // Output to a file: grep stops at the first match when it writes to /dev/null.
    const std::string toolOutput = folder.Path("tool-output");
    const auto tool = [&](const std::string& command) {
        return [&, command] {
            return CommandMilliseconds(command + " '" + vocabFile + "' > '" + toolOutput + "'");
        };
    };

    // First open and first contains keystroke, each run in a fresh process, in turn
    // with the reference program and grep.
    std::vector<double> opens, references, openRatios, firstContains, greps, containsRatios;
    ChildFigures("'" + self + "' --first '" + folder.Dir() + "'", 2); // the page cache
    for (int run = 0; run < 5; ++run) {
        const std::vector<double> first =
            ChildFigures("'" + self + "' --first '" + folder.Dir() + "'", 2);
        const double reference =
            ChildFigures("'" + self + "' --reference " + std::to_string(count), 1)[0];
        const double grep = tool("LC_ALL=C grep -ci c")();
        opens.push_back(first[0]);
        references.push_back(reference);
        openRatios.push_back(first[0] / reference);
        firstContains.push_back(first[1]);
        greps.push_back(grep);
        containsRatios.push_back(first[1] / grep);
    }

    RunningProgram program; // loads the vocabulary, as at start-up
    TfrmMain* form = program.Main();
    form->show();
    WaitForVocabulary(form);
    form->mnuVocabulary->trigger();
    VocabularyWindow* w = form->frmVocabulary;
    QApplication::processEvents();

    const QString word = QStringLiteral("casa");
    double prefix = 1e18;
    for (int run = 0; run < 3; ++run) {
        w->cbxMatch->setCurrentIndex(int(VocabMatch::WordStartsWith));
        prefix = std::min(prefix, SlowestKeystroke(w, word));
    }
    w->cbxMatch->setCurrentIndex(int(VocabMatch::Contains));
    const Paired contains = MeasurePaired(
        5, [&] { return SlowestKeystroke(w, word); }, tool("LC_ALL=C grep -ci casa"));
    w->cbxMatch->setCurrentIndex(int(VocabMatch::WordStartsWith));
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

    // Import through the menu: half the rows new, half held already in other letter
    // case; against the load of a vocabulary file of as many lines.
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
    const int held = Vocab.EntryCount();
    const std::string importPath = folder.Path("import.tsv");
    SetFileDialogHookForTesting([&importPath](QFileDialog*) { return importPath; });
    const Paired import = MeasurePaired(
        5,
        [&] {
            Vocab = before;
            VocabChanged();
            WaitForVocabSaves();
            QApplication::processEvents();
            PressImport press;
            return MillisecondsOf([&] {
                form->mnuImportVocabulary->trigger();
                QApplication::processEvents();
            });
        },
        loadLines);
    SetFileDialogHookForTesting(nullptr);
    const int added = Vocab.EntryCount() - held;
    WaitForVocabSaves();

    const auto verdict = [](bool met) { return met ? "met" : "MISSED"; };
    std::printf("Vocabulary window, export and import: %d entries in the vocabulary, import of %d "
                "rows (%d new)\n\n",
                held, importRows, added);
    std::printf("| measure | time | reference | ratio | target | |\n|---|---|---|---|---|---|\n");
    std::printf("| first open of the window, fresh process | %.1f ms | minimal Qt program, first "
                "table of %d rows, %.1f ms | %.2fx | < 50 ms | %s |\n",
                Median(opens), count, Median(references), Median(openRatios),
                verdict(Median(opens) < 50));
    std::printf("| first contains keystroke \"c\", fresh process | %.1f ms | grep -ci c %.1f ms | "
                "%.2fx | <= 2x | %s |\n",
                Median(firstContains), Median(greps), Median(containsRatios),
                verdict(Median(containsRatios) <= 2));
    std::printf("| prefix keystroke, slowest of typing and deleting \"casa\" | %.1f ms | | | < 50 "
                "ms | %s |\n",
                prefix, verdict(prefix < 50));
    std::printf("| contains keystroke, slowest of typing and deleting \"casa\" | %.1f ms | grep "
                "-ci casa %.1f ms | %.2fx | <= 2x | %s |\n",
                contains.a, contains.b, contains.ratio, verdict(contains.ratio <= 2));
    std::printf(
        "| export to TSV (%zu entries) | %.1f ms | SaveVocabNow %.1f ms | %.2fx | <= 2x | %s |\n",
        exported, exportSave.a, exportSave.b, exportSave.ratio, verdict(exportSave.ratio <= 2));
    std::printf(
        "| import %d TSV rows through the menu and its preview | %.1f ms | load of %d lines "
        "%.1f ms | %.2fx | <= 2x | %s |\n",
        importRows, import.a, importRows, import.b, import.ratio, verdict(import.ratio <= 2));
    std::printf("| (LC_ALL=C sort -f -u of the vocabulary file) | %.1f ms | | | | |\n", sortTime);
    std::printf("\nTimes are medians of 5 (fresh processes, each with its reference in turn), "
                "best of 3 (prefix, sort) or medians of 5 pairs taken in turn with the "
                "reference, whose ratio is the median of the pairs' ratios.\n");
    return 0;
}
