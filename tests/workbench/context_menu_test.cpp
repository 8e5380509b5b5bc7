// The text box's context menu: its items, in-place replacement, "Add new translation"
// and "Translate all as...", driven through the real window and its wiring.
#include "workbench/workbench_fixture.h"

#include "app/tool_bar.h"
#include "data/config.h"
#include "data/ini_file.h"
#include "data/vocab.h"

#include <QApplication>
#include <QDir>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

Q_DECLARE_METATYPE(std::optional<int>)

namespace {

// The menu's captions from top to bottom ("-" for a separator).
QStringList Captions(const Workbench& wb) {
    QStringList captions;
    for (QAction* a : wb.Main()->PopupMenu1->actions())
        captions << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return captions;
}

// Opens the context menu as a right press does (the press picks, then the menu
// opens), or without a press as the context-menu key does (the toolkit sends the text
// box a keyboard context menu event). Returns the captions and closes the menu.
QStringList OpenMenu(const Workbench& wb, std::optional<int> rightPressAt) {
    if (rightPressAt) {
        const QPoint at = wb.PointAt(*rightPressAt);
        QTest::mousePress(wb.Box()->viewport(), Qt::RightButton, {}, at);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, wb.Box()->viewport()->mapToGlobal(at));
        QApplication::sendEvent(wb.Box()->viewport(), &event);
    } else {
        const QPoint at = wb.Box()->cursorRect().center();
        QContextMenuEvent event(QContextMenuEvent::Keyboard, at, wb.Box()->mapToGlobal(at));
        QApplication::sendEvent(wb.Box(), &event);
    }
    QMenu* menu = wb.Main()->PopupMenu1;
    if (!menu->isVisible()) qWarning("the context menu did not open");
    const QStringList captions = Captions(wb);
    menu->hide();
    return captions;
}

QAction* MenuItem(const Workbench& wb, const QString& caption) {
    for (QAction* a : wb.Main()->PopupMenu1->actions())
        if (a->text() == caption) return a;
    return nullptr;
}

std::string ConfigValue(const Workbench& wb, const char* section, const std::string& key) {
    return IniFile(wb.folder.Path("defaulttext.txt.cfg")).ReadString(section, key, "<none>");
}

} // namespace

class ContextMenuTest : public QObject {
    Q_OBJECT
private slots:
    // The rows of the list, the last one on top, then the fixed items; every opening
    // rebuilds them from the list as it stands.
    void menuListsRowsLastFirst() {
        Workbench wb("casa alta", "[casa]=house\r\n");
        QCOMPARE(OpenMenu(wb, 1), (QStringList{"house", "-", "Add new translation",
                                                "Translate all as..."}));
        for (const char* typed : {"-", "home"}) {
            wb.Main()->Edit1->setText(QString::fromLatin1(typed));
            QTest::mouseClick(wb.Main()->btnAddTranslation, Qt::LeftButton);
        }
        const QStringList expected{"home", "-", "house", "-", "Add new translation",
                                   "Translate all as..."};
        for (int opening = 0; opening < 2; ++opening) {
            wb.Main()->PopupMenu1Popup();
            QCOMPARE(Captions(wb), expected);
        }
        QCOMPARE(OpenMenu(wb, 7), (QStringList{"-", "Add new translation", "Translate all as..."}));
    }

    // From the keyboard the menu first picks the word at the caret, as a press there
    // would, so its items belong to that word and not to the word clicked last.
    void keyboardPicksTheWordAtTheCaret_data() {
        QTest::addColumn<bool>("shiftF10");
        QTest::newRow("context-menu key") << false;
        QTest::newRow("Shift+F10") << true;
    }
    void keyboardPicksTheWordAtTheCaret() {
        QFETCH(bool, shiftF10);
        Workbench wb("casa alta", "[alta]=high\r\n[casa]=house\r\n");
        OpenMenu(wb, 1);
        QCOMPARE(wb.Word(), std::string("casa"));
        QTest::keyClick(wb.Box(), Qt::Key_End); // the caret after "alta"
        QStringList captions;
        if (shiftF10) {
            QTest::keyClick(wb.Box(), Qt::Key_F10, Qt::ShiftModifier);
            QVERIFY(wb.Main()->PopupMenu1->isVisible());
            captions = Captions(wb);
            wb.Main()->PopupMenu1->hide();
        } else {
            captions = OpenMenu(wb, std::nullopt);
        }
        QCOMPARE(wb.Word(), std::string("alta"));
        QCOMPARE(WordIndex, 6);
        QCOMPARE(wb.Box()->SelText(), std::string("alta"));
        QCOMPARE(captions, (QStringList{"high", "-", "Add new translation", "Translate all as..."}));
        MenuItem(wb, QStringLiteral("high"))->trigger();
        QCOMPARE(wb.Box()->Text(), std::string("casa |high|"));
    }

    // The chosen translation replaces the picked word between marks, spaces joined;
    // the caret stands where the word began. One Ctrl+Z brings the word back.
    void chosenTranslationReplacesWordInPlace() {
        const std::string text = "This is a test. test_one\r\nOne";
        Workbench wb(text, "[test]=bom teste\r\n");
        OpenMenu(wb, 12);
        QCOMPARE(wb.Word(), std::string("test"));
        MenuItem(wb, QStringLiteral("bom teste"))->trigger();
        QCOMPARE(wb.Box()->Text(), std::string("This is a |bom_teste|. test_one\r\nOne"));
        QCOMPARE(wb.Box()->SelStart(), 10);
        QCOMPARE(wb.Box()->SelLength(), 0);
        QVERIFY(wb.Box()->isVisible());
        QVERIFY(!QApplication::overrideCursor());
        QCOMPARE(wb.VocabFileBytes(), std::string("[test]=bom teste\r\n"));
        wb.Box()->undo();
        QCOMPARE(wb.Box()->Text(), text);

        // Choosing the translation that already stands there changes nothing.
        wb.Box()->ResetText("This is a |bom_teste|. test_one");
        Vocab.AddEntry("[|bom_teste|]=bom teste");
        OpenMenu(wb, 12);
        QCOMPARE(wb.Word(), std::string("|bom_teste|"));
        MenuItem(wb, QStringLiteral("bom teste"))->trigger();
        QCOMPARE(wb.Box()->Text(), std::string("This is a |bom_teste|. test_one"));
        QVERIFY(!wb.Box()->document()->isModified());
        QVERIFY(!wb.Box()->document()->isUndoAvailable());
    }

    // A translation holding "&" reads the same in the menu and goes into the text whole.
    void ampersandInTranslation() {
        Workbench wb("uma casa", "[casa]=house & garden\r\n");
        OpenMenu(wb, 6);
        QAction* item = wb.Main()->PopupMenu1->actions().constFirst();
        QCOMPARE(item->iconText(), QStringLiteral("house & garden")); // as the menu shows it
        item->trigger();
        QCOMPARE(wb.Box()->Text(), std::string("uma |house_&_garden|"));
    }

    // A very long translation shows its beginning in the menu and goes into the text whole.
    void longTranslationInTheMenu() {
        const std::string longOne = std::string(600, 'x') + " y";
        Workbench wb("uma casa", "[casa]=" + longOne + "\r\n");
        OpenMenu(wb, 6);
        QAction* item = wb.Main()->PopupMenu1->actions().constFirst();
        QCOMPARE(item->text().size(), 501);
        item->trigger();
        QCOMPARE(wb.Box()->Text(), "uma |" + std::string(600, 'x') + "_y|");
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
        Workbench wb("uma casa");
        InputBoxAnswers input;
        input.answers.push_back(answer);
        OpenMenu(wb, 6);
        wb.Main()->mnuAddNewTranslation->trigger();
        QCOMPARE(input.asked.size(), 1u);
        QCOMPARE(input.asked[0].caption, std::string("New Translation"));
        QCOMPARE(input.asked[0].preset, std::string());
        QCOMPARE(wb.Box()->Text(), std::string("uma casa"));
        QCOMPARE(QByteArray::fromStdString(wb.VocabFileBytes()), vocabFile);
        QCOMPARE(static_cast<int>(wb.Rows().size()), rows);
        QCOMPARE(wb.Box()->SelStart(), 4);
        QCOMPARE(wb.Box()->SelLength(), 0);
        QVERIFY(wb.Box()->isVisible());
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
            << QByteArray("say |hi| to all") << 4 << QByteArray("[hello]=hi\r\n") << QByteArray("hi");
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
        Workbench wb(text.toStdString());
        InputBoxAnswers input;
        input.answers.push_back(answer);
        OpenMenu(wb, pressAt);
        const std::string word = wb.Word();
        if (!storedDefault.isEmpty())
            FileConfig->WriteString("defaults", word, storedDefault.toStdString());
        const int p = wb.Box()->SelStart();

        wb.Main()->mnuTranslateAllAs->trigger();

        QCOMPARE(input.asked.size(), 1u);
        QCOMPARE(input.asked[0].caption, std::string("New Translation"));
        QCOMPARE(input.asked[0].prompt, std::string());
        QCOMPARE(QByteArray::fromStdString(input.asked[0].preset), storedDefault);
        QCOMPARE(QByteArray::fromStdString(wb.Box()->Text()), expectedText);
        // Only a changed text counts as changed.
        QCOMPARE(wb.Box()->document()->isModified(), expectedText != text);
        QCOMPARE(wb.Box()->SelStart(), p);
        QCOMPARE(wb.Box()->SelLength(), selLength);
        QCOMPARE(QByteArray::fromStdString(wb.VocabFileBytes()), vocabFile);
        QCOMPARE(QByteArray::fromStdString(ConfigValue(wb, "defaults", word)), defaultAfter);
        QCOMPARE(wb.Rows().size(), vocabFile.isEmpty() ? 0u : 1u);
        if (!vocabFile.isEmpty()) // the default display shows the new default at once
            QCOMPARE(wb.Main()->Label4->text(), QString::fromLatin1(defaultAfter));
        QVERIFY(wb.Box()->isVisible());
        QCOMPARE(wb.Main()->focusWidget(), wb.Box()); // the window may be inactive offscreen
        QVERIFY(!QApplication::overrideCursor());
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
        Workbench wb("a  b  c");
        InputBoxAnswers input;
        input.answers = {"o", "o"};
        if (pressAt)
            OpenMenu(wb, pressAt);
        else
            wb.Main()->PopupMenu1Popup(); // any opening of the menu picks a word first
        QCOMPARE(wb.Word(), std::string(pressAt ? "" : "-"));
        for (QAction* command : {wb.Main()->mnuAddNewTranslation, wb.Main()->mnuTranslateAllAs}) {
            QVERIFY(!command->isEnabled());
            command->trigger();
        }
        wb.Main()->MenuItem2Click(); // even when reached without the menu
        wb.Main()->MenuItem3Click();
        QCOMPARE(input.asked.size(), 1u); // "Add new translation" asks, then records nothing
        QCOMPARE(wb.Box()->Text(), std::string("a  b  c"));
        QCOMPARE(Vocab.EntryCount(), 0);
        QCOMPARE(wb.VocabFileBytes(), std::string());
        QVERIFY(wb.Rows().empty());
    }

    // The box is asked while the text box is hidden and the cursor busy; the rewrite is
    // one Ctrl+Z step; the next run offers the stored default.
    void translateAllAsAsksHiddenAndUndoes() {
        const std::string text = "we say hello and hello again";
        Workbench wb(text);
        std::vector<std::string> presets;
        const QRect toolBar = wb.Main()->ToolBar1->geometry();
        bool toolBarMoved = false;
        SetInputBoxHookForTesting([&](const std::string&, const std::string&,
                                      const std::string& preset) -> std::optional<std::string> {
            presets.push_back(preset);
            QApplication::processEvents(); // the hidden text box keeps its place
            toolBarMoved = toolBarMoved || wb.Main()->ToolBar1->geometry() != toolBar;
            if (!wb.Box()->isHidden() || !QApplication::overrideCursor()) return std::nullopt;
            return "good morning";
        });
        OpenMenu(wb, 9);
        wb.Main()->mnuTranslateAllAs->trigger();
        QCOMPARE(wb.Box()->Text(), std::string("we say |good_morning| and |good_morning| again"));
        wb.Box()->undo();
        QCOMPARE(wb.Box()->Text(), text);
        OpenMenu(wb, 9);
        wb.Main()->mnuTranslateAllAs->trigger();
        SetInputBoxHookForTesting(nullptr);
        QCOMPARE(presets, (std::vector<std::string>{"", "good_morning"}));
        QVERIFY(!toolBarMoved);
    }

    // A vocabulary file that a save may not replace (a folder stands there) is reported
    // at once and ends the command: the text stays, the text box is shown again and the
    // cursor is normal.
    void failedSaveLeavesTextBoxShown() {
        Workbench wb("say hello to all");
        QVERIFY(QDir().mkdir(QString::fromStdString(wb.folder.Path("default.tdv"))));
        MessageBoxRecorder messages;
        InputBoxAnswers input;
        input.answers.push_back("hi");
        OpenMenu(wb, 5);
        wb.Main()->mnuTranslateAllAs->trigger();
        QCOMPARE(wb.Box()->Text(), std::string("say hello to all"));
        QVERIFY(wb.Box()->isVisible());
        QVERIFY(!QApplication::overrideCursor());
        QCOMPARE(messages.Texts(MessageBoxCall::Error).size(), 1);
        QVERIFY(messages.Texts(MessageBoxCall::Error)[0].contains("default.tdv"));
    }
};

QTEST_MAIN(ContextMenuTest)
#include "context_menu_test.moc"
