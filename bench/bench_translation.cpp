// How long a translation pass over a large text takes, through the real main window
// offscreen, beside two yardsticks measured in the same run on the same text:
//   - sed doing one substitution per word (LC_ALL=C sed -E 's/word/|&|/g'),
//   - just setting the same text into the text box.
// Every word has a fixed translation, so the choice dialog never opens.
//
// Run: QT_QPA_PLATFORM=offscreen build/bench/bench_translation
#include "support/app_fixture.h"

#include "app/memo_box.h"
#include "translation/unit2.h"

#include <QApplication>
#include <QProcess>
#include <QToolButton>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>
#include <set>
#include <sys/resource.h>
#include <vector>

namespace {

constexpr int kKeys = 20000;          // fixed translations
constexpr int kVocabPerWord = 5;      // 100,000 vocabulary entries
constexpr int kLines = 500;
constexpr int kWordsPerLine = 340;    // 170,000 words, about 1 MB
constexpr int kRuns = 7;

struct Data {
    std::string text, config, vocabulary;
    int words = 0;
};

Data Generate() {
    std::mt19937 rng(20240517);
    auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    const std::string letters = "aeioulnrstcdm\xE3\xE7";

    std::set<std::string> unique;
    while (static_cast<int>(unique.size()) < kKeys) {
        std::string w;
        const int length = 3 + pick(5);
        for (int i = 0; i < length; ++i) w += letters[static_cast<std::size_t>(pick(static_cast<int>(letters.size())))];
        unique.insert(w);
    }
    const std::vector<std::string> words(unique.begin(), unique.end());

    Data d;
    d.config = "[alwaystranslate]\r\n";
    for (const auto& w : words) {
        d.config += w + "=t" + w + "\r\n";
        for (int k = 0; k < kVocabPerWord; ++k)
            d.vocabulary += "[" + w + "]=v" + std::to_string(k) + w + "\r\n";
    }
    const char* delimiters[] = {" ", " ", " ", " ", " ", ", ", ". ", " (", ") ", ": "};
    for (int l = 0; l < kLines; ++l) {
        for (int i = 0; i < kWordsPerLine; ++i) {
            std::string w = words[static_cast<std::size_t>(pick(kKeys))];
            if (pick(10) == 0 && w[0] >= 'a' && w[0] <= 'z') w[0] = static_cast<char>(w[0] - 'a' + 'A'); // found by folding
            d.text += w;
            d.text += i + 1 < kWordsPerLine ? delimiters[pick(10)] : "";
            ++d.words;
        }
        d.text += l + 1 < kLines ? "\r\n" : "";
    }
    return d;
}

// Best and median of several runs, in milliseconds.
struct Timing {
    std::vector<double> ms;
    void Add(double value) { ms.push_back(value); }
    double Best() const { return *std::min_element(ms.begin(), ms.end()); }
    double Median() const {
        std::vector<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        return sorted[sorted.size() / 2];
    }
};

// CPU time rather than wall time: the machine is shared, and a busy neighbour would
// otherwise decide the figures. sed runs as a child process, so its time is the
// children's CPU time.
double CpuMs(int who) {
    rusage u{};
    getrusage(who, &u);
    auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3; };
    return ms(u.ru_utime) + ms(u.ru_stime);
}

double TimeMs(const std::function<void()>& run, int who = RUSAGE_SELF) {
    const double before = CpuMs(who);
    run();
    return CpuMs(who) - before;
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

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const Data data = Generate();

    TempAppFolder folder;
    folder.Write("defaulttext.txt", data.text);
    folder.Write("defaulttext.txt.cfg", data.config);
    folder.Write("default.tdv", data.vocabulary);
    RunningProgram program;
    frmMain->show();
    QApplication::processEvents();
    TMemoBox& box = *frmMain->memMainTextBox;
    DialogGuard guard;
    frmAuto->installEventFilter(&guard);

    // sed: one substitution per word, the same delimiters.
    const QString input = QString::fromStdString(folder.Path("defaulttext.txt"));
    const QString output = QString::fromStdString(folder.Path("sed.out"));
    auto runSed = [&] {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
        p.setProcessEnvironment(env);
        p.setStandardOutputFile(output);
        p.start(QStringLiteral("sed"), {QStringLiteral("-E"), QStringLiteral("s/[^] !\"()+,./:;[]+/|&|/g"), input});
        p.waitForFinished(-1);
    };

    // The three measures take turns, so a busy machine slows them alike. The text box
    // holds the text before each measure, as it does when the user starts a pass.
    Timing sed, setText, pass;
    for (int i = 0; i < kRuns; ++i) {
        sed.Add(TimeMs(runSed, RUSAGE_CHILDREN));
        box.ResetText(data.text);
        setText.Add(TimeMs([&] { box.SetText(data.text); }));
        box.ResetText(data.text);
        pass.Add(TimeMs([&] { frmMain->btnTranslate->click(); }));
    }

    const std::string result = box.Text();
    const auto marks = std::count(result.begin(), result.end(), '|');
    const bool allTranslated = marks == 2L * data.words && guard.opened == 0;

    std::printf("Translation pass: %d lines, %d words, %.2f MB text, %d fixed translations, "
                "%d vocabulary entries; %d runs each, CPU time\n\n",
                kLines, data.words, static_cast<double>(data.text.size()) / 1e6, kKeys,
                kKeys * kVocabPerWord, kRuns);
    std::printf("| %-32s | %9s | %9s | %14s |\n", "measure", "best ms", "median ms", "pass / measure");
    std::printf("|%s|%s|%s|%s|\n", std::string(34, '-').c_str(), std::string(11, '-').c_str(),
                std::string(11, '-').c_str(), std::string(16, '-').c_str());
    auto row = [&pass](const char* name, const Timing& t) {
        std::printf("| %-32s | %9.1f | %9.1f | %14.2f |\n", name, t.Best(), t.Median(),
                    pass.Best() / t.Best());
    };
    row("sed -E, one substitution a word", sed);
    row("set the text into the text box", setText);
    row("translation pass", pass);
    std::printf("\nratios from the best runs; targets: pass / sed <= 2, pass / set text <= 3\n");
    std::printf("every word translated, no dialog: %s\n", allTranslated ? "yes" : "NO");

    frmAuto->removeEventFilter(&guard);
    return allTranslated ? 0 : 1;
}
