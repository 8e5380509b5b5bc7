// The interlinear and two-column texts: which gloss each source word gets, where the
// punctuation goes, and the files against expected ones built from a small text.
#include "common/files.h"
#include "common/text.h"
#include "parallel/parallel_export_rules.h"
#include "support/latin1.h"

#include <QtTest>
#include <map>
#include <stdexcept>
#include <string>

using namespace std::string_literals;

namespace {

using Table = std::map<std::string, std::vector<std::string>>;

// Fixed translations by the word as found (letter case ignored, as the settings file
// does for A-Z), default translations and the vocabulary by the lower-cased word.
GlossSources Sources() {
    static const std::map<std::string, std::string> fixed = {{"gato", "cat"}, {"sol", " "}};
    static const std::map<std::string, std::string> defaults = {{"o_c\xE3o", "the_dog"},
                                                                {"sol", "sun"}};
    static const Table known = {{"e", {"and"}},
                                {"ou", {"or"}},
                                {"eu", {"I"}},
                                {"at\xE9", {"until"}},
                                {"logo", {"soon", "then"}},
                                {"linha", {"line"}},
                                {"removida", {" ", "removed"}},
                                {"sim", {"yes"}},
                                {"n\xE3o", {"no"}},
                                {"gato", {"kitty"}}};
    const auto find = [](const auto& map, const std::string& key) {
        const auto it = map.find(key);
        return it == map.end() ? typename std::decay_t<decltype(map)>::mapped_type() : it->second;
    };
    return {[find](std::string_view w) { return find(fixed, LCase(w)); },
            [find](std::string_view w) { return find(defaults, std::string(w)); },
            [find](const std::string& w) { return find(known, w); }};
}

// The glossed words of a line: "Olá,{Hello} mundo!{world}"; a space where a blank
// stands between two words.
std::string Describe(const GlossedLine& line) {
    std::string out;
    for (const GlossedWord& w : line)
        out += (w.spaceBefore ? " " : "") + w.source + "{" + w.gloss + "}";
    return out;
}

std::string Expected(const char* name) {
    const QString path = QFINDTESTDATA(QString::fromLatin1(name));
    if (path.isEmpty()) return "<missing " + std::string(name) + ">";
    return ReadWholeFile(path.toStdString());
}

// A text worked on: words translated by passes and by hand, a group, a group translated
// whole, a tab, a line removed and one added.
const std::string kSource = "Ol\xE1, mundo!\r\n"
                            "O gato preto (e/ou) o c\xE3o.\r\n"
                            "\tEu quero ser feliz.\r\n"
                            "Linha removida.\r\n"
                            "\r\n"
                            "Fim - at\xE9 logo.\r\n";
const std::string kText = "|Hello|, |world|!\r\n"
                          "|The| gato |black| (e/ou) o_c\xE3o.\r\n"
                          "\tEu quero |be happy|.\r\n"
                          "\r\n"
                          "|End| - at\xE9 logo.\r\n"
                          "Uma linha nova.";

} // namespace

class ParallelExportTest : public QObject {
    Q_OBJECT
private slots:
    void gloss_data() {
        QTest::addColumn<std::string>("word");
        QTest::addColumn<std::string>("gloss");
        QTest::newRow("the fixed translation first") << "Gato"s
                                                     << "cat"s;
        QTest::newRow("a blank fixed one gives way to the default") << "sol"s
                                                                    << "sun"s;
        QTest::newRow("the default of a group") << "o_c\xE3o"s
                                                << "the_dog"s;
        QTest::newRow("the first vocabulary translation") << "logo"s
                                                          << "soon"s;
        QTest::newRow("blank translations do not count") << "removida"s
                                                         << "removed"s;
        QTest::newRow("looked up in lower case") << "N\xC3O"s
                                                 << "no"s;
        QTest::newRow("nothing known") << "quero"s
                                       << ""s;
    }
    void gloss() {
        QFETCH(std::string, word);
        QFETCH(std::string, gloss);
        QCOMPARE(Latin1(GlossOf(word, Sources())), Latin1(gloss));
    }

    void punctuation_data() {
        QTest::addColumn<std::string>("source");
        QTest::addColumn<std::string>("text");
        QTest::addColumn<std::string>("glossed");
        QTest::newRow("punctuation clings to the word before") << "Ol\xE1, mundo!"s
                                                               << "|Hello|, |world|!"s
                                                               << "Ol\xE1,{Hello} mundo!{world}"s;
        QTest::newRow("opening punctuation to the word after") << "(sim) n\xE3o"s
                                                               << "(sim) n\xE3o"s
                                                               << "(sim){yes} n\xE3o{no}"s;
        QTest::newRow("words joined by a slash") << "e/ou"s
                                                 << "e/ou"s
                                                 << "e/{and}ou{or}"s;
        QTest::newRow("punctuation between blanks stands alone") << "sim ; n\xE3o"s
                                                                 << "sim ; n\xE3o"s
                                                                 << "sim{yes} ;{} n\xE3o{no}"s;
        QTest::newRow("the indentation is left out") << "\t  sim"s
                                                     << "\t  |yes|"s
                                                     << "sim{yes}"s;
        QTest::newRow("punctuation that opens a line stands alone")
            << "... sim, n\xE3o"s
            << "... |yes|, n\xE3o"s
            << "...{} sim,{yes} n\xE3o{no}"s;
        QTest::newRow("two translations that touch are one") << "sim n\xE3o"s
                                                             << "|yes||no|"s
                                                             << "sim n\xE3o{yesno}"s;
        QTest::newRow("punctuation alone") << "***"s
                                           << "***"s
                                           << "***{}"s;
        QTest::newRow("a translation under the group it replaced")
            << "Eu quero ser feliz."s
            << "Eu quero |be happy|."s
            << "Eu{I} quero{} ser feliz.{be happy}"s;
        QTest::newRow("a word the text lost is glossed by itself")
            << "sim muito n\xE3o"s
            << "sim n\xE3o"s
            << "sim{yes} muito{} n\xE3o{no}"s;
    }
    void punctuation() {
        QFETCH(std::string, source);
        QFETCH(std::string, text);
        QFETCH(std::string, glossed);
        const std::vector<GlossedLine> lines = InterlinearLines(source, text, Sources());
        QCOMPARE(lines.size(), std::size_t{1});
        QCOMPARE(Latin1(Describe(lines[0])), Latin1(glossed));
    }

    // Words that differ in one letter, wherever it stands and however long they are, are
    // told apart: each keeps its own gloss, the first time and every time after.
    void wordsAlikeKeepTheirGlosses() {
        std::vector<std::string> words;
        for (std::size_t size = 1; size <= 9; ++size) {
            const std::string word = std::string("abcdefghi").substr(0, size);
            words.push_back(word);
            for (std::size_t at = 0; at < size; ++at)
                for (const char other : {'X', '\xE9'}) {
                    std::string alike = word;
                    alike[at] = other;
                    words.push_back(alike);
                }
        }
        std::string line;
        for (int round = 0; round < 3; ++round)
            for (const std::string& word : words) line += word + " ";
        const GlossSources own{[](std::string_view) { return std::string(); },
                               [](std::string_view) { return std::string(); },
                               [](const std::string& w) { return std::vector{"to " + w}; }};
        const std::vector<GlossedLine> lines = InterlinearLines(line, line, own);
        QCOMPARE(lines.size(), std::size_t{1});
        QCOMPARE(lines[0].size(), 3 * words.size());
        for (const GlossedWord& word : lines[0])
            QCOMPARE(Latin1(word.gloss), Latin1("to " + LCase(word.source)));
    }

    void interlinearPage() {
        const std::string page =
            InterlinearHtml(InterlinearLines(kSource, kText, Sources()), "Interlinear text");
        QCOMPARE(Latin1(page), Latin1(Expected("interlinear.html")));
        // Made a line at a time, the page is the same.
        QCOMPARE(Latin1(InterlinearHtml(kSource, kText, Sources(), "Interlinear text")),
                 Latin1(page));
    }

    // A long text's lines are glossed in blocks on several cores, and paired as they are
    // glossed while they fit where they stand: its page is the page made line after line
    // from the lines paired first, also when a line does not fit (at a block's start or
    // in its middle) or the texts' lines do not match in number.
    void longInterlinearPage() {
        std::vector<std::string> source, text;
        for (int i = 0; i < 40'000; ++i) {
            const std::string n = std::to_string(i);
            source.push_back("O gato " + n + " e o c\xE3o.");
            text.push_back(i % 3 ? "O |cat| " + n + " e o_c\xE3o." : source.back());
        }
        const auto edited = [&text](int line, const std::string& to) {
            std::vector<std::string> lines = text;
            lines[static_cast<std::size_t>(line)] = to;
            return lines;
        };
        std::vector<std::string> moved = text; // one line gone, another added further on
        moved.erase(moved.begin() + 9000);
        moved.insert(moved.begin() + 30'000, "Uma linha nova.");
        std::vector<std::string> added = text;
        added.insert(added.begin() + 12'345, "Uma linha nova.");
        const std::vector<std::pair<const char*, std::vector<std::string>>> cases = {
            {"every line fits", text},
            {"a line retyped in a block's middle", edited(20'001, "Outra linha.")},
            {"a line retyped at a block's start", edited(8192, "Outra linha.")},
            {"a line gone and one added", moved},
            {"a line added", added},
        };
        for (const auto& [what, lines] : cases) {
            const std::string s = JoinLines(source), t = JoinLines(lines);
            QVERIFY2(InterlinearHtml(s, t, Sources(), "t") ==
                         InterlinearHtml(InterlinearLines(s, t, Sources()), "t"),
                     what);
        }
    }

    // A write that fails on a long page stops the cores glossing ahead of it, and the
    // failure reaches the caller, at the start of the page and in its middle.
    void failedWriteIsThrown() {
        std::vector<std::string> lines;
        for (int i = 0; i < 40'000; ++i) lines.push_back("O gato " + std::to_string(i) + ".");
        const std::string s = JoinLines(lines);
        for (const std::size_t failAfter : {std::size_t{0}, std::size_t{500'000}}) {
            std::size_t taken = 0;
            const PageOutput failing = [&](std::string_view piece) {
                if (taken > failAfter) throw std::runtime_error("the disk is full");
                taken += piece.size();
            };
            QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                     WriteInterlinearHtml(s, s, Sources(), "t", failing));
        }
    }

    void twoColumnRows() {
        const std::vector<TwoColumnRow> rows = TwoColumnRows(kSource, kText);
        QStringList got;
        for (const TwoColumnRow& row : rows) got << Latin1(row.source + " | " + row.translation);
        QCOMPARE(got, (Latin1List({
                          "Ol\xE1, mundo! | Hello, world!",
                          "O gato preto (e/ou) o c\xE3o. | The gato black (e/ou) o_c\xE3o.",
                          "\tEu quero ser feliz. | \tEu quero be happy.",
                          "Linha removida. | ",
                          " | ",
                          "Fim - at\xE9 logo. | End - at\xE9 logo.",
                          " | Uma linha nova.",
                      })));
    }

    void twoColumnFiles() {
        QCOMPARE(Latin1(TwoColumnTsv(kSource, kText)), Latin1(Expected("two_column.tsv")));
        QCOMPARE(Latin1(TwoColumnHtml(kSource, kText, "Source and translation")),
                 Latin1(Expected("two_column.html")));
    }
};

QTEST_APPLESS_MAIN(ParallelExportTest)
#include "parallel_export_test.moc"
