// How the context menu writes translations into the text.
#include "workbench/replacement_rules.h"

#include <QTest>

class ReplacementRulesTest : public QObject {
    Q_OBJECT
private slots:
    void translationsWrittenIntoText() {
        QCOMPARE(InPlaceTranslation("bom teste"), std::string("|bom_teste|"));
    }

    void replacesSpacedOccurrences_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("word");
        QTest::addColumn<QByteArray>("joined");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("only occurrences between spaces")
            << QByteArray("the a the b the. The end the") << QByteArray("the") << QByteArray("o")
            << QByteArray("the a |o| b the. The end the");
        QTest::newRow("a replacement consumes the space after it")
            << QByteArray("a the the b") << QByteArray("the") << QByteArray("o")
            << QByteArray("a |o| the b");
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

QTEST_MAIN(ReplacementRulesTest)
#include "replacement_rules_test.moc"
