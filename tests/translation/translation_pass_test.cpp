// The translation pass through the real main window: "&Translate" pressed, the
// choice dialog answered through its widgets, the text box read back.
#include "support/dialog_script.h"
#include "support/program_fixture.h"
#include "support/texts_off_thread.h"

#include "data/config.h"
#include "data/vocab.h"
#include "widgets/text_box.h"

#include <QDir>
#include <QLabel>
#include <QToolButton>
#include <QtTest>
#include <optional>

namespace {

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
    void initTestCase() { TakeTextsOffThreadWhenAsked(); }
    void fixedTranslationsAreOneUndoStepAndKeepWrappedLines();
    void addAndAlwaysCountForLaterWordsOfThePass();
    void fixedTranslationChangedInThePassIsUsedAfterwards();
    void decliningGoesOnWithTheNextWordAndShowsProgress();
    void stopEndsThePass_data();
    void stopEndsThePass();
    void errorInTheDialogKeepsTheChoicesMade_data();
    void errorInTheDialogKeepsTheChoicesMade();
    void answerForEveryOccurrence_data();
    void answerForEveryOccurrence();
    void refusedVocabularySaveEndsThePassKeepingTheChoices();
};

void TranslationPassTest::fixedTranslationsAreOneUndoStepAndKeepWrappedLines() {
    ProgramFixture p(
        {.vocabulary = "", .textSettings = "[alwaystranslate]\r\nol\xE1=hello\r\nmundo=world\r\n"});
    // A line far longer than the box is wide stays one line.
    const std::string before = "\r\n  Ol\xE1, mundo.  \r\n" + Repeat("mundo ", 300) + "\r\n\r\n";
    p.Box()->ResetText(before);
    p.Show();
    DialogScript script;

    p.Main()->btnTranslate->click();

    QCOMPARE(script.shown, 0);
    // Each line keeps its blanks at both ends; the blank lines at the ends go.
    QCOMPARE(p.Box()->Text(), "  |Hello|, |world|.  \r\n" + Repeat("|world| ", 300));
    QCOMPARE(p.Main()->StatusPanel0->text(), QString());
    p.Box()->Undo();
    QCOMPARE(p.Box()->Text(), before);
}

void TranslationPassTest::addAndAlwaysCountForLaterWordsOfThePass() {
    ProgramFixture p({.vocabulary = "", .textSettings = ""});
    p.Box()->ResetText("casa, casa\r\nCasa mar");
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

    p.Main()->btnTranslate->click();

    QCOMPARE(script.words, (QStringList{"casa", "casa", "mar"}));
    QCOMPARE(rowsAtSecondCasa, QStringList{"abode"});
    QCOMPARE(p.Box()->Text(), std::string("casa, |abode|\r\n|Abode| mar"));
}

void TranslationPassTest::fixedTranslationChangedInThePassIsUsedAfterwards() {
    // \xC9LAN is not the key \xE9lan (only ASCII letters fold), so it asks; fixing a row
    // there replaces the fixed translation that the first \xE9lan used.
    ProgramFixture p({.vocabulary = "[\xE9lan]=verve\r\n",
                      .textSettings = "[alwaystranslate]\r\n\xE9lan=zeal\r\n"});
    p.Box()->ResetText("\xE9lan \xC9LAN \xE9lan");
    DialogScript script;
    script.Then([](TfrmAuto& d) {
        ClickRow(d, 0);
        Press(d.Button5);
    });

    p.Main()->btnTranslate->click();

    QCOMPARE(script.shown, 1);
    QCOMPARE(p.Box()->Text(), std::string("|zeal| |Verve| |verve|"));
}

void TranslationPassTest::decliningGoesOnWithTheNextWordAndShowsProgress() {
    ProgramFixture p({.vocabulary = "[e]=and\r\n", .textSettings = ""});
    p.Box()->ResetText("a\r\nb\r\nc\r\nd\r\ne");
    DialogScript script;
    QStringList progress;
    auto record = [&] { progress << p.Main()->StatusPanel0->text(); };
    script.Then([&](TfrmAuto& d) {
        record();
        Press(d.Button3);
    });
    script.Then([&](TfrmAuto& d) {
        record();
        QTest::keyClick(d.ListBox1, Qt::Key_C, Qt::AltModifier);
    });
    script.Then([&](TfrmAuto& d) {
        record();
        QTest::keyClick(d.ListBox1, Qt::Key_Escape);
    });
    script.Then([&](TfrmAuto& d) {
        record();
        d.close();
    });
    script.Then([&](TfrmAuto& d) {
        record();
        QTest::keyClick(d.ListBox1, Qt::Key_Return);
    });

    p.Main()->btnTranslate->click();

    QCOMPARE(progress, (QStringList{"0%", "20%", "40%", "60%", "80%"}));
    QCOMPARE(p.Main()->StatusPanel0->text(), QString());
    QCOMPARE(p.Box()->Text(), std::string("a\r\nb\r\nc\r\nd\r\n|e|"));
}

// "&STOP!" ends the pass at once: the words answered before keep their translations,
// the word it was pressed at and everything after stay, no further dialog appears,
// and the whole pass is one Ctrl+Z step (none when nothing changed).
void TranslationPassTest::stopEndsThePass_data() {
    QTest::addColumn<int>("answered"); // words answered with their first row before STOP
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("after three answers, inside the second line")
        << 3 << QByteArray("|one| |two|\r\n  |three| quatro cinco\r\nseis");
    QTest::newRow("at the first word: the text stays as it was")
        << 0 << QByteArray("um dois\r\n  tres quatro cinco\r\nseis");
}

void TranslationPassTest::stopEndsThePass() {
    QFETCH(int, answered);
    QFETCH(QByteArray, expected);
    ProgramFixture p({.vocabulary = "[um]=one\r\n[dois]=two\r\n[tres]=three\r\n[quatro]=four\r\n",
                      .textSettings = ""});
    const std::string before = "um dois\r\n  tres quatro cinco\r\nseis";
    p.Box()->ResetText(before);
    DialogScript script;
    for (int i = 0; i < answered; ++i) script.Then([](TfrmAuto& d) { ChooseRow(d, 0); });
    script.Then([](TfrmAuto& d) { Press(d.Button4); });

    p.Main()->btnTranslate->click();

    QCOMPARE(script.shown, answered + 1);
    QCOMPARE(script.unexpected, 0);
    QVERIFY(p.boxes.calls.empty());
    QCOMPARE(QByteArray::fromStdString(p.Box()->Text()), expected);
    QCOMPARE(p.Main()->StatusPanel0->text(), QString());
    QCOMPARE(p.Box()->document()->isModified(), answered > 0);
    QCOMPARE(p.Box()->IsUndoAvailable(), answered > 0);
    p.Box()->Undo();
    QCOMPARE(p.Box()->Text(), before);
    QVERIFY(!p.Box()->IsUndoAvailable());
}

void TranslationPassTest::errorInTheDialogKeepsTheChoicesMade_data() {
    QTest::addColumn<QString>("unwritable");
    QTest::newRow("text configuration file, on Always") << "defaulttext.txt.cfg";
}

void TranslationPassTest::errorInTheDialogKeepsTheChoicesMade() {
    QFETCH(QString, unwritable);
    ProgramFixture p({.started = false});
    // A folder where the file should be: no save can replace it, whoever runs the test.
    QVERIFY(QDir().mkpath(QString::fromStdString(p.folder.Path(unwritable.toStdString()))));
    p.Start();
    for (const char* entry : {"[um]=one", "[dois]=two", "[tres]=three", "[quatro]=four"})
        Vocab.AddEntry(entry);
    p.Box()->ResetText("um dois\r\n  tres quatro cinco\r\nseis\r\n\r\n");

    DialogScript script;
    for (int i = 0; i < 3; ++i) script.Then([](TfrmAuto& d) { ChooseRow(d, 0); });
    script.Then([&](TfrmAuto& d) { // quatro: the save fails
        ClickRow(d, 0);
        Press(d.Button5);
    });

    p.Main()->btnTranslate->click();

    QCOMPARE(script.shown, 4); // the pass ended with the error
    QCOMPARE(script.unexpected, 0);
    QCOMPARE(p.Errors().size(), 1);
    QCOMPARE(p.Box()->Text(), std::string("|one| |two|\r\n  |three| quatro cinco\r\nseis"));
    QCOMPARE(p.Main()->StatusPanel0->text(), QStringLiteral("33%"));
    // What reached memory before the failed save stays.
    QCOMPARE(FileConfig->ReadString("alwaystranslate", "quatro", ""), std::string("four"));
}

// A vocabulary file that a save may not replace (a folder stands there) is refused as
// soon as "&Add" asks for the save: the pass ends there, keeping the words answered
// before, and the entry stays in memory for a later save.
void TranslationPassTest::refusedVocabularySaveEndsThePassKeepingTheChoices() {
    ProgramFixture p({.started = false});
    QVERIFY(QDir().mkpath(QString::fromStdString(p.folder.Path("default.tdv"))));
    p.Start();
    for (const char* entry : {"[um]=one", "[quatro]=four"}) Vocab.AddEntry(entry);
    p.Box()->ResetText("um quatro cinco");

    DialogScript script;
    script.Then([](TfrmAuto& d) { ChooseRow(d, 0); });
    script.Then([](TfrmAuto& d) { // quatro: added, but the save is refused
        TypeNew(d, "4");
        Press(d.Button1);
    });
    p.Main()->btnTranslate->click();

    QCOMPARE(script.shown, 2);
    QCOMPARE(script.unexpected, 0);
    QCOMPARE(p.Box()->Text(), std::string("|one| quatro cinco"));
    QCOMPARE(Vocab.TranslationsOf("quatro"), (std::vector<std::string>{"4", "four"}));
    QCOMPARE(p.Errors().size(), 1);
    QVERIFY(p.Errors()[0].contains("default.tdv"));
}

// "Use this answer for every occurrence in this pass": a row, a new translation or
// Cancel answers the word's later occurrences without the dialog, each with its own
// capital; the box is unchecked at every showing; the panel counts at the end.
void TranslationPassTest::answerForEveryOccurrence_data() {
    QTest::addColumn<QStringList>("showings"); // the gestures at each showing
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<QString>("panel");
    QTest::newRow("a row") << QStringList{"row every ok"} << QByteArray("|House| |house|, |House|")
                           << "1 asked, 2 applied";
    QTest::newRow("a new translation")
        << QStringList{"new every ok"} << QByteArray("|Lar| |lar|, |Lar|") << "1 asked, 2 applied";
    QTest::newRow("Cancel") << QStringList{"every cancel"} << QByteArray("Casa casa, CASA")
                            << "1 asked, 2 applied";
    QTest::newRow("unchecked at the next showing")
        << QStringList{"row ok", "unchecked row every ok"} << QByteArray("|House| |house|, |House|")
        << "2 asked, 1 applied";
}

void TranslationPassTest::answerForEveryOccurrence() {
    QFETCH(QStringList, showings);
    QFETCH(QByteArray, expected);
    QFETCH(QString, panel);
    ProgramFixture p({.vocabulary = "[casa]=house\r\n", .textSettings = ""});
    p.Box()->ResetText("Casa casa, CASA");
    DialogScript script;
    for (const QString& gestures : showings) {
        script.Then([gestures](TfrmAuto& d) {
            for (const QString& g : gestures.split(u' ')) {
                if (g == "row") ClickRow(d, 0);
                if (g == "new") {
                    TypeNew(d, "lar");
                    Press(d.Button1);
                }
                if (g == "unchecked") QVERIFY(!d.chkEveryOccurrence->isChecked());
                if (g == "every")
                    QTest::mouseClick(d.chkEveryOccurrence, Qt::LeftButton, {}, QPoint(6, 10));
                if (g == "ok") Press(d.Button2);
                if (g == "cancel") Press(d.Button3);
            }
        });
    }

    p.Main()->btnTranslate->click();

    QCOMPARE(script.shown, showings.size());
    QCOMPARE(script.unexpected, 0);
    QCOMPARE(QByteArray::fromStdString(p.Box()->Text()), expected);
    QCOMPARE(p.Main()->StatusPanel0->text(), panel);
}

QTEST_MAIN(TranslationPassTest)
#include "translation_pass_test.moc"
