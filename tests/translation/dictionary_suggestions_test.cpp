// The choice dialog's dictionary suggestions during a real pass, with small
// dictionaries and a small Hunspell dictionary the test writes: a new word answered
// with Down, Enter, Enter; the question mark kept; a base form's translation offered
// and marked; and without them the dialog as it was.
#include "support/dialog_script.h"
#include "support/program_fixture.h"
#include "support/word_help_files.h"

#include "workbench/word_help_source.h"

#include <QToolButton>

namespace {

QStringList Suggestions(const TfrmAuto& d) {
    QStringList rows;
    for (int i = 0; i < d.lbxSuggestions->count(); ++i) rows << d.lbxSuggestions->item(i)->text();
    return rows;
}

} // namespace

class DictionarySuggestionsTest : public QObject {
    Q_OBJECT

    const word_help_files::Installed installed_;
    ProgramStart WithHelp(const std::string& text, const std::string& vocabulary = "") const {
        return {.text = text,
                .vocabulary = vocabulary,
                .shown = true,
                .installedDictionaries = installed_.Path(),
                .installedHunspell = installed_.Path()};
    }
    static void Loaded(const ProgramFixture& p) { QTRY_VERIFY(!p.Main()->HelpSource->Loading()); }

private slots:
    // Down goes from the empty list of known translations to the first suggestion, which
    // goes into "New:"; Enter adds it; Enter again confirms it.
    void downEnterEnterRecordsTheFirstSuggestion() {
        ProgramFixture p(WithHelp("Casa"));
        Loaded(p);
        DialogScript script;
        script.Then([](TfrmAuto& d) {
            QCOMPARE(Suggestions(d), (QStringList{"house", "home", "dwelling"}));
            QCOMPARE(d.lbxSuggestions->accessibleName(), QStringLiteral("Dictionary suggestions"));
            QTest::keyClick(d.ListBox1, Qt::Key_Down);
            QVERIFY(d.lbxSuggestions->hasFocus());
            QCOMPARE(d.Edit1->text(), QStringLiteral("house"));
            QTest::keyClick(d.lbxSuggestions, Qt::Key_Return);
            QCOMPARE(Rows(d), QStringList{"house"});
            QVERIFY(d.ListBox1->hasFocus());
            QTest::keyClick(d.ListBox1, Qt::Key_Return);
        });
        p.Main()->btnTranslate->click();
        QCOMPARE(script.shown, 1);
        QCOMPARE(p.Box()->Text(), std::string("|House|"));
        QCOMPARE(p.VocabFileBytes(), std::string("[casa]=house\r\n"));
    }

    // The pass keeps "?" inside the word: every suggestion carries it back.
    void theQuestionMarkStays() {
        ProgramFixture p(WithHelp("rua?"));
        Loaded(p);
        DialogScript script;
        script.Then([](TfrmAuto& d) {
            QCOMPARE(Suggestions(d), (QStringList{"avenue?", "street?"}));
            ClickRow(d.lbxSuggestions, 1);
            QCOMPARE(d.Edit1->text(), QStringLiteral("street?"));
            Press(d.Button1);
            Press(d.Button2);
        });
        p.Main()->btnTranslate->click();
        QCOMPARE(p.Box()->Text(), std::string("|street?|"));
        QCOMPARE(p.VocabFileBytes(), std::string("[rua?]=street?\r\n"));
    }

    // "falávamos" has no translation of its own: falar's comes first, marked.
    void theBaseFormsTranslationIsOffered() {
        ProgramFixture p(WithHelp("fal\xE1vamos", "[falar]=to speak\r\n"));
        Loaded(p);
        DialogScript script;
        script.Then([](TfrmAuto& d) {
            QCOMPARE(Suggestions(d),
                     (QStringList{"to speak   (base form falar)", "speak", "talk"}));
            QTest::keyClick(d.ListBox1, Qt::Key_Down);
            QCOMPARE(d.Edit1->text(), QStringLiteral("to speak"));
            QTest::keyClick(d.lbxSuggestions, Qt::Key_Return);
            QTest::keyClick(d.ListBox1, Qt::Key_Return);
        });
        p.Main()->btnTranslate->click();
        QCOMPARE(p.Box()->Text(), std::string("|to speak|"));
    }

    // Up from the first suggestion goes back to the known translations, whose last row
    // leads down again.
    void upAndDownBetweenTheLists() {
        ProgramFixture p(WithHelp("casa", "[casa]=abode\r\n"));
        Loaded(p);
        DialogScript script;
        script.Then([](TfrmAuto& d) {
            QCOMPARE(Suggestions(d), (QStringList{"house", "home", "dwelling"}));
            QTest::keyClick(d.ListBox1, Qt::Key_Down); // the first row, as before
            QVERIFY(d.ListBox1->hasFocus());
            QTest::keyClick(d.ListBox1, Qt::Key_Down); // past the last row
            QVERIFY(d.lbxSuggestions->hasFocus());
            QTest::keyClick(d.lbxSuggestions, Qt::Key_Up);
            QVERIFY(d.ListBox1->hasFocus());
            QCOMPARE(d.Label7->text(), QStringLiteral("abode"));
            QTest::keyClick(d.ListBox1, Qt::Key_Return);
        });
        p.Main()->btnTranslate->click();
        QCOMPARE(p.Box()->Text(), std::string("|abode|"));
    }

    // None installed: no list, the dialog's size as it was.
    void withoutDictionariesTheDialogIsAsBefore() {
        ProgramFixture p({.text = "casa", .shown = true});
        DialogScript script;
        script.Then([](TfrmAuto& d) {
            QVERIFY(!d.lbxSuggestions->isVisible());
            QCOMPARE(d.size(), QSize(481, 296 + 26));
            Press(d.Button3);
        });
        p.Main()->btnTranslate->click();
        QCOMPARE(script.shown, 1);
    }
};

QTEST_MAIN(DictionarySuggestionsTest)
#include "dictionary_suggestions_test.moc"
