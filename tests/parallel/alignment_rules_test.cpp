// How a text lines up with its source: the words of a line, the lines of a text.
#include "common/files.h"
#include "parallel/alignment_rules.h"
#include "support/latin1.h"

#include <QtTest>
#include <string>
#include <vector>

namespace {

// The pairs written out: "casa=casa" same, "to be_to_be" a group, "Olá>|Hello|"
// translated, "alta~baixa" changed, "-muito" removed, "+muito" added; " / " between.
std::string Describe(const std::string& source, const std::string& text) {
    // Both lines are cut into tokens again here because each WordPair holds only token indices
    // (sourceFirst with sourceCount, and text), which must be mapped back to byte ranges to print
    // the pair.
    const std::vector<AlignedToken> s = AlignmentTokens(source);
    const std::vector<AlignedToken> t = AlignmentTokens(text);
    std::string out;
    for (const WordPair& pair : AlignWords(source, text)) {
        if (!out.empty()) out += " / ";
        std::string words;
        // A pair with no source tokens, as for an added word, leaves the source words empty.
        if (pair.sourceCount > 0) {
            const AlignedToken& first = s[static_cast<std::size_t>(pair.sourceFirst)];
            const AlignedToken& last =
                s[static_cast<std::size_t>(pair.sourceFirst + pair.sourceCount - 1)];
            // The span runs from the first token's start to the last token's end, so a group keeps
            // its inner blanks: for "to be", "to" starts at 0 and "be" at 3 with length 2, giving
            // substr(0, 5).
            words = source.substr(first.start, last.start + last.length - first.start);
        }
        // A negative text index means the pair has no text token, as for a removed word, so
        // nothing is shown after the sign.
        const std::string held = pair.text >= 0
                                     ? text.substr(t[static_cast<std::size_t>(pair.text)].start,
                                                   t[static_cast<std::size_t>(pair.text)].length)
                                     : "";
        // Removed prints only the source words and Added only the text token; every other link
        // prints both around its sign.
        switch (pair.link) {
        case WordLink::Same:
            out += words + "=" + held;
            break;
        case WordLink::Group:
            out += words + "_" + held;
            break;
        case WordLink::Translated:
            out += words + ">" + held;
            break;
        case WordLink::Changed:
            out += words + "~" + held;
            break;
        case WordLink::Removed:
            out += "-" + words;
            break;
        case WordLink::Added:
            out += "+" + held;
            break;
        }
    }
    return out;
}

std::vector<std::string_view> Lines(const std::string& text) { return SplitLines(text); }

using Strings = std::vector<std::string>;
using namespace std::string_literals;

} // namespace

// Each *_data slot adds rows whose columns the matching slot reads back by name with QFETCH, so
// column names and types must agree between the two.
class AlignmentRulesTest : public QObject {
    Q_OBJECT
private slots:
    // Rows show commas, parentheses, slashes, brackets and plus signs cut words and are dropped,
    // while an underscore group or a closed |...| mark stays one token with any blanks or
    // punctuation it holds.
    void tokens_data() {
        QTest::addColumn<std::string>("line");
        QTest::addColumn<std::vector<std::string>>("tokens");
        QTest::newRow("cut at the pass delimiters")
            << "O dia, (bom) e/ou [sim]+n\xE3o"s
            << Strings{"O", "dia", "bom", "e", "ou", "sim", "n\xE3o"};
        QTest::newRow("a tab is no part of a word") << "\tO\tdia"s << Strings{"O", "dia"};
        QTest::newRow("a word group is one word") << "to_be or"s << Strings{"to_be", "or"};
        QTest::newRow("a translation is one word, whatever it holds")
            << "|Good morning, sir|! ok"s << Strings{"|Good morning, sir|", "ok"};
        // An opening bar with no closing one does not swallow the rest of the line: the token ends
        // at the next blank.
        QTest::newRow("a mark left open ends at a delimiter")
            << "|casa alta"s << Strings{"|casa", "alta"};
    }
    void tokens() {
        QFETCH(std::string, line);
        QFETCH(Strings, tokens);
        Strings found;
        // Tokens are compared as the substrings they cover, so both the start and the length of
        // each token are checked.
        for (const AlignedToken& t : AlignmentTokens(line))
            found.push_back(line.substr(t.start, t.length));
        QCOMPARE(Latin1List(found), Latin1List(tokens));
    }

    // Expected pairs use Describe's notation; in "a word removed" the source tokens casa, muito,
    // alta meet text tokens casa, alta, so muito gets no text token and is printed "-muito".
    void words_data() {
        QTest::addColumn<std::string>("source");
        QTest::addColumn<std::string>("text");
        QTest::addColumn<std::string>("pairs");
        QTest::newRow("untouched") << "casa alta"s
                                   << "casa alta"s
                                   << "casa=casa / alta=alta"s;
        QTest::newRow("translated words") << "Ol\xE1, mundo."s
                                          << "|Hello|, |world|."s
                                          << "Ol\xE1>|Hello| / mundo>|world|"s;
        QTest::newRow("partly translated") << "O gato preto"s
                                           << "|The| gato |black|"s
                                           << "O>|The| / gato=gato / preto>|black|"s;
        QTest::newRow("group words") << "to be or not"s
                                     << "to_be or not"s
                                     << "to be_to_be / or=or / not=not"s;
        QTest::newRow("a group translated whole") << "I want to be here"s
                                                  << "I want |ser| here"s
                                                  << "I=I / want=want / to be>|ser| / here=here"s;
        QTest::newRow("a translation holding spaces and punctuation")
            << "Bom dia, senhor"s
            << "|Good morning|, senhor"s
            << "Bom dia>|Good morning| / senhor=senhor"s;
        QTest::newRow("a word retyped") << "casa alta"s
                                        << "casa baixa"s
                                        << "casa=casa / alta~baixa"s;
        QTest::newRow("a word removed") << "casa muito alta"s
                                        << "casa alta"s
                                        << "casa=casa / -muito / alta=alta"s;
        QTest::newRow("a word added") << "casa alta"s
                                      << "casa muito alta"s
                                      << "casa=casa / +muito / alta=alta"s;
        // Tabs before and between words are skipped on both sides, so the indented pair lines up
        // word for word.
        QTest::newRow("tabs and indentation") << "\tO\tdia"s
                                              << "\t|The|\t|day|"s
                                              << "O>|The| / dia>|day|"s;
        // The doubled blank produces no token, so both words still pair as Same.
        QTest::newRow("double spaces cleared") << "a  b"s
                                               << "a b"s
                                               << "a=a / b=b"s;
        // With no text tokens every source word comes out as Removed, and with no source tokens
        // every text token comes out as Added.
        QTest::newRow("an empty text line") << "casa alta"s
                                            << ""s
                                            << "-casa / -alta"s;
        QTest::newRow("an empty source line") << ""s
                                              << "|house|"s
                                              << "+|house|"s;
    }
    void words() {
        QFETCH(std::string, source);
        QFETCH(std::string, text);
        QFETCH(std::string, pairs);
        QCOMPARE(Latin1(Describe(source, text)), Latin1(pairs));
    }

    // Whether the text line can have come from the source, and whether it is the source
    // with single words translated, as a pass leaves a line (the quick way to pair them).
    void fits_data() {
        QTest::addColumn<std::string>("source");
        QTest::addColumn<std::string>("text");
        QTest::addColumn<bool>("fits");
        QTest::addColumn<bool>("wordForWord");
        // The two flags can differ: a group, a cleared double space, touching or glued
        // translations and an open mark still fit, but are not read as single words translated in
        // place.
        QTest::newRow("the same line") << "Ol\xE1, mundo."s
                                       << "Ol\xE1, mundo."s << true << true;
        QTest::newRow("translated") << "Ol\xE1, mundo."s
                                    << "|Hello|, |world|."s << true << true;
        QTest::newRow("partly translated") << "O gato preto"s
                                           << "|The| gato |black|"s << true << true;
        QTest::newRow("a translation holding blanks and punctuation")
            << "\tsim, e n\xE3o"s
            << "\t|yes, sir|, e |no|"s << true << true;
        QTest::newRow("a group") << "to be or not"s
                                 << "to_be or not"s << true << false;
        QTest::newRow("a group translated") << "I want to be here"s
                                            << "I want |ser| here"s << true << false;
        QTest::newRow("double spaces cleared") << "a  b"s
                                               << "a b"s << true << false;
        // Position by position each source word meets either itself or one translation, so a
        // repeated word translated in one place and kept in another still counts word for word.
        QTest::newRow("a word both translated and left, after translations")
            << "dois casa dois dois"s
            << "|two| |house| dois |two|"s << true << true;
        QTest::newRow("two translations touching") << "a b"s
                                                   << "|x||y|"s << true << false;
        QTest::newRow("a translation glued to a word") << "a b"s
                                                       << "a|x| b"s << true << false;
        QTest::newRow("a mark left open") << "a b"s
                                          << "|x b"s << true << false;
        QTest::newRow("other punctuation") << "Ol\xE1, mundo."s
                                           << "|Hello| |world|."s << false << false;
        QTest::newRow("a word the source does not hold") << "casa alta"s
                                                         << "casa baixa"s << false << false;
        // Three text tokens against two source words cannot pair one for one, so neither check
        // passes.
        QTest::newRow("more translations than words") << "a b"s
                                                      << "|x| |y| |z|"s << false << false;
        QTest::newRow("a word gone without a translation") << "a b c"s
                                                           << "a c"s << false << false;
        QTest::newRow("an empty line for a line with words") << "casa"s
                                                             << ""s << false << false;
        QTest::newRow("words for an empty line") << ""s
                                                 << "casa"s << false << false;
    }
    // LineFits and WordForWordTranslations are checked independently on each row; the translations
    // vector is examined only when the word-for-word check succeeds.
    void fits() {
        QFETCH(std::string, source);
        QFETCH(std::string, text);
        QFETCH(bool, fits);
        QFETCH(bool, wordForWord);
        QCOMPARE(LineFits(source, text), fits);
        std::vector<TranslationInPlace> translations;
        QCOMPARE(WordForWordTranslations(source, text, translations), wordForWord);
        if (!wordForWord) return;
        // The words, walked once, are those each line is cut into, one for one.
        const std::vector<AlignedToken> s = AlignmentTokens(source), t = AlignmentTokens(text);
        // i counts callback calls and must step through the source and text tokens together.
        std::size_t i = 0;
        // The callback receives each source word's byte range [from, to) and the translation
        // placed there, or null where the word was kept.
        ForEachWordInPlace(source, translations,
                           [&](std::size_t from, std::size_t to, const TranslationInPlace* in) {
                               // On failure these macros return from the lambda, not from fits(),
                               // though the failure is still recorded.
                               QVERIFY(i < s.size() && i < t.size());
                               QCOMPARE(from, s[i].start);
                               QCOMPARE(to, s[i].start + s[i].length);
                               // A translation must be passed exactly where the text token is a
                               // |...| mark.
                               QCOMPARE(in != nullptr, t[i].translated);
                               if (in) {
                                   QCOMPARE(in->textFrom, t[i].start);
                                   QCOMPARE(in->textTo, t[i].start + t[i].length);
                               } else {
                                   // A word left untranslated must appear in the text byte for
                                   // byte.
                                   QCOMPARE(text.substr(t[i].start, t[i].length),
                                            source.substr(from, to - from));
                               }
                               ++i;
                           });
        // Equal counts mean no token on either side was skipped by the walk.
        QCOMPARE(i, s.size());
        QCOMPARE(i, t.size());
    }

    void lines_data() {
        QTest::addColumn<std::string>("source");
        QTest::addColumn<std::string>("text");
        // sourceOfText[j] is the source line paired with text line j, or -1 for a text line with
        // no source.
        QTest::addColumn<QList<int>>("sourceOfText");
        QTest::addColumn<int>("added");
        QTest::addColumn<int>("removed");
        QTest::addColumn<int>("changed");
        QTest::newRow("untouched lines")
            << "Ol\xE1, mundo.\r\nBom dia."s
            << "Ol\xE1, mundo.\r\nBom dia."s << QList<int>{0, 1} << 0 << 0 << 0;
        QTest::newRow("translated words")
            << "Ol\xE1, mundo.\r\n\r\nBom dia."s
            << "|Hello|, |world|.\r\n\r\n|Good| |day|."s << QList<int>{0, 1, 2} << 0 << 0 << 0;
        QTest::newRow("group words")
            << "I want to be here.\r\nor not."s
            << "I want |ser| here.\r\nor not."s << QList<int>{0, 1} << 0 << 0 << 0;
        QTest::newRow("blank lines at the ends dropped by the pass")
            << "\r\n\r\nOl\xE1.\r\n  "s
            << "|Hello|."s << QList<int>{2} << 0 << 0 << 0;
        QTest::newRow("a line added")
            << "Um.\r\nDois.\r\nTr\xEAs."s
            << "Um.\r\nMeu texto.\r\nDois.\r\nTr\xEAs."s << QList<int>{0, -1, 1, 2} << 1 << 0 << 0;
        // An added blank line gets -1 yet leaves the added count at 0.
        QTest::newRow("a blank line added")
            << "Um.\r\nDois."s
            << "Um.\r\n\r\nDois."s << QList<int>{0, -1, 1} << 0 << 0 << 0;
        QTest::newRow("a line removed") << "Um.\r\nDois.\r\nTr\xEAs."s
                                        << "|One|.\r\nTr\xEAs."s << QList<int>{0, 2} << 0 << 1 << 0;
        QTest::newRow("a line edited stays in its place")
            << "casa alta\r\ngato preto\r\nfim"s
            << "casa baixa\r\n|black| |cat|\r\nfim"s << QList<int>{0, 1, 2} << 0 << 0 << 1;
        // The first half is counted as a changed line and the second as an added one with no
        // source.
        QTest::newRow("a line broken in two")
            << "um dois, tr\xEAs quatro\r\nfim."s
            << "um dois,\r\ntr\xEAs quatro\r\nfim."s << QList<int>{0, -1, 1} << 1 << 0 << 1;
        // No line fits, so both lines are paired in order and both are counted as changed.
        QTest::newRow("another text") << "um\r\ndois"s
                                      << "outro\r\ntexto"s << QList<int>{0, 1} << 0 << 0 << 2;
    }
    void lines() {
        QFETCH(std::string, source);
        QFETCH(std::string, text);
        QFETCH(QList<int>, sourceOfText);
        QFETCH(int, added);
        QFETCH(int, removed);
        QFETCH(int, changed);
        const LineAlignment a = AlignLines(Lines(source), Lines(text));
        QCOMPARE(QList<int>(a.sourceOfText.begin(), a.sourceOfText.end()), sourceOfText);
        for (std::size_t j = 0; j < a.sourceOfText.size(); ++j)
            if (const int i = a.sourceOfText[j]; i >= 0)
                QCOMPARE(a.textOfSource[static_cast<std::size_t>(i)], static_cast<int>(j));
        QCOMPARE(a.added, added);
        QCOMPARE(a.removed, removed);
        QCOMPARE(a.changed, changed);
        // LinesUp depends only on nothing being added or removed; changed lines do not affect it,
        // as the "a line edited" row shows.
        QCOMPARE(a.LinesUp(), added == 0 && removed == 0);
    }

    // A long text is looked at by several cores at once: the lines that fit from either
    // end stop at the first that does not, wherever the cores' shares meet.
    void longTextsPairedAsShortOnes() {
        std::string source, text;
        for (int i = 0; i < 60'000; ++i) {
            const std::string line = "casa " + std::to_string(i) + " alta\r\n";
            source += line;
            if (i == 12'345) text += "nova linha\r\n"; // added
            if (i == 31'000) continue;                 // removed
            // "|house| N baixa" against "casa N alta" keeps the number but retypes the last word,
            // so the line does not fit and is counted as changed.
            text += i == 45'000 ? "|house| " + std::to_string(i) + " baixa\r\n" : line;
        }
        const LineAlignment a = AlignLines(Lines(source), Lines(text));
        QCOMPARE(a.added, 1);
        QCOMPARE(a.removed, 1);
        QCOMPARE(a.changed, 1); // "baixa" for "alta"
        QCOMPARE(a.sourceOfText[12'344], 12'344);
        QCOMPARE(a.sourceOfText[12'345], -1);
        QCOMPARE(a.sourceOfText[12'346], 12'345);
        QCOMPARE(a.textOfSource[31'000], -1);
        // The added and the removed line cancel out, so the changed line pairs by position between
        // its fitting neighbours.
        QCOMPARE(a.textOfSource[45'000], 45'000); // in order, between pairs
        QCOMPARE(a.textOfSource[59'999], 59'999);
    }

    // Texts too far apart to search for the best pairing are paired in order, and said
    // not to line up.
    void linesTooDifferent() {
        // No source line shares a word with any text line, so every line differs and the text has
        // one line more.
        std::string source, text;
        for (int i = 0; i < 700; ++i) source += "fonte" + std::to_string(i) + "\r\n";
        for (int i = 0; i < 701; ++i) text += "texto" + std::to_string(i) + "\r\n";
        const LineAlignment a = AlignLines(Lines(source), Lines(text));
        // pairedInOrder is set, and LinesUp is false because the extra text line counts as added.
        QVERIFY(a.pairedInOrder);
        QVERIFY(!a.LinesUp());
        QCOMPARE(a.sourceOfText[0], 0);
        QCOMPARE(a.sourceOfText[699], 699);
        // The extra text line has no source line to pair with.
        QCOMPARE(a.sourceOfText[700], -1);
    }
};

// QTEST_APPLESS_MAIN builds a test main that creates no Qt application object.
QTEST_APPLESS_MAIN(AlignmentRulesTest)
#include "alignment_rules_test.moc"
