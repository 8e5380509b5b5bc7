// Nothing the user did is lost: the close without questions (signals, logout), the
// text's recovery copy after a crash, odd things in place of the data files, files
// changed by other programs while the window is open.
#include "data/config.h"
#include "data/vocab.h"
#include "safety/data_file_watcher.h"
#include "safety/text_recovery.h"
#include "support/odd_files.h"
#include "support/outside_edits.h"
#include "support/program_fixture.h"
#include "widgets/text_box.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QStatusBar>
#include <QTest>
#include <QTextDocument>
#include <QToolButton>
#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The name of the recovery copy of a file (by default, of the default text) in the
// fixture's data folder.
std::string CopyName(const ProgramFixture& p, const std::string& origin = {}) {
    const std::string file = origin.empty() ? p.folder.Path("defaulttext.txt") : origin;
    return RecoveryCopyPath(p.folder.Dir(), file).substr(p.folder.Dir().size());
}

// Text added at the end of the text box, as a paste puts it there.
void Type(const ProgramFixture& p, const std::string& text) {
    p.Box()->moveCursor(QTextCursor::End);
    p.Box()->insertPlainText(QString::fromLatin1(text.c_str()));
}

// A FIFO, a folder or a read-only file in place of a file.
ino_t PutOdd(const std::string& path, OddFile odd) {
    return PutOddFile(path, odd, "[kept]=as it was\r\n");
}

} // namespace

class DataSafetyTest : public QObject {
    Q_OBJECT
private slots:
    // SIGTERM, SIGHUP, SIGINT and a logout close this way: the saves of a normal close,
    // no question, and unsaved changes to an opened file kept in the recovery copy.
    void closeWithoutQuestions_data() {
        QTest::addColumn<bool>("openFile");
        QTest::addColumn<bool>("readOnlyText");
        QTest::newRow("default text") << false << false;
        QTest::newRow("opened file with unsaved changes") << true << false;
        QTest::newRow("default text that cannot be saved") << false << true;
    }
    void closeWithoutQuestions() {
        QFETCH(bool, openFile);
        QFETCH(bool, readOnlyText);
        ProgramFixture p;
        if (readOnlyText) PutOdd(p.folder.Path("defaulttext.txt"), OddFile::ReadOnly);
        const std::string story = p.folder.Path("story.txt");
        if (openFile) {
            WriteFileAtomic(story, "once");
            p.Open(story);
        }
        Type(p, " upon");
        Vocab.AddEntry("[casa]=house");
        QCOMPARE(p.Main()->CloseWithoutQuestions(), readOnlyText ? 1 : 0);
        QVERIFY(p.Questions().isEmpty());
        QCOMPARE(p.folder.Read("default.tdv"), std::string("[casa]=house\r\n"));
        QCOMPARE(p.folder.Read("defaulttext.txt").ends_with(" upon"), !readOnlyText);
        QVERIFY(p.folder.Read("appconfig.ini").find("language=eng") != std::string::npos);
        QCOMPARE(p.folder.Exists(CopyName(p, story)), openFile);
        QCOMPARE(p.folder.Exists(CopyName(p)), readOnlyText); // the text the close could not save
        if (openFile) {
            QCOMPARE(ReadWholeFile(story), std::string("once")); // never written without a word
            const auto copy = ParseRecoveryCopy(p.folder.Read(CopyName(p, story)));
            QVERIFY(copy);
            QCOMPARE(copy->origin, story);
            QCOMPARE(copy->text, std::string("once upon"));
        }
    }

    // The copy follows the text: written while it has unsaved changes, removed once saved.
    void recoveryCopyFollowsUnsavedChanges() {
        ProgramFixture p;
        TextRecovery* recovery = p.Main()->Recovery();
        recovery->Tick();
        QVERIFY(!p.folder.Exists(CopyName(p))); // nothing unsaved yet
        Type(p, " more");
        recovery->Tick();
        recovery->Wait(); // written in the background
        QVERIFY(ParseRecoveryCopy(p.folder.Read(CopyName(p)))->text.ends_with("ten. more"));
        QTest::mouseClick(p.Main()->btnSaveText, Qt::LeftButton);
        recovery->Tick();
        QVERIFY(!p.folder.Exists(CopyName(p)));
    }

    // After a crash the next start offers the copy; Restore puts the text back as an
    // unsaved change (to its own file, for an opened file), Discard removes the copy,
    // and a normal close removes a restored copy. A copy left without an answer stays.
    void recoveryAfterACrash_data() {
        QTest::addColumn<bool>("openFile");
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::newRow("default text, restored") << false << QMessageBox::Yes;
        QTest::newRow("default text, discarded") << false << QMessageBox::Discard;
        QTest::newRow("opened file, restored") << true << QMessageBox::Yes;
        QTest::newRow("default text, no answer") << false << QMessageBox::NoButton;
    }
    void recoveryAfterACrash() {
        QFETCH(bool, openFile);
        QFETCH(QMessageBox::StandardButton, answer);
        ProgramFixture p;
        const std::string story = p.folder.Path("story.txt");
        const std::string copyName = CopyName(p, openFile ? story : "");
        WriteFileAtomic(story, "once");
        if (openFile) p.Open(story);
        Type(p, " upon a time");
        p.Main()->Recovery()->Tick();
        p.Stop(); // a crash: no close
        QVERIFY(p.folder.Exists(copyName));

        p.Start();
        p.boxes.answers.push_back(answer);
        p.Main()->OfferRecoveryCopies();
        QCOMPARE(p.Questions().size(), 1);
        QVERIFY(p.Questions()[0].contains(
            QString::fromStdString(openFile ? story : p.folder.Path("defaulttext.txt"))));
        const bool restored = answer == QMessageBox::Yes;
        QCOMPARE(p.Box()->Text().ends_with(" upon a time"), restored);
        QCOMPARE(p.Box()->document()->isModified(), restored);
        // The status panel names the file the restored changes belong to.
        const QString file = openFile && restored ? "story.txt" : "defaulttext.txt";
        QCOMPARE(p.Main()->StatusPanel1->text(), restored ? file + " (unsaved changes)" : file);
        const bool left = answer == QMessageBox::NoButton;
        QCOMPARE(p.folder.Exists(copyName), restored || left);
        if (openFile) { // "Save Text" writes to the file the changes belong to
            QTest::mouseClick(p.Main()->btnSaveText, Qt::LeftButton);
            QCOMPARE(ReadWholeFile(story), std::string("once upon a time"));
        }
        p.Main()->show();
        QVERIFY(p.Main()->close());
        QCOMPARE(p.folder.Exists(copyName), left);
    }

    // Start-up names a FIFO, a folder or a read-only file in place of a data file, never
    // blocks on it, and the close does not replace it.
    void oddDataFiles_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<OddFile>("odd");
        for (const char* file :
             {"default.tdv", "defaulttext.txt", "appconfig.ini", "defaulttext.txt.cfg"}) {
            QTest::newRow(qPrintable(QString("%1 is a FIFO").arg(file)))
                << QString(file) << OddFile::Fifo;
            QTest::newRow(qPrintable(QString("%1 is read-only").arg(file)))
                << QString(file) << OddFile::ReadOnly;
        }
        QTest::newRow("default.tdv is a folder") << QString("default.tdv") << OddFile::Folder;
    }
    void oddDataFiles() {
        QFETCH(QString, file);
        QFETCH(OddFile, odd);
        ProgramFixture p({.started = false});
        const std::string path = p.folder.Path(file.toStdString());
        const ino_t inode = PutOdd(path, odd);
        p.Start();
        const QString problems = p.Main()->StartupProblems().join('\n');
        QVERIFY2(problems.contains(file), qPrintable(problems));
        QVERIFY(problems.contains(odd == OddFile::ReadOnly ? "read-only"
                                  : odd == OddFile::Fifo   ? "FIFO"
                                                           : "folder"));
        Vocab.AddEntry("[new]=entry");
        p.Main()->show();
        p.boxes.answers.push_back(QMessageBox::Yes); // close anyway
        QVERIFY(p.Close());
        p.Stop();
        QCOMPARE(InodeOf(path), inode);
        // Only a text the close could not save waits in a recovery copy.
        QCOMPARE(p.folder.Exists(CopyName(p)), file == "defaulttext.txt");
        if (odd == OddFile::ReadOnly)
            QCOMPARE(p.folder.Read(file.toStdString()), std::string("[kept]=as it was\r\n"));
    }

    // Open refuses what is no plain file at once, and keeps the text.
    void openRefusesOddFiles_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("reason");
        QTest::newRow("FIFO") << "fifo"
                              << "FIFO";
        QTest::newRow("endless device") << "/dev/zero"
                                        << "device";
        QTest::newRow("folder") << "folder"
                                << "folder";
        QTest::newRow("over 1 GiB") << "huge"
                                    << "too large";
    }
    void openRefusesOddFiles() {
        QFETCH(QString, path);
        QFETCH(QString, reason);
        ProgramFixture p;
        std::string target = path.toStdString();
        if (path == "fifo") PutOdd(target = p.folder.Path("pipe.txt"), OddFile::Fifo);
        if (path == "folder") PutOdd(target = p.folder.Path("dir.txt"), OddFile::Folder);
        if (path == "huge") {
            target = p.folder.Path("huge.txt");
            const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT, 0644);
            QVERIFY(::ftruncate(fd, static_cast<off_t>(kMaxReadSize) + 1) == 0); // sparse
            ::close(fd);
        }
        const std::string before = p.Box()->Text();
        p.Open(target);
        QCOMPARE(p.Errors().size(), 1);
        QVERIFY(p.Errors()[0].contains(reason));
        QCOMPARE(p.Box()->Text(), before);
        QVERIFY(!p.Box()->isHidden());
    }

    // What interrupted saves left behind goes at the next start, and only that: files
    // of the user's with similar names stay. The default text's previous content is kept
    // beside it when the close replaces it.
    void startAndCloseTidyUp() {
        ProgramFixture p({.text = "yesterday's text", .started = false});
        for (const char* name :
             {"default.tdv.tarvenor-tmp-Ab12Cd", "defaulttext.txt.tarvenor-tmp-XyZ123",
              "appconfig.ini.tarvenor-tmp-q1w2e3", "defaulttext.txt.recovery.tarvenor-tmp-AAAAAA",
              "story.txt.recovery.tarvenor-tmp-b2C3d4", "default.tdv.bak.tarvenor-tmp-Zz9Yy8",
              "my.notes", "notes.txt.tarvenor-tmp-Ab12Cd", "default.tdv.Ab12Cd",
              "default.tdv.backup", "defaulttext.txt.backup"})
            p.folder.Write(name, "left over");
        p.Start();
        QCOMPARE(QDir(QString::fromStdString(p.folder.Dir())).entryList(QDir::Files),
                 (QStringList{"appconfig.ini", "default.tdv.Ab12Cd", "default.tdv.backup",
                              "defaulttext.txt", "defaulttext.txt.backup", "defaulttext.txt.cfg",
                              "my.notes", "notes.txt.tarvenor-tmp-Ab12Cd"}));
        p.Box()->SetText("today's text");
        p.Main()->show();
        QVERIFY(p.Close());
        p.Stop();
        QCOMPARE(p.folder.Read("defaulttext.txt.bak"), std::string("yesterday's text"));
        QCOMPARE(p.folder.Read("defaulttext.txt"), std::string("today's text"));
    }

    // Another program changes the vocabulary and the text's settings while the window is
    // open: the vocabulary is merged, the settings read again, and the status bar says so.
    void filesChangedOutside() {
        ProgramFixture p;
        p.Main()->show();
        Vocab.AddEntry("[mine]=kept");
        SaveVocab();
        p.folder.Write("default.tdv", "[mine]=kept\r\n[theirs]=added\r\n");
        QTRY_VERIFY(Vocab.EntryCount() == 2); // the watcher noticed and merged
        QCOMPARE(Vocab.EntryAt(1), std::string_view("[theirs]=added"));
        QTRY_VERIFY(p.Main()->StatusBar1->currentMessage().contains("changed by another program"));
        // Renamed over without this session's entry: merged, and written back.
        p.folder.Write("default.tdv", "[other]=new\r\n[theirs]=added\r\n");
        QTRY_COMPARE(p.folder.Read("default.tdv"),
                     std::string("[mine]=kept\r\n[other]=new\r\n[theirs]=added\r\n"));

        p.folder.Write("defaulttext.txt.cfg", "[alwaystranslate]\r\ncasa=lar\r\n");
        QTRY_COMPARE(FileConfig->ReadString("alwaystranslate", "casa", ""), std::string("lar"));
        QVERIFY(p.Main()->StatusBar1->currentMessage().contains("defaulttext.txt.cfg"));
    }

    // The vocabulary file emptied by another program: the window says so plainly, keeps
    // every entry, and the close writes them all back.
    void vocabularyDamagedOutside() {
        std::string startup;
        for (int i = 0; i < 20; ++i) startup += "[w" + std::to_string(10 + i) + "]=word\r\n";
        ProgramFixture p({.vocabulary = startup, .shown = true});
        Vocab.AddEntry("[mine]=kept");
        SaveVocab();
        WaitForVocabSaves();
        QVERIFY(::truncate(p.folder.Path("default.tdv").c_str(), 0) == 0);
        QTRY_COMPARE(p.Messages().size(), 1); // the watcher noticed
        QVERIFY(p.Messages()[0].contains("looks damaged"));
        QVERIFY(p.Messages()[0].contains(QString::fromStdString(p.folder.Path("default.tdv"))));
        QCOMPARE(Vocab.EntryCount(), 21);
        QVERIFY(p.Close());
        QCOMPARE(p.folder.Read("default.tdv"), "[mine]=kept\r\n" + startup);
        QCOMPARE(p.folder.Read("default.tdv.bak"), startup);
    }

    // Another program edits the vocabulary file in every way while entries are added in
    // the window: after the close the file holds every entry of both sides, and nothing
    // else (no line cut off by an edit).
    void entriesAddedWhileEditedOutside() {
        std::string startup;
        std::vector<std::string> startupEntries;
        for (int i = 0; i < 200; ++i) {
            startupEntries.push_back("[w" + std::to_string(100 + i) + "]=word");
            startup += startupEntries.back() + "\r\n";
        }
        ProgramFixture p({.vocabulary = startup, .shown = true});
        const OutsideEdits run =
            AddWhileEditedOutside(p.Main(), p.folder.Dir(), OUTSIDE_EDITOR, 3.0, 1);
        QVERIFY(run.editorFinished);
        QVERIFY2(!run.edits.contains("waits-given-up"), qPrintable(run.edits));
        QVERIFY(p.Close());
        const std::string file = p.folder.Read("default.tdv");
        std::vector<std::string> lines;
        for (std::string_view l : SplitLines(file)) lines.emplace_back(l);
        const OutsideEditsCheck check = CheckAfterOutsideEdits(run, startupEntries, lines);
        QVERIFY2(check.lost.empty(), check.lost.empty() ? "" : check.lost.front().c_str());
        QVERIFY2(check.strange.empty(), check.strange.empty() ? "" : check.strange.front().c_str());
        qInfo("%d added here, %d by the other program: %s", run.added, int(run.outside.size()),
              qPrintable(run.edits));
    }

    // A recovery copy planted in the data folder aims no write: one whose name was not
    // made from the file it names, or that names a file of the program's own, is not
    // offered; one that is names the file in full in every question, creates nothing on
    // Restore, and writes only at the user's word.
    void plantedRecoveryCopy() {
        ProgramFixture p({.vocabulary = "[casa]=house\r\n"});
        QVERIFY(QDir(QString::fromStdString(p.folder.Dir())).mkpath("elsewhere"));
        const std::string target = p.folder.Path("elsewhere/target.txt");
        WriteFileAtomic(target, "the user's text");
        const RecoveryCopy planted{target, TextEncoding::Windows1252, "planted text"};
        WriteRecoveryCopy(p.folder.Path("target.txt.recovery"), planted);
        const std::string vocabulary = p.folder.Path("default.tdv");
        WriteRecoveryCopy(p.folder.Path(CopyName(p, vocabulary)),
                          {vocabulary, TextEncoding::Windows1252, "[injected]=text"});
        p.Main()->OfferRecoveryCopies();
        QCOMPARE(p.Questions(), QStringList{});
        QVERIFY(p.folder.Exists("target.txt.recovery")); // left alone
        QVERIFY(p.folder.Exists(CopyName(p, vocabulary)));

        WriteRecoveryCopy(p.folder.Path(CopyName(p, target)), planted);
        p.boxes.answers.push_back(QMessageBox::Yes); // Restore
        p.Main()->OfferRecoveryCopies();
        QCOMPARE(p.Questions().size(), 1);
        QVERIFY(p.Questions()[0].contains(QString::fromStdString(target)));
        QCOMPARE(p.Box()->Text(), std::string("planted text"));
        QVERIFY(!FileExists(target + ".cfg")); // nothing made beside it
        p.boxes.answers.push_back(QMessageBox::Discard);
        p.Main()->show();
        QVERIFY(p.Close());
        QCOMPARE(p.Questions().size(), 2);
        QVERIFY2(p.Questions()[1].contains(QString::fromStdString(target)),
                 qPrintable(p.Questions()[1]));
        QCOMPARE(ReadWholeFile(target), std::string("the user's text"));
        QVERIFY(!FileExists(target + ".cfg"));
        QCOMPARE(p.folder.Read("default.tdv"), std::string("[casa]=house\r\n"));
    }

    // Two files of one name in different folders have recovery copies of their own, and a
    // copy left for later is never written over: this run's copy takes another name.
    void recoveryCopiesOfFilesOfOneName() {
        ProgramFixture p;
        QDir data(QString::fromStdString(p.folder.Dir()));
        QVERIFY(data.mkpath("a") && data.mkpath("b"));
        const std::string a = p.folder.Path("a/notes.txt"), b = p.folder.Path("b/notes.txt");
        WriteFileAtomic(a, "first");
        WriteFileAtomic(b, "second");
        const auto edit = [&p](const std::string& file, const char* typed) {
            if (p.Box()->document()->isModified()) // Open asks first
                p.boxes.answers.push_back(QMessageBox::Discard);
            p.Open(file);
            Type(p, typed);
            p.Main()->Recovery()->Tick();
            p.Main()->Recovery()->Wait();
        };
        edit(a, " edit");
        p.Stop(); // a crash
        p.Start();
        p.boxes.answers.push_back(QMessageBox::NoButton); // left for later
        p.Main()->OfferRecoveryCopies();
        const auto copies = [&p] {
            std::multiset<std::string> found;
            for (const std::string& path : FindRecoveryCopies(p.folder.Dir())) {
                const auto copy = ParseRecoveryCopy(ReadWholeFile(path));
                found.insert(copy ? copy->origin + ": " + copy->text : path + ": no copy");
            }
            return found;
        };
        edit(b, " edit");
        QCOMPARE(copies(), (std::multiset<std::string>{a + ": first edit", b + ": second edit"}));
        edit(a, " again"); // b's changes dropped at the user's word: its copy goes
        QCOMPARE(copies(), (std::multiset<std::string>{a + ": first edit", a + ": first again"}));
    }

    // "Save Text" over an opened file that another program changed meanwhile asks first,
    // naming the file in full: Overwrite, Save As... or Cancel.
    void saveTextAfterAnOutsideChange_data() {
        QTest::addColumn<bool>("inPlace"); // appended to, or replaced by another save
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        for (bool inPlace : {true, false}) {
            const QString how = inPlace ? "a line appended" : "saved by another copy";
            QTest::newRow(qPrintable(how + ", overwrite")) << inPlace << QMessageBox::Save;
            QTest::newRow(qPrintable(how + ", save as")) << inPlace << QMessageBox::Yes;
            QTest::newRow(qPrintable(how + ", cancel")) << inPlace << QMessageBox::Cancel;
        }
    }
    void saveTextAfterAnOutsideChange() {
        QFETCH(bool, inPlace);
        QFETCH(QMessageBox::StandardButton, answer);
        ProgramFixture p;
        const std::string story = p.folder.Path("story.txt"), copy = p.folder.Path("copy.txt");
        WriteFileAtomic(story, "first line");
        p.Open(story);
        Type(p, " and mine");
        std::string theirs = "first line\r\ntheirs";
        if (inPlace) {
            const int fd = ::open(story.c_str(), O_WRONLY | O_APPEND);
            QVERIFY(fd >= 0 && ::write(fd, "\r\ntheirs", 8) == 8);
            ::close(fd);
        } else {
            theirs = "first line and theirs";
            WriteFileAtomic(story, theirs);
        }
        p.boxes.answers.push_back(answer);
        p.files.answers.push_back(copy); // for Save As...
        p.Click(p.Main()->btnSaveText);
        QCOMPARE(p.Questions().size(), 1);
        QVERIFY(p.Questions()[0].contains(QString::fromStdString(story)));
        const std::string mine = "first line and mine";
        QCOMPARE(ReadWholeFile(story), answer == QMessageBox::Save ? mine : theirs);
        QCOMPARE(FileExists(copy), answer == QMessageBox::Yes);
        if (answer == QMessageBox::Yes) QCOMPARE(ReadWholeFile(copy), mine);
        QCOMPARE(p.Box()->document()->isModified(), answer == QMessageBox::Cancel);
        if (answer != QMessageBox::Save) return;
        Type(p, "!"); // no change since this save: no question
        p.Click(p.Main()->btnSaveText);
        QCOMPARE(p.Questions().size(), 1);
        QCOMPARE(ReadWholeFile(story), mine + "!");
    }
};

QTEST_MAIN(DataSafetyTest)
#include "data_safety_test.moc"
