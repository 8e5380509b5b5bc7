// The text box's context menu: its items, in-place replacement, "Add new translation",
// "Translate all as..." and the base forms offered for a word without translations,
// driven through the real window and its wiring.
#include "support/menu_captions.h"
#include "support/program_fixture.h"

#include "data/config.h"
#include "data/vocab.h"
#include "widgets/caption_tool_bar.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>

Q_DECLARE_METATYPE(std::optional<int>)

namespace {

// Opens the context menu as a right press does (the press picks, then the menu
// opens), or without a press as the context-menu key does (the toolkit sends the text
// box a keyboard context menu event). Returns the captions and closes the menu.
QStringList OpenMenu(const ProgramFixture& p, std::optional<int> rightPressAt) {
    if (rightPressAt) {
        const QPoint at = p.PointAt(*rightPressAt);
        QTest::mousePress(p.Box()->viewport(), Qt::RightButton, {}, at);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, p.Box()->viewport()->mapToGlobal(at));
        QApplication::sendEvent(p.Box()->viewport(), &event);
    } else {
        const QPoint at = p.Box()->cursorRect().center();
        QContextMenuEvent event(QContextMenuEvent::Keyboard, at, p.Box()->mapToGlobal(at));
        QApplication::sendEvent(p.Box(), &event);
    }
    QMenu* menu = p.Main()->PopupMenu1;
    if (!menu->isVisible()) qWarning("the context menu did not open");
    const QStringList captions = MenuCaptions(menu);
    menu->hide();
    return captions;
}

QAction* MenuItem(const ProgramFixture& p, const QString& caption) {
    for (QAction* a : p.Main()->PopupMenu1->actions())
        if (a->text() == caption) return a;
    return nullptr;
}

} // namespace

class ContextMenuTest : public QObject {
    Q_OBJECT
private slots:
    // The rows of the list, the last one on top, then the fixed items; every opening
    // rebuilds them from the list as it stands.
    void menuListsRowsLastFirst() {
        ProgramFixture p({.text = "casa alta", .vocabulary = "[casa]=house\r\n", .shown = true});
        QCOMPARE(OpenMenu(p, 1),
                 (QStringList{"house", "-", "Add new translation", "Translate all as..."}));
        for (const char* typed : {"-", "home"}) {
            p.Main()->Edit1->setText(QString::fromLatin1(typed));
            QTest::mouseClick(p.Main()->btnAddTranslation, Qt::LeftButton);
        }
        const QStringList expected{
            "home", "-", "house", "-", "Add new translation", "Translate all as..."};
        for (int opening = 0; opening < 2; ++opening) {
            p.Main()->PopupMenu1Popup();
            QCOMPARE(MenuCaptions(p.Main()->PopupMenu1), expected);
        }
        QCOMPARE(OpenMenu(p, 7), (QStringList{"-", "Add new translation", "Translate all as..."}));
    }

    // From the keyboard the menu first picks the word at the caret, as a press there
    // would, so its items belong to that word and not to the word clicked last; the
    // views that follow the pick (here the base-form hint) follow it too.
    void keyboardPicksTheWordAtTheCaret_data() {
        QTest::addColumn<bool>("shiftF10");
        QTest::newRow("context-menu key") << false;
        QTest::newRow("Shift+F10") << true;
    }
    void keyboardPicksTheWordAtTheCaret() {
        QFETCH(bool, shiftF10);
        ProgramFixture p(
            {.text = "casas alta", .vocabulary = "[alta]=high\r\n[casa]=house\r\n", .shown = true});
        OpenMenu(p, 1);
        QCOMPARE(p.Word(), std::string("casas"));
        QCOMPARE(p.Main()->StatusHint->text(), QStringLiteral("Base form casa: house"));
        QTest::keyClick(p.Box(), Qt::Key_End); // the caret after "alta"
        QStringList captions;
        if (shiftF10) {
            QTest::keyClick(p.Box(), Qt::Key_F10, Qt::ShiftModifier);
            QVERIFY(p.Main()->PopupMenu1->isVisible());
            captions = MenuCaptions(p.Main()->PopupMenu1);
            p.Main()->PopupMenu1->hide();
        } else {
            captions = OpenMenu(p, std::nullopt);
        }
        QCOMPARE(p.Word(), std::string("alta"));
        QCOMPARE(WordIndex, 7);
        QCOMPARE(p.Box()->SelText(), std::string("alta"));
        QCOMPARE(p.Main()->StatusHint->text(), QString());
        QCOMPARE(captions,
                 (QStringList{"high", "-", "Add new translation", "Translate all as..."}));
        MenuItem(p, QStringLiteral("high"))->trigger();
        QCOMPARE(p.Box()->Text(), std::string("casas |high|"));
    }

    // The chosen translation replaces the picked word between marks, spaces joined;
    // the caret stands where the word began. One Ctrl+Z brings the word back.
    void chosenTranslationReplacesWordInPlace() {
        const std::string text = "This is a test. test_one\r\nOne";
        ProgramFixture p({.text = text, .vocabulary = "[test]=bom teste\r\n", .shown = true});
        OpenMenu(p, 12);
        QCOMPARE(p.Word(), std::string("test"));
        MenuItem(p, QStringLiteral("bom teste"))->trigger();
        QCOMPARE(p.Box()->Text(), std::string("This is a |bom_teste|. test_one\r\nOne"));
        QCOMPARE(p.Box()->SelStart(), 10);
        QCOMPARE(p.Box()->SelLength(), 0);
        QVERIFY(p.Box()->isVisible());
        QVERIFY(!QApplication::overrideCursor());
        QCOMPARE(p.VocabFileBytes(), std::string("[test]=bom teste\r\n"));
        p.Box()->Undo();
        QCOMPARE(p.Box()->Text(), text);

        // Choosing the translation that already stands there changes nothing.
        p.Box()->ResetText("This is a |bom_teste|. test_one");
        Vocab.AddEntry("[|bom_teste|]=bom teste");
        OpenMenu(p, 12);
        QCOMPARE(p.Word(), std::string("|bom_teste|"));
        MenuItem(p, QStringLiteral("bom teste"))->trigger();
        QCOMPARE(p.Box()->Text(), std::string("This is a |bom_teste|. test_one"));
        QVERIFY(!p.Box()->document()->isModified());
        QVERIFY(!p.Box()->IsUndoAvailable());
    }

    // A translation holding "&" reads the same in the menu and goes into the text whole.
    void ampersandInTranslation() {
        ProgramFixture p(
            {.text = "uma casa", .vocabulary = "[casa]=house & garden\r\n", .shown = true});
        OpenMenu(p, 6);
        QAction* item = p.Main()->PopupMenu1->actions().constFirst();
        QCOMPARE(item->iconText(), QStringLiteral("house & garden")); // as the menu shows it
        item->trigger();
        QCOMPARE(p.Box()->Text(), std::string("uma |house_&_garden|"));
    }

    // A very long translation shows its beginning in the menu and goes into the text whole.
    void longTranslationInTheMenu() {
        const std::string longOne = std::string(600, 'x') + " y";
        ProgramFixture p(
            {.text = "uma casa", .vocabulary = "[casa]=" + longOne + "\r\n", .shown = true});
        OpenMenu(p, 6);
        QAction* item = p.Main()->PopupMenu1->actions().constFirst();
        QCOMPARE(item->text().size(), 501);
        item->trigger();
        QCOMPARE(p.Box()->Text(), "uma |" + std::string(600, 'x') + "_y|");
    }

    // The text stays; a typed translation is recorded and listed. The caret returns to
    // where the word began, nothing selected.
    void addNewTranslation_data() {
        QTest::addColumn<std::optional<std::string>>("answer");
        QTest::addColumn<QByteArray>("vocabFile");
        QTest::addColumn<int>("rows");
        QTest::newRow("confirmed, spaces kept")
            << std::optional<std::string>(" x y") << QByteArray("[casa]= x y\r\n") << 1;
        QTest::newRow("confirmed empty") << std::optional<std::string>("") << QByteArray() << 0;
        QTest::newRow("cancelled") << std::optional<std::string>() << QByteArray() << 0;
    }
    void addNewTranslation() {
        QFETCH(std::optional<std::string>, answer);
        QFETCH(QByteArray, vocabFile);
        QFETCH(int, rows);
        ProgramFixture p({.text = "uma casa", .shown = true});
        p.inputs.answers.push_back(answer);
        OpenMenu(p, 6);
        p.Main()->mnuAddNewTranslation->trigger();
        QCOMPARE(p.inputs.asked.size(), 1u);
        QCOMPARE(p.inputs.asked[0].caption, std::string("New Translation"));
        QCOMPARE(p.inputs.asked[0].preset, std::string());
        QCOMPARE(p.Box()->Text(), std::string("uma casa"));
        QCOMPARE(QByteArray::fromStdString(p.VocabFileBytes()), vocabFile);
        QCOMPARE(static_cast<int>(p.Rows().size()), rows);
        QCOMPARE(p.Box()->SelStart(), 4);
        QCOMPARE(p.Box()->SelLength(), 0);
        QVERIFY(p.Box()->isVisible());
    }

    void translateAllAs_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("pressAt");
        QTest::addColumn<QByteArray>("storedDefault"); // empty: none
        QTest::addColumn<std::optional<std::string>>("answer");
        QTest::addColumn<QByteArray>("expectedText");
        QTest::addColumn<int>("selLength"); // from the picked word's start
        QTest::addColumn<QByteArray>("vocabFile");
        QTest::addColumn<QByteArray>("defaultAfter");

        using Answer = std::optional<std::string>;
        QTest::newRow("only occurrences between spaces")
            << QByteArray("the a the b the. The end the") << 7 << QByteArray() << Answer("o")
            << QByteArray("the a |o| b the. The end the") << 3 << QByteArray("[the]=o\r\n")
            << QByteArray("o");
        QTest::newRow("replacement consumes the next space")
            << QByteArray("a the the b") << 3 << QByteArray() << Answer("o")
            << QByteArray("a |o| the b") << 3 << QByteArray("[the]=o\r\n") << QByteArray("o");
        QTest::newRow("translation with a space")
            << QByteArray("say hello to all") << 5 << QByteArray() << Answer("good morning")
            << QByteArray("say |good_morning| to all") << 14
            << QByteArray("[hello]=good morning\r\n") << QByteArray("good_morning");
        QTest::newRow("default confirmed")
            << QByteArray("say hello to all") << 5 << QByteArray("hi") << Answer("hi")
            << QByteArray("say |hi| to all") << 4 << QByteArray("[hello]=hi\r\n")
            << QByteArray("hi");
        QTest::newRow("only at the start of the text: recorded, text kept")
            << QByteArray("hello there") << 2 << QByteArray() << Answer("oi")
            << QByteArray("hello there") << 4 << QByteArray("[hello]=oi\r\n") << QByteArray("oi");
        QTest::newRow("cancel changes nothing even with a default")
            << QByteArray("say hello to all") << 5 << QByteArray("hi") << Answer()
            << QByteArray("say hello to all") << 2 << QByteArray() << QByteArray("hi");
        QTest::newRow("cancel without a default")
            << QByteArray("say hello to all") << 5 << QByteArray() << Answer()
            << QByteArray("say hello to all") << 2 << QByteArray() << QByteArray("<none>");
        QTest::newRow("confirmed empty")
            << QByteArray("say hello to all") << 5 << QByteArray() << Answer("")
            << QByteArray("say hello to all") << 2 << QByteArray() << QByteArray("<none>");
    }
    void translateAllAs() {
        QFETCH(QByteArray, text);
        QFETCH(int, pressAt);
        QFETCH(QByteArray, storedDefault);
        QFETCH(std::optional<std::string>, answer);
        QFETCH(QByteArray, expectedText);
        QFETCH(int, selLength);
        QFETCH(QByteArray, vocabFile);
        QFETCH(QByteArray, defaultAfter);
        ProgramFixture p({.text = text.toStdString(), .shown = true});
        p.inputs.answers.push_back(answer);
        OpenMenu(p, pressAt);
        const std::string word = p.Word();
        if (!storedDefault.isEmpty())
            FileConfig->WriteString("defaults", word, storedDefault.toStdString());
        const int caret = p.Box()->SelStart();

        p.Main()->mnuTranslateAllAs->trigger();

        QCOMPARE(p.inputs.asked.size(), 1u);
        QCOMPARE(p.inputs.asked[0].caption, std::string("New Translation"));
        QCOMPARE(p.inputs.asked[0].prompt, std::string());
        QCOMPARE(QByteArray::fromStdString(p.inputs.asked[0].preset), storedDefault);
        QCOMPARE(QByteArray::fromStdString(p.Box()->Text()), expectedText);
        // Only a changed text counts as changed.
        QCOMPARE(p.Box()->document()->isModified(), expectedText != text);
        QCOMPARE(p.Box()->SelStart(), caret);
        QCOMPARE(p.Box()->SelLength(), selLength);
        QCOMPARE(QByteArray::fromStdString(p.VocabFileBytes()), vocabFile);
        QCOMPARE(QByteArray::fromStdString(p.TextSetting("defaults", word)), defaultAfter);
        QCOMPARE(p.Rows().size(), vocabFile.isEmpty() ? 0u : 1u);
        if (!vocabFile.isEmpty()) // the default display shows the new default at once
            QCOMPARE(p.Main()->Label4->text(), QString::fromLatin1(defaultAfter));
        QVERIFY(p.Box()->isVisible());
        QCOMPARE(p.Main()->focusWidget(), p.Box()); // the window may be inactive offscreen
        QVERIFY(!QApplication::overrideCursor());
    }

    // The status bar says how many occurrences were replaced, and that only those with
    // a space on each side are.
    void translateAllAsSaysHowManyItReplaced_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("pressAt");
        QTest::addColumn<QString>("status");
        QTest::newRow("one of five") << QByteArray("the a the b the. The end the") << 7
                                     << "Replaced 1 occurrence of \"the\" (those with a space "
                                        "on each side).";
        QTest::newRow("two") << QByteArray("we say hello and hello again") << 9
                             << "Replaced 2 occurrences of \"hello\" (those with a space on "
                                "each side).";
        QTest::newRow("none between spaces")
            << QByteArray("hello there") << 2
            << "No occurrence of \"hello\" stands between two spaces: the text is unchanged.";
    }
    void translateAllAsSaysHowManyItReplaced() {
        QFETCH(QByteArray, text);
        QFETCH(int, pressAt);
        QFETCH(QString, status);
        ProgramFixture p({.text = text.toStdString(), .shown = true});
        p.inputs.answers.push_back(std::string("o"));
        OpenMenu(p, pressAt);
        p.Main()->mnuTranslateAllAs->trigger();
        QCOMPARE(p.Main()->StatusBar1->currentMessage(), status);
    }

    // A word the text's settings file cannot keep ("[nota]") is still replaced and
    // recorded, and the user is told that it cannot get a default.
    void translateAllAsForAWordTheSettingsCannotKeep() {
        ProgramFixture p({.text = "um [nota] e [nota] b", .shown = true});
        p.inputs.answers.push_back(std::string("note"));
        OpenMenu(p, 4);
        QCOMPARE(p.Word(), std::string("[nota]"));
        p.Main()->mnuTranslateAllAs->trigger();
        QCOMPARE(p.Box()->Text(), std::string("um |note| e |note| b"));
        QCOMPARE(p.VocabFileBytes(), std::string("[[nota]]=note\r\n"));
        QCOMPARE(p.Messages().size(), 1);
        QVERIFY2(p.Messages()[0].contains("cannot get a default translation"),
                 qPrintable(p.Messages()[0]));
        QVERIFY(!QString::fromStdString(p.folder.Read("defaulttext.txt.cfg")).contains("nota"));
        QCOMPARE(p.Main()->Label4->text(), QStringLiteral("-"));
    }

    // Without a picked word (the placeholder "-" before the first pick, or the empty
    // word between two spaces) there is nothing to translate: both commands are off,
    // nothing is asked or recorded, and the double spaces of the text stay.
    void commandsWithoutWordChangeNothing_data() {
        QTest::addColumn<std::optional<int>>("pressAt");
        QTest::newRow("before any pick") << std::optional<int>();
        QTest::newRow("empty pick between two spaces") << std::optional<int>(2);
    }
    void commandsWithoutWordChangeNothing() {
        QFETCH(std::optional<int>, pressAt);
        ProgramFixture p({.text = "a  b  c", .shown = true});
        p.inputs.answers = {"o", "o"};
        if (pressAt)
            OpenMenu(p, pressAt);
        else
            p.Main()->PopupMenu1Popup(); // any opening of the menu picks a word first
        QCOMPARE(p.Word(), std::string(pressAt ? "" : "-"));
        for (QAction* command : {p.Main()->mnuAddNewTranslation, p.Main()->mnuTranslateAllAs}) {
            QVERIFY(!command->isEnabled());
            command->trigger();
        }
        p.Main()->MenuItem2Click(); // even when reached without the menu
        p.Main()->MenuItem3Click();
        QCOMPARE(p.inputs.asked.size(), 1u); // "Add new translation" asks, then records nothing
        QCOMPARE(p.Box()->Text(), std::string("a  b  c"));
        QCOMPARE(Vocab.EntryCount(), 0);
        QCOMPARE(p.VocabFileBytes(), std::string());
        QVERIFY(p.Rows().empty());
    }

    // The box is asked while the text box is hidden and the cursor busy; the rewrite is
    // one Ctrl+Z step; the next run offers the stored default.
    void translateAllAsAsksHiddenAndUndoes() {
        const std::string text = "we say hello and hello again";
        ProgramFixture p({.text = text, .shown = true});
        std::vector<std::string> presets;
        const QRect toolBar = p.Main()->ToolBar1->geometry();
        bool toolBarMoved = false;
        SetInputBoxHookForTesting([&](const std::string&, const std::string&,
                                      const std::string& preset) -> std::optional<std::string> {
            presets.push_back(preset);
            QApplication::processEvents(); // the hidden text box keeps its place
            toolBarMoved = toolBarMoved || p.Main()->ToolBar1->geometry() != toolBar;
            if (!p.Box()->isHidden() || !QApplication::overrideCursor()) return std::nullopt;
            return "good morning";
        });
        OpenMenu(p, 9);
        p.Main()->mnuTranslateAllAs->trigger();
        QCOMPARE(p.Box()->Text(), std::string("we say |good_morning| and |good_morning| again"));
        p.Box()->Undo();
        QCOMPARE(p.Box()->Text(), text);
        OpenMenu(p, 9);
        p.Main()->mnuTranslateAllAs->trigger();
        SetInputBoxHookForTesting(nullptr);
        QCOMPARE(presets, (std::vector<std::string>{"", "good_morning"}));
        QVERIFY(!toolBarMoved);
    }

    // A picked word without translations: the known base forms in the status bar and
    // as submenus on top of the context menu, whose items replace the word as a
    // translation item does. A word with translations of its own gets none.
    void baseFormSuggestionsForAPickedWord() {
        ProgramFixture p({.text = "os meninos falaram",
                          .vocabulary = "[falar]=to speak\r\n[falar]=to talk\r\n[menino]=boy\r\n"
                                        "[meninos]=boys\r\n[o]=the\r\n",
                          .shown = true});
        QCOMPARE(OpenMenu(p, 14), (QStringList{"Base form falar", "-", "Add new translation",
                                               "Translate all as..."}));
        QCOMPARE(p.Word(), std::string("falaram"));
        QCOMPARE(p.Main()->StatusHint->text(),
                 QStringLiteral("Base form falar: to speak, to talk"));
        QMenu* falar = p.Main()->PopupMenu1->actions().constFirst()->menu();
        QVERIFY(falar);
        QCOMPARE(MenuCaptions(falar), (QStringList{"to speak", "to talk"}));
        falar->actions().at(1)->trigger();
        QCOMPARE(p.Box()->Text(), std::string("os meninos |to_talk|"));
        QCOMPARE(p.Box()->SelStart(), 11);
        QCOMPARE(p.Box()->SelLength(), 0);

        QCOMPARE(OpenMenu(p, 5),
                 (QStringList{"boys", "-", "Add new translation", "Translate all as..."}));
        QCOMPARE(p.Word(), std::string("meninos"));
        QCOMPARE(p.Main()->StatusHint->text(), QString());

        // "os": the plural of o, which has a translation
        QCOMPARE(OpenMenu(p, 1),
                 (QStringList{"Base form o", "-", "Add new translation", "Translate all as..."}));
        QCOMPARE(p.Main()->StatusHint->text(), QStringLiteral("Base form o: the"));
    }

    // A vocabulary file that a save may not replace (a folder stands there) is reported
    // at once and ends the command: the text stays, the text box is shown again and the
    // cursor is normal.
    void failedSaveLeavesTextBoxShown() {
        ProgramFixture p({.text = "say hello to all", .shown = true});
        QVERIFY(QDir().mkdir(QString::fromStdString(p.folder.Path("default.tdv"))));
        p.inputs.answers.push_back("hi");
        OpenMenu(p, 5);
        p.Main()->mnuTranslateAllAs->trigger();
        QCOMPARE(p.Box()->Text(), std::string("say hello to all"));
        QVERIFY(p.Box()->isVisible());
        QVERIFY(!QApplication::overrideCursor());
        QCOMPARE(p.Errors().size(), 1);
        QVERIFY(p.Errors()[0].contains("default.tdv"));
    }
};

QTEST_MAIN(ContextMenuTest)
#include "context_menu_test.moc"
