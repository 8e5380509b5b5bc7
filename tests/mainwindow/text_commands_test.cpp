// The commands on the whole text: open and save (with the text file's own
// configuration file and its encoding), double spaces, word groups, clearing the
// marks, exit. Driven through the real main window, offscreen.
#include "data/config.h"
#include "data/text_file.h"
#include "data/vocab.h"
#include "mainwindow/text_rules.h"
#include "support/program_fixture.h"
#include "support/texts_off_thread.h"
#include "support/unprivileged.h"
#include "widgets/caption_tool_bar.h"
#include "widgets/text_box.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <sys/stat.h>

#include <optional>

Q_DECLARE_METATYPE(std::optional<std::string>)

class TextCommandsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TakeTextsOffThreadWhenAsked(); }
    // --- Whole-text commands ---

    void clearDoubleSpaces_data() {
        QTest::addColumn<std::string>("text");
        QTest::addColumn<std::string>("once");
        QTest::addColumn<std::string>("twice");
        QTest::newRow("runs of 2, 3, 4 spaces")
            << std::string("a  b   c    d") << std::string("a b  c  d") << std::string("a b c d");
        QTest::newRow("tabs and line breaks stay")
            << std::string("a\t\tb \r\n\r\n c") << std::string("a\t\tb \r\n\r\n c")
            << std::string("a\t\tb \r\n\r\n c");
    }
    void clearDoubleSpaces() {
        QFETCH(std::string, text);
        QFETCH(std::string, once);
        QFETCH(std::string, twice);
        ProgramFixture p({.shown = true});
        p.Box()->SetText(text);
        p.Click(p.Main()->btnClearDouble);
        QCOMPARE(p.Box()->Text(), once);
        p.Click(p.Main()->btnClearDouble);
        QCOMPARE(p.Box()->Text(), twice);
    }

    void clearText_data() {
        QTest::addColumn<std::string>("text");
        QTest::addColumn<std::string>("cleared");
        QTest::newRow("marks, three spaces, final line break")
            << std::string("|a casa|   |o gato|\r\n") << std::string("a casa  o gato");
        QTest::newRow("leading tab, spaces and empty lines")
            << std::string("\r\n\r\n \t  word  x") << std::string("word x");
        QTest::newRow("only blanks") << std::string("  \r\n \r\n  ") << std::string();
        QTest::newRow("spaces on both sides of a mark pair up")
            << std::string("a | b") << std::string("a b");
        QTest::newRow("spaces split by marks halve as one run")
            << std::string("a  |   | b|  ") << std::string("a   b");
    }
    void clearText() {
        QFETCH(std::string, text);
        QFETCH(std::string, cleared);
        ProgramFixture p({.shown = true});
        p.Box()->SetText(text);
        p.Click(p.Main()->btnClearText);
        QCOMPARE(p.Box()->Text(), cleared);
    }

    // A phrase is joined only where it stands as whole words: the characters around
    // it are word boundaries of picking or the ends of the text.
    void joinWordGroup_data() {
        QTest::addColumn<std::string>("text");
        QTest::addColumn<std::string>("phrase");
        QTest::addColumn<std::string>("grouped");
        QTest::newRow("not inside to bed or into bed")
            << std::string("go to bed, into bed, to be") << std::string("to be")
            << std::string("go to bed, into bed, to_be");
        QTest::newRow("start and end of the text")
            << std::string("to be or not to be") << std::string("to be")
            << std::string("to_be or not to_be");
        QTest::newRow("punctuation and line breaks around")
            << std::string("(to be)\r\nto be?\r\n\"to be\": to be!") << std::string("to be")
            << std::string("(to_be)\r\nto_be?\r\n\"to_be\": to_be!");
        QTest::newRow("word characters around: _ - | / and accents")
            << std::string("_to be to be- |to be| /to be \xE9to be") << std::string("to be")
            << std::string("_to be to be- |to be| /to be \xE9to be");
        QTest::newRow("case-sensitive")
            << std::string("New York, new york") << std::string("New York")
            << std::string("New_York, new york");
        QTest::newRow("a rejected place does not hide the next")
            << std::string("aa a a") << std::string("a a") << std::string("aa a_a");
        QTest::newRow("occurrences do not overlap")
            << std::string("a a a") << std::string("a a") << std::string("a_a a");
    }
    void joinWordGroup() {
        QFETCH(std::string, text);
        QFETCH(std::string, phrase);
        QFETCH(std::string, grouped);
        QCOMPARE(JoinWordGroup(text, phrase), grouped);
    }

    void defineGroup_data() {
        QTest::addColumn<std::string>("text");
        QTest::addColumn<int>("selStart");
        QTest::addColumn<int>("selLength");
        QTest::addColumn<bool>("cancel");
        // What the user leaves in the field; nullopt keeps the selected phrase.
        QTest::addColumn<std::optional<std::string>>("typed");
        QTest::addColumn<std::string>("grouped");
        const std::optional<std::string> keep;
        QTest::newRow("case-sensitive: only New York")
            << std::string("New York, new york") << 0 << 8 << false << keep
            << std::string("New_York, new york");
        QTest::newRow("whole words only, on every line")
            << std::string("to be or not to be\r\ninto bed") << 0 << 5 << false << keep
            << std::string("to_be or not to_be\r\ninto bed");
        QTest::newRow("a trailing space never joins the next word")
            << std::string("New York City") << 0 << 9 << false << keep
            << std::string("New York City");
        QTest::newRow("typed phrase")
            << std::string("New York, new york") << 3 << 0 << false
            << std::optional<std::string>("new york") << std::string("New York, new_york");
        QTest::newRow("nothing selected, empty field")
            << std::string("New York") << 4 << 0 << false << keep << std::string("New York");
        QTest::newRow("cancel changes nothing")
            << std::string("New York") << 0 << 8 << true << keep << std::string("New York");
    }
    void defineGroup() {
        QFETCH(std::string, text);
        QFETCH(int, selStart);
        QFETCH(int, selLength);
        QFETCH(bool, cancel);
        QFETCH(std::optional<std::string>, typed);
        QFETCH(std::string, grouped);
        ProgramFixture p({.shown = true});
        p.Box()->SetText(text);
        p.Box()->SetSelStart(selStart);
        p.Box()->SetSelLength(selLength);
        p.Main()->Edit1->setFocus(); // the command gives the focus back to the text box

        struct {
            std::string caption, prompt, preset;
            bool boxHidden = false, busy = false;
            QRect toolBar;
        } asked;
        const QRect toolBar = p.Main()->ToolBar1->geometry();
        SetInputBoxHookForTesting([&](const std::string& caption, const std::string& prompt,
                                      const std::string& preset) -> std::optional<std::string> {
            asked = {caption,
                     prompt,
                     preset,
                     p.Box()->isHidden(),
                     QApplication::overrideCursor() != nullptr,
                     p.Main()->ToolBar1->geometry()};
            if (cancel) return std::nullopt;
            return typed.value_or(preset);
        });
        p.Click(p.Main()->btnGroup);
        SetInputBoxHookForTesting(nullptr);

        QCOMPARE(asked.caption, std::string("Define Group"));
        QCOMPARE(asked.prompt, std::string("Phrase to join into one word group:"));
        QCOMPARE(asked.preset, text.substr(selStart, selLength));
        QVERIFY(asked.boxHidden);
        QVERIFY(asked.busy);
        QCOMPARE(asked.toolBar, toolBar); // the hidden text box keeps its place
        QCOMPARE(p.Box()->Text(), grouped);
        QVERIFY(p.Box()->isVisible());
        QVERIFY(p.Box()->hasFocus());
        QCOMPARE(p.Box()->SelStart(), selStart);
        QCOMPARE(p.Box()->SelLength(), 0);
        QVERIFY(!QApplication::overrideCursor());
    }

    // The real input box: a phrase pasted with its line breaks reads as one line.
    void phrasePastedIntoTheInputBox() {
        ProgramFixture p({.shown = true});
        SetInputBoxHookForTesting(nullptr);
        p.Box()->SetText("I love New York");
        QApplication::clipboard()->setText(QStringLiteral("New\r\nYork"));
        QString pasted;
        const ModalAnswer inputBox([&](QWidget* modal) {
            auto* edit = modal->findChild<QLineEdit*>();
            QVERIFY(edit);
            edit->selectAll();
            QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
            pasted = edit->text();
            QTest::keyClick(edit, Qt::Key_Return);
        });
        p.Click(p.Main()->btnGroup);
        QVERIFY(inputBox.Answered());
        QCOMPARE(pasted, QStringLiteral("New York"));
        QCOMPARE(p.Box()->Text(), std::string("I love New_York"));
    }

    // A command that leaves the text as it was adds no undo step and no unsaved change,
    // so no question about unsaved changes is asked for nothing.
    void unchangedTextStaysUnmodified_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<std::string>("text");
        QTest::newRow("Clear double spaces, none there") << "double" << std::string("a b\r\nc");
        QTest::newRow("Clear Text on a clean text") << "clear" << std::string("a b\r\nc");
        QTest::newRow("Define Group, phrase not in the text") << "group" << std::string("a b\r\nc");
        QTest::newRow("Translate, every word already marked")
            << "translate" << std::string("|um| |dois|,\r\n|tr\xEAs|");
    }
    void unchangedTextStaysUnmodified() {
        QFETCH(QString, command);
        QFETCH(std::string, text);
        ProgramFixture p({.shown = true});
        p.Box()->ResetText(text);
        p.inputs.answers.push_back("x y");
        QToolButton* button = command == "double"  ? p.Main()->btnClearDouble
                              : command == "clear" ? p.Main()->btnClearText
                              : command == "group" ? p.Main()->btnGroup
                                                   : p.Main()->btnTranslate;
        p.Click(button);
        QCOMPARE(p.Box()->Text(), text);
        QVERIFY(!p.Box()->document()->isModified());
        QVERIFY(!p.Box()->IsUndoAvailable());
        QVERIFY(p.boxes.calls.empty());
    }

    // --- Access keys ---

    // Each access key of the main window does one thing on the first press: a key the
    // tool bar shares with the panel presses the control the user sees underlined where
    // the focus is (in the panel the panel's button, elsewhere the tool bar's); one it
    // shares with the menu bar presses the tool bar button; F10 opens the menus.
    void accessKeys_data() {
        QTest::addColumn<QKeyCombination>("key");
        QTest::addColumn<bool>("inPanel"); // focus in the "New translation" box
        QTest::addColumn<QString>("effect");
        const auto alt = [](Qt::Key k) { return QKeyCombination(Qt::AltModifier, k); };
        QTest::newRow("Alt+O in the text: Open file") << alt(Qt::Key_O) << false << "open";
        QTest::newRow("Alt+O in the panel: Open file") << alt(Qt::Key_O) << true << "open";
        QTest::newRow("Alt+D in the text: Clear double spaces")
            << alt(Qt::Key_D) << false << "double";
        QTest::newRow("Alt+D in the panel: Add translation") << alt(Qt::Key_D) << true << "add";
        QTest::newRow("Alt+C in the text: Clear Text") << alt(Qt::Key_C) << false << "clear";
        QTest::newRow("Alt+C in the panel: Copy") << alt(Qt::Key_C) << true << "copy";
        QTest::newRow("Alt+G: Define Group") << alt(Qt::Key_G) << false << "group";
        QTest::newRow("Alt+T: Translate") << alt(Qt::Key_T) << true << "translate";
        QTest::newRow("Alt+S: Save Text") << alt(Qt::Key_S) << true << "save";
        QTest::newRow("Alt+N: the New translation box") << alt(Qt::Key_N) << false << "newBox";
        QTest::newRow("Alt+F: the File menu") << alt(Qt::Key_F) << true << "menu";
        QTest::newRow("F10: the File menu") << QKeyCombination(Qt::Key_F10) << false << "menu";
    }
    void accessKeys() {
        QFETCH(QKeyCombination, key);
        QFETCH(bool, inPanel);
        QFETCH(QString, effect);
        ProgramFixture p({.shown = true});
        p.Box()->ResetText("|a|  b");
        FileConfig->WriteString("alwaystranslate", "b", "x");
        p.Box()->SetSelStart(1);
        p.Main()->Memo1MouseDown(Qt::LeftButton, {}, {}); // "|a|" picked: the panel can add
        p.Main()->Edit1->setText(QStringLiteral("typed"));
        QWidget* focus = inPanel ? static_cast<QWidget*>(p.Main()->Edit1) : p.Box();
        focus->setFocus();
        QTRY_VERIFY(focus->hasFocus());

        QTest::keyClick(focus, key.key(), key.keyboardModifiers());

        if (effect == "open") QTRY_COMPARE(p.files.shown, 1);
        if (effect == "double") QTRY_COMPARE(p.Box()->Text(), std::string("|a| b"));
        if (effect == "clear") QTRY_COMPARE(p.Box()->Text(), std::string("a b"));
        if (effect == "group") QTRY_COMPARE(p.inputs.asked.size(), 1u);
        if (effect == "translate") QTRY_COMPARE(p.Box()->Text(), std::string("|a|  |x|"));
        if (effect == "save") QTRY_VERIFY(p.folder.Exists("defaulttext.txt"));
        if (effect == "newBox") QTRY_VERIFY(p.Main()->Edit1->hasFocus());
        if (effect == "menu") {
            QTRY_VERIFY(p.Main()->mnuFile->isVisible());
            p.Main()->mnuFile->hide();
        }
        if (effect == "add") QTRY_COMPARE(Vocab.EntryCount(), 1);
        if (effect == "copy") QTRY_COMPARE(p.Main()->Edit1->text(), QStringLiteral("|a|"));
        // Nothing else was pressed: not the panel's buttons from elsewhere, nor a command
        // on the text from the panel.
        QCOMPARE(p.Main()->Edit1->text(),
                 effect == "copy" ? QStringLiteral("|a|") : QStringLiteral("typed"));
        QCOMPARE(Vocab.EntryCount(), effect == "add" ? 1 : 0);
        QCOMPARE(p.files.shown, effect == "open" ? 1 : 0);
        if (effect == "add" || effect == "copy") QCOMPARE(p.Box()->Text(), std::string("|a|  b"));
    }

    // In the panel a key whose button is disabled does nothing, rather than running
    // the tool bar's command of that key on the text.
    void accessKeyOfADisabledPanelButton() {
        ProgramFixture p({.shown = true});
        p.Box()->ResetText("a  b");
        p.Main()->Edit1->setFocus();
        QTRY_VERIFY(p.Main()->Edit1->hasFocus());
        QVERIFY(!p.Main()->btnAddTranslation->isEnabled()); // no word picked
        QTest::keyClick(p.Main()->Edit1, Qt::Key_D, Qt::AltModifier);
        QTest::qWait(300); // a pressed button clicks after 100 ms
        QCOMPARE(p.Box()->Text(), std::string("a  b"));
    }

    // --- Open and Save Text ---

    // Each file opens as CR LF text in the text box and "&Save Text" writes it back in
    // the encoding it was read in, with the line breaks it had (those of its first line).
    void openAndSave_data() {
        QTest::addColumn<std::string>("bytes");
        QTest::addColumn<std::string>("text");
        QTest::addColumn<std::string>("saved");
        QTest::addColumn<int>("unmappable");
        QTest::newRow("LF only, final line end")
            << std::string("one\ntwo\n") << std::string("one\r\ntwo") << std::string("one\ntwo")
            << 0;
        QTest::newRow("CR only") << std::string("one\rtwo") << std::string("one\r\ntwo")
                                 << std::string("one\rtwo") << 0;
        QTest::newRow("UTF-8 with LF")
            << std::string("Ol\xC3\xA1\nmundo\n\nfim") << std::string("Ol\xE1\r\nmundo\r\n\r\nfim")
            << std::string("Ol\xC3\xA1\nmundo\n\nfim") << 0;
        QTest::newRow("CR LF, empty line kept")
            << std::string("one\r\n\r\ntwo\r\n") << std::string("one\r\n\r\ntwo")
            << std::string("one\r\n\r\ntwo") << 0;
        QTest::newRow("Windows-1252") << std::string("Ol\xE1 \x80\n") << std::string("Ol\xE1 \x80")
                                      << std::string("Ol\xE1 \x80") << 0;
        QTest::newRow("UTF-8, same words")
            << std::string("Ol\xC3\xA1 \xE2\x82\xAC\n") << std::string("Ol\xE1 \x80")
            << std::string("Ol\xC3\xA1 \xE2\x82\xAC") << 0;
        QTest::newRow("UTF-8 with byte-order mark")
            << std::string("\xEF\xBB\xBFhi\r\n") << std::string("hi")
            << std::string("\xEF\xBB\xBFhi") << 0;
        QTest::newRow("UTF-8 beyond Windows-1252")
            << std::string("\xCE\xA9 \xF0\x9F\x98\x80 caf\xC3\xA9") << std::string("? ? caf\xE9")
            << std::string("? ? caf\xC3\xA9") << 2;
        QTest::newRow("empty file") << std::string() << std::string() << std::string() << 0;
    }
    void openAndSave() {
        QFETCH(std::string, bytes);
        QFETCH(std::string, text);
        QFETCH(std::string, saved);
        QFETCH(int, unmappable);
        ProgramFixture p({.shown = true});
        const std::string file = p.folder.Path("story.txt");
        p.folder.Write("story.txt", bytes);

        p.Open(file);
        QCOMPARE(p.files.shown, 1);
        QVERIFY(p.Errors().isEmpty());
        QCOMPARE(p.Box()->Text(), text);
        QVERIFY(p.Box()->isVisible());
        QVERIFY(!p.Box()->document()->isModified());
        const QStringList notices = p.Messages();
        QCOMPARE(notices.size(), unmappable ? 1 : 0);
        if (unmappable) QVERIFY(notices[0].startsWith(QString::number(unmappable) + " characters"));

        // Saving over characters shown as "?" asks first; here the answer is to overwrite.
        p.boxes.answers.push_back(QMessageBox::Save);
        p.Click(p.Main()->btnSaveText);
        QCOMPARE(p.Questions().size(), unmappable ? 1 : 0);
        QVERIFY(p.Errors().isEmpty());
        QCOMPARE(p.folder.Read("story.txt"), saved);
        QVERIFY(!p.folder.Exists("defaulttext.txt"));
    }

    // "Save &As..." writes the text in the chosen encoding (the text's own offered
    // first), gives the new file a copy of the current settings and makes it the
    // text's file: "&Save Text" then writes there.
    void saveAs_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<std::string>("bytes");
        QTest::newRow("Windows-1252") << "Text, Windows-1252 (*.txt)" << std::string("Ol\xE1 \x80");
        QTest::newRow("UTF-8") << "Text, UTF-8 (*.txt)" << std::string("Ol\xC3\xA1 \xE2\x82\xAC");
        QTest::newRow("UTF-8 with byte-order mark")
            << "Text, UTF-8 with byte-order mark (*.txt)"
            << std::string("\xEF\xBB\xBFOl\xC3\xA1 \xE2\x82\xAC");
    }
    void saveAs() {
        QFETCH(QString, filter);
        QFETCH(std::string, bytes);
        ProgramFixture p({.shown = true});
        p.Box()->SetText("Ol\xE1 \x80");
        FileConfig->WriteString("alwaystranslate", "casa", "house");
        const std::string settings = p.folder.Read("defaulttext.txt.cfg");
        QString offered;
        SetFileDialogHookForTesting([&](QFileDialog* d) -> std::optional<std::string> {
            offered = d->selectedNameFilter();
            d->selectNameFilter(filter);
            return p.folder.Path("new.txt");
        });
        QTest::keyClick(p.Main(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        SetFileDialogHookForTesting(nullptr);

        QVERIFY(p.Errors().isEmpty());
        QCOMPARE(offered, QStringLiteral("Text, Windows-1252 (*.txt)"));
        QCOMPARE(p.folder.Read("new.txt"), bytes);
        QCOMPARE(p.folder.Read("new.txt.cfg"), settings);
        QCOMPARE(p.folder.Read("defaulttext.txt.cfg"), settings);
        QCOMPARE(FileConfig->FileName(), p.folder.Path("new.txt.cfg"));
        QVERIFY(!p.Box()->document()->isModified());

        QTest::keyClicks(p.Box(), "x");
        p.Click(p.Main()->btnSaveText);
        const std::size_t start = bytes.find('O'); // after the byte-order mark, if any
        QCOMPARE(p.folder.Read("new.txt"), bytes.substr(0, start) + "x" + bytes.substr(start));
        QVERIFY(!p.folder.Exists("defaulttext.txt"));
    }

    // "Save &As..." over a text that has a settings file of its own asks before that
    // file's fixed and default translations go: Keep leaves it and makes it the saved
    // text's settings, Replace writes this text's settings over it, Cancel writes
    // nothing at all.
    void saveAsOverAnotherTextsSettings_data() {
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<QString>("settingsAfter"); // "theirs" or "ours"
        QTest::newRow("Keep") << QMessageBox::No << true << "theirs";
        QTest::newRow("Replace") << QMessageBox::Yes << true << "ours";
        QTest::newRow("Cancel") << QMessageBox::Cancel << false << "theirs";
    }
    void saveAsOverAnotherTextsSettings() {
        QFETCH(QMessageBox::StandardButton, answer);
        QFETCH(bool, saved);
        QFETCH(QString, settingsAfter);
        ProgramFixture p({.shown = true});
        p.Box()->SetText("novo texto");
        FileConfig->WriteString("alwaystranslate", "casa", "house");
        const std::string ours = p.folder.Read("defaulttext.txt.cfg");
        const std::string theirs = "[alwaystranslate]\r\ngato=cat\r\n";
        p.folder.Write("taxi.txt", "old text");
        p.folder.Write("taxi.txt.cfg", theirs);
        SetFileDialogHookForTesting(
            [&](QFileDialog*) -> std::optional<std::string> { return p.folder.Path("taxi.txt"); });
        p.boxes.answers.push_back(answer);
        p.Main()->mnuSaveAs->trigger();
        SetFileDialogHookForTesting(nullptr);

        QCOMPARE(p.Questions().size(), 1);
        QVERIFY2(p.Questions()[0].contains("taxi.txt.cfg"), qPrintable(p.Questions()[0]));
        QCOMPARE(p.folder.Read("taxi.txt"), std::string(saved ? "novo texto" : "old text"));
        QCOMPARE(p.folder.Read("taxi.txt.cfg"), settingsAfter == "ours" ? ours : theirs);
        QCOMPARE(FileConfig->FileName(),
                 p.folder.Path(saved ? "taxi.txt.cfg" : "defaulttext.txt.cfg"));
        QCOMPARE(p.folder.Read("defaulttext.txt.cfg"), ours);
    }

    // "&Save Text" over a UTF-8 file whose characters show as "?" asks first and offers
    // "Save &As..." (the text's UTF-8 offered first); "&Overwrite" is tested with the
    // file formats above.
    void saveOverLostCharacters_data() {
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::addColumn<bool>("chooseNewFile");
        QTest::addColumn<bool>("savedAs");
        QTest::newRow("Cancel writes nothing") << QMessageBox::Cancel << false << false;
        QTest::newRow("Save As, a new file") << QMessageBox::Yes << true << true;
        QTest::newRow("Save As, dialog cancelled") << QMessageBox::Yes << false << false;
    }
    void saveOverLostCharacters() {
        QFETCH(QMessageBox::StandardButton, answer);
        QFETCH(bool, chooseNewFile);
        QFETCH(bool, savedAs);
        ProgramFixture p({.shown = true});
        const std::string original = "\xCE\xA9 caf\xC3\xA9";
        p.folder.Write("story.txt", original);
        p.Open(p.folder.Path("story.txt"));
        QTest::keyClicks(p.Box(), "x");
        QString offered;
        SetFileDialogHookForTesting([&](QFileDialog* d) -> std::optional<std::string> {
            offered = d->selectedNameFilter();
            if (!chooseNewFile) return std::nullopt;
            return p.folder.Path("copy.txt");
        });
        p.boxes.answers.push_back(answer);
        p.Click(p.Main()->btnSaveText);
        SetFileDialogHookForTesting(nullptr);

        const QStringList questions = p.Questions();
        QCOMPARE(questions.size(), 1);
        QVERIFY(questions[0].startsWith("story.txt has 1 character that Windows-1252 cannot hold"));
        const QString utf8 = QStringLiteral("Text, UTF-8 (*.txt)");
        QCOMPARE(offered, answer == QMessageBox::Yes ? utf8 : QString());
        QCOMPARE(p.folder.Read("story.txt"), original);
        QCOMPARE(p.folder.Exists("copy.txt"), savedAs);
        if (savedAs) QCOMPARE(p.folder.Read("copy.txt"), std::string("x? caf\xC3\xA9"));
        QCOMPARE(p.Box()->document()->isModified(), !savedAs);

        // The file written now holds every character of the text: no more question.
        p.Click(p.Main()->btnSaveText);
        QCOMPARE(p.Questions().size(), savedAs ? 1 : 2);
    }

    // The open dialog itself: in the file's folder, the user types its name and
    // presses Enter.
    void openThroughTheDialog() {
        ProgramFixture p({.shown = true});
        SetFileDialogHookForTesting(nullptr);
        p.folder.Write("real.txt", "chosen\n");
        p.Main()->OpenDialog1->setDirectory(QString::fromStdString(p.folder.Dir()));
        bool typed = false;
        const ModalAnswer dialog([&](QWidget* modal) {
            auto* name = modal->findChild<QLineEdit*>("fileNameEdit");
            QVERIFY(name);
            QTest::keyClicks(name, "real.txt");
            QTest::keyClick(name, Qt::Key_Return);
            typed = true;
        });
        p.Main()->mnuOpenFile->trigger();
        QVERIFY(typed);
        QCOMPARE(p.Box()->Text(), std::string("chosen"));
        QCOMPARE(FileConfig->FileName(), p.folder.Path("real.txt.cfg"));
    }

    // "All Files (*.*)" keeps its caption and lists every file, also names without a
    // dot; "Text Files (*.txt)" lists the text files.
    void openDialogFilters() {
        ProgramFixture p({.shown = true});
        SetFileDialogHookForTesting(nullptr);
        const QString texts = QString::fromStdString(p.folder.Path("texts"));
        QVERIFY(QDir().mkpath(texts));
        for (const char* name : {"README", "story.txt", "data.csv"})
            WriteFileAtomic(texts.toStdString() + "/" + name, "x");
        p.Main()->OpenDialog1->setDirectory(texts);
        QStringList filters, textFiles, allFiles;
        const ModalAnswer dialog([&](QWidget* modal) {
            auto* combo = modal->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            auto* view = modal->findChild<QTreeView*>(QStringLiteral("treeView"));
            QVERIFY(combo && view);
            for (int i = 0; i < combo->count(); ++i) filters << combo->itemText(i);
            const auto listed = [view] {
                QStringList names;
                for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row)
                    names << view->model()->index(row, 0, view->rootIndex()).data().toString();
                names.sort();
                return names;
            };
            QTRY_COMPARE(listed(), QStringList{"story.txt"});
            textFiles = listed();
            combo->setFocus();
            QTest::keyClick(combo, Qt::Key_Down); // the user picks the second filter
            QTRY_COMPARE(listed().size(), 3);
            allFiles = listed();
        });
        p.Main()->mnuOpenFile->trigger();
        QVERIFY(dialog.Answered());
        QCOMPARE(filters, (QStringList{"Text Files (*.txt)", "All Files (*.*)"}));
        QCOMPARE(textFiles, QStringList{"story.txt"});
        QCOMPARE(allFiles, (QStringList{"README", "data.csv", "story.txt"}));
    }

    // Opening switches to the file's own configuration file: created empty at once
    // when missing, read when present, and read afresh when the same file is opened again.
    void openSwitchesTheConfigurationFile() {
        ProgramFixture p({.shown = true});
        p.folder.Write("a.txt", "a");
        p.folder.Write("b.txt", "b");
        p.folder.Write("b.txt.cfg", "[alwaystranslate]\r\nhouse=casa\r\n");

        p.Open(p.folder.Path("a.txt"));
        QVERIFY(p.folder.Exists("a.txt.cfg"));
        QCOMPARE(p.folder.Read("a.txt.cfg"), std::string());
        QCOMPARE(FileConfig->FileName(), p.folder.Path("a.txt.cfg"));

        p.Open(p.folder.Path("b.txt"));
        QCOMPARE(FileConfig->ReadString("alwaystranslate", "house", "-"), std::string("casa"));
        FileConfig->WriteString("defaults", "cat", "gato");
        p.folder.Write("b.txt.cfg", p.folder.Read("b.txt.cfg") + "[other]\r\nk=v\r\n");

        p.Open(p.folder.Path("b.txt"));
        QVERIFY(p.boxes.calls.empty());
        QCOMPARE(FileConfig->ReadString("defaults", "cat", "-"), std::string("gato"));
        QCOMPARE(FileConfig->ReadString("other", "k", "-"), std::string("v"));
    }

    void openUnreadableFile_data() {
        QTest::addColumn<std::string>("name");
        QTest::newRow("a folder") << std::string("folder.txt");
        QTest::newRow("a file that is gone") << std::string("gone.txt");
    }
    void openUnreadableFile() {
        QFETCH(std::string, name);
        ProgramFixture p({.shown = true});
        QVERIFY(QDir().mkpath(QString::fromStdString(p.folder.Path("folder.txt"))));
        const std::string before = p.Box()->Text();
        const IniFile* config = FileConfig.get();

        p.Open(p.folder.Path(name));
        QCOMPARE(p.Errors().size(), 1);
        QVERIFY(p.Errors()[0].contains(QString::fromStdString(name)));
        QCOMPARE(p.Box()->Text(), before);
        QCOMPARE(FileConfig.get(), config);
        QVERIFY(p.Box()->isVisible());
        QVERIFY(!p.folder.Exists(name + ".cfg"));

        // The text still belongs to the default text file.
        p.Click(p.Main()->btnSaveText);
        QCOMPARE(p.folder.Read("defaulttext.txt"), before);
    }

    // A file the text box cannot show well is refused with the limits it passed, before
    // anything changes; the size is checked before the file is read.
    void openTooLargeFile_data() {
        QTest::addColumn<std::size_t>("size");
        QTest::addColumn<std::size_t>("line");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a line too long")
            << kMaxTextLine + 5 << kMaxTextLine + 1 << "a line of 1048577";
        QTest::newRow("too large (a sparse file)")
            << kMaxTextBytes + 1 << std::size_t{0} << "too large";
    }
    void openTooLargeFile() {
        QFETCH(std::size_t, size);
        QFETCH(std::size_t, line);
        QFETCH(QString, reason);
        ProgramFixture p({.shown = true});
        const std::string path = p.folder.Path("big.txt");
        if (line > 0) {
            p.folder.Write("big.txt", "ab\r\n" + std::string(line, 'x') + "\r\n");
        } else {
            QFile f(QString::fromStdString(path));
            QVERIFY(f.open(QIODevice::WriteOnly) && f.resize(static_cast<qint64>(size)));
        }
        const std::string before = p.Box()->Text();
        p.Open(path);
        QCOMPARE(p.Errors().size(), 1);
        QVERIFY2(p.Errors()[0].contains(reason), qPrintable(p.Errors()[0]));
        QVERIFY(p.Errors()[0].contains("big.txt"));
        QCOMPARE(p.Box()->Text(), before);
        QVERIFY(!p.folder.Exists("big.txt.cfg"));
    }

    // A text whose settings file can be neither read nor created is not opened: its
    // settings would otherwise go to the previous text's file.
    void openRefusedWhenSettingsCannotBeUsed_data() {
        QTest::addColumn<bool>("readOnlyFolder");
        QTest::addColumn<QString>("reason");
        QTest::newRow("settings file is a folder") << false << "";
        QTest::newRow("read-only folder without a settings file") << true << "Permission denied";
    }
    void openRefusedWhenSettingsCannotBeUsed() {
        QFETCH(bool, readOnlyFolder);
        QFETCH(QString, reason);
        ProgramFixture p({.shown = true});
        ::chmod(p.folder.Dir().c_str(), 0755); // reachable for the unprivileged user
        const QString sub = QString::fromStdString(p.folder.Path("texts"));
        QVERIFY(QDir().mkpath(sub));
        const std::string file = sub.toStdString() + "/b.txt";
        WriteFileAtomic(file, "new text\n");
        if (!readOnlyFolder) QVERIFY(QDir().mkpath(sub + "/b.txt.cfg"));
        QTest::keyClicks(p.Box(), "typed ");
        const std::string before = p.Box()->Text();
        const IniFile* config = FileConfig.get();

        p.boxes.answers.push_back(QMessageBox::Discard); // the question about the typed text
        {
            ::chmod(sub.toLocal8Bit().constData(), readOnlyFolder ? 0555 : 0755);
            AsUnprivilegedUser user;
            p.Open(file);
        }
        ::chmod(sub.toLocal8Bit().constData(), 0755);
        QCOMPARE(p.Errors().size(), 1);
        QVERIFY2(p.Errors()[0].contains("b.txt.cfg") && p.Errors()[0].contains(reason),
                 qPrintable(p.Errors()[0]));
        QCOMPARE(p.Box()->Text(), before);
        QVERIFY(p.Box()->document()->isModified());
        QCOMPARE(FileConfig.get(), config);
        QVERIFY(p.Box()->isVisible());
        QVERIFY(p.Messages().isEmpty());

        // The text still belongs to the default text file; b.txt stays as it was.
        p.Click(p.Main()->btnSaveText);
        QCOMPARE(p.folder.Read("defaulttext.txt"), before);
        QCOMPARE(ReadWholeFile(file), std::string("new text\n"));
    }

    void openAsksBeforeDroppingChanges_data() {
        QTest::addColumn<bool>("edit");
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::addColumn<bool>("opened");
        QTest::addColumn<bool>("saved");
        QTest::newRow("unchanged text: no question")
            << false << QMessageBox::Cancel << true << false;
        QTest::newRow("save, then open") << true << QMessageBox::Save << true << true;
        QTest::newRow("discard, then open") << true << QMessageBox::Discard << true << false;
        QTest::newRow("cancel: no dialog, text kept")
            << true << QMessageBox::Cancel << false << false;
    }
    void openAsksBeforeDroppingChanges() {
        QFETCH(bool, edit);
        QFETCH(QMessageBox::StandardButton, answer);
        QFETCH(bool, opened);
        QFETCH(bool, saved);
        ProgramFixture p({.shown = true});
        p.folder.Write("a.txt", "opened");
        if (edit) QTest::keyClicks(p.Box(), "typed ");
        const std::string edited = p.Box()->Text();

        p.boxes.answers.push_back(answer);
        p.Open(p.folder.Path("a.txt"));
        QCOMPARE(p.Questions().size(), edit ? 1 : 0);
        QCOMPARE(p.files.shown, opened ? 1 : 0);
        QCOMPARE(p.Box()->Text(), opened ? std::string("opened") : edited);
        QCOMPARE(p.folder.Exists("defaulttext.txt"), saved);
        if (saved) QCOMPARE(p.folder.Read("defaulttext.txt"), edited);
    }

    // Before any open the text belongs to the default text file; Ctrl+S saves too, and
    // a saved text needs no question before the next open.
    void saveTextBeforeAnyOpen() {
        ProgramFixture p({.shown = true});
        QTest::keyClicks(p.Box(), "x");
        QTest::keyClick(p.Main(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(p.folder.Read("defaulttext.txt"), "x" + kInitialText);
        p.Open(p.folder.Path("defaulttext.txt"));
        QVERIFY(p.Questions().isEmpty());
        QCOMPARE(p.files.shown, 1);
    }

    // Closing an opened file's changed text first asks whether to save it there; then
    // the close goes on as always, the text also going to the default text file.
    void closeAsksAboutAnOpenedFile_data() {
        QTest::addColumn<bool>("opened");
        QTest::addColumn<bool>("edit");
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<std::string>("openedFile");
        const std::string unchanged = "one\ntwo\n", edited = "xone\ntwo";
        QTest::newRow("default text changed: no question")
            << false << true << QMessageBox::Cancel << false << true << unchanged;
        QTest::newRow("opened file unchanged: no question")
            << true << false << QMessageBox::Cancel << false << true << unchanged;
        QTest::newRow("Save writes the opened file")
            << true << true << QMessageBox::Save << true << true << edited;
        QTest::newRow("Discard leaves the opened file")
            << true << true << QMessageBox::Discard << true << true << unchanged;
        QTest::newRow("Cancel keeps the window open")
            << true << true << QMessageBox::Cancel << true << false << unchanged;
    }
    void closeAsksAboutAnOpenedFile() {
        QFETCH(bool, opened);
        QFETCH(bool, edit);
        QFETCH(QMessageBox::StandardButton, answer);
        QFETCH(bool, asked);
        QFETCH(bool, closed);
        QFETCH(std::string, openedFile);
        ProgramFixture p({.shown = true});
        p.folder.Write("a.txt", "one\ntwo\n");
        if (opened) p.Open(p.folder.Path("a.txt"));
        if (edit) QTest::keyClicks(p.Box(), "x");
        const std::string text = p.Box()->Text();

        p.boxes.answers.push_back(answer);
        p.Main()->mnuExit->trigger();

        const QStringList questions = p.Questions();
        // The file is named in full: the question may end in writing it.
        const QString full = QString::fromStdString(p.folder.Path("a.txt"));
        QCOMPARE(questions, asked ? QStringList{"Save changes to " + full + "?"} : QStringList());
        QCOMPARE(p.Main()->isVisible(), !closed);
        QCOMPARE(p.folder.Read("a.txt"), openedFile);
        QCOMPARE(p.folder.Exists("defaulttext.txt"), closed);
        if (closed) QCOMPARE(p.folder.Read("defaulttext.txt"), text);
    }
};

QTEST_MAIN(TextCommandsTest)
#include "text_commands_test.moc"
