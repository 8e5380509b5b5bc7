// The glossary of a text: which words, in which order, with which translation and
// example; and its two file forms.
#include "support/latin1.h"
#include "vocabulary/glossary.h"

#include <QTest>
#include <map>

namespace {

// Fixed translations of the text and the vocabulary's, both by lower-case word.
TranslationSources Sources() {
    // Padding around a fixed translation is trimmed ("gato" comes out as "cat"), and an all-blank
    // one ("sol") counts as none, so the vocabulary's "sun" is used instead.
    static const std::map<std::string, std::string> fixed = {{"gato", " cat "}, {"sol", "  "}};
    // Several translations are joined with "; " ("home; house"). A word whose translations are all
    // blank ("vazio") never makes it into the glossary.
    static const std::map<std::string, std::vector<std::string>> known = {
        {"casa", {"home", "house"}}, {"gato", {"kitty"}},
        {"grande", {"big"}},         {"sol", {"sun"}},
        {"vazio", {"", " "}},        {"p\xE3o", {"bread"}},
        {"test_one", {"trial"}}};
    // Both lookups return an empty result for an unknown word. That is how words such as "um" or
    // "viu" end up with no entry at all.
    return {[](std::string_view w) {
                const auto it = fixed.find(std::string(w));
                return it == fixed.end() ? std::string() : it->second;
            },
            [](const std::string& w) {
                const auto it = known.find(w);
                return it == known.end() ? std::vector<std::string>() : it->second;
            }};
}

} // namespace

// Tests pure functions on Latin-1 byte strings. Results are wrapped with Latin1 so that QCOMPARE
// prints readable text.
class GlossaryTest : public QObject {
    Q_OBJECT
private slots:
    // Entries follow the order of first occurrence: "Gato" comes before "casa". A repeat such as
    // "GATO", "(sol)" or "[p\xE3o]" keeps the example sentence of the first occurrence and adds no
    // second entry.
    void orderAndSources() {
        const std::string text = "Um |dog| viu o Gato. A casa \xE9 grande!\r\n"
                                 "O sol? Vazio, casa, GATO... P\xC3O test_one\r\n"
                                 "(sol) [p\xE3o]";
        QStringList got;
        for (const GlossaryEntry& e : BuildGlossary(text, Sources()))
            got << Latin1(e.word + " = " + e.translation +
                          (e.source == GlossaryEntry::Fixed ? " (fixed)" : "") + " | " + e.example);
        QCOMPARE(got, (Latin1List({
                          "gato = cat (fixed) | Um |dog| viu o Gato.",
                          "casa = home; house | A casa \xE9 grande!",
                          "grande = big | A casa \xE9 grande!",
                          "sol = sun | O sol?",               // a blank fixed one does not count
                          "p\xE3o = bread | P\xC3O test_one", // the accented capital lower-cased
                          "test_one = trial | P\xC3O test_one",
                      })));
    }

    // Each row names a line, a word in it, and the sentence expected around that word.
    void sentenceAround_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QByteArray>("word");
        QTest::addColumn<QByteArray>("sentence");
        QTest::newRow("middle sentence") << QByteArray("One. Two three! Four?")
                                         << QByteArray("three") << QByteArray("Two three!");
        QTest::newRow("no marks: the whole line, trimmed")
            << QByteArray("  a casa grande ") << QByteArray("casa") << QByteArray("a casa grande");
        QTest::newRow("a dot inside a word does not end the sentence")
            << QByteArray("See www.casa.pt now. Next") << QByteArray("now")
            << QByteArray("See www.casa.pt now.");
        QTest::newRow("ellipsis") << QByteArray("Hm\x85 casa. x") << QByteArray("casa")
                                  << QByteArray("casa.");
        QTest::newRow("last sentence without a mark")
            << QByteArray("A. B c") << QByteArray("c") << QByteArray("B c");
    }
    // The word's offset comes from find. Every row contains the word, so npos is never passed.
    void sentenceAround() {
        QFETCH(QByteArray, line);
        QFETCH(QByteArray, word);
        QFETCH(QByteArray, sentence);
        const std::string l = line.toStdString();
        const std::size_t at = l.find(word.toStdString());
        QCOMPARE(QByteArray::fromStdString(SentenceAround(l, at, std::size_t(word.size()))),
                 sentence);
    }

    // The TSV output is UTF-8 although its input is Latin-1. A field holding a quote or a tab is
    // put in double quotes, with inner quotes doubled. The HTML output escapes <, >, & and ", and
    // matches the word case-insensitively for bolding.
    void tsvAndHtml() {
        const std::vector<GlossaryEntry> g = {
            {"p\xE3o", "bread", GlossaryEntry::Vocabulary, "O P\xC3O \"bom\" & <quente>."},
            {"x", "a\tb", GlossaryEntry::Fixed, "um x"}};
        QCOMPARE(GlossaryTsv(g), std::string("p\xC3\xA3o\tbread\t\"O P\xC3\x83O \"\"bom\"\" & "
                                             "<quente>.\"\nx\t\"a\tb\"\tum x\n"));
        const std::string html = GlossaryHtml(g, "Gloss\xE1rio <1>");
        QVERIFY(html.find("<title>Gloss\xC3\xA1rio &lt;1&gt;</title>") != std::string::npos);
        QVERIFY(html.find("<td>O <b>P\xC3\x83O</b> &quot;bom&quot; &amp; &lt;quente&gt;.</td>") !=
                std::string::npos);
        // The word is bold where it stands as a word of its own.
        QVERIFY(html.find("<td>um <b>x</b></td>") != std::string::npos);
    }
};

// No QApplication is created, as nothing here needs widgets or an event loop.
QTEST_APPLESS_MAIN(GlossaryTest)
#include "glossary_test.moc"
