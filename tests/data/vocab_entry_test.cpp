// A vocabulary entry's line and its parts: the word ends at the first "]=".
#include "data/vocab_entry.h"

#include <QTest>

class VocabEntryTest : public QObject {
    Q_OBJECT
private slots:
    void splitsAtTheFirstSeparator_data() {
        QTest::addColumn<QByteArray>("entry");
        QTest::addColumn<bool>("hasParts");
        QTest::addColumn<QByteArray>("word");
        QTest::addColumn<QByteArray>("translation");
        QTest::newRow("plain") << QByteArray("[casa]=house") << true << QByteArray("casa")
                               << QByteArray("house");
        QTest::newRow("separator in the translation")
            << QByteArray("[casa]=good]=morning") << true << QByteArray("casa")
            << QByteArray("good]=morning");
        QTest::newRow("empty word and translation")
            << QByteArray("[]=") << true << QByteArray() << QByteArray();
        QTest::newRow("the empty entry") << QByteArray() << false << QByteArray() << QByteArray();
        QTest::newRow("no separator")
            << QByteArray("[casa]") << false << QByteArray() << QByteArray();
        QTest::newRow("no opening bracket")
            << QByteArray("casa]=house") << false << QByteArray() << QByteArray();
    }
    void splitsAtTheFirstSeparator() {
        QFETCH(QByteArray, entry);
        QFETCH(bool, hasParts);
        const std::string line = entry.toStdString();
        const auto parts = SplitEntry(line);
        QCOMPARE(parts.has_value(), hasParts);
        if (!parts) return;
        QFETCH(QByteArray, word);
        QFETCH(QByteArray, translation);
        QCOMPARE(QByteArray::fromStdString(std::string(parts->word)), word);
        QCOMPARE(QByteArray::fromStdString(std::string(parts->translation)), translation);
        // An entry made of the parts is the line again.
        QCOMPARE(QByteArray::fromStdString(TranslationEntry(parts->word, parts->translation)),
                 entry);
    }

    void prefixIsWhatEveryEntryOfTheWordStartsWith() {
        QCOMPARE(EntryPrefix("casa"), std::string("[casa]="));
        QVERIFY(TranslationEntry("casa", "house").starts_with(EntryPrefix("casa")));
        QVERIFY(!TranslationEntry("casas", "houses").starts_with(EntryPrefix("casa")));
    }
};

QTEST_MAIN(VocabEntryTest)
#include "vocab_entry_test.moc"
