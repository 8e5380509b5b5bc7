#pragma once
// How a GUI test runs the program: a ProgramFixture starts it in a temporary data
// folder, with every dialog answered by the test instead of the user.
//
//     ProgramFixture p({.text = "casa alta", .vocabulary = "[casa]=house\r\n", .shown = true});
//     p.ClickAt(1); // a real click in the text box, before the "a" of "casa"
//     QCOMPARE(p.Word(), std::string("casa"));
//     QCOMPARE(p.Rows(), std::vector<std::string>{"house"});
//
// Its parts (the folder, the answers, the windows) are in support/app_fixture.h. Also
// here: ModalAnswer, which works a real modal window; the gestures and readings on
// lists; the texts of a first start.
#include "data/ini_file.h"
#include "support/app_fixture.h"
#include "widgets/list_box.h"
#include "widgets/text_box.h"
#include "widgets/win1252.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QTextCursor>
#include <QTimer>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// What the program finds in its data folder at start, and how the test wants it.
struct ProgramStart {
    std::optional<std::string> text = {};         // defaulttext.txt: the text box's text
    std::optional<std::string> vocabulary = {};   // default.tdv
    std::optional<std::string> textSettings = {}; // defaulttext.txt.cfg
    std::optional<std::string> appSettings = {};  // appconfig.ini
    // The main window shown and active, so that clicks and keys reach it as a user's do.
    bool shown = false;
    // false: the test prepares more (odd files, other test hooks), then calls Start().
    bool started = true;
    // The folders that stand for the system's installed dictd dictionaries and Hunspell
    // dictionaries; empty: none are installed.
    std::string installedDictionaries = {};
    std::string installedHunspell = {};
};

// The running program: the data folder with its starting files, the answers for every
// dialog, and the windows created as at start-up (the main window's creation handler
// loads the data files). The windows go at the end of the scope, before the answers
// and the folder.
class ProgramFixture {
public:
    TempAppFolder folder;
    MessageBoxRecorder boxes;
    InputBoxAnswers inputs;
    FileDialogAnswers files;

    explicit ProgramFixture(const ProgramStart& start = {}) : shown_(start.shown) {
        const auto put = [this](const char* name, const std::optional<std::string>& bytes) {
            if (bytes) folder.Write(name, *bytes);
        };
        put("defaulttext.txt", start.text);
        put("default.tdv", start.vocabulary);
        put("defaulttext.txt.cfg", start.textSettings);
        put("appconfig.ini", start.appSettings);
        SetInstalledDictionariesFolderForTesting(start.installedDictionaries);
        SetHunspellFolderForTesting(start.installedHunspell);
        if (start.started) Start();
    }

    // Creates the windows, and shows the main window when the start asked for it.
    void Start() {
        windows_.emplace();
        if (shown_) Show();
    }
    // Destroys the windows without closing them (no close saves): what a crash or a
    // kill leaves behind.
    void Stop() { windows_.reset(); }
    // Closes the main window as the user would; true when it closed.
    bool Close() const { return Main()->close(); }
    void Show() const {
        Main()->show();
        Main()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Main()));
    }

    TfrmMain* Main() const { return frmMain; }
    TextBox* Box() const { return Main()->memMainTextBox; }

    // --- Gestures ---

    void Click(QAbstractButton* button) const { QTest::mouseClick(button, Qt::LeftButton); }
    // "&Open file", the file chosen in the dialog (after whatever a question gets).
    void Open(const std::string& path) {
        files.answers.push_back(path);
        Main()->mnuOpenFile->trigger();
    }
    // The point in the text box's viewport where the caret before offset (counted in
    // the CR LF text) stands.
    QPoint PointAt(int offset) const {
        QTextCursor c(Box()->document());
        c.setPosition(Box()->OffsetToPosition(offset));
        return Box()->cursorRect(c).center();
    }
    // A real mouse click at the caret place before offset.
    void ClickAt(int offset, Qt::MouseButton button = Qt::LeftButton) const {
        QTest::mouseClick(Box()->viewport(), button, {}, PointAt(offset));
    }
    // Keys typed at the end of the text.
    void TypeAtEnd(const QString& keys) const {
        Box()->SetSelStart(Box()->TextLength());
        QTest::keyClicks(Box(), keys);
    }

    // --- What the program shows and stores ---

    // The picked word, and the translation panel's rows.
    std::string Word() const { return fromQt(Main()->lblWord->text()); }
    std::vector<std::string> Rows() const;
    QStringList Errors() const { return boxes.Texts(MessageBoxCall::Error); }
    QStringList Questions() const { return boxes.Texts(MessageBoxCall::Question); }
    QStringList Messages() const { return boxes.Texts(MessageBoxCall::Message); }
    std::string VocabFileBytes() const {
        return folder.Exists("default.tdv") ? folder.Read("default.tdv") : std::string();
    }
    // A value of the default text's settings file as stored on disk, "<none>" when absent.
    std::string TextSetting(const char* section, const std::string& key) const {
        return IniFile(folder.Path("defaulttext.txt.cfg")).ReadString(section, key, "<none>");
    }

private:
    bool shown_;
    std::optional<RunningProgram> windows_;
};

// Works the next modal window as soon as it is open (a command may let events run
// before it shows one), then closes the window if it is still open, so a failed check
// never leaves the test waiting. Declared before the command that opens the window.
class ModalAnswer {
public:
    explicit ModalAnswer(std::function<void(QWidget*)> answer) : answer_(std::move(answer)) {
        poll_.setInterval(10);
        QObject::connect(&poll_, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible()) return;
            poll_.stop();
            answered_ = true;
            answer_(modal);
            const QPointer<QWidget> still = QApplication::activeModalWidget();
            if (still == modal && still->isVisible()) still->close();
        });
        poll_.start();
    }
    bool Answered() const { return answered_; }

private:
    std::function<void(QWidget*)> answer_;
    QTimer poll_;
    bool answered_ = false;
};

// --- Lists and the vocabulary ---

// The rows of a list, whole (a long row shows only its beginning).
inline std::vector<std::string> RowTexts(const ListBox* list) {
    std::vector<std::string> rows;
    for (int i = 0; i < list->count(); ++i) rows.push_back(list->RowText(i));
    return rows;
}
inline std::vector<std::string> ProgramFixture::Rows() const {
    return RowTexts(Main()->lbxTranslations);
}

// A real mouse click on a row of a list.
inline void ClickRow(QListWidget* list, int row) {
    QListWidgetItem* item = list->item(row);
    QVERIFY(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
}

// The vocabulary's entries in memory, in order.
inline std::vector<std::string> VocabEntries() {
    std::vector<std::string> entries;
    for (int i = 0; i < Vocab.EntryCount(); ++i) entries.emplace_back(Vocab.EntryAt(i));
    return entries;
}

// --- The texts of a first start ---

// The text box's text at a start without a default text file, and appconfig.ini as
// a close writes it after such a start.
inline const std::string kInitialText = "This is a test. test_one\r\n"
                                        "One, two, three, four five, six, seven, \r\n"
                                        "eight, \r\n"
                                        "nine, ten.";
inline const std::string kFirstAppSettings =
    "[settings]\r\nlanguage=eng\r\n\r\n[eng]\r\nSTR_NEW_TRANSLATION=New Translation\r\n";
