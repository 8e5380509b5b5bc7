// Which word the caret picks.
#include "common/word_pick_rules.h"

#include <QTest>

class WordPickRulesTest : public QObject {
    Q_OBJECT
private slots:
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
        QTest::newRow("tab inside a word")
            << QByteArray("one\ttwo three") << 1 << QByteArray("one\ttwo") << 0;
        QTest::newRow("marked translation")
            << QByteArray("um, |dois|, tres") << 6 << QByteArray("|dois|") << 4;
        QTest::newRow("last word of a line")
            << QByteArray("first\r\nsecond") << 5 << QByteArray("first") << 0;
        QTest::newRow("first word of a line")
            << QByteArray("first\r\nsecond") << 7 << QByteArray("second") << 7;
        QTest::newRow("between CR and LF")
            << QByteArray("first\r\nsecond") << 6 << QByteArray("") << 6;
    }
    void picksWordAtCaret() {
        QFETCH(QByteArray, text);
        QFETCH(int, caret);
        QFETCH(QByteArray, word);
        QFETCH(int, start);
        const std::string_view view(text.constData(), static_cast<std::size_t>(text.size()));
        const PickedSpan span = PickWordAt(view, static_cast<std::size_t>(caret));
        QCOMPARE(QByteArray(view.substr(span.start, span.length).data(),
                            static_cast<qsizetype>(span.length)),
                 word);
        QCOMPARE(static_cast<int>(span.start), start);
    }

    // Exactly twelve characters end a word; all the others, the translation pass's
    // delimiters "/", "[", "]" and "+" among them, belong to it.
    void boundaryCharacters() {
        const std::string boundaries = "\n\r !\"(),.:;?";
        for (int code = 1; code < 256; ++code) {
            const char c = static_cast<char>(code);
            const std::string text = std::string("ab") + c + "cd";
            const PickedSpan span = PickWordAt(text, 1);
            const bool boundary = boundaries.find(c) != std::string::npos;
            QVERIFY2(IsPickBoundary(c) == boundary, qPrintable(QString::number(code)));
            QCOMPARE(span.length, boundary ? 2u : 5u);
        }
    }
};

QTEST_MAIN(WordPickRulesTest)
#include "word_pick_rules_test.moc"
