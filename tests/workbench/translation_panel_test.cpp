// The translation panel's commands against the vocabulary, its file and the text's
// configuration file, driven through the real buttons and list.
#include "workbench/workbench_fixture.h"

#include "data/ini_file.h"
#include "data/vocab.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <optional>

Q_DECLARE_METATYPE(std::optional<int>)

namespace {

void ClickRow(TListBox* list, int row) {
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(row)).center());
}

// As a user does it: the first click selects the row, the second press is the double-click.
void DoubleClickRow(TListBox* list, int row) {
    ClickRow(list, row);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {},
                       list->visualItemRect(list->item(row)).center());
}

std::vector<std::string> Entries() {
    std::vector<std::string> entries;
    for (int i = 0; i < Vocab.EntryCount(); ++i) entries.emplace_back(Vocab.EntryAt(i));
    return entries;
}

std::string ConfigValue(const Workbench& wb, const char* section, const std::string& key) {
    return IniFile(wb.folder.Path("defaulttext.txt.cfg")).ReadString(section, key, "<none>");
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
        QTest::newRow("twice the same") << QByteArray() << QStringList{"house", "house"}
                                        << QStringList{"house", "house"}
                                        << QByteArray("[casa]=house\r\n");
        QTest::newRow("differing only in case") << QByteArray("[casa]=house\r\n")
                                                << QStringList{"House"}
                                                << QStringList{"house", "House"}
                                                << QByteArray("[casa]=house\r\n");
        QTest::newRow("empty refused, untrimmed kept") << QByteArray() << QStringList{"", " a b "}
                                                       << QStringList{" a b "}
                                                       << QByteArray("[casa]= a b \r\n");
    }
    void addTranslation() {
        QFETCH(QByteArray, vocabulary);
        QFETCH(QStringList, typed);
        QFETCH(QStringList, rows);
        QFETCH(QByteArray, file);
        Workbench wb("Casa", vocabulary.toStdString());
        wb.ClickAt(1);
        for (const QString& t : typed) {
            wb.Main()->Edit1->setText(t);
            QCOMPARE(wb.Main()->btnAddTranslation->isEnabled(), !t.isEmpty());
            QTest::mouseClick(wb.Main()->btnAddTranslation, Qt::LeftButton);
        }
        QStringList shown;
        for (const std::string& r : wb.Rows()) shown << QString::fromStdString(r);
        QCOMPARE(shown, rows);
        QCOMPARE(QByteArray::fromStdString(wb.VocabFileBytes()), file);
        QCOMPARE(wb.Main()->Edit1->text(), typed.last());
    }

    // Line breaks pasted into the box become spaces, so the entry stays one line.
    void pastedLineBreaksBecomeSpaces() {
        Workbench wb("Casa");
        wb.ClickAt(1);
        QApplication::clipboard()->setText(QStringLiteral("the\r\nold\nred\rhouse"));
        wb.Main()->Edit1->setFocus();
        QTest::keyClick(wb.Main()->Edit1, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(wb.Main()->Edit1->text(), QStringLiteral("the old red house"));
        QCOMPARE(wb.Main()->Edit1->cursorPosition(), 17);
        QTest::mouseClick(wb.Main()->btnAddTranslation, Qt::LeftButton);
        QCOMPARE(wb.VocabFileBytes(), std::string("[casa]=the old red house\r\n"));
    }

    void copyRecordsWordAsItsOwnTranslation() {
        Workbench wb("Lisboa");
        wb.ClickAt(2);
        QTest::mouseClick(wb.Main()->btnCopy, Qt::LeftButton);
        QCOMPARE(wb.Main()->Edit1->text(), QStringLiteral("lisboa"));
        QTest::mouseClick(wb.Main()->btnAddTranslation, Qt::LeftButton);
        QCOMPARE(wb.VocabFileBytes(), std::string("[lisboa]=lisboa\r\n"));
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
        Workbench wb("a  b");
        if (pressAt) wb.ClickAt(*pressAt);
        wb.Main()->Edit1->setText(QStringLiteral("x"));
        QVERIFY(!wb.Main()->btnAddTranslation->isEnabled());
        wb.Main()->Button1Click(); // even when reached without the button
        QVERIFY(wb.Rows().empty());
        QCOMPARE(Vocab.EntryCount(), 0);
        QCOMPARE(wb.VocabFileBytes(), std::string());
        wb.ClickAt(0); // a word: the typed text can go
        QVERIFY(!wb.Main()->btnAddTranslation->isEnabled()); // the pick emptied the box
        wb.Main()->Edit1->setText(QStringLiteral("x"));
        QVERIFY(wb.Main()->btnAddTranslation->isEnabled());
    }

    // The matching entry is emptied in memory; the file learns it at the next save.
    void removeEmptiesEntryUntilNextSave() {
        const std::string file = "[alto]=tall\r\n[casa]=home\r\n[casa]=house\r\n[zebra]=zebra\r\n";
        Workbench wb("casa", file);
        wb.ClickAt(1);
        ClickRow(wb.Main()->lbxTranslations, 1);
        QTest::mouseClick(wb.Main()->btnRemove, Qt::LeftButton);
        QCOMPARE(wb.Rows(), std::vector<std::string>{"home"});
        QCOMPARE(Entries(), (std::vector<std::string>{"", "[alto]=tall", "[casa]=home", "[zebra]=zebra"}));
        QCOMPARE(wb.VocabFileBytes(), file);
        QVERIFY(wb.program->Close());
        QCOMPARE(wb.VocabFileBytes(), std::string("\r\n[alto]=tall\r\n[casa]=home\r\n[zebra]=zebra\r\n"));
    }

    void removeChangesNothingWithoutExactMatchOrSelection() {
        Workbench wb("casa", "[casa]=house\r\n");
        wb.ClickAt(1);
        wb.Main()->lbxTranslations->AddRow("House");
        QTest::mouseClick(wb.Main()->btnRemove, Qt::LeftButton); // no row selected
        QCOMPARE(wb.Rows(), (std::vector<std::string>{"house", "House"}));
        ClickRow(wb.Main()->lbxTranslations, 1);
        QTest::mouseClick(wb.Main()->btnRemove, Qt::LeftButton); // no entry [casa]=House
        QCOMPARE(wb.Rows(), std::vector<std::string>{"house"});
        QCOMPARE(Entries(), std::vector<std::string>{"[casa]=house"});
    }

    // A click on a row records its index under the picked word's text position; so
    // does a selection with the keyboard, whose first Down takes the first row.
    void rowClickWritesSelected() {
        Workbench wb("This is a test. test_one\r\nOne, two", "[one]=um\r\n[one]=uno\r\n");
        wb.ClickAt(27);
        QCOMPARE(WordIndex, 27);
        wb.Main()->lbxTranslations->setFocus(Qt::TabFocusReason);
        QTest::keyClick(wb.Main()->lbxTranslations, Qt::Key_Down);
        QCOMPARE(ConfigValue(wb, "selected", "27"), std::string("0"));
        ClickRow(wb.Main()->lbxTranslations, 1);
        QCOMPARE(ConfigValue(wb, "selected", "27"), std::string("1"));
    }

    // A double-click makes the row the default; "Clear" takes it away again. Every
    // pick shows the picked word's default, "-" for a word without one.
    void defaultSetAndCleared() {
        Workbench wb("casa alta", "[casa]=home\r\n[casa]=house\r\n");
        wb.ClickAt(1);
        QCOMPARE(wb.Main()->Label4->text(), QStringLiteral("-"));
        DoubleClickRow(wb.Main()->lbxTranslations, 0);
        QCOMPARE(ConfigValue(wb, "defaults", "casa"), std::string("home"));
        QCOMPARE(wb.Main()->Label4->text(), QStringLiteral("home"));
        wb.ClickAt(7);
        QCOMPARE(wb.Main()->Label4->text(), QStringLiteral("-"));
        wb.ClickAt(1);
        QCOMPARE(wb.Main()->Label4->text(), QStringLiteral("home"));
        QTest::mouseClick(wb.Main()->btnClear, Qt::LeftButton);
        QCOMPARE(ConfigValue(wb, "defaults", "casa"), std::string("<none>"));
        QVERIFY(wb.Main()->Label4->text().isEmpty());
        wb.ClickAt(1);
        QCOMPARE(wb.Main()->Label4->text(), QStringLiteral("-"));
    }

    // A translation of many characters shows its beginning in the list and in the
    // default display, yet every command works on the whole of it.
    void longTranslationShownCutButKeptWhole() {
        const std::string longOne = "a" + std::string(3000, 'b') + "c";
        Workbench wb("casa alta", "[casa]=" + longOne + "\r\n[casa]=home\r\n");
        wb.ClickAt(1);
        TListBox* list = wb.Main()->lbxTranslations;
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->RowText(0), longOne);
        QCOMPARE(list->item(0)->text().size(), 501);
        QVERIFY(list->item(0)->text().endsWith(QChar(0x2026)));
        DoubleClickRow(list, 0);
        QCOMPARE(ConfigValue(wb, "defaults", "casa"), longOne);
        QCOMPARE(wb.Main()->Label4->text().size(), 501);
        ClickRow(list, 0);
        QTest::mouseClick(wb.Main()->btnRemove, Qt::LeftButton);
        QCOMPARE(Entries(), (std::vector<std::string>{"", "[casa]=home"}));
    }

    // Without a picked word the default commands change only the display.
    void defaultsOfEmptyWordTouchNoFile() {
        Workbench wb("a  b");
        wb.ClickAt(2);
        QCOMPARE(wb.Word(), std::string());
        wb.Main()->lbxTranslations->AddRow("x");
        ClickRow(wb.Main()->lbxTranslations, 0); // records the click in "selected"
        const std::string before = wb.FileConfigBytes();
        DoubleClickRow(wb.Main()->lbxTranslations, 0);
        QCOMPARE(wb.Main()->Label4->text(), QStringLiteral("x"));
        QTest::mouseClick(wb.Main()->btnClear, Qt::LeftButton);
        QVERIFY(wb.Main()->Label4->text().isEmpty());
        QCOMPARE(wb.FileConfigBytes(), before);
    }
};

QTEST_MAIN(TranslationPanelTest)
#include "translation_panel_test.moc"
