// Which word the caret picks, and how translations are written into the text.
#include "workbench/replacement_rules.h"
#include "workbench/word_pick_rules.h"

#include <QTest>

// Runs the picking and replacement rules straight on byte strings, with no window. A word is the
// run of non-boundary bytes around the caret.
class WordPickRulesTest : public QObject {
    Q_OBJECT
private slots:
    // Each row gives a text, a caret offset, the expected word and its start. A caret just after a
    // word's last letter picks that word ("One" at 3). A caret just after a boundary picks the
    // next word. A caret between two boundaries gives an empty span at the caret.
    void picksWordAtCaret_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("caret");
        QTest::addColumn<QByteArray>("word");
        QTest::addColumn<int>("start");

        QTest::newRow("inside a word")
            << QByteArray("One, two, three") << 6 << QByteArray("two") << 5;
        QTest::newRow("inside the first word")
            << QByteArray("One, two") << 1 << QByteArray("One") << 0;
        QTest::newRow("at the start of the text")
            << QByteArray("One, two") << 0 << QByteArray("One") << 0;
        QTest::newRow("after a comma and a space")
            << QByteArray("One, two") << 5 << QByteArray("two") << 5;
        QTest::newRow("after the last letter before a comma")
            << QByteArray("One, two") << 3 << QByteArray("One") << 0;
        // Both the byte before and the byte at offset 2 are spaces, so the span is empty and
        // starts at 2.
        QTest::newRow("between two spaces") << QByteArray("a  b") << 2 << QByteArray("") << 2;
        QTest::newRow("end of a text ending in a full stop")
            << QByteArray("the end.") << 8 << QByteArray("") << 8;
        QTest::newRow("end of a text ending in a letter")
            << QByteArray("the end") << 7 << QByteArray("end") << 4;
        QTest::newRow("empty text") << QByteArray("") << 0 << QByteArray("") << 0;
        QTest::newRow("word group")
            << QByteArray("a test_one b") << 8 << QByteArray("test_one") << 2;
        QTest::newRow("question mark ends the word")
            << QByteArray("what?") << 2 << QByteArray("what") << 0;
        QTest::newRow("hyphen and apostrophe")
            << QByteArray("well-known don't") << 13 << QByteArray("don't") << 11;
        // A tab is not a boundary, so "one\ttwo" is picked as one word.
        QTest::newRow("tab inside a word")
            << QByteArray("one\ttwo three") << 1 << QByteArray("one\ttwo") << 0;
        QTest::newRow("marked translation")
            << QByteArray("um, |dois|, tres") << 6 << QByteArray("|dois|") << 4;
        QTest::newRow("last word of a line")
            << QByteArray("first\r\nsecond") << 5 << QByteArray("first") << 0;
        QTest::newRow("first word of a line")
            << QByteArray("first\r\nsecond") << 7 << QByteArray("second") << 7;
        // Offset 6 falls between CR and LF, and both are boundaries, so nothing is picked there.
        QTest::newRow("between CR and LF")
            << QByteArray("first\r\nsecond") << 6 << QByteArray("") << 6;
    }
    void picksWordAtCaret() {
        QFETCH(QByteArray, text);
        QFETCH(int, caret);
        QFETCH(QByteArray, word);
        QFETCH(int, start);
        // The view takes its length from the array size, so the empty row gives a view of length
        // zero.
        const std::string_view view(text.constData(), static_cast<std::size_t>(text.size()));
        const PickedSpan span = PickWordAt(view, static_cast<std::size_t>(caret));
        // The expected word is compared with the span cut from the text, so an empty span has to
        // yield an empty array.
        QCOMPARE(QByteArray(view.substr(span.start, span.length).data(),
                            static_cast<qsizetype>(span.length)),
                 word);
        QCOMPARE(static_cast<int>(span.start), start);
    }

    // Exactly twelve characters end a word; all the others, the translation pass's
    // delimiters "/", "[", "]" and "+" among them, belong to it.
    void boundaryCharacters() {
        const std::string boundaries = "\n\r !\"(),.:;?";
        // Each byte value from 1 to 255 is put between "ab" and "cd".
        for (int code = 1; code < 256; ++code) {
            const char c = static_cast<char>(code);
            const std::string text = std::string("ab") + c + "cd";
            // Caret 1 lies inside "ab". A boundary byte at index 2 ends the word at length 2; any
            // other byte joins all five bytes into one word.
            const PickedSpan span = PickWordAt(text, 1);
            const bool boundary = boundaries.find(c) != std::string::npos;
            // The message gives the byte value that failed.
            QVERIFY2(IsPickBoundary(c) == boundary, qPrintable(QString::number(code)));
            QCOMPARE(span.length, boundary ? 2u : 5u);
        }
    }

    void translationsWrittenIntoText() {
        // The space becomes an underscore and the result is wrapped in bars, the "|dois|" form
        // that picking keeps as one word.
        QCOMPARE(InPlaceTranslation("bom teste"), std::string("|bom_teste|"));
        // The translation's own "]=" is written unchanged after "[word]=".
        QCOMPARE(TranslationEntry("casa", "good]=morning"), std::string("[casa]=good]=morning"));
    }

    void replacesSpacedOccurrences_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("word");
        QTest::addColumn<QByteArray>("joined");
        QTest::addColumn<QByteArray>("expected");
        // Only the second "the" has a space on both sides. "the." ends in a full stop, "The"
        // differs in case, and the first and last have a space on one side only.
        QTest::newRow("only occurrences between spaces")
            << QByteArray("the a the b the. The end the") << QByteArray("the") << QByteArray("o")
            << QByteArray("the a |o| b the. The end the");
        // The first replacement takes the space between the two "the", so the second has no space
        // before it and stays.
        QTest::newRow("a replacement consumes the space after it")
            << QByteArray("a the the b") << QByteArray("the") << QByteArray("o")
            << QByteArray("a |o| the b");
        // CR LF is not a space, so neither "the" is replaced.
        QTest::newRow("not across line breaks") << QByteArray("a the\r\nthe b") << QByteArray("the")
                                                << QByteArray("o") << QByteArray("a the\r\nthe b");
        QTest::newRow("no word leaves double spaces alone")
            << QByteArray("a  b  c") << QByteArray("") << QByteArray("o") << QByteArray("a  b  c");
    }
    void replacesSpacedOccurrences() {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, word);
        QFETCH(QByteArray, joined);
        QFETCH(QByteArray, expected);
        QCOMPARE(QByteArray::fromStdString(ReplaceSpacedOccurrences(
                     text.toStdString(), word.toStdString(), joined.toStdString())),
                 expected);
    }
};

// The moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(WordPickRulesTest)
#include "word_pick_rules_test.moc"
