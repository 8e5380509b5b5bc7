// The dictionaries and Hunspell in the context menu, the status bar's hint, the word
// states and the statistics, with small dictionaries the test writes: the
// "Dictionary" submenu records and replaces; "Did you mean" corrects a word in one undo
// step; the base forms come from Hunspell ("viu" is never offered "vir", not even
// while Hunspell loads); the fifth look; the new words counted by their help and
// grouped under their base forms; the Inflections dialog's base forms.
#include "support/menu_captions.h"
#include "support/program_fixture.h"
#include "support/word_help_files.h"

#include "flexion/inflection_dialog.h"
#include "workbench/text_statistics_window.h"
#include "workbench/word_help_source.h"
#include "workbench/word_highlighter.h"

#include <QAction>
#include <QMenu>
#include <QTableView>
#include <QTextBlock>
#include <QTextLayout>

namespace {

// The context menu as it is built when it opens for the word that starts at offset.
QMenu* MenuAt(const ProgramFixture& p, int offset) {
    p.Main()->PickWordAtOffset(offset);
    p.Main()->PopupMenu1Popup();
    return p.Main()->PopupMenu1;
}

QAction* Item(const QMenu* menu, const QString& caption) {
    for (QAction* a : menu->actions())
        if (a->text() == caption) return a;
    return nullptr;
}

} // namespace

class DictionaryMenuTest : public QObject {
    Q_OBJECT

    const word_help_files::Installed installed_;
    ProgramStart WithHelp(const std::string& text, const std::string& vocabulary = "",
                          bool shown = true) const {
        return {.text = text,
                .vocabulary = vocabulary,
                .appSettings = "[dictionarypane]\r\nshown=off\r\n",
                .shown = shown,
                .installedDictionaries = installed_.Path(),
                .installedHunspell = installed_.Path()};
    }
    static void Loaded(const ProgramFixture& p) { QTRY_VERIFY(!p.Main()->HelpSource->Loading()); }

private slots:
    // Up to eight of the dictionaries' translations, none the vocabulary records;
    // choosing one records it and puts it in place of the word.
    void dictionarySubmenuRecordsAndReplaces() {
        ProgramFixture p(WithHelp("A casa velha", "[casa]=house\r\n"));
        Loaded(p);
        QMenu* menu = MenuAt(p, 2);
        QCOMPARE(MenuCaptions(menu), (QStringList{"house", "&Dictionary", "-",
                                                  "Add new translation", "Translate all as..."}));
        QMenu* dictionary = Item(menu, "&Dictionary")->menu();
        QCOMPARE(MenuCaptions(dictionary), (QStringList{"home", "dwelling"}));
        Item(dictionary, "home")->trigger();
        QCOMPARE(p.Box()->Text(), std::string("A |home| velha"));
        QCOMPARE(p.Rows(), (std::vector<std::string>{"house", "home"}));
        QCOMPARE(p.VocabFileBytes(), std::string("[casa]=home\r\n[casa]=house\r\n"));
    }

    // A word nobody knows: Hunspell's spellings at the top; one replaces the word with
    // its capital, as one undo step, and the word is picked again.
    void didYouMeanCorrectsInOneUndoStep() {
        ProgramFixture p(WithHelp("Os Annos e o gato"));
        Loaded(p);
        QMenu* menu = MenuAt(p, 3);
        QAction* first = menu->actions().constFirst();
        QCOMPARE(first->text(), QStringLiteral("Did you mean: anos"));
        first->trigger();
        QCOMPARE(p.Box()->Text(), std::string("Os Anos e o gato"));
        QCOMPARE(p.Word(), std::string("anos"));
        p.Box()->undo();
        QCOMPARE(p.Box()->Text(), std::string("Os Annos e o gato"));
        // Words Hunspell or a dictionary knows get none.
        for (int at : {13, 9})
            QVERIFY(
                !MenuCaptions(MenuAt(p, at)).join(u'|').contains(QStringLiteral("Did you mean")));
    }

    // With Hunspell chosen, "viu" is a form of "ver", never of "vir": not while Hunspell
    // loads (no base forms then), nor once it is there.
    void viuIsNeverOfferedVir() {
        ProgramFixture p(WithHelp("viu", "[vir]=to come\r\n[ver]=to see\r\n", false));
        p.Main()->PickWordAtOffset(0);
        QVERIFY(p.Main()->HelpSource->Loading());
        QCOMPARE(p.Main()->StatusHint->text(), QString());
        QVERIFY(!MenuCaptions(MenuAt(p, 0)).join(u'|').contains(QStringLiteral("vir")));
        Loaded(p);
        p.Main()->PickWordAtOffset(0);
        QCOMPARE(p.Main()->StatusHint->text(),
                 QStringLiteral("Base form ver (verb, 3rd person singular, preterite): to see"));
        const QStringList captions = MenuCaptions(MenuAt(p, 0));
        QCOMPARE(captions.mid(0, 2), (QStringList{"Base form ver", "&Dictionary"}));
    }

    // The fifth look: a new word whose base form the vocabulary translates.
    void fifthLook() {
        ProgramFixture p(WithHelp("gatos gato xpto", "[gato]=cat\r\n"));
        Loaded(p);
        p.Box()->viewport()->repaint();
        const QList<QTextLayout::FormatRange> marks =
            p.Box()->document()->begin().layout()->formats();
        QCOMPARE(marks.size(), 3);
        QCOMPARE(marks[0].format, WordHighlighter::LookKnownThroughBaseForm());
        QCOMPARE(marks[1].format, WordHighlighter::Look(WordState::Known));
        QCOMPARE(marks[2].format, WordHighlighter::Look(WordState::New));
    }

    // New words counted by their help, listed under their base forms with their
    // first suggestions.
    void statisticsTellTheNewWordsApart() {
        ProgramFixture p(WithHelp("gatos gatas gatos rua xpto gato", "[gato]=cat\r\n"));
        Loaded(p);
        TextStatisticsWindow* window = p.Main()->frmStatistics;
        p.Main()->mnuTextStatistics->trigger();
        const TextStatistics& s = window->Statistics();
        QCOMPARE(s.NewRunning(NewWordHelp::BaseForm), 3);
        QCOMPARE(s.NewRunning(NewWordHelp::DictionarySuggestion), 1);
        QCOMPARE(s.NewRunning(NewWordHelp::None), 1);
        QCOMPARE(window->Summary(),
                 QStringLiteral("6 words, 16.7% known, 50.0% through base forms, 2 new (1 with a "
                                "suggestion)"));
        const QAbstractItemModel* model = window->NewWordsView->model();
        QStringList rows;
        for (int r = 0; r < model->rowCount(); ++r)
            rows << model->index(r, 0).data().toString() + u'|' +
                        model->index(r, 1).data().toString() + u'|' +
                        model->index(r, 2).data().toString();
        QCOMPARE(rows, (QStringList{"gato: gatos, gatas|3|cat", "rua|1|avenue", "xpto|1|"}));
        // Copying gives the words, as without the grouping.
        QCOMPARE(window->NewWordsText(), QStringLiteral("gatos\t2\ngatas\t1\nrua\t1\nxpto\t1\n"));
        window->close();
    }

    void inflectionsNameTheBaseForm() {
        ProgramFixture p(WithHelp("fal\xE1vamos"));
        Loaded(p);
        p.Main()->PickWordAtOffset(0);
        ModalAnswer look([](QWidget*) {
            QVERIFY(frmFlexion->lblBaseForms->isVisible());
            QCOMPARE(frmFlexion->lblBaseForms->text(),
                     QStringLiteral("falar \u2014 verb, 1st person plural, imperfect"));
        });
        p.Main()->mnuInflections->trigger();
        QVERIFY(look.Answered());
    }
};

QTEST_MAIN(DictionaryMenuTest)
#include "dictionary_menu_test.moc"
