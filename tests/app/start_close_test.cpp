// Start-up and close of the real main window in a temporary program folder.
#include "app/error_report.h"
#include "app/list_box.h"
#include "app/memo_box.h"
#include "app/tool_bar.h"
#include "data/config.h"
#include "data/text_file.h"
#include "data/vocab.h"
#include "support/app_fixture.h"
#include "support/unprivileged.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>
#include <sys/stat.h>

namespace {
// The text the box shows when no default text was loaded: lines end in CR LF and the last has no
// break, which the byte-for-byte file comparisons below rely on.
const std::string kInitialText = "This is a test. test_one\r\n"
                                 "One, two, three, four five, six, seven, \r\n"
                                 "eight, \r\n"
                                 "nine, ten.";
}

// Each slot makes its own TempAppFolder and reads the files back from it after a RunningProgram
// has closed, so no test sees another's files.
class StartCloseTest : public QObject {
    Q_OBJECT
private slots:
    void firstAndSecondStart() {
        TempAppFolder folder;
        {
            RunningProgram program;
            TfrmMain* w = program.Main();
            QCOMPARE(w->memMainTextBox->Text(), kInitialText);
            QCOMPARE(w->memMainTextBox->LineCount(), 4);
            // Both read as empty at this point, while default.tdv must not exist at all until the
            // close writes it.
            QCOMPARE(folder.Read("defaulttext.txt.cfg"), std::string());
            QCOMPARE(folder.Read("appconfig.ini"), std::string());
            QVERIFY(!folder.Exists("default.tdv"));
            QCOMPARE(w->windowTitle(), QString("Tarvenor Translation Desktop v. 1.0.5"));
            w->show();
            w->memMainTextBox->SetText("saved\r\ntext");
            // Close gives true only when the window really closed; the later tests get false when
            // a failed save asks and the question is left at its default.
            QVERIFY(program.Close());
        }
        // An empty vocabulary still leaves a file behind, and it is empty.
        QCOMPARE(folder.Read("default.tdv"), std::string());
        QCOMPARE(folder.Read("defaulttext.txt"), std::string("saved\r\ntext"));
        // With no appconfig.ini before, the close writes the default language eng and its section
        // with the default caption.
        QCOMPARE(folder.Read("appconfig.ini"),
                 std::string("[settings]\r\nlanguage=eng\r\n\r\n[eng]\r\n"
                             "STR_NEW_TRANSLATION=New Translation\r\n"));
        QCOMPARE(folder.Read("defaulttext.txt.cfg"), std::string());

        // A second program in the same folder, after the first went out of scope, starts from the
        // text the first one saved.
        RunningProgram second;
        QCOMPARE(second.Main()->memMainTextBox->Text(), std::string("saved\r\ntext"));
    }

    // Loading turns LF and CR alike into CR LF, and a final break adds no empty line: "a\nb\n"
    // shows as "a\r\nb".
    void defaultTextLineEnds_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("LF, final break adds no line") << QByteArray("a\nb\n") << QByteArray("a\r\nb");
        QTest::newRow("CR") << QByteArray("a\rb") << QByteArray("a\r\nb");
        // An empty file gives an empty box, not the initial text; only a file that fails to load
        // falls back to kInitialText.
        QTest::newRow("empty file, empty box") << QByteArray() << QByteArray();
    }
    void defaultTextLineEnds() {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, text);
        TempAppFolder folder;
        folder.Write("defaulttext.txt", file.toStdString());
        RunningProgram program;
        QCOMPARE(QByteArray::fromStdString(program.Main()->memMainTextBox->Text()), text);
    }

    // Every byte from 0x20 to 0xFF must survive a load and a close save unchanged, the bytes of
    // 0x80 and above included.
    void everyByteRoundTrips() {
        TempAppFolder folder;
        std::string text;
        for (int b = 0x20; b <= 0xFF; ++b) {
            text += static_cast<char>(b);
            // A break follows 0x3F, 0x7F and 0xBF but not 0xFF, giving four lines of 32, 64, 64
            // and 64 bytes with no final break.
            if (b % 64 == 63 && b < 0xFF) text += "\r\n";
        }
        folder.Write("defaulttext.txt", text);
        {
            RunningProgram program;
            program.Main()->show();
            QVERIFY(program.Close());
        }
        QCOMPARE(folder.Read("defaulttext.txt"), text);
    }

    void localizedStrings_data() {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QByteArray>("language");
        QTest::addColumn<QByteArray>("newTranslation");
        QTest::addColumn<QByteArray>("afterClose");
        // An empty language entry stays empty, the caption falls back to its default, and the
        // close writes back only the settings section header.
        QTest::newRow("empty language entry")
            << QByteArray("[settings]\nlanguage=\n") << QByteArray("") << QByteArray("New Translation")
            << QByteArray("[settings]\r\n");
        // An empty value in the language section is taken as the caption, and the close then
        // writes the section without that key.
        QTest::newRow("empty title in the language section")
            << QByteArray("[settings]\nlanguage=eng\n[eng]\nSTR_NEW_TRANSLATION=\n") << QByteArray("eng")
            << QByteArray("") << QByteArray("[settings]\r\nlanguage=eng\r\n\r\n[eng]\r\n");
        // A language with no section gets the default caption, and the close adds its section
        // holding that default.
        QTest::newRow("language without a section yet")
            << QByteArray("[settings]\nlanguage=por\n") << QByteArray("por") << QByteArray("New Translation")
            << QByteArray("[settings]\r\nlanguage=por\r\n\r\n[por]\r\nSTR_NEW_TRANSLATION=New Translation\r\n");
        // The section is found in lower case while Language keeps the capitals it was given, and
        // both are written back as they were.
        QTest::newRow("language code in capitals")
            << QByteArray("[settings]\nlanguage=POR\n[por]\nSTR_NEW_TRANSLATION=Nova\n") << QByteArray("POR")
            << QByteArray("Nova")
            << QByteArray("[settings]\r\nlanguage=POR\r\n\r\n[por]\r\nSTR_NEW_TRANSLATION=Nova\r\n");
    }
    void localizedStrings() {
        QFETCH(QByteArray, ini);
        QFETCH(QByteArray, language);
        QFETCH(QByteArray, newTranslation);
        QFETCH(QByteArray, afterClose);
        TempAppFolder folder;
        folder.Write("appconfig.ini", ini.toStdString());
        RunningProgram program;
        QCOMPARE(QByteArray::fromStdString(Language), language);
        QCOMPARE(QByteArray::fromStdString(STR_NEW_TRANSLATION), newTranslation);
        // None of these files sets this string, so it is empty in every row.
        QCOMPARE(STR_PLEASE_ENTER_A_NEW_TRANSLATION, std::string());
        program.Main()->show();
        QVERIFY(program.Close());
        QCOMPARE(QByteArray::fromStdString(folder.Read("appconfig.ini")), afterClose);
    }

    // With no settings section the language is eng; the button takes STR_OPEN_FILE while the menu
    // item keeps its own caption.
    void openFileCaptionIsLocalized() {
        TempAppFolder folder;
        folder.Write("appconfig.ini", "[eng]\nSTR_OPEN_FILE=&Abrir ficheiro\n"
                                      "STR_PLEASE_ENTER_A_NEW_TRANSLATION=Type it:\n");
        RunningProgram program;
        QCOMPARE(program.Main()->btnOpenFile->text(), QString("&Abrir ficheiro"));
        QCOMPARE(program.Main()->mnuOpenFile->text(), QString("&Open File"));
        QCOMPARE(STR_PLEASE_ENTER_A_NEW_TRANSLATION, std::string("Type it:"));
    }

    void exitMenuClosesLikeTheCloseBox() {
        TempAppFolder folder;
        RunningProgram program;
        program.Main()->show();
        // Added after the start, so the file shows the exit menu ran the same vocabulary save as a
        // close.
        Vocab.AddEntry("[casa]=house");
        program.Main()->mnuExit->trigger();
        QVERIFY(!program.Main()->isVisible());
        QCOMPARE(folder.Read("default.tdv"), std::string("[casa]=house\r\n"));
        QCOMPARE(folder.Read("defaulttext.txt"), kInitialText);
        QVERIFY(folder.Exists("appconfig.ini"));
        QCOMPARE(program.Main()->mnuExit->shortcut(), QKeySequence(Qt::ALT | Qt::Key_F4));
    }

    // A large vocabulary loads while the window is already there. Meanwhile the commands
    // that need it are disabled and the status panel tells how far the load has come;
    // a word picked meanwhile gets its translations once the vocabulary is there.
    void vocabularyLoadsInTheBackground() {
        TempAppFolder folder;
        folder.Write("default.tdv", "[casa]=home\r\n[casa]=house\r\n");
        // Set to 0 only around this start, so just this program loads its vocabulary in the
        // background, however small the file.
        SetBackgroundVocabLoadFromForTesting(0);
        RunningProgram program;
        SetBackgroundVocabLoadFromForTesting(kBackgroundVocabLoadFrom);
        TfrmMain* w = program.Main();
        const auto needVocabulary = [w] {
            return std::vector<bool>{w->btnTranslate->isEnabled(), w->btnRemove->isEnabled(),
                                     w->mnuAddNewTranslation->isEnabled(),
                                     w->mnuTranslateAllAs->isEnabled(), w->mnuVocabulary->isEnabled()};
        };
        QVERIFY(w->VocabularyLoading());
        QCOMPARE(needVocabulary(), std::vector<bool>(5, false));
        QVERIFY(w->StatusPanel0->text().startsWith("Loading vocabulary"));
        // The caret at 3 lies inside "casa" of "a casa", so the press picks that word from the
        // caret alone.
        w->memMainTextBox->ResetText("a casa");
        w->memMainTextBox->SetSelStart(3);
        w->Memo1MouseDown(Qt::LeftButton, {}, {});
        QCOMPARE(w->lblWord->text(), QStringLiteral("casa"));
        w->Edit1->setText(QStringLiteral("lar"));
        QVERIFY(!w->btnAddTranslation->isEnabled()); // a word and a translation, but no vocabulary

        // QTRY_VERIFY runs the event loop while it polls, which lets the end of the load reach the
        // window.
        QTRY_VERIFY(!w->VocabularyLoading());
        QCOMPARE(needVocabulary(), std::vector<bool>(5, true));
        QVERIFY(w->btnAddTranslation->isEnabled());
        QCOMPARE(w->StatusPanel0->text(), QString());
        QCOMPARE(w->StatusPanel0->minimumWidth(), 50); // back to its usual width
        // Both entries for casa are listed in file order, so row 1 is "house".
        QCOMPARE(w->lbxTranslations->count(), 2);
        QCOMPARE(w->lbxTranslations->RowText(1), std::string("house"));
    }

    // A vocabulary that fails to read in the background is reported with the start-up
    // problems once the load has ended, and saves refuse to replace it.
    void backgroundLoadFailureIsReported() {
        TempAppFolder folder;
        // A file whose reading fails with an I/O error, whoever runs the test.
        QVERIFY(QFile::link("/proc/self/mem", QString::fromStdString(folder.Path("default.tdv"))));
        MessageBoxRecorder boxes;
        SetBackgroundVocabLoadFromForTesting(0);
        RunningProgram program;
        SetBackgroundVocabLoadFromForTesting(kBackgroundVocabLoadFrom);
        ReportStartupProblems();
        QVERIFY(boxes.Texts(MessageBoxCall::Error).isEmpty()); // one report, after the load
        // Waiting for the load lets its end deliver the one error box that the report held back.
        QTRY_VERIFY(!program.Main()->VocabularyLoading());
        QCOMPARE(boxes.Texts(MessageBoxCall::Error).size(), 1);
        QVERIFY(boxes.Texts(MessageBoxCall::Error)[0].contains("default.tdv"));
        QVERIFY_THROWS_EXCEPTION(FileError, SaveVocab());
    }

    // Closing while the vocabulary loads waits for it and saves it whole.
    void closeDuringTheLoadSavesTheWholeVocabulary() {
        TempAppFolder folder;
        // Unsorted and with LF ends; the close must wait for the load and write it sorted with CR
        // LF.
        folder.Write("default.tdv", "[b]=2\n[a]=1\n");
        SetBackgroundVocabLoadFromForTesting(0);
        RunningProgram program;
        SetBackgroundVocabLoadFromForTesting(kBackgroundVocabLoadFrom);
        QVERIFY(program.Main()->VocabularyLoading());
        program.Main()->show();
        QVERIFY(program.Close());
        QCOMPARE(folder.Read("default.tdv"), std::string("[a]=1\r\n[b]=2\r\n"));
    }

    // Mode 0555 lets files in the folder be read but none be created or replaced; such mode bits
    // bind only an unprivileged process, hence the scope below.
    void readOnlyFolder() {
        TempAppFolder folder;
        const QByteArray dir = QByteArray::fromStdString(folder.Dir());
        folder.Write("defaulttext.txt", "kept text");
        ::chmod(dir.constData(), 0555);
        MessageBoxRecorder boxes;
        {
            AsUnprivilegedUser user;
            RunningProgram program;
            // Starts with what it could load, and says once which files failed and why.
            QCOMPARE(program.Main()->memMainTextBox->Text(), std::string("kept text"));
            ReportStartupProblems();
            const QStringList errors = boxes.Texts(MessageBoxCall::Error);
            QCOMPARE(errors.size(), 1);
            // The one box names both files that could not be created, together with the system's
            // reason.
            QVERIFY(errors[0].contains("defaulttext.txt.cfg"));
            QVERIFY(errors[0].contains("appconfig.ini"));
            QVERIFY(errors[0].contains("Permission denied"));

            // A failed save at close asks; by default the window stays open.
            program.Main()->show();
            // The first close is refused at the question's default; the Yes pushed next answers
            // the following question, so the second close goes through.
            QVERIFY(!program.Close());
            QVERIFY(program.Main()->isVisible());
            QVERIFY(boxes.Texts(MessageBoxCall::Question).last().contains("default.tdv"));
            boxes.answers.push_back(QMessageBox::Yes);
            QVERIFY(program.Close());
        }
        ::chmod(dir.constData(), 0755);
    }

    void unreadableVocabularyIsReportedAndKept() {
        TempAppFolder folder;
        ::chmod(folder.Dir().c_str(), 0777);
        folder.Write("default.tdv", "[casa]=house\r\n");
        ::chmod(folder.Path("default.tdv").c_str(), 0200);
        MessageBoxRecorder boxes;
        {
            AsUnprivilegedUser user;
            RunningProgram program;
            QCOMPARE(program.Main()->StartupProblems().size(), 1);
            QVERIFY(program.Main()->StartupProblems()[0].contains("default.tdv"));
            program.Main()->show();
            boxes.answers.push_back(QMessageBox::Yes); // close anyway
            QVERIFY(program.Close());
        }
        ::chmod(folder.Path("default.tdv").c_str(), 0600);
        // Read back after restoring its mode: the close anyway left the unreadable vocabulary as
        // it was instead of writing one over it.
        QCOMPARE(folder.Read("default.tdv"), std::string("[casa]=house\r\n"));
        // The close steps after the failed one still saved what they could.
        QCOMPARE(folder.Read("defaulttext.txt"), kInitialText);
        QVERIFY(folder.Read("appconfig.ini").find("language=eng") != std::string::npos);
    }

    // A default text file that could not be read is not overwritten by the close;
    // "&Save Text" replaces it at the user's word.
    void unreadableDefaultTextIsKept_data() {
        QTest::addColumn<bool>("saveText");
        QTest::newRow("close anyway keeps the file") << false;
        QTest::newRow("Save Text replaces it") << true;
    }
    void unreadableDefaultTextIsKept() {
        QFETCH(bool, saveText);
        TempAppFolder folder;
        ::chmod(folder.Dir().c_str(), 0777);
        folder.Write("defaulttext.txt", "my text");
        ::chmod(folder.Path("defaulttext.txt").c_str(), 0200);
        MessageBoxRecorder boxes;
        {
            AsUnprivilegedUser user;
            RunningProgram program;
            QCOMPARE(program.Main()->memMainTextBox->Text(), kInitialText);
            program.Main()->show();
            QVERIFY(!program.Close()); // asks; by default the window stays open
            QVERIFY(boxes.Texts(MessageBoxCall::Question).last().contains("defaulttext.txt"));
            // Clicking Save Text writes the box over the unreadable file, so the later close asks
            // nothing more: one question here against two without it.
            if (saveText) QTest::mouseClick(program.Main()->btnSaveText, Qt::LeftButton);
            boxes.answers.push_back(QMessageBox::Yes); // close anyway, when asked
            QVERIFY(program.Close());
            QCOMPARE(boxes.Texts(MessageBoxCall::Question).size(), saveText ? 1 : 2);
        }
        ::chmod(folder.Path("defaulttext.txt").c_str(), 0600);
        // The 0200 mode still lets the save write the file, so with Save Text it holds the initial
        // text the box showed.
        QCOMPARE(folder.Read("defaulttext.txt"), saveText ? kInitialText : std::string("my text"));
        QVERIFY(folder.Exists("default.tdv")); // the other close steps still saved
    }

    // A default text too long for the text box is reported at start-up and kept: the
    // close does not overwrite it with the initial text.
    void tooLargeDefaultTextIsReportedAndKept() {
        TempAppFolder folder;
        // One line with no break, one character over kMaxTextLine, is enough to make the load
        // fail.
        const std::string big = std::string(kMaxTextLine + 1, 'x');
        folder.Write("defaulttext.txt", big);
        MessageBoxRecorder boxes;
        RunningProgram program;
        QCOMPARE(program.Main()->memMainTextBox->Text(), kInitialText);
        QCOMPARE(program.Main()->StartupProblems().size(), 1);
        QVERIFY(program.Main()->StartupProblems()[0].contains("defaulttext.txt"));
        program.Main()->show();
        boxes.answers.push_back(QMessageBox::Yes); // close anyway
        QVERIFY(program.Close());
        QVERIFY(folder.Read("defaulttext.txt") == big);
    }

    void handlerErrorsReachTheErrorReport() {
        MessageBoxRecorder boxes;
        QPushButton button;
        QObject::connect(&button, &QPushButton::clicked,
                         Guarded(&button, [] { throw FileError("/x/default.tdv", "write", "No space"); }));
        button.click(); // does not throw through the event loop
        QCOMPARE(boxes.Texts(MessageBoxCall::Error),
                 QStringList{"Cannot write \"/x/default.tdv\": No space"});
    }

    void layout_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        // An ampersand in a caption marks the mnemonic letter, so it is part of the text compared.
        QTest::newRow("btnOpenFile") << "btnOpenFile" << "&Open file";
        QTest::newRow("btnClearDouble") << "btnClearDouble" << "Clear &double spaces";
        QTest::newRow("btnGroup") << "btnGroup" << "Define &Group...";
        QTest::newRow("btnTranslate") << "btnTranslate" << "&Translate";
        QTest::newRow("btnClearText") << "btnClearText" << "&Clear Text";
        QTest::newRow("btnSaveText") << "btnSaveText" << "&Save Text";
        QTest::newRow("lblSelectedWord") << "lblSelectedWord" << "Selected word:";
        QTest::newRow("lblWord") << "lblWord" << "-";
        QTest::newRow("btnAddTranslation") << "btnAddTranslation" << "A&dd translation";
        QTest::newRow("btnCopy") << "btnCopy" << "&Copy";
        QTest::newRow("btnRemove") << "btnRemove" << "Remove";
        QTest::newRow("lblDefault") << "lblDefault" << "Default:";
        QTest::newRow("Label4") << "Label4" << "-";
        QTest::newRow("btnClear") << "btnClear" << "Clear";
    }
    void layout() {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        TempAppFolder folder;
        RunningProgram program;
        // Found by object name; a widget that is neither a button nor a label leaves the text
        // empty and fails the compare.
        QWidget* w = program.Main()->findChild<QWidget*>(name);
        QVERIFY2(w, qPrintable(name));
        QString text;
        if (auto* b = qobject_cast<QAbstractButton*>(w)) text = b->text();
        if (auto* l = qobject_cast<QLabel*>(w)) text = l->text();
        QCOMPARE(text, caption);
    }

    void windowGeometryAndFocusOrder() {
        TempAppFolder folder;
        RunningProgram program;
        TfrmMain* w = program.Main();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        // The central widget and the status bar together take 408 pixels of height.
        QCOMPARE(w->centralWidget()->width(), 598);
        QCOMPARE(w->centralWidget()->height() + w->StatusBar1->height(), 408);
        QCOMPARE(w->ToolBar1->height(), 48);
        QCOMPARE(w->btnTranslate->y(), w->btnOpenFile->y() + 22); // two rows of three
        QCOMPARE(w->Panel2->height(), 200);
        QCOMPARE(w->memMainTextBox->lineWrapMode(), QPlainTextEdit::WidgetWidth);
        QCOMPARE(QApplication::focusWidget(), w->memMainTextBox);
        QList<QWidget*> order;
        QWidget* at = w->memMainTextBox;
        // Walks the focus chain from the text box, skipping widgets that take no focus or are
        // hidden, and collects the first seven that take focus.
        for (int i = 0; i < 7; ++i, at = at->nextInFocusChain()) {
            while (at->focusPolicy() == Qt::NoFocus || !at->isVisible()) at = at->nextInFocusChain();
            order << at;
        }
        QCOMPARE(order, (QList<QWidget*>{w->memMainTextBox, w->Edit1, w->btnAddTranslation, w->btnCopy,
                                         w->btnClear, w->btnRemove, w->lbxTranslations}));
    }
};

QTEST_MAIN(StartCloseTest)
#include "start_close_test.moc"
