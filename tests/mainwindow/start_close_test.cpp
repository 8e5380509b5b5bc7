// Start-up and close of the real main window in a temporary program folder.
#include "data/config.h"
#include "data/text_file.h"
#include "data/vocab.h"
#include "support/program_fixture.h"
#include "support/unprivileged.h"
#include "widgets/caption_tool_bar.h"
#include "widgets/error_report.h"
#include "widgets/list_box.h"
#include "widgets/text_box.h"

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

class StartCloseTest : public QObject {
    Q_OBJECT
private slots:
    void firstAndSecondStart() {
        ProgramFixture p;
        QCOMPARE(p.Box()->Text(), kInitialText);
        QCOMPARE(p.Box()->LineCount(), 4);
        QCOMPARE(p.folder.Read("defaulttext.txt.cfg"), std::string());
        QCOMPARE(p.folder.Read("appconfig.ini"), std::string());
        QVERIFY(!p.folder.Exists("default.tdv"));
        QCOMPARE(p.Main()->windowTitle(), QString("Tarvenor Translation Desktop v. 1.0.5"));
        p.Main()->show();
        p.Box()->SetText("saved\r\ntext");
        QVERIFY(p.Close());
        p.Stop();
        QCOMPARE(p.folder.Read("default.tdv"), std::string());
        QCOMPARE(p.folder.Read("defaulttext.txt"), std::string("saved\r\ntext"));
        QCOMPARE(p.folder.Read("appconfig.ini"), kFirstAppSettings);
        QCOMPARE(p.folder.Read("defaulttext.txt.cfg"), std::string());

        p.Start(); // the second start
        QCOMPARE(p.Box()->Text(), std::string("saved\r\ntext"));
    }

    void defaultTextLineEnds_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("LF, final break adds no line")
            << QByteArray("a\nb\n") << QByteArray("a\r\nb");
        QTest::newRow("CR") << QByteArray("a\rb") << QByteArray("a\r\nb");
        QTest::newRow("empty file, empty box") << QByteArray() << QByteArray();
    }
    void defaultTextLineEnds() {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, text);
        ProgramFixture p({.text = file.toStdString()});
        QCOMPARE(QByteArray::fromStdString(p.Box()->Text()), text);
    }

    void everyByteRoundTrips() {
        std::string text;
        for (int b = 0x20; b <= 0xFF; ++b) {
            text += static_cast<char>(b);
            if (b % 64 == 63 && b < 0xFF) text += "\r\n";
        }
        ProgramFixture p({.text = text});
        p.Main()->show();
        QVERIFY(p.Close());
        p.Stop();
        QCOMPARE(p.folder.Read("defaulttext.txt"), text);
    }

    void localizedStrings_data() {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QByteArray>("language");
        QTest::addColumn<QByteArray>("newTranslation");
        QTest::addColumn<QByteArray>("afterClose");
        QTest::newRow("empty language entry")
            << QByteArray("[settings]\nlanguage=\n") << QByteArray("")
            << QByteArray("New Translation") << QByteArray("[settings]\r\n");
        QTest::newRow("empty title in the language section")
            << QByteArray("[settings]\nlanguage=eng\n[eng]\nSTR_NEW_TRANSLATION=\n")
            << QByteArray("eng") << QByteArray("")
            << QByteArray("[settings]\r\nlanguage=eng\r\n\r\n[eng]\r\n");
        QTest::newRow("language without a section yet")
            << QByteArray("[settings]\nlanguage=por\n") << QByteArray("por")
            << QByteArray("New Translation")
            << QByteArray("[settings]\r\nlanguage=por\r\n\r\n[por]\r\nSTR_NEW_TRANSLATION=New "
                          "Translation\r\n");
        QTest::newRow("language code in capitals")
            << QByteArray("[settings]\nlanguage=POR\n[por]\nSTR_NEW_TRANSLATION=Nova\n")
            << QByteArray("POR") << QByteArray("Nova")
            << QByteArray(
                   "[settings]\r\nlanguage=POR\r\n\r\n[por]\r\nSTR_NEW_TRANSLATION=Nova\r\n");
    }
    void localizedStrings() {
        QFETCH(QByteArray, ini);
        QFETCH(QByteArray, language);
        QFETCH(QByteArray, newTranslation);
        QFETCH(QByteArray, afterClose);
        ProgramFixture p({.appSettings = ini.toStdString()});
        QCOMPARE(QByteArray::fromStdString(Language), language);
        QCOMPARE(QByteArray::fromStdString(STR_NEW_TRANSLATION), newTranslation);
        QCOMPARE(STR_PLEASE_ENTER_A_NEW_TRANSLATION, std::string());
        p.Main()->show();
        QVERIFY(p.Close());
        QCOMPARE(QByteArray::fromStdString(p.folder.Read("appconfig.ini")), afterClose);
    }

    void openFileCaptionIsLocalized() {
        ProgramFixture p({.appSettings = "[eng]\nSTR_OPEN_FILE=&Abrir ficheiro\n"
                                         "STR_PLEASE_ENTER_A_NEW_TRANSLATION=Type it:\n"});
        QCOMPARE(p.Main()->btnOpenFile->text(), QString("&Abrir ficheiro"));
        QCOMPARE(p.Main()->mnuOpenFile->text(), QString("&Open File"));
        QCOMPARE(STR_PLEASE_ENTER_A_NEW_TRANSLATION, std::string("Type it:"));
    }

    void exitMenuClosesLikeTheCloseBox() {
        ProgramFixture p;
        p.Main()->show();
        Vocab.AddEntry("[casa]=house");
        p.Main()->mnuExit->trigger();
        QVERIFY(!p.Main()->isVisible());
        QCOMPARE(p.folder.Read("default.tdv"), std::string("[casa]=house\r\n"));
        QCOMPARE(p.folder.Read("defaulttext.txt"), kInitialText);
        QVERIFY(p.folder.Exists("appconfig.ini"));
        QCOMPARE(p.Main()->mnuExit->shortcut(), QKeySequence(Qt::ALT | Qt::Key_F4));
    }

    // A large vocabulary loads while the window is already there. Meanwhile the commands
    // that need it are disabled and the status panel tells how far the load has come;
    // a word picked meanwhile gets its translations once the vocabulary is there.
    void vocabularyLoadsInTheBackground() {
        ProgramFixture p({.vocabulary = "[casa]=home\r\n[casa]=house\r\n", .started = false});
        SetBackgroundVocabLoadFromForTesting(0);
        p.Start();
        SetBackgroundVocabLoadFromForTesting(kBackgroundVocabLoadFrom);
        TfrmMain* w = p.Main();
        const auto needVocabulary = [w] {
            return std::vector<bool>{w->btnTranslate->isEnabled(), w->btnRemove->isEnabled(),
                                     w->mnuAddNewTranslation->isEnabled(),
                                     w->mnuTranslateAllAs->isEnabled(),
                                     w->mnuVocabulary->isEnabled()};
        };
        QVERIFY(w->VocabularyLoading());
        QCOMPARE(needVocabulary(), std::vector<bool>(5, false));
        QVERIFY(w->StatusPanel0->text().startsWith("Loading vocabulary"));
        w->memMainTextBox->ResetText("a casa");
        w->memMainTextBox->SetSelStart(3);
        w->Memo1MouseDown(Qt::LeftButton, {}, {});
        QCOMPARE(w->lblWord->text(), QStringLiteral("casa"));
        w->Edit1->setText(QStringLiteral("lar"));
        QVERIFY(!w->btnAddTranslation->isEnabled()); // a word and a translation, but no vocabulary

        QTRY_VERIFY(!w->VocabularyLoading());
        QCOMPARE(needVocabulary(), std::vector<bool>(5, true));
        QVERIFY(w->btnAddTranslation->isEnabled());
        QCOMPARE(w->StatusPanel0->text(), QString());
        QCOMPARE(w->StatusPanel0->minimumWidth(), 50); // back to its usual width
        QCOMPARE(w->lbxTranslations->count(), 2);
        QCOMPARE(w->lbxTranslations->RowText(1), std::string("house"));
    }

    // A vocabulary that fails to read in the background is reported with the start-up
    // problems once the load has ended, and saves refuse to replace it.
    void backgroundLoadFailureIsReported() {
        ProgramFixture p({.started = false});
        // A file whose reading fails with an I/O error, whoever runs the test.
        QVERIFY(
            QFile::link("/proc/self/mem", QString::fromStdString(p.folder.Path("default.tdv"))));
        SetBackgroundVocabLoadFromForTesting(0);
        p.Start();
        SetBackgroundVocabLoadFromForTesting(kBackgroundVocabLoadFrom);
        frmMain->ReportStartupProblems();
        QVERIFY(p.Errors().isEmpty()); // one report, after the load
        QTRY_VERIFY(!p.Main()->VocabularyLoading());
        QCOMPARE(p.Errors().size(), 1);
        QVERIFY(p.Errors()[0].contains("default.tdv"));
        QVERIFY_THROWS_EXCEPTION(FileError, SaveVocab());
    }

    // Closing while the vocabulary loads waits for it and saves it whole.
    void closeDuringTheLoadSavesTheWholeVocabulary() {
        ProgramFixture p({.vocabulary = "[b]=2\n[a]=1\n", .started = false});
        SetBackgroundVocabLoadFromForTesting(0);
        p.Start();
        SetBackgroundVocabLoadFromForTesting(kBackgroundVocabLoadFrom);
        QVERIFY(p.Main()->VocabularyLoading());
        p.Main()->show();
        QVERIFY(p.Close());
        QCOMPARE(p.folder.Read("default.tdv"), std::string("[a]=1\r\n[b]=2\r\n"));
    }

    void readOnlyFolder() {
        ProgramFixture p({.text = "kept text", .started = false});
        const QByteArray dir = QByteArray::fromStdString(p.folder.Dir());
        ::chmod(dir.constData(), 0555);
        {
            AsUnprivilegedUser user;
            p.Start();
            // Starts with what it could load, and says once which files failed and why.
            QCOMPARE(p.Box()->Text(), std::string("kept text"));
            frmMain->ReportStartupProblems();
            const QStringList errors = p.Errors();
            QCOMPARE(errors.size(), 1);
            QVERIFY(errors[0].contains("defaulttext.txt.cfg"));
            QVERIFY(errors[0].contains("appconfig.ini"));
            QVERIFY(errors[0].contains("Permission denied"));

            // A failed save at close asks; by default the window stays open.
            p.Main()->show();
            QVERIFY(!p.Close());
            QVERIFY(p.Main()->isVisible());
            QVERIFY(p.Questions().last().contains("default.tdv"));
            p.boxes.answers.push_back(QMessageBox::Yes);
            QVERIFY(p.Close());
            p.Stop();
        }
        ::chmod(dir.constData(), 0755);
    }

    void unreadableVocabularyIsReportedAndKept() {
        ProgramFixture p({.vocabulary = "[casa]=house\r\n", .started = false});
        ::chmod(p.folder.Dir().c_str(), 0777);
        ::chmod(p.folder.Path("default.tdv").c_str(), 0200);
        {
            AsUnprivilegedUser user;
            p.Start();
            QCOMPARE(p.Main()->StartupProblems().size(), 1);
            QVERIFY(p.Main()->StartupProblems()[0].contains("default.tdv"));
            p.Main()->show();
            p.boxes.answers.push_back(QMessageBox::Yes); // close anyway
            QVERIFY(p.Close());
            p.Stop();
        }
        ::chmod(p.folder.Path("default.tdv").c_str(), 0600);
        QCOMPARE(p.folder.Read("default.tdv"), std::string("[casa]=house\r\n"));
        // The close steps after the failed one still saved what they could.
        QCOMPARE(p.folder.Read("defaulttext.txt"), kInitialText);
        QVERIFY(p.folder.Read("appconfig.ini").find("language=eng") != std::string::npos);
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
        ProgramFixture p({.text = "my text", .started = false});
        ::chmod(p.folder.Dir().c_str(), 0777);
        ::chmod(p.folder.Path("defaulttext.txt").c_str(), 0200);
        {
            AsUnprivilegedUser user;
            p.Start();
            QCOMPARE(p.Box()->Text(), kInitialText);
            p.Main()->show();
            QVERIFY(!p.Close()); // asks; by default the window stays open
            QVERIFY(p.Questions().last().contains("defaulttext.txt"));
            if (saveText) p.Click(p.Main()->btnSaveText);
            p.boxes.answers.push_back(QMessageBox::Yes); // close anyway, when asked
            QVERIFY(p.Close());
            QCOMPARE(p.Questions().size(), saveText ? 1 : 2);
            p.Stop();
        }
        ::chmod(p.folder.Path("defaulttext.txt").c_str(), 0600);
        QCOMPARE(p.folder.Read("defaulttext.txt"),
                 saveText ? kInitialText : std::string("my text"));
        QVERIFY(p.folder.Exists("default.tdv")); // the other close steps still saved
    }

    // A default text too long for the text box is reported at start-up and kept: the
    // close does not overwrite it with the initial text.
    void tooLargeDefaultTextIsReportedAndKept() {
        const std::string big = std::string(kMaxTextLine + 1, 'x');
        ProgramFixture p({.text = big});
        QCOMPARE(p.Box()->Text(), kInitialText);
        QCOMPARE(p.Main()->StartupProblems().size(), 1);
        QVERIFY(p.Main()->StartupProblems()[0].contains("defaulttext.txt"));
        p.Main()->show();
        p.boxes.answers.push_back(QMessageBox::Yes); // close anyway
        QVERIFY(p.Close());
        QVERIFY(p.folder.Read("defaulttext.txt") == big);
    }

    void handlerErrorsReachTheErrorReport() {
        MessageBoxRecorder boxes;
        QPushButton button;
        QObject::connect(&button, &QPushButton::clicked, Guarded(&button, [] {
            throw FileError("/x/default.tdv", "write", "No space");
        }));
        button.click(); // does not throw through the event loop
        QCOMPARE(boxes.Texts(MessageBoxCall::Error),
                 QStringList{"Cannot write \"/x/default.tdv\": No space"});
    }

    void layout_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::newRow("btnOpenFile") << "btnOpenFile"
                                     << "&Open file";
        QTest::newRow("btnClearDouble") << "btnClearDouble"
                                        << "Clear &double spaces";
        QTest::newRow("btnGroup") << "btnGroup"
                                  << "Define &Group...";
        QTest::newRow("btnTranslate") << "btnTranslate"
                                      << "&Translate";
        QTest::newRow("btnClearText") << "btnClearText"
                                      << "&Clear Text";
        QTest::newRow("btnSaveText") << "btnSaveText"
                                     << "&Save Text";
        QTest::newRow("lblSelectedWord") << "lblSelectedWord"
                                         << "Selected word:";
        QTest::newRow("lblWord") << "lblWord"
                                 << "-";
        QTest::newRow("btnAddTranslation") << "btnAddTranslation"
                                           << "A&dd translation";
        QTest::newRow("btnCopy") << "btnCopy"
                                 << "&Copy";
        QTest::newRow("btnRemove") << "btnRemove"
                                   << "Remove";
        QTest::newRow("lblDefault") << "lblDefault"
                                    << "Default:";
        QTest::newRow("Label4") << "Label4"
                                << "-";
        QTest::newRow("btnClear") << "btnClear"
                                  << "Clear";
    }
    void layout() {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        ProgramFixture p;
        QWidget* w = p.Main()->findChild<QWidget*>(name);
        QVERIFY2(w, qPrintable(name));
        QString text;
        if (auto* b = qobject_cast<QAbstractButton*>(w)) text = b->text();
        if (auto* l = qobject_cast<QLabel*>(w)) text = l->text();
        QCOMPARE(text, caption);
    }

    void windowGeometryAndFocusOrder() {
        ProgramFixture p({.shown = true});
        TfrmMain* w = p.Main();
        QCOMPARE(w->centralWidget()->width(), 598);
        QCOMPARE(w->centralWidget()->height() + w->StatusBar1->height(), 408);
        QCOMPARE(w->ToolBar1->height(), 48);
        QCOMPARE(w->btnTranslate->y(), w->btnOpenFile->y() + 22); // two rows of three
        QCOMPARE(w->Panel2->height(), 200);
        QCOMPARE(w->memMainTextBox->lineWrapMode(), QPlainTextEdit::WidgetWidth);
        QCOMPARE(QApplication::focusWidget(), w->memMainTextBox);
        QList<QWidget*> order;
        QWidget* at = w->memMainTextBox;
        for (int i = 0; i < 7; ++i, at = at->nextInFocusChain()) {
            while (at->focusPolicy() == Qt::NoFocus || !at->isVisible())
                at = at->nextInFocusChain();
            order << at;
        }
        QCOMPARE(order,
                 (QList<QWidget*>{w->memMainTextBox, w->Edit1, w->btnAddTranslation, w->btnCopy,
                                  w->btnClear, w->btnRemove, w->lbxTranslations}));
    }
};

QTEST_MAIN(StartCloseTest)
#include "start_close_test.moc"
