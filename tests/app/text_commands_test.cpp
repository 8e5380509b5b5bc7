// The commands on the whole text: open and save (with the text file's own
// configuration file and its encoding), double spaces, word groups, clearing the
// marks, exit. Driven through the real main window, offscreen.
#include "app/memo_box.h"
#include "app/tool_bar.h"
#include "data/config.h"
#include "data/text_file.h"
#include "support/app_fixture.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <optional>

// Registers std::optional<std::string> as a metatype so the "typed" column of defineGroup_data can
// hold it and QFETCH can read it back.
Q_DECLARE_METATYPE(std::optional<std::string>)

namespace {

// A started program in a fresh folder, its window shown, every dialog answered here.
struct Program {
    // Members are built in declaration order; main and box read running, so they must stay below
    // it, and the folder, recorders and answer lists are all constructed before running is.
    TempAppFolder folder;
    MessageBoxRecorder boxes;
    InputBoxAnswers inputs;
    FileDialogAnswers files;
    RunningProgram running;
    TfrmMain* main = running.Main();
    TMemoBox* box = main->memMainTextBox;

    Program() {
        main->show();
        main->activateWindow();
        // Waits until the window is really active, so later key clicks, Ctrl+S and the focus
        // checks reach it.
        QVERIFY(QTest::qWaitForWindowActive(main));
    }
    void Click(QToolButton* button) const { QTest::mouseClick(button, Qt::LeftButton); }
    // Chooses the file in the open dialog, after whatever the question gets as answer.
    void Open(const std::string& path) {
        // The answer is queued before the trigger because the file dialog is asked while the menu
        // action runs.
        files.answers.push_back(path);
        main->mnuOpenFile->trigger();
    }
    // Keeps only the texts of recorded error boxes, leaving questions and notices aside.
    QStringList Errors() const { return boxes.Texts(MessageBoxCall::Error); }
};

} // namespace

class TextCommandsTest : public QObject {
    Q_OBJECT
private slots:
    // --- Text files and their encodings (no widgets) ---

    void decodeText_data() {
        QTest::addColumn<std::string>("bytes");
        QTest::addColumn<std::string>("text");
        QTest::addColumn<TextEncoding>("encoding");
        QTest::addColumn<int>("unmappable");
        // Input that is not valid UTF-8 and carries no mark is taken as Windows-1252, so its bytes
        // come back unchanged.
        const auto cp = TextEncoding::Windows1252;
        QTest::newRow("ASCII only") << std::string("plain\r\n") << std::string("plain\r\n") << cp
                                    << 0;
        // Same text as the UTF-8 row below: both decode to one byte per character.
        QTest::newRow("Windows-1252 letters") << std::string("Ol\xE1 \x80") << std::string("Ol\xE1 \x80")
                                              << cp << 0;
        QTest::newRow("valid UTF-8") << std::string("Ol\xC3\xA1 \xE2\x82\xAC")
                                     << std::string("Ol\xE1 \x80") << TextEncoding::Utf8 << 0;
        QTest::newRow("byte-order mark dropped")
            << std::string("\xEF\xBB\xBFhi") << std::string("hi") << TextEncoding::Utf8WithBom << 0;
        // Each character with no Windows-1252 byte becomes one '?' and counts once: two such
        // characters give "?-?" and 2.
        QTest::newRow("outside Windows-1252, two and four bytes")
            << std::string("\xCE\xA9-\xF0\x9F\x98\x80") << std::string("?-?") << TextEncoding::Utf8
            << 2;
        // Invalid UTF-8 with no mark falls back to Windows-1252 as a whole, so nothing is counted
        // as unmappable.
        QTest::newRow("overlong form is not UTF-8")
            << std::string("\xC0\xAF") << std::string("\xC0\xAF") << cp << 0;
        QTest::newRow("surrogate is not UTF-8")
            << std::string("\xED\xA0\x80") << std::string("\xED\xA0\x80") << cp << 0;
        QTest::newRow("cut-off sequence is not UTF-8")
            << std::string("caf\xC3") << std::string("caf\xC3") << cp << 0;
        // After a byte-order mark the text stays UTF-8 even when broken: the bad byte becomes '?'
        // and is counted as 1.
        QTest::newRow("malformed byte after a mark counts")
            << std::string("\xEF\xBB\xBF" "a\xFF" "b") << std::string("a?b")
            << TextEncoding::Utf8WithBom << 1;
    }
    void decodeText() {
        QFETCH(std::string, bytes);
        QFETCH(std::string, text);
        QFETCH(TextEncoding, encoding);
        QFETCH(int, unmappable);
        // One call returns the text, the encoding it guessed and the count of characters it had to
        // replace.
        const DecodedText decoded = DecodeText(bytes);
        QCOMPARE(decoded.text, text);
        QCOMPARE(decoded.encoding, encoding);
        QCOMPARE(decoded.unmappable, std::size_t(unmappable));
    }

    // Encoding and then decoding must give back every byte value as text with no loss, both with
    // and without the mark.
    void everyByteRoundTripsThroughUtf8() {
        std::string all;
        // Byte 0 is left out; every other value 1 to 255 appears once.
        for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
        for (TextEncoding encoding : {TextEncoding::Utf8, TextEncoding::Utf8WithBom}) {
            const DecodedText back = DecodeText(EncodeText(all, encoding));
            QCOMPARE(back.text, all);
            QCOMPARE(back.encoding, encoding);
            QCOMPARE(back.unmappable, std::size_t(0));
        }
    }

    // --- Whole-text commands ---

    void clearDoubleSpaces_data() {
        QTest::addColumn<std::string>("text");
        QTest::addColumn<std::string>("once");
        QTest::addColumn<std::string>("twice");
        // One press turns each pair of spaces into one, working left to right: runs of 2, 3 and 4
        // become 1, 2 and 2, and a second press brings them all to 1.
        QTest::newRow("runs of 2, 3, 4 spaces") << std::string("a  b   c    d")
                                                << std::string("a b  c  d") << std::string("a b c d");
        // Only spaces are paired; tabs, CR LF and single spaces beside them are left as they are.
        QTest::newRow("tabs and line breaks stay")
            << std::string("a\t\tb \r\n\r\n c") << std::string("a\t\tb \r\n\r\n c")
            << std::string("a\t\tb \r\n\r\n c");
    }
    void clearDoubleSpaces() {
        QFETCH(std::string, text);
        QFETCH(std::string, once);
        QFETCH(std::string, twice);
        Program p;
        p.box->SetText(text);
        // Pressed twice so the test shows the command halves runs rather than collapsing them.
        p.Click(p.main->btnClearDouble);
        QCOMPARE(p.box->Text(), once);
        p.Click(p.main->btnClearDouble);
        QCOMPARE(p.box->Text(), twice);
    }

    void clearText_data() {
        QTest::addColumn<std::string>("text");
        QTest::addColumn<std::string>("cleared");
        // Removing the marks leaves a run of three spaces, which halves to two; the final line
        // break is dropped.
        QTest::newRow("marks, three spaces, final line break")
            << std::string("|a casa|   |o gato|\r\n") << std::string("a casa  o gato");
        // Leading blanks and empty lines go, and the two spaces between words halve to one.
        QTest::newRow("leading tab, spaces and empty lines")
            << std::string("\r\n\r\n \t  word  x") << std::string("word x");
        QTest::newRow("only blanks") << std::string("  \r\n \r\n  ") << std::string();
        QTest::newRow("spaces on both sides of a mark pair up") << std::string("a | b") << std::string("a b");
        // Dropping the marks joins 2, 3 and 1 spaces into a run of 6, which halves to 3; trailing
        // spaces are trimmed.
        QTest::newRow("spaces split by marks halve as one run")
            << std::string("a  |   | b|  ") << std::string("a   b");
    }
    void clearText() {
        QFETCH(std::string, text);
        QFETCH(std::string, cleared);
        Program p;
        p.box->SetText(text);
        p.Click(p.main->btnClearText);
        QCOMPARE(p.box->Text(), cleared);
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
        // Matching is case-sensitive: only the capitalised "New York" gets its space turned into
        // '_'.
        QTest::newRow("case-sensitive: only New York")
            << std::string("New York, new york") << 0 << 8 << false << keep
            << std::string("New_York, new york");
        // Occurrences inside longer words and on later lines are joined too, so "into bed" becomes
        // "into_bed".
        QTest::newRow("inside longer words, on every line")
            << std::string("to be or not to be\r\ninto bed") << 0 << 5 << false << keep
            << std::string("to_be or not to_be\r\ninto_bed");
        // A selected trailing space is part of the phrase, so it also becomes '_' and joins
        // "City".
        QTest::newRow("trailing space joins the next word")
            << std::string("New York City") << 0 << 9 << false << keep
            << std::string("New_York_City");
        // With nothing selected the field starts empty; the typed lowercase phrase then matches
        // only the second occurrence.
        QTest::newRow("typed phrase") << std::string("New York, new york") << 3 << 0 << false
                                      << std::optional<std::string>("new york")
                                      << std::string("New York, new_york");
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
        Program p;
        p.box->SetText(text);
        p.box->SetSelStart(selStart);
        p.box->SetSelLength(selLength);
        // Focus is moved away first so the hasFocus check below proves the command returns it to
        // the text box.
        p.main->Edit1->setFocus(); // the command gives the focus back to the text box

        // Snapshot of what the program looked like while the question was open: captions, hidden
        // text box, busy cursor and tool bar place.
        struct {
            std::string caption, prompt, preset;
            bool boxHidden = false, busy = false;
            QRect toolBar;
        } asked;
        const QRect toolBar = p.main->ToolBar1->geometry();
        // Stands in for the input box: cancel returns nullopt, otherwise the typed text, or the
        // preset unchanged when nothing was typed.
        SetInputBoxHookForTesting([&](const std::string& caption, const std::string& prompt,
                                      const std::string& preset) -> std::optional<std::string> {
            asked = {caption, prompt, preset, p.box->isHidden(),
                     QApplication::overrideCursor() != nullptr, p.main->ToolBar1->geometry()};
            if (cancel) return std::nullopt;
            return typed.value_or(preset);
        });
        p.Click(p.main->btnGroup);
        // Cleared right after the click so the lambda, which refers to this function's locals, is
        // not left installed.
        SetInputBoxHookForTesting(nullptr);

        QCOMPARE(asked.caption, std::string("Define Group"));
        QCOMPARE(asked.prompt, std::string("Phrase to join into one word group:"));
        // The preset is the current selection, for example the first 8 characters "New York" in
        // row one, or empty when nothing is selected.
        QCOMPARE(asked.preset, text.substr(selStart, selLength));
        QVERIFY(asked.boxHidden);
        QVERIFY(asked.busy);
        QCOMPARE(asked.toolBar, toolBar); // the hidden text box keeps its place
        QCOMPARE(p.box->Text(), grouped);
        QVERIFY(p.box->isVisible());
        QVERIFY(p.box->hasFocus());
        // The selection start is kept after grouping, but the selection itself is collapsed to
        // length 0.
        QCOMPARE(p.box->SelStart(), selStart);
        QCOMPARE(p.box->SelLength(), 0);
        // The busy cursor set during the question must be gone again afterwards.
        QVERIFY(!QApplication::overrideCursor());
    }

    // --- Open and Save Text ---

    // Each file opens as CR LF text in the text box and "&Save Text" writes it back in
    // the encoding it was read in, with CR LF line breaks.
    void openAndSave_data() {
        QTest::addColumn<std::string>("bytes");
        QTest::addColumn<std::string>("text");
        QTest::addColumn<std::string>("saved");
        QTest::addColumn<int>("unmappable");
        // Line ends become CR LF and a final line end is dropped, both in the box and in the saved
        // file.
        QTest::newRow("LF only, final line end")
            << std::string("one\ntwo\n") << std::string("one\r\ntwo") << std::string("one\r\ntwo")
            << 0;
        QTest::newRow("CR only") << std::string("one\rtwo") << std::string("one\r\ntwo")
                                 << std::string("one\r\ntwo") << 0;
        QTest::newRow("CR LF, empty line kept")
            << std::string("one\r\n\r\ntwo\r\n") << std::string("one\r\n\r\ntwo")
            << std::string("one\r\n\r\ntwo") << 0;
        QTest::newRow("Windows-1252") << std::string("Ol\xE1 \x80\n") << std::string("Ol\xE1 \x80")
                                      << std::string("Ol\xE1 \x80") << 0;
        QTest::newRow("UTF-8, same words") << std::string("Ol\xC3\xA1 \xE2\x82\xAC\n")
                                           << std::string("Ol\xE1 \x80")
                                           << std::string("Ol\xC3\xA1 \xE2\x82\xAC") << 0;
        // A file read with a byte-order mark is saved with it again.
        QTest::newRow("UTF-8 with byte-order mark")
            << std::string("\xEF\xBB\xBFhi\r\n") << std::string("hi")
            << std::string("\xEF\xBB\xBFhi") << 0;
        // Characters outside Windows-1252 are saved as the '?' they were shown as; the letter that
        // did map is written back as UTF-8.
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
        Program p;
        const std::string file = p.folder.Path("story.txt");
        p.folder.Write("story.txt", bytes);

        p.Open(file);
        QCOMPARE(p.files.shown, 1);
        QVERIFY(p.Errors().isEmpty());
        QCOMPARE(p.box->Text(), text);
        QVERIFY(p.box->isVisible());
        // Freshly loaded text counts as unchanged, so a later open asks no question.
        QVERIFY(!p.box->document()->isModified());
        const QStringList notices = p.boxes.Texts(MessageBoxCall::Message);
        // A notice appears only when something was replaced, and it begins with the count, for
        // example "2 characters".
        QCOMPARE(notices.size(), unmappable ? 1 : 0);
        if (unmappable) QVERIFY(notices[0].startsWith(QString::number(unmappable) + " characters"));

        p.Click(p.main->btnSaveText);
        QVERIFY(p.Errors().isEmpty());
        QCOMPARE(p.folder.Read("story.txt"), saved);
        // The save goes to the opened file, not to the default text file.
        QVERIFY(!p.folder.Exists("defaulttext.txt"));
    }

    // The open dialog itself: in the file's folder, the user types its name and
    // presses Enter.
    void openThroughTheDialog() {
        Program p;
        // Removes the answer hook so the real QFileDialog is shown.
        SetFileDialogHookForTesting(nullptr);
        p.folder.Write("real.txt", "chosen\n");
        p.main->OpenDialog1->setDirectory(QString::fromStdString(p.folder.Dir()));
        bool typed = false;
        // Runs once the dialog's own event loop is going, since trigger blocks until the dialog
        // closes.
        QTimer::singleShot(0, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            auto* name = modal ? modal->findChild<QLineEdit*>("fileNameEdit") : nullptr;
            if (name) {
                QTest::keyClicks(name, "real.txt");
                QTest::keyClick(name, Qt::Key_Return);
                typed = true;
            }
            // If the name field was not found, closing the dialog lets trigger return, and the
            // QVERIFY(typed) below then fails.
            if (modal && modal->isVisible()) modal->close(); // never leave the test waiting
        });
        p.main->mnuOpenFile->trigger();
        QVERIFY(typed);
        QCOMPARE(p.box->Text(), std::string("chosen"));
        // The configuration file is named after the text file with ".cfg" added.
        QCOMPARE(FileConfig->FileName(), p.folder.Path("real.txt.cfg"));
    }

    // Opening switches to the file's own configuration file: created empty at once
    // when missing, read when present, and read afresh when the same file is opened again.
    void openSwitchesTheConfigurationFile() {
        Program p;
        p.folder.Write("a.txt", "a");
        p.folder.Write("b.txt", "b");
        p.folder.Write("b.txt.cfg", "[alwaystranslate]\r\nhouse=casa\r\n");

        p.Open(p.folder.Path("a.txt"));
        QVERIFY(p.folder.Exists("a.txt.cfg"));
        // A missing configuration file is created at once, with no content.
        QCOMPARE(p.folder.Read("a.txt.cfg"), std::string());
        QCOMPARE(FileConfig->FileName(), p.folder.Path("a.txt.cfg"));

        p.Open(p.folder.Path("b.txt"));
        QCOMPARE(FileConfig->ReadString("alwaystranslate", "house", "-"), std::string("casa"));
        // Written through FileConfig while the file on disk is then extended by hand; reopening
        // b.txt must show both.
        FileConfig->WriteString("defaults", "cat", "gato");
        p.folder.Write("b.txt.cfg", p.folder.Read("b.txt.cfg") + "[other]\r\nk=v\r\n");

        p.Open(p.folder.Path("b.txt"));
        // Reopening unchanged text raises no question and no error.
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
        Program p;
        // Made in every row, so "gone.txt" fails for not existing and "folder.txt" for being a
        // folder.
        QVERIFY(QDir().mkpath(QString::fromStdString(p.folder.Path("folder.txt"))));
        const std::string before = p.box->Text();
        // The address is kept to show that a failed open does not replace FileConfig.
        const IniFile* config = FileConfig.get();

        p.Open(p.folder.Path(name));
        QCOMPARE(p.Errors().size(), 1);
        QVERIFY(p.Errors()[0].contains(QString::fromStdString(name)));
        QCOMPARE(p.box->Text(), before);
        QCOMPARE(FileConfig.get(), config);
        QVERIFY(p.box->isVisible());
        QVERIFY(!p.folder.Exists(name + ".cfg"));

        // The text still belongs to the default text file.
        p.Click(p.main->btnSaveText);
        // The failed open left the text tied to the default text file, so saving writes it there.
        QCOMPARE(p.folder.Read("defaulttext.txt"), before);
    }

    // A file the text box cannot show well is refused with the limits it passed, before
    // anything changes; the size is checked before the file is read.
    void openTooLargeFile_data() {
        QTest::addColumn<std::size_t>("size");
        QTest::addColumn<std::size_t>("line");
        QTest::addColumn<QString>("reason");
        // The error names the length of the line that is too long, kMaxTextLine + 1; the size
        // column is not used for this row.
        QTest::newRow("a line too long") << kMaxTextLine + 5 << kMaxTextLine + 1 << "a line of 1048577";
        // resize makes a file one byte over kMaxTextBytes without writing its content, and it must
        // be refused before being read.
        QTest::newRow("too large (a sparse file)") << kMaxTextBytes + 1 << std::size_t{0} << "too large";
    }
    void openTooLargeFile() {
        QFETCH(std::size_t, size);
        QFETCH(std::size_t, line);
        QFETCH(QString, reason);
        Program p;
        const std::string path = p.folder.Path("big.txt");
        // A line count of 0 chooses the oversized file instead of the long line.
        if (line > 0) {
            p.folder.Write("big.txt", "ab\r\n" + std::string(line, 'x') + "\r\n");
        } else {
            QFile f(QString::fromStdString(path));
            QVERIFY(f.open(QIODevice::WriteOnly) && f.resize(static_cast<qint64>(size)));
        }
        const std::string before = p.box->Text();
        p.Open(path);
        QCOMPARE(p.Errors().size(), 1);
        QVERIFY2(p.Errors()[0].contains(reason), qPrintable(p.Errors()[0]));
        QVERIFY(p.Errors()[0].contains("big.txt"));
        QCOMPARE(p.box->Text(), before);
        QVERIFY(!p.folder.Exists("big.txt.cfg"));
    }

    void openWhenConfigurationCannotBeCreated() {
        Program p;
        p.folder.Write("b.txt", "new text\n");
        // A folder at the ".cfg" path makes the configuration file impossible to create.
        QVERIFY(QDir().mkpath(QString::fromStdString(p.folder.Path("b.txt.cfg"))));
        const IniFile* config = FileConfig.get();

        p.Open(p.folder.Path("b.txt"));
        QCOMPARE(p.Errors().size(), 1);
        QVERIFY(p.Errors()[0].contains("b.txt.cfg"));
        QCOMPARE(p.box->Text(), std::string("new text"));
        // The text still loads, but the earlier configuration object stays in use.
        QCOMPARE(FileConfig.get(), config);
        QVERIFY(p.box->isVisible());

        // The text came from b.txt, so that is where it is saved.
        QTest::keyClick(p.box, Qt::Key_End);
        QTest::keyClicks(p.box, "!");
        p.Click(p.main->btnSaveText);
        QCOMPARE(p.folder.Read("b.txt"), std::string("new text!"));
    }

    void openAsksBeforeDroppingChanges_data() {
        QTest::addColumn<bool>("edit");
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::addColumn<bool>("opened");
        QTest::addColumn<bool>("saved");
        // Cancel is queued but never asked for, since unchanged text needs no question, so the
        // file still opens.
        QTest::newRow("unchanged text: no question")
            << false << QMessageBox::Cancel << true << false;
        QTest::newRow("save, then open") << true << QMessageBox::Save << true << true;
        QTest::newRow("discard, then open") << true << QMessageBox::Discard << true << false;
        // Cancelling the question stops the open before the file dialog is shown.
        QTest::newRow("cancel: no dialog, text kept") << true << QMessageBox::Cancel << false << false;
    }
    void openAsksBeforeDroppingChanges() {
        QFETCH(bool, edit);
        QFETCH(QMessageBox::StandardButton, answer);
        QFETCH(bool, opened);
        QFETCH(bool, saved);
        Program p;
        p.folder.Write("a.txt", "opened");
        if (edit) QTest::keyClicks(p.box, "typed ");
        const std::string edited = p.box->Text();

        // Queued before Open so the question, asked while the menu action runs, finds it.
        p.boxes.answers.push_back(answer);
        p.Open(p.folder.Path("a.txt"));
        QCOMPARE(p.boxes.Texts(MessageBoxCall::Question).size(), edit ? 1 : 0);
        QCOMPARE(p.files.shown, opened ? 1 : 0);
        QCOMPARE(p.box->Text(), opened ? std::string("opened") : edited);
        // "Save" writes to the default text file, because nothing was opened before.
        QCOMPARE(p.folder.Exists("defaulttext.txt"), saved);
        if (saved) QCOMPARE(p.folder.Read("defaulttext.txt"), edited);
    }

    // Before any open the text belongs to the default text file; Ctrl+S saves too, and
    // a saved text needs no question before the next open.
    void saveTextBeforeAnyOpen() {
        Program p;
        QTest::keyClicks(p.box, "x");
        // Sent to the main window, so the shortcut works at window level.
        QTest::keyClick(p.main, Qt::Key_S, Qt::ControlModifier);
        // The typed "x" lands at the start of the starting text, and the saved file uses CR LF
        // with no final line end.
        QCOMPARE(p.folder.Read("defaulttext.txt"),
                 std::string("xThis is a test. test_one\r\n"
                             "One, two, three, four five, six, seven, \r\n"
                             "eight, \r\n"
                             "nine, ten."));
        // Saving cleared the changed state, so this open asks nothing.
        p.Open(p.folder.Path("defaulttext.txt"));
        QVERIFY(p.boxes.Texts(MessageBoxCall::Question).isEmpty());
        QCOMPARE(p.files.shown, 1);
    }

    // Exit closes as the close box does: the text goes to the default text file and
    // the opened file stays as it was.
    void exitSavesTheDefaultTextOnly() {
        Program p;
        p.folder.Write("a.txt", "one\ntwo\n");
        p.Open(p.folder.Path("a.txt"));
        QTest::keyClicks(p.box, "x");
        p.main->mnuExit->trigger();
        QVERIFY(!p.main->isVisible());
        // Exit writes the edited text of a.txt, with "x" at its start, to the default text file,
        // as CR LF with no final line end.
        QCOMPARE(p.folder.Read("defaulttext.txt"), std::string("xone\r\ntwo"));
        QCOMPARE(p.folder.Read("a.txt"), std::string("one\ntwo\n"));
    }
};

// QTEST_MAIN creates the QApplication that the widget tests need.
QTEST_MAIN(TextCommandsTest)
#include "text_commands_test.moc"
