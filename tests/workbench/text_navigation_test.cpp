// Moving through the text by its words through the real main window: the Edit menu and
// its keys, Find with F3 and Shift+F3, the next and previous new word with F8 and
// Shift+F8, and the Edit items on the context menu where no word is picked.
#include "support/menu_captions.h"
#include "support/program_fixture.h"

#include "data/config.h"
#include "data/ini_file.h"
#include "data/vocab.h"
#include "widgets/vocab_events.h"
#include "workbench/find_dialog.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>

using namespace std::string_literals;

namespace {

// "O" known, "|gato|" translated, "casa_alta" a new group, "fixa" fixed, "42" no word,
// "novo" new, "Casa" known; then an indented line after a tab.
const std::string kText = "O |gato| casa_alta\tfixa 42 novo, Casa\r\n\tnada";
const ProgramStart kStart = {.text = kText,
                             .vocabulary = "[casa]=house\r\n[o]=the\r\n",
                             .textSettings = "[alwaystranslate]\r\nfixa=fixed\r\n",
                             .shown = true};

// Without the keys that follow a tab.
QStringList Captions(const QMenu* menu) {
    QStringList captions = MenuCaptions(menu);
    for (QString& caption : captions) caption = caption.section('\t', 0, 0);
    return captions;
}

// The context menu as the context-menu key opens it; its captions, then it is closed.
QStringList ContextMenu(const ProgramFixture& p) {
    const QPoint at = p.Box()->cursorRect().center();
    QContextMenuEvent event(QContextMenuEvent::Keyboard, at, p.Box()->mapToGlobal(at));
    QApplication::sendEvent(p.Box(), &event);
    QMenu* menu = p.Main()->PopupMenu1;
    if (!menu->isVisible()) qWarning("the context menu did not open");
    const QStringList captions = Captions(menu);
    menu->hide();
    return captions;
}

// The selection in the CR LF text, as "start:length".
std::string Selection(const ProgramFixture& p) {
    return std::to_string(p.Box()->SelStart()) + ":" + std::to_string(p.Box()->SelLength());
}

} // namespace

class TextNavigationTest : public QObject {
    Q_OBJECT
private slots:
    // The Edit menu stands between File and the View menu, with access keys and
    // shortcuts of its own.
    void editMenu() {
        ProgramFixture p;
        TfrmMain* m = p.Main();
        QCOMPARE(Captions(m->mnuEdit),
                 (QStringList{"&Undo", "&Redo", "-", "Cu&t", "&Copy", "&Paste", "-", "Select &All",
                              "-", "&Find...", "Find Ne&xt", "Find Pre&vious", "-",
                              "Next &new word", "Previous ne&w word"}));
        QCOMPARE(m->mnuFind->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F));
        QCOMPARE(m->mnuFindNext->shortcut(), QKeySequence(Qt::Key_F3));
        QCOMPARE(m->mnuFindPrevious->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F3));
        QCOMPARE(m->mnuNextNewWord->shortcut(), QKeySequence(Qt::Key_F8));
        QCOMPARE(m->mnuPreviousNewWord->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F8));
        // The editing items name the text box's own keys and bind none of their own.
        QVERIFY(m->mnuUndo->text().endsWith("\tCtrl+Z"));
        QVERIFY(m->mnuUndo->shortcut().isEmpty());
    }

    // The editing items work on the text box, each as its key does; the menu enables
    // them as it opens.
    void editCommands() {
        ProgramFixture p({.text = "casa alta", .shown = true});
        TfrmMain* m = p.Main();
        const auto run = [m](QAction* item) {
            m->mnuEdit->popup(m->mapToGlobal(QPoint(0, 0)));
            const bool enabled = item->isEnabled();
            m->mnuEdit->hide();
            item->trigger();
            return enabled;
        };
        QApplication::clipboard()->clear();
        QVERIFY(!run(m->mnuPaste));
        QVERIFY(!run(m->mnuCopy));
        QVERIFY(run(m->mnuSelectAll));
        QCOMPARE(Selection(p), "0:9"s);
        QVERIFY(run(m->mnuCopy));
        QCOMPARE(QApplication::clipboard()->text(), QString("casa alta"));
        QVERIFY(run(m->mnuCut));
        QCOMPARE(p.Box()->Text(), ""s);
        QVERIFY(run(m->mnuUndo));
        QCOMPARE(p.Box()->Text(), "casa alta"s);
        QVERIFY(run(m->mnuRedo));
        QCOMPARE(p.Box()->Text(), ""s);
        QVERIFY(run(m->mnuPaste));
        QVERIFY(run(m->mnuPaste));
        QCOMPARE(p.Box()->Text(), "casa altacasa alta"s);
    }

    // F8 picks the new words in turn, as the reading aids tell them: not translated,
    // known or fixed words, nor numbers; groups are one word, tabs end words. At the
    // end it goes on from the start; Shift+F8 goes back.
    void nextNewWord() {
        ProgramFixture p(kStart);
        QStringList picked;
        for (int i = 0; i < 4; ++i) {
            QTest::keyClick(p.Main(), Qt::Key_F8);
            picked << QString::fromStdString(p.Word() + "@" + Selection(p));
        }
        QCOMPARE(picked, (QStringList{"casa_alta@9:9", "novo@27:4", "nada@40:4", "casa_alta@9:9"}));
        QCOMPARE(p.Main()->StatusBar1->currentMessage(),
                 QString("Continued from the start of the text."));
        QTest::keyClick(p.Main(), Qt::Key_F8, Qt::ShiftModifier);
        QCOMPARE(p.Word() + "@" + Selection(p), "nada@40:4"s);
        QTest::keyClick(p.Main(), Qt::Key_F8, Qt::ShiftModifier);
        QCOMPARE(p.Word() + "@" + Selection(p), "novo@27:4"s);
        // The translation panel follows, as after a click.
        QCOMPARE(p.Main()->lblWord->text(), QString("novo"));
    }

    void noNewWord() {
        ProgramFixture p(
            {.text = "O casa |gato|", .vocabulary = "[casa]=house\r\n[o]=the\r\n", .shown = true});
        QTest::keyClick(p.Main(), Qt::Key_F8);
        QCOMPARE(p.Word(), "-"s);
        QCOMPARE(p.Main()->StatusBar1->currentMessage(), QString("The text has no new words."));
    }

    // F8 passes over the lines it found without new words, until a line is edited or the
    // vocabulary loses a word; a translation added keeps what it learnt.
    void newWordAfterEditsAndVocabularyChanges() {
        ProgramFixture p({.text = "casa\r\nnovo\r\ncasa",
                          .vocabulary = "[casa]=house\r\n[novo]=new\r\n",
                          .shown = true});
        QTest::keyClick(p.Main(), Qt::Key_F8);
        QCOMPARE(p.Main()->StatusBar1->currentMessage(), QString("The text has no new words."));
        p.Box()->SetSelStart(10); // after "novo"
        QTest::keyClicks(p.Box(), "s");
        p.Box()->SetSelStart(0);
        QTest::keyClick(p.Main(), Qt::Key_F8);
        QCOMPARE(p.Word() + "@" + Selection(p), "novos@6:5"s);
        RecordTranslation("[novos]=news");
        QCoreApplication::processEvents();
        QTest::keyClick(p.Main(), Qt::Key_F8);
        QCOMPARE(p.Main()->StatusBar1->currentMessage(), QString("The text has no new words."));
        Vocab.PutEntry(0, "[caso]=case"); // "casa" is no longer known
        VocabChanged();
        QCoreApplication::processEvents();
        QTest::keyClick(p.Main(), Qt::Key_F8);
        QCOMPARE(p.Word(), "casa"s);
    }

    // Settings read again after another program changed them may fix fewer words: F8
    // looks at the lines again.
    void newWordAfterSettingsChangedOutside() {
        ProgramFixture p({.text = "casa\r\nnovo",
                          .vocabulary = "[casa]=house\r\n",
                          .textSettings = "[alwaystranslate]\r\nnovo=new\r\n",
                          .shown = true});
        QTest::keyClick(p.Main(), Qt::Key_F8);
        QCOMPARE(p.Main()->StatusBar1->currentMessage(), QString("The text has no new words."));
        p.folder.Write("defaulttext.txt.cfg", "[alwaystranslate]\r\n");
        QTRY_COMPARE(FileConfig->ReadString("alwaystranslate", "novo", ""), std::string());
        QCoreApplication::processEvents();
        QTest::keyClick(p.Main(), Qt::Key_F8);
        QCOMPARE(p.Word(), "novo"s);
    }

    // Find selects the next place of the text, as the options say, going on from the
    // other end; F3 and Shift+F3 go on in either direction.
    void find_data() {
        QTest::addColumn<bool>("wholeWords");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<QStringList>("found"); // forward from the start, then back once
        QTest::newRow("anywhere, any case")
            << false << false << QStringList{"0:4", "5:4", "13:4", "19:4", "13:4"};
        QTest::newRow("whole words")
            << true << false << QStringList{"0:4", "13:4", "0:4", "13:4", "0:4"};
        QTest::newRow("matching case")
            << false << true << QStringList{"5:4", "13:4", "19:4", "5:4", "19:4"};
    }
    void find() {
        QFETCH(bool, wholeWords);
        QFETCH(bool, matchCase);
        QFETCH(QStringList, found);
        // "Casa", "casas", a translation, a word after a tab.
        ProgramFixture p({.text = "Casa casas\r\n|casa|\tcasa_x", .shown = true});
        p.Main()->mnuFind->trigger();
        FindDialog* find = p.Main()->frmFind;
        QVERIFY(find && find->isVisible());
        find->edtFind->setText("casa");
        find->chkWholeWords->setChecked(wholeWords);
        find->chkMatchCase->setChecked(matchCase);
        QStringList got;
        for (int i = 0; i < 4; ++i) {
            QTest::mouseClick(find->btnFindNext, Qt::LeftButton);
            got << QString::fromStdString(Selection(p));
        }
        p.Main()->mnuFindPrevious->trigger();
        got << QString::fromStdString(Selection(p));
        QCOMPARE(got, found);
    }

    void findNothing() {
        ProgramFixture p({.text = "casa alta", .shown = true});
        p.Main()->mnuFind->trigger();
        p.Main()->frmFind->edtFind->setText("gato");
        p.Main()->mnuFindNext->trigger();
        QCOMPARE(Selection(p), "0:0"s);
        QCOMPARE(p.Main()->frmFind->lblResult->text(), QString("\"gato\" is not in the text."));
    }

    // A one-line selection is what Find looks for; F3 before any Find opens the dialog.
    void findStartsFromTheSelection() {
        ProgramFixture p({.text = "casa alta casa", .shown = true});
        QTest::keyClick(p.Main(), Qt::Key_F3);
        QVERIFY(p.Main()->frmFind && p.Main()->frmFind->isVisible());
        p.Main()->frmFind->hide();
        p.Box()->SetSelStart(5);
        p.Box()->SetSelLength(4);
        p.Main()->mnuFind->trigger();
        QCOMPARE(p.Main()->frmFind->edtFind->text(), QString("alta"));
    }

    // Where no word is picked, the context menu offers the editing items below its own;
    // with a word picked it is exactly as it always was.
    void contextMenuEditItems() {
        ProgramFixture p({.text = "casa  alta", .vocabulary = "[casa]=house\r\n", .shown = true});
        const QStringList own{"-", "Add new translation", "Translate all as..."};
        const QStringList edit{"-", "&Undo", "&Redo", "Cu&t", "&Copy", "&Paste", "Select &All"};
        p.Box()->SetSelStart(5); // between two spaces: the empty word
        QCOMPARE(ContextMenu(p), own + edit);
        QCOMPARE(p.Word(), ""s);
        QCOMPARE(ContextMenu(p), own + edit); // the items do not pile up
        p.Box()->SetSelStart(1);
        QCOMPARE(ContextMenu(p), QStringList{"house"} + own);
        QCOMPARE(p.Word(), "casa"s);
        // After the menu closes, the items are back in the Edit menu only.
        QCOMPARE(p.Main()->mnuUndo->associatedObjects().size(), 1);
    }
};

QTEST_MAIN(TextNavigationTest)
#include "text_navigation_test.moc"
