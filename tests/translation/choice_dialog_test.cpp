// The choice dialog driven through its real widgets, offscreen, as Translate shows it.
#include "support/dialog_script.h"
#include "support/program_fixture.h"
#include "translation/translate.h"

#include "data/config.h"
#include "data/vocab.h"

#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QSet>
#include <QtTest>
#include <optional>

namespace {

// Gives the index of a row's text among the dialog's known translations, or -1 when no row holds
// it. `always()` calls it only when its "selected" column is not empty, so -1 never reaches
// `ClickRow` there.
int RowOf(const TfrmAuto& d, const QString& text) {
    return static_cast<int>(Rows(d).indexOf(text));
}

// Runs one word through `Translate` with its line as context; the dialog's answers come from the
// steps queued on a `DialogScript`. The result is wrapped in a `QByteArray` so a failed comparison
// prints the exact bytes.
QByteArray Run(const std::string& word, const std::string& line) {
    return QByteArray::fromStdString(Translate(word, line));
}

} // namespace

// Each slot builds its own `ProgramFixture`, so vocabulary, settings and dialog start afresh. Each
// `Then` step of a `DialogScript` answers one showing of the dialog, in the order they were
// queued.
class ChoiceDialogTest : public QObject {
    Q_OBJECT
private slots:
    void layoutCaptionsAndTabOrder();
    void enableStatesAndDefaultButton();
    void labelsAndRowsAsStored();
    void keyboardStartsAtTheFirstRow();
    void add_data();
    void add();
    void pastedLineBreaksBecomeSpaces();
    void addTranslationAlreadyHeldInOtherCase();
    void always_data();
    void always();
    void alwaysForAWordTheSettingsCannotKeep();
    void waysOfClosing_data();
    void waysOfClosing();
};

void ChoiceDialogTest::layoutCaptionsAndTabOrder() {
    ProgramFixture p({.vocabulary = ""});
    TfrmAuto& d = *frmAuto;
    QVERIFY(!d.isVisible()); // created hidden at start-up
    QCOMPARE(d.windowTitle(), QStringLiteral("Automated Translation"));
    // The layout's 481 x 296, and one row below it for "every occurrence".
    QCOMPARE(d.size(), QSize(481, 296 + 26));
    // STOP sits at a fixed place in the 481 x 296 layout, above the extra row for "every
    // occurrence".
    QCOMPARE(d.Button4->geometry(), QRect(267, 271, 75, 25));
    QCOMPARE(d.Button5->text(), QStringLiteral("Al&ways use this translation"));
    // Every access key of the dialog belongs to one control.
    QStringList keys;
    // Takes the access key of every child widget's caption. Labels are read through `text()`,
    // other widgets through their "text" property. A widget without that property gives an empty
    // caption and so no key.
    for (const QWidget* w : d.findChildren<QWidget*>()) {
        const QString caption = qobject_cast<const QLabel*>(w)
                                    ? static_cast<const QLabel*>(w)->text()
                                    : w->property("text").toString();
        const QKeySequence key = QKeySequence::mnemonic(caption);
        if (!key.isEmpty()) keys << key.toString();
    }
    // Translations New Add OK Cancel STOP Always occurrence, Dictionary suggestions
    QCOMPARE(keys.size(), 9);
    // A set drops repeated keys, so equal sizes mean no two controls share an access key.
    QCOMPARE(QSet<QString>(keys.begin(), keys.end()).size(), keys.size());
    QCOMPARE(d.Button4->text(), QStringLiteral("&STOP!"));
    // The dialog's blue text does not hide a disabled button, and stays off the
    // controls drawn in the toolkit's own look.
    const QPalette& ok = d.Button2->palette();
    // The disabled caption colour must differ from the active one, or a disabled OK would look
    // enabled under the dialog's blue text.
    QVERIFY(ok.color(QPalette::Disabled, QPalette::ButtonText) !=
            ok.color(QPalette::Active, QPalette::ButtonText));
    // These two widgets must keep the application's own foreground colour rather than the
    // dialog's.
    for (QWidget* w : std::initializer_list<QWidget*>{d.Button5, d.Label7})
        QCOMPARE(w->palette().color(QPalette::Active, w->foregroundRole()),
                 QApplication::palette().color(QPalette::Active, w->foregroundRole()));

    // Walks the focus chain once around, starting and ending at `ListBox1`, keeping only widgets
    // that take Tab focus. Labels and other unfocusable widgets drop out of the list.
    QList<QWidget*> chain;
    QWidget* w = d.ListBox1;
    do {
        if (w->focusPolicy() & Qt::TabFocus) chain << w;
        w = w->nextInFocusChain();
    } while (w != d.ListBox1);
    const QList<QWidget*> expected{d.ListBox1, d.Edit1,   d.Button1, d.Button2,
                                   d.Button3,  d.Button4, d.Button5, d.chkEveryOccurrence};
    QCOMPARE(chain, expected);
}

void ChoiceDialogTest::enableStatesAndDefaultButton() {
    // The stored entry is for "casa", but the first run asks about "mar", so the first showing has
    // no rows.
    ProgramFixture p({.vocabulary = "[casa]=house\r\n"});
    DialogScript script;
    script.Then([](TfrmAuto& d) {
        // No known translation: nothing to confirm; nothing typed, nothing to add.
        QVERIFY(!d.Button2->isEnabled());
        QVERIFY(!d.Button5->isEnabled());
        QVERIFY(!d.Button1->isEnabled());
        QVERIFY(d.Button2->isDefault());

        // Typing makes "&Add" the default button in place of "O&K".
        TypeNew(d, "x");
        QVERIFY(d.Button1->isDefault());
        QVERIFY(!d.Button2->isDefault());
        // Deleting the one typed character empties the box, which turns "&Add" off again.
        QTest::keyClick(d.Edit1, Qt::Key_Backspace);
        QVERIFY(!d.Button1->isEnabled());
        QTest::keyClicks(d.Edit1, "sea");
        QVERIFY(d.Button1->isEnabled());
        QTest::keyClick(d.Edit1, Qt::Key_Return); // presses "&Add"
        QCOMPARE(Rows(d), QStringList{"sea"});
        QVERIFY(d.Button2->isEnabled());
        QVERIFY(d.Button5->isEnabled()); // the added row is selected

        QTest::keyClick(d.Edit1, Qt::Key_Tab); // leaving the edit box: no default button
        QTRY_VERIFY(d.Button1->hasFocus());
        QVERIFY(!d.Button1->isDefault());
        QVERIFY(!d.Button2->isDefault());

        ClickRow(d, 0); // the list takes the focus: "O&K" is the default again
        QVERIFY(d.Button2->isDefault());
        // Enter on the list confirms the selected row "sea", ending the first showing.
        QTest::keyClick(d.ListBox1, Qt::Key_Return);
    });
    script.Then([](TfrmAuto& d) {
        // Emptied by the next showing, so "&Add" is off until something is typed;
        // "Always use this translation" waits for a selected row.
        QVERIFY(d.Edit1->text().isEmpty());
        QVERIFY(!d.Button1->isEnabled());
        QVERIFY(d.Button2->isEnabled());
        QVERIFY(!d.Button5->isEnabled());
        QVERIFY(d.Button2->isDefault());
        // No row is selected, so Enter confirms the pending choice, which is the word itself. The
        // word's own capital gives "|Casa|".
        QTest::keyClick(d.ListBox1, Qt::Key_Return);
    });
    // The first run answers with the added "sea", the second with the word. One showing per run
    // gives the count of 2.
    QCOMPARE(Run("mar", " o mar "), QByteArray("|sea|"));
    QCOMPARE(Run("Casa", " a Casa "), QByteArray("|Casa|"));
    QCOMPARE(script.shown, 2);
}

void ChoiceDialogTest::labelsAndRowsAsStored() {
    // Both translations are stored with their own case, and the rows must show them unchanged.
    ProgramFixture p({.vocabulary = "[casa]=The House\r\n[casa]=home\r\n"});
    DialogScript script;
    script.Then([](TfrmAuto& d) {
        QCOMPARE(d.Label2->text(), QStringLiteral("casa"));
        // `Label6` holds the context line lowered, just as `Label2` holds the lowered word.
        QCOMPARE(d.Label6->text(), toQt(" ol\xE1 casa! "));
        QCOMPARE(Rows(d), (QStringList{"home", "The House"}));
        QVERIFY(d.ListBox1->selectedItems().isEmpty());
        // With nothing selected, the pending choice shown in `Label7` is the word.
        QCOMPARE(d.Label7->text(), QStringLiteral("casa"));
        ClickRow(d, 0);
        QCOMPARE(d.Label7->text(), QStringLiteral("home"));
        QTest::keyClick(d.ListBox1, Qt::Key_Down); // a keyboard selection counts too
        QCOMPARE(d.Label7->text(), QStringLiteral("The House"));
        // Ctrl+click takes the selection away: the pending choice is the word again.
        QTest::mouseClick(d.ListBox1->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          d.ListBox1->visualItemRect(d.ListBox1->item(1)).center());
        QVERIFY(d.ListBox1->selectedItems().isEmpty());
        QCOMPARE(d.Label7->text(), QStringLiteral("casa"));
        QVERIFY(!d.Button5->isEnabled());
        ClickRow(d, 1);
        QVERIFY(d.Button5->isEnabled());
        // OK with the second row selected inserts "The House" with its own capitals kept.
        Press(d.Button2);
    });
    QCOMPARE(Run("CASA", " Ol\xE1 CASA! "), QByteArray("|The House|"));
}

void ChoiceDialogTest::keyboardStartsAtTheFirstRow() {
    ProgramFixture p({.vocabulary = "[casa]=house\r\n[casa]=home\r\n"});
    DialogScript script;
    // Two identical steps, one per showing, prove that the second showing also starts with no
    // current row.
    for (int showing = 0; showing < 2; ++showing) {
        script.Then([](TfrmAuto& d) {
            // Space only toggles a current row, and there is none yet.
            QTest::keyClick(d.ListBox1, Qt::Key_Space); // no row is current yet: nothing
            QTest::keyClick(d.ListBox1, Qt::Key_Down);  // the first row
            QTest::keyClick(d.ListBox1, Qt::Key_Return);
        });
    }
    // Down from no current row lands on the first row, "home", in both runs.
    QCOMPARE(Run("casa", " casa "), QByteArray("|home|"));
    QCOMPARE(Run("casa", " casa "), QByteArray("|home|"));
}

void ChoiceDialogTest::add_data() {
    // Each row gives the typed text, whether the new row is clicked again before O&K, and the
    // expected insertion for the word "Casa".
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("selectNewRow");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("abode, O&K right after: the added row")
        << "abode" << false << QByteArray("|Abode|");
    QTest::newRow("abode, its row clicked again") << "abode" << true << QByteArray("|Abode|");
    QTest::newRow("Abode: row as typed, entry in lower case")
        << "Abode" << true << QByteArray("|Abode|");
    QTest::newRow("spaces kept in the entry") << " the abode" << true << QByteArray("|The abode|");
}

void ChoiceDialogTest::add() {
    QFETCH(QString, typed);
    QFETCH(bool, selectNewRow);
    QFETCH(QByteArray, expected);
    ProgramFixture p({.vocabulary = "[casa]=house\r\n"});
    // Removing the vocabulary file means the comparison at the end can only pass if the Add wrote
    // it anew.
    QFile::remove(QString::fromStdString(p.folder.Path("default.tdv")));

    DialogScript script;
    script.Then([&](TfrmAuto& d) {
        TypeNew(d, typed);
        Press(d.Button1);
        // The added row comes after the known one, shown exactly as typed.
        QCOMPARE(Rows(d), (QStringList{"house", typed}));
        QCOMPARE(d.ListBox1->currentRow(), 1);
        QVERIFY(d.ListBox1->item(1)->isSelected());
        QCOMPARE(d.Label7->text(), typed); // what is highlighted is what is inserted
        QCOMPARE(d.Edit1->text(), typed);  // kept for another "&Add"
        if (selectNewRow) ClickRow(d, 1);
        Press(d.Button2);
    });
    QCOMPARE(Run("Casa", " Casa "), expected);

    // The stored entry lowers both sides. For example, typed "Abode" gives "[casa]=abode", while
    // the insertion "|Abode|" takes its capital from the word "Casa".
    const std::string entry = "[casa]=" + fromQt(typed.toLower());
    QCOMPARE(p.folder.Read("default.tdv"), entry + "\r\n[casa]=house\r\n"); // saved at once
}

// Line breaks pasted into "&New:" become spaces: one row, one vocabulary line.
void ChoiceDialogTest::pastedLineBreaksBecomeSpaces() {
    ProgramFixture p({.vocabulary = ""});
    DialogScript script;
    script.Then([](TfrmAuto& d) {
        // The clipboard holds a CR LF pair and a lone LF. Each becomes one space, so
        // "the\r\nabode\n" turns into "the abode ".
        QApplication::clipboard()->setText(QStringLiteral("the\r\nabode\n"));
        QTest::mouseClick(d.Edit1, Qt::LeftButton);
        QTest::keyClick(d.Edit1, Qt::Key_V, Qt::ControlModifier);
        Press(d.Button1);
        QCOMPARE(Rows(d), QStringList{"the abode "});
        Press(d.Button2);
    });
    // The insertion is trimmed, while the file keeps the trailing space as the row had it.
    QCOMPARE(Run("casa", " casa "), QByteArray("|the abode|"));
    QCOMPARE(p.folder.Read("default.tdv"), std::string("[casa]=the abode \r\n"));
}

void ChoiceDialogTest::addTranslationAlreadyHeldInOtherCase() {
    ProgramFixture p({.vocabulary = "[casa]=abode\r\n"});
    // The file is removed so that its content at the end proves it was written again.
    QFile::remove(QString::fromStdString(p.folder.Path("default.tdv")));
    DialogScript script;
    script.Then([](TfrmAuto& d) {
        TypeNew(d, "ABODE");
        Press(d.Button1);
        // The added row stands beside the lower-case one, even though it is the same translation.
        QCOMPARE(Rows(d), (QStringList{"abode", "ABODE"}));
        // Cancel leaves the word unmarked, as the next comparison shows.
        Press(d.Button3);
    });
    QCOMPARE(Run("casa", " casa "), QByteArray("casa"));
    // The vocabulary still holds one entry for "casa": the upper-case translation is not stored as
    // a second one.
    QCOMPARE(Vocab.EntryCount(), 1);
    QCOMPARE(p.folder.Read("default.tdv"),
             std::string("[casa]=abode\r\n")); // rewritten all the same
}

void ChoiceDialogTest::always_data() {
    // Each row gives an optional translation to add first, an optional row to click, the insertion
    // for "Casa", and what the settings hold under "casa" afterwards.
    QTest::addColumn<QString>("added");    // typed and added first, when not empty
    QTest::addColumn<QString>("selected"); // row clicked, when not empty
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<QByteArray>("fixed"); // stored under "casa" afterwards
    QTest::newRow("selected row house") << ""
                                        << "house" << QByteArray("|House|") << QByteArray("house");
    QTest::newRow("no row selected: the button is off, nothing written")
        << ""
        << "" << QByteArray("Casa") << QByteArray("");
    QTest::newRow("right after Add: the added row fixed and inserted")
        << "abode"
        << "" << QByteArray("|Abode|") << QByteArray("abode");
}

void ChoiceDialogTest::always() {
    QFETCH(QString, added);
    QFETCH(QString, selected);
    QFETCH(QByteArray, expected);
    QFETCH(QByteArray, fixed);
    ProgramFixture p({.vocabulary = "[casa]=house\r\n[casa]=home\r\n"});
    DialogScript script;
    script.Then([&](TfrmAuto& d) {
        if (!added.isEmpty()) {
            TypeNew(d, added);
            Press(d.Button1);
        }
        // A row is clicked only when one is named. The empty-name case leaves "Always use this
        // translation" disabled, so its press changes nothing.
        if (!selected.isEmpty()) ClickRow(d, RowOf(d, selected));
        Press(d.Button5);
    });
    QCOMPARE(Run("Casa", " Casa "), expected);
    // The fixed translation is read back from the "alwaystranslate" section; an empty default
    // stands for none stored.
    QCOMPARE(QByteArray::fromStdString(FileConfig->ReadString("alwaystranslate", "casa", "")),
             fixed);
    // The on-disk settings file must hold a "casa=" key exactly when a translation was fixed.
    const std::string onDisk = p.folder.Read("defaulttext.txt.cfg");
    QCOMPARE(onDisk.find("casa=") != std::string::npos, !fixed.isEmpty()); // written at once
}

// "a=b" cannot be a key of the settings file: "Always use this translation" says so
// and leaves the dialog open, so the user chooses another answer; nothing is fixed.
void ChoiceDialogTest::alwaysForAWordTheSettingsCannotKeep() {
    ProgramFixture p({.vocabulary = "[a=b]=x\r\n"});
    DialogScript script;
    script.Then([&](TfrmAuto& d) {
        ClickRow(d, 0);
        Press(d.Button5);
        // Exactly one message is shown, naming the "=" in the word.
        QCOMPARE(p.Messages().size(), 1);
        QVERIFY2(p.Messages()[0].contains("holds \"=\""), qPrintable(p.Messages()[0]));
        // The dialog stays open after the refusal, so the same step can still press O&K.
        QVERIFY(d.isVisible());
        Press(d.Button2);
    });
    // O&K inserts the row "x" with the capital taken from "A=b".
    QCOMPARE(Run("A=b", " A=b "), QByteArray("|X|"));
    QCOMPARE(script.shown, 1);
    // Nothing under the word reached the settings file.
    QVERIFY(!QString::fromStdString(p.folder.Read("defaulttext.txt.cfg")).contains("a=b"));
}

void ChoiceDialogTest::waysOfClosing_data() {
    // Each row gives the way of closing and the modal result expected: 1 for the confirming ways,
    // 2 for the declining ones, 3 for STOP.
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("modalResult");
    QTest::newRow("O&K") << "ok" << 1;
    QTest::newRow("Enter when the dialog opens") << "enter" << 1;
    QTest::newRow("Always use this translation, a row selected") << "always" << 1;
    QTest::newRow("&Cancel") << "cancel" << 2;
    QTest::newRow("Esc") << "esc" << 2;
    QTest::newRow("the window's close box") << "close" << 2;
    QTest::newRow("&STOP!") << "stop" << 3;
}

void ChoiceDialogTest::waysOfClosing() {
    QFETCH(QString, how);
    QFETCH(int, modalResult);
    ProgramFixture p({.vocabulary = ""});
    DialogScript script;
    script.Then([&](TfrmAuto& d) {
        if (how == "ok") Press(d.Button2);
        // "enter" with no row selected still confirms, as the showing opens with "O&K" as the
        // default button.
        if (how == "enter") QTest::keyClick(d.ListBox1, Qt::Key_Return);
        if (how == "always") {
            ClickRow(d, 0);
            Press(d.Button5);
        }
        if (how == "cancel") Press(d.Button3);
        if (how == "esc") QTest::keyClick(d.ListBox1, Qt::Key_Escape);
        if (how == "close") d.close();
        if (how == "stop") Press(d.Button4);
    });
    // The dialog is prepared and shown directly, without `Translate`, so the test can see the
    // modal result itself.
    frmAuto->Prepare("casa", " casa ", {"house"}, "casa");
    QCOMPARE(frmAuto->ShowModal(), modalResult);
    // Every way of closing must also hide the dialog.
    QVERIFY(!frmAuto->isVisible());
    // The script must count nothing unexpected.
    QCOMPARE(script.unexpected, 0);
}

QTEST_MAIN(ChoiceDialogTest)
#include "choice_dialog_test.moc"
