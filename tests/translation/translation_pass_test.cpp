// The translation pass through the real main window: "&Translate" pressed, the
// choice dialog answered through its widgets, the text box read back.
#include "support/app_fixture.h"
#include "translation/dialog_script.h"

#include "app/memo_box.h"
#include "data/config.h"
#include "data/vocab.h"

#include <QDir>
#include <QLabel>
#include <QToolButton>
#include <QtTest>
#include <optional>

namespace {

struct Program {
    TempAppFolder folder;
    MessageBoxRecorder messages;
    std::optional<RunningProgram> windows;
    Program(const std::string& vocabulary, const std::string& config) {
        folder.Write("default.tdv", vocabulary);
        folder.Write("defaulttext.txt.cfg", config);
        windows.emplace();
    }
    TMemoBox& Box() const { return *frmMain->memMainTextBox; }
    void Translate() const { frmMain->btnTranslate->click(); }
};

std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

void ChooseRow(TfrmAuto& d, int row) {
    ClickRow(d, row);
    Press(d.Button2);
}

} // namespace

class TranslationPassTest : public QObject {
    Q_OBJECT
private slots:
    void fixedTranslationsAreOneUndoStepAndKeepWrappedLines();
    void addAndAlwaysCountForLaterWordsOfThePass();
    void fixedTranslationChangedInThePassIsUsedAfterwards();
    void decliningGoesOnWithTheNextWordAndShowsProgress();
    void errorInTheDialogKeepsTheChoicesMade_data();
    void errorInTheDialogKeepsTheChoicesMade();
    void failedVocabularySaveIsReportedAndThePassGoesOn();
};

void TranslationPassTest::fixedTranslationsAreOneUndoStepAndKeepWrappedLines() {
    Program p("", "[alwaystranslate]\r\nol\xE1=hello\r\nmundo=world\r\n");
    // A line far longer than the box is wide stays one line.
    const std::string before = "\r\n  Ol\xE1, mundo.  \r\n" + Repeat("mundo ", 300) + "\r\n\r\n";
    p.Box().ResetText(before);
    frmMain->show();
    QVERIFY(QTest::qWaitForWindowExposed(frmMain));
    DialogScript script;

    p.Translate();

    QCOMPARE(script.shown, 0);
    QCOMPARE(p.Box().Text(), "|Hello|, |world|.\r\n" + Repeat("|world| ", 299) + "|world|");
    QCOMPARE(frmMain->StatusPanel0->text(), QString());
    p.Box().undo();
    QCOMPARE(p.Box().Text(), before);
}

void TranslationPassTest::addAndAlwaysCountForLaterWordsOfThePass() {
    Program p("", "");
    p.Box().ResetText("casa, casa\r\nCasa mar");
    DialogScript script;
    QStringList rowsAtSecondCasa;
    script.Then([](TfrmAuto& d) { // casa: add Abode, then decline
        TypeNew(d, "Abode");
        Press(d.Button1);
        Press(d.Button3);
    });
    script.Then([&](TfrmAuto& d) { // casa again: Abode is known now; fix it
        rowsAtSecondCasa = Rows(d);
        ClickRow(d, 0);
        Press(d.Button5);
    });
    script.Then([](TfrmAuto& d) { Press(d.Button3); }); // mar; Casa asked nothing

    p.Translate();

    QCOMPARE(script.words, (QStringList{"casa", "casa", "mar"}));
    QCOMPARE(rowsAtSecondCasa, QStringList{"abode"});
    QCOMPARE(p.Box().Text(), std::string("casa, |abode|\r\n|Abode| mar"));
}

void TranslationPassTest::fixedTranslationChangedInThePassIsUsedAfterwards() {
    // \xC9LAN is not the key \xE9lan (only ASCII letters fold), so it asks; fixing a row
    // there replaces the fixed translation that the first \xE9lan used.
    Program p("[\xE9lan]=verve\r\n", "[alwaystranslate]\r\n\xE9lan=zeal\r\n");
    p.Box().ResetText("\xE9lan \xC9LAN \xE9lan");
    DialogScript script;
    script.Then([](TfrmAuto& d) {
        ClickRow(d, 0);
        Press(d.Button5);
    });

    p.Translate();

    QCOMPARE(script.shown, 1);
    QCOMPARE(p.Box().Text(), std::string("|zeal| |Verve| |verve|"));
}

void TranslationPassTest::decliningGoesOnWithTheNextWordAndShowsProgress() {
    Program p("[e]=and\r\n", "");
    p.Box().ResetText("a\r\nb\r\nc\r\nd\r\ne");
    DialogScript script;
    QStringList progress;
    auto record = [&] { progress << frmMain->StatusPanel0->text(); };
    script.Then([&](TfrmAuto& d) { record(); Press(d.Button3); });
    script.Then([&](TfrmAuto& d) { record(); Press(d.Button4); }); // "&STOP!" stops no pass
    script.Then([&](TfrmAuto& d) { record(); QTest::keyClick(d.ListBox1, Qt::Key_Escape); });
    script.Then([&](TfrmAuto& d) { record(); d.close(); });
    script.Then([&](TfrmAuto& d) { record(); QTest::keyClick(d.ListBox1, Qt::Key_Return); });

    p.Translate();

    QCOMPARE(progress, (QStringList{"0%", "20%", "40%", "60%", "80%"}));
    QCOMPARE(frmMain->StatusPanel0->text(), QString());
    QCOMPARE(p.Box().Text(), std::string("a\r\nb\r\nc\r\nd\r\n|e|"));
}

void TranslationPassTest::errorInTheDialogKeepsTheChoicesMade_data() {
    QTest::addColumn<QString>("unwritable");
    QTest::newRow("text configuration file, on Always") << "defaulttext.txt.cfg";
}

void TranslationPassTest::errorInTheDialogKeepsTheChoicesMade() {
    QFETCH(QString, unwritable);
    TempAppFolder folder;
    // A folder where the file should be: no save can replace it, whoever runs the test.
    QVERIFY(QDir().mkpath(QString::fromStdString(folder.Path(unwritable.toStdString()))));
    MessageBoxRecorder messages;
    RunningProgram program;
    for (const char* entry : {"[um]=one", "[dois]=two", "[tres]=three", "[quatro]=four"})
        Vocab.AddEntry(entry);
    frmMain->memMainTextBox->ResetText("um dois\r\n  tres quatro cinco\r\nseis\r\n\r\n");

    DialogScript script;
    for (int i = 0; i < 3; ++i) script.Then([](TfrmAuto& d) { ChooseRow(d, 0); });
    script.Then([&](TfrmAuto& d) { // quatro: the save fails
        ClickRow(d, 0);
        Press(d.Button5);
    });

    frmMain->btnTranslate->click();

    QCOMPARE(script.shown, 4); // the pass ended with the error
    QCOMPARE(script.unexpected, 0);
    QCOMPARE(messages.Texts(MessageBoxCall::Error).size(), 1);
    QCOMPARE(frmMain->memMainTextBox->Text(),
             std::string("|one| |two|\r\n  |three| quatro cinco\r\nseis "));
    QCOMPARE(frmMain->StatusPanel0->text(), QStringLiteral("33%"));
    // What reached memory before the failed save stays.
    QCOMPARE(FileConfig->ReadString("alwaystranslate", "quatro", ""), std::string("four"));
}

// The vocabulary is saved in the background, so an addition whose save fails does not
// end the pass: the failure is reported with the save's own error, and the entry stays
// in memory for the next save.
void TranslationPassTest::failedVocabularySaveIsReportedAndThePassGoesOn() {
    TempAppFolder folder;
    QVERIFY(QDir().mkpath(QString::fromStdString(folder.Path("default.tdv"))));
    MessageBoxRecorder messages;
    RunningProgram program;
    for (const char* entry : {"[um]=one", "[quatro]=four"}) Vocab.AddEntry(entry);
    frmMain->memMainTextBox->ResetText("um quatro cinco");

    DialogScript script;
    script.Then([](TfrmAuto& d) { ChooseRow(d, 0); });
    script.Then([](TfrmAuto& d) { // quatro: added, but the save fails
        TypeNew(d, "4");
        Press(d.Button1);
        ClickRow(d, 1);
        Press(d.Button2);
    });
    script.Then([](TfrmAuto& d) { Press(d.Button3); });
    frmMain->btnTranslate->click();

    QCOMPARE(script.shown, 3);
    QCOMPARE(script.unexpected, 0);
    QCOMPARE(frmMain->memMainTextBox->Text(), std::string("|one| |4| cinco"));
    QCOMPARE(Vocab.TranslationsOf("quatro"), (std::vector<std::string>{"4", "four"}));
    WaitForVocabSaves();
    QTRY_COMPARE(messages.Texts(MessageBoxCall::Error).size(), 1);
    QVERIFY(messages.Texts(MessageBoxCall::Error)[0].contains("default.tdv"));
}

QTEST_MAIN(TranslationPassTest)
#include "translation_pass_test.moc"
