// Moving through a text by its words: Find's matches and whole words, and the new words
// of a line with marks, groups and tabs.
#include "support/latin1.h"
#include "workbench/text_search_rules.h"

#include <QtTest>
#include <set>
#include <string>

using namespace std::string_literals;

namespace {

constexpr std::size_t npos = std::string_view::npos;

// Fixed: "fixa"; known: "casa" and "o" (lower case).
WordStateSources Sources() {
    return {[](std::string_view w) { return w == "fixa"; },
            [](std::string_view w) { return w == "casa" || w == "o"; }};
}

// Pass words: "O" known, "|gato|" translated, "casa_alta" new (a group), "fixa"
// fixed, "42" no word to learn, "novo" new, "Casa" known, "novo" new again.
const std::string kLine = "\tO |gato| casa_alta\tfixa 42 novo, Casa novo";

} // namespace

class TextSearchRulesTest : public QObject {
    Q_OBJECT
private slots:
    void find_data() {
        QTest::addColumn<std::string>("line");
        QTest::addColumn<std::string>("what");
        QTest::addColumn<int>("from");
        QTest::addColumn<bool>("wholeWords");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<int>("found");
        QTest::newRow("letter case ignored") << "Casa casa"s
                                             << "casa"s << 0 << false << false << 0;
        QTest::newRow("letter case matched") << "Casa casa"s
                                             << "casa"s << 0 << false << true << 5;
        QTest::newRow("accented capitals folded") << "CORA\xC7\xC3O cora\xE7\xE3o"s
                                                  << "cora\xE7\xE3o"s << 0 << true << false << 0;
        QTest::newRow("from a place on") << "casa casa"s
                                         << "casa"s << 1 << false << false << 5;
        QTest::newRow("inside a word") << "casas casa"s
                                       << "casa"s << 0 << false << false << 0;
        QTest::newRow("whole words: not inside a word") << "casas casa"s
                                                        << "casa"s << 0 << true << false << 6;
        QTest::newRow("whole words: not inside a group") << "to_be to"s
                                                         << "to"s << 0 << true << false << 6;
        QTest::newRow("whole words: between translation marks")
            << "houses |house|"s
            << "house"s << 0 << true << false << 8;
        QTest::newRow("whole words: before a question mark") << "whatever what?"s
                                                             << "what"s << 0 << true << false << 9;
        QTest::newRow("whole words: after a tab") << "x\tcasa"s
                                                  << "casa"s << 0 << true << false << 2;
        QTest::newRow("a phrase") << "a casa alta"s
                                  << "casa alta"s << 0 << true << false << 2;
        QTest::newRow("nowhere") << "casa"s
                                 << "gato"s << 0 << false << false << -1;
        QTest::newRow("nothing to find") << "casa"s
                                         << ""s << 0 << false << false << -1;
        QTest::newRow("overlapping letters") << "caaasa aasa"s
                                             << "AASA"s << 0 << false << false << 2;
        // A whole text: its line breaks end words, and a place never spans one.
        QTest::newRow("text: whole words at line ends") << "xcasa\r\ncasa"s
                                                        << "casa"s << 0 << true << false << 7;
        QTest::newRow("text: not across a line break")
            << "casa\r\nalta"s
            << "casa\r\nalta"s << 0 << false << false << -1;
    }
    void find() {
        QFETCH(std::string, line);
        QFETCH(std::string, what);
        QFETCH(int, from);
        QFETCH(bool, wholeWords);
        QFETCH(bool, matchCase);
        QFETCH(int, found);
        const FindOptions options{wholeWords, matchCase};
        const std::size_t at = FindInText(line, what, static_cast<std::size_t>(from), options);
        QCOMPARE(at == npos ? -1 : static_cast<int>(at), found);
    }

    void findLast_data() {
        QTest::addColumn<int>("end");
        QTest::addColumn<int>("found");
        QTest::newRow("the last one") << 14 << 10;
        QTest::newRow("one that ends at the end") << 9 << 5;
        QTest::newRow("not one that ends after it") << 8 << 0;
        QTest::newRow("none before") << 3 << -1;
    }
    void findLast() {
        QFETCH(int, end);
        QFETCH(int, found);
        const std::size_t at =
            FindLastInText("casa casa casa", "CASA", static_cast<std::size_t>(end), {});
        QCOMPARE(at == npos ? -1 : static_cast<int>(at), found);
    }

    void newWords_data() {
        QTest::addColumn<bool>("forward");
        QTest::addColumn<int>("from");
        QTest::addColumn<std::string>("word");
        QTest::addColumn<int>("start");
        QTest::newRow("the first: a group") << true << 0 << "casa_alta"s << 10;
        QTest::newRow("skips fixed, ignored and known words")
            << true << 11 << "novo"s << static_cast<int>(kLine.find("novo"));
        QTest::newRow("the same word again") << true << static_cast<int>(kLine.find("novo")) + 1
                                             << "novo"s << static_cast<int>(kLine.rfind("novo"));
        QTest::newRow("none after the last")
            << true << static_cast<int>(kLine.rfind("novo")) + 1 << ""s << -1;
        QTest::newRow("backward: the last") << false << static_cast<int>(kLine.size()) << "novo"s
                                            << static_cast<int>(kLine.rfind("novo"));
        QTest::newRow("backward: before a word's start")
            << false << static_cast<int>(kLine.find("novo")) << "casa_alta"s << 10;
        QTest::newRow("backward: none before the first") << false << 10 << ""s << -1;
    }
    void newWords() {
        QFETCH(bool, forward);
        QFETCH(int, from);
        QFETCH(std::string, word);
        QFETCH(int, start);
        NewWordFinder finder(Sources());
        const auto at = static_cast<std::size_t>(from);
        const std::optional<WordSpan> found =
            forward ? finder.NextIn(kLine, at) : finder.PreviousIn(kLine, at);
        QCOMPARE(found ? static_cast<int>(found->start) : -1, start);
        if (found) QCOMPARE(Latin1(kLine.substr(found->start, found->length)), Latin1(word));
    }

    // Each form is looked up once, however often it stands in the text.
    void eachFormLookedUpOnce() {
        std::multiset<std::string> asked;
        NewWordFinder finder({[&asked](std::string_view w) {
                                  asked.insert(std::string(w));
                                  return false;
                              },
                              [](std::string_view) { return true; }});
        QVERIFY(!finder.NextIn("casa casa Casa casa", 0));
        QCOMPARE(asked.count("casa"), std::size_t{1});
        QCOMPARE(asked.count("Casa"), std::size_t{1});
    }
};

QTEST_APPLESS_MAIN(TextSearchRulesTest)
#include "text_search_rules_test.moc"
