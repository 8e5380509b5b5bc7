// The translation panel's commands against the vocabulary, its file and the text's
// configuration file, driven through the real buttons and list.
#include "support/program_fixture.h"

#include "data/vocab.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <optional>

Q_DECLARE_METATYPE(std::optional<int>)

namespace {

// As a user does it: the first click selects the row, the second press is the double-click.
void DoubleClickRow(ListBox* list, int row) {
    ClickRow(list, row);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {},
                       list->visualItemRect(list->item(row)).center());
}

} // namespace

class TranslationPanelTest : public QObject {
    Q_OBJECT
private slots:
    // The row is appended every time; the vocabulary keeps one entry per spelling
    // that differs beyond letter case.
    void addTranslation_data() {
        QTest::addColumn<QByteArray>("vocabulary");
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QByteArray>("file");
        QTest::newRow("twice the same")
            << QByteArray() << QStringList{"house", "house"} << QStringList{"house", "house"}
            << QByteArray("[casa]=house\r\n");
        QTest::newRow("differing only in case")
            << QByteArray("[casa]=house\r\n") << QStringList{"House"}
            << QStringList{"house", "House"} << QByteArray("[casa]=house\r\n");
        QTest::newRow("empty refused, untrimmed kept")
            << QByteArray() << QStringList{"", " a b "} << QStringList{" a b "}
            << QByteArray("[casa]= a b \r\n");
    }
    void addTranslation() {
        QFETCH(QByteArray, vocabulary);
        QFETCH(QStringList, typed);
        QFETCH(QStringList, rows);
        QFETCH(QByteArray, file);
        ProgramFixture p({.text = "Casa", .vocabulary = vocabulary.toStdString(), .shown = true});
        p.ClickAt(1);
        for (const QString& t : typed) {
            p.Main()->Edit1->setText(t);
            QCOMPARE(p.Main()->btnAddTranslation->isEnabled(), !t.isEmpty());
            QTest::mouseClick(p.Main()->btnAddTranslation, Qt::LeftButton);
        }
        QStringList shown;
        for (const std::string& r : p.Rows()) shown << QString::fromStdString(r);
        QCOMPARE(shown, rows);
        QCOMPARE(QByteArray::fromStdString(p.VocabFileBytes()), file);
        QCOMPARE(p.Main()->Edit1->text(), typed.last());
    }

    // Line breaks pasted into the box become spaces, so the entry stays one line.
    void pastedLineBreaksBecomeSpaces() {
        ProgramFixture p({.text = "Casa", .shown = true});
        p.ClickAt(1);
        QApplication::clipboard()->setText(QStringLiteral("the\r\nold\nred\rhouse"));
        p.Main()->Edit1->setFocus();
        QTest::keyClick(p.Main()->Edit1, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(p.Main()->Edit1->text(), QStringLiteral("the old red house"));
        QCOMPARE(p.Main()->Edit1->cursorPosition(), 17);
        QTest::mouseClick(p.Main()->btnAddTranslation, Qt::LeftButton);
        QCOMPARE(p.VocabFileBytes(), std::string("[casa]=the old red house\r\n"));
    }

    void copyRecordsWordAsItsOwnTranslation() {
        ProgramFixture p({.text = "Lisboa", .shown = true});
        p.ClickAt(2);
        QTest::mouseClick(p.Main()->btnCopy, Qt::LeftButton);
        QCOMPARE(p.Main()->Edit1->text(), QStringLiteral("lisboa"));
        QTest::mouseClick(p.Main()->btnAddTranslation, Qt::LeftButton);
        QCOMPARE(p.VocabFileBytes(), std::string("[lisboa]=lisboa\r\n"));
    }

    // Without a picked word there is nothing to record a translation for: not the
    // placeholder "-" before the first pick, not the empty word between two spaces.
    void addWithoutPickedWordRecordsNothing_data() {
        QTest::addColumn<std::optional<int>>("pressAt");
        QTest::newRow("before any pick") << std::optional<int>();
        QTest::newRow("empty pick between two spaces") << std::optional<int>(2);
    }
    void addWithoutPickedWordRecordsNothing() {
        QFETCH(std::optional<int>, pressAt);
        ProgramFixture p({.text = "a  b", .shown = true});
        if (pressAt) p.ClickAt(*pressAt);
        p.Main()->Edit1->setText(QStringLiteral("x"));
        QVERIFY(!p.Main()->btnAddTranslation->isEnabled());
        p.Main()->Button1Click(); // even when reached without the button
        QVERIFY(p.Rows().empty());
        QCOMPARE(Vocab.EntryCount(), 0);
        QCOMPARE(p.VocabFileBytes(), std::string());
        p.ClickAt(0);                                       // a word: the typed text can go
        QVERIFY(!p.Main()->btnAddTranslation->isEnabled()); // the pick emptied the box
        p.Main()->Edit1->setText(QStringLiteral("x"));
        QVERIFY(p.Main()->btnAddTranslation->isEnabled());
    }

    // The matching entry is emptied in memory; the file learns it at the next save.
    void removeEmptiesEntryUntilNextSave() {
        const std::string file = "[alto]=tall\r\n[casa]=home\r\n[casa]=house\r\n[zebra]=zebra\r\n";
        ProgramFixture p({.text = "casa", .vocabulary = file, .shown = true});
        p.ClickAt(1);
        ClickRow(p.Main()->lbxTranslations, 1);
        QTest::mouseClick(p.Main()->btnRemove, Qt::LeftButton);
        QCOMPARE(p.Rows(), std::vector<std::string>{"home"});
        QCOMPARE(VocabEntries(),
                 (std::vector<std::string>{"", "[alto]=tall", "[casa]=home", "[zebra]=zebra"}));
        QCOMPARE(p.VocabFileBytes(), file);
        QVERIFY(p.Close());
        QCOMPARE(p.VocabFileBytes(),
                 std::string("\r\n[alto]=tall\r\n[casa]=home\r\n[zebra]=zebra\r\n"));
    }

    void removeChangesNothingWithoutExactMatchOrSelection() {
        ProgramFixture p({.text = "casa", .vocabulary = "[casa]=house\r\n", .shown = true});
        p.ClickAt(1);
        p.Main()->lbxTranslations->AddRow("House");
        QTest::mouseClick(p.Main()->btnRemove, Qt::LeftButton); // no row selected
        QCOMPARE(p.Rows(), (std::vector<std::string>{"house", "House"}));
        ClickRow(p.Main()->lbxTranslations, 1);
        QTest::mouseClick(p.Main()->btnRemove, Qt::LeftButton); // no entry [casa]=House
        QCOMPARE(p.Rows(), std::vector<std::string>{"house"});
        QCOMPARE(VocabEntries(), std::vector<std::string>{"[casa]=house"});
    }

    // After "Remove" no row is selected, so pressing it again changes nothing: it never
    // removes a translation the user did not choose.
    void removeTwiceRemovesOnlyTheChosenRow() {
        ProgramFixture p(
            {.text = "casa", .vocabulary = "[casa]=home\r\n[casa]=house\r\n", .shown = true});
        p.ClickAt(1);
        ClickRow(p.Main()->lbxTranslations, 0);
        QTest::mouseClick(p.Main()->btnRemove, Qt::LeftButton);
        QCOMPARE(p.Main()->lbxTranslations->SelectedRow(), -1);
        QTest::mouseClick(p.Main()->btnRemove, Qt::LeftButton);
        QCOMPARE(p.Rows(), std::vector<std::string>{"house"});
        QCOMPARE(VocabEntries(), (std::vector<std::string>{"", "[casa]=house"}));
    }

    // Enter in the "New translation" box adds what it holds, as "A&dd translation" does;
    // with nothing to add it adds nothing.
    void enterInTheBoxAdds() {
        ProgramFixture p({.text = "casa", .shown = true});
        p.ClickAt(1);
        QTest::keyClick(p.Main()->Edit1, Qt::Key_Return); // empty: nothing
        QTest::keyClicks(p.Main()->Edit1, QStringLiteral("house"));
        QTest::keyClick(p.Main()->Edit1, Qt::Key_Return);
        QTRY_COMPARE(p.Rows(), std::vector<std::string>{"house"});
        QCOMPARE(p.VocabFileBytes(), std::string("[casa]=house\r\n"));
    }

    // A word the text's settings file cannot keep as a key ("[nota]" starts a section,
    // "a=b" splits at "=") gets no default: the user is told, the display and the
    // file stay as they were.
    void defaultForAWordTheSettingsCannotKeep_data() {
        QTest::addColumn<int>("pressAt");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("reason");
        QTest::newRow("starts with [") << 4 << "[nota]"
                                       << "starts with \"[\"";
        QTest::newRow("holds =") << 12 << "a=b"
                                 << "holds \"=\"";
    }
    void defaultForAWordTheSettingsCannotKeep() {
        QFETCH(int, pressAt);
        QFETCH(QString, word);
        QFETCH(QString, reason);
        ProgramFixture p({.text = "um [nota] e a=b",
                          .vocabulary = "[[nota]]=note\r\n[a=b]=x\r\n",
                          .shown = true});
        p.ClickAt(pressAt);
        QCOMPARE(QString::fromStdString(p.Word()), word);
        QCOMPARE(p.Rows().size(), 1u);
        DoubleClickRow(p.Main()->lbxTranslations, 0);
        QCOMPARE(p.Messages().size(), 1);
        QVERIFY2(p.Messages()[0].contains(reason), qPrintable(p.Messages()[0]));
        QCOMPARE(p.Main()->Label4->text(), QStringLiteral("-"));
        QVERIFY(!QString::fromStdString(p.folder.Read("defaulttext.txt.cfg")).contains("defaults"));
    }

    // A click on a row records its index under the picked word's text position; so
    // does a selection with the keyboard, whose first Down takes the first row.
    void rowClickWritesSelected() {
        ProgramFixture p({.text = "This is a test. test_one\r\nOne, two",
                          .vocabulary = "[one]=um\r\n[one]=uno\r\n",
                          .shown = true});
        p.ClickAt(27);
        QCOMPARE(WordIndex, 27);
        p.Main()->lbxTranslations->setFocus(Qt::TabFocusReason);
        QTest::keyClick(p.Main()->lbxTranslations, Qt::Key_Down);
        QCOMPARE(p.TextSetting("selected", "27"), std::string("0"));
        ClickRow(p.Main()->lbxTranslations, 1);
        QCOMPARE(p.TextSetting("selected", "27"), std::string("1"));
    }

    // A double-click makes the row the default; "Clear" takes it away again. Every
    // pick shows the picked word's default, "-" for a word without one.
    void defaultSetAndCleared() {
        ProgramFixture p(
            {.text = "casa alta", .vocabulary = "[casa]=home\r\n[casa]=house\r\n", .shown = true});
        p.ClickAt(1);
        QCOMPARE(p.Main()->Label4->text(), QStringLiteral("-"));
        DoubleClickRow(p.Main()->lbxTranslations, 0);
        QCOMPARE(p.TextSetting("defaults", "casa"), std::string("home"));
        QCOMPARE(p.Main()->Label4->text(), QStringLiteral("home"));
        p.ClickAt(7);
        QCOMPARE(p.Main()->Label4->text(), QStringLiteral("-"));
        p.ClickAt(1);
        QCOMPARE(p.Main()->Label4->text(), QStringLiteral("home"));
        QTest::mouseClick(p.Main()->btnClear, Qt::LeftButton);
        QCOMPARE(p.TextSetting("defaults", "casa"), std::string("<none>"));
        QVERIFY(p.Main()->Label4->text().isEmpty());
        p.ClickAt(1);
        QCOMPARE(p.Main()->Label4->text(), QStringLiteral("-"));
    }

    // A translation of many characters shows its beginning in the list and in the
    // default display, yet every command works on the whole of it.
    void longTranslationShownCutButKeptWhole() {
        const std::string longOne = "a" + std::string(3000, 'b') + "c";
        ProgramFixture p({.text = "casa alta",
                          .vocabulary = "[casa]=" + longOne + "\r\n[casa]=home\r\n",
                          .shown = true});
        p.ClickAt(1);
        ListBox* list = p.Main()->lbxTranslations;
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->RowText(0), longOne);
        QCOMPARE(list->item(0)->text().size(), 501);
        QVERIFY(list->item(0)->text().endsWith(QChar(0x2026)));
        DoubleClickRow(list, 0);
        QCOMPARE(p.TextSetting("defaults", "casa"), longOne);
        QCOMPARE(p.Main()->Label4->text().size(), 501);
        ClickRow(list, 0);
        QTest::mouseClick(p.Main()->btnRemove, Qt::LeftButton);
        QCOMPARE(VocabEntries(), (std::vector<std::string>{"", "[casa]=home"}));
    }

    // Without a picked word the default commands change only the display.
    void defaultsOfEmptyWordTouchNoFile() {
        ProgramFixture p({.text = "a  b", .shown = true});
        p.ClickAt(2);
        QCOMPARE(p.Word(), std::string());
        p.Main()->lbxTranslations->AddRow("x");
        ClickRow(p.Main()->lbxTranslations, 0); // records the click in "selected"
        const std::string before = p.folder.Read("defaulttext.txt.cfg");
        DoubleClickRow(p.Main()->lbxTranslations, 0);
        QCOMPARE(p.Main()->Label4->text(), QStringLiteral("x"));
        QTest::mouseClick(p.Main()->btnClear, Qt::LeftButton);
        QVERIFY(p.Main()->Label4->text().isEmpty());
        QCOMPARE(p.folder.Read("defaulttext.txt.cfg"), before);
    }
};

QTEST_MAIN(TranslationPanelTest)
#include "translation_panel_test.moc"
