// Files that are not what they seem: FIFOs, devices, folders, huge files, read-only
// files, and the temporary files that interrupted saves leave behind.
#include "common/files.h"
#include "support/odd_files.h"

#include <QDir>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// Runs `work` on a thread of its own and fails when it takes longer than a few seconds:
// a read that blocks (a FIFO opened for reading waits for a writer) is a hang.
template <class Work> auto WithinSeconds(Work work) {
    auto task = std::make_shared<std::packaged_task<decltype(work())()>>(std::move(work));
    auto result = task->get_future();
    std::thread([task] { (*task)(); }).detach();
    if (result.wait_for(std::chrono::seconds(5)) != std::future_status::ready)
        qFatal("the file operation blocked"); // the process must not wait forever
    return result.get();
}

// What stands at "target" in the temporary folder.
std::string Make(const QTemporaryDir& dir, OddFile kind) {
    const std::string path = dir.filePath("target").toStdString();
    PutOddFile(path, kind);
    return path;
}

} // namespace

class OddFilesTest : public QObject {
    Q_OBJECT
private slots:
    void readRefusesWhatIsNoPlainFile_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("reason");
        QTest::newRow("FIFO") << "fifo"
                              << "FIFO";
        QTest::newRow("folder") << "folder"
                                << "folder";
        QTest::newRow("endless device") << "/dev/zero"
                                        << "device";
        QTest::newRow("terminal-like device") << "/dev/null"
                                              << "device";
        QTest::newRow("file over the limit") << "huge"
                                             << "larger than 1 GiB";
        QTest::newRow("missing") << "missing"
                                 << "No such file";
    }
    void readRefusesWhatIsNoPlainFile() {
        QFETCH(QString, path);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        std::string p = path.toStdString();
        if (path == "fifo") p = Make(dir, OddFile::Fifo);
        if (path == "folder") p = Make(dir, OddFile::Folder);
        if (path == "huge") p = Make(dir, OddFile::Huge);
        if (path == "missing") p = dir.filePath("missing").toStdString();
        const std::string message = WithinSeconds([p]() -> std::string {
            try {
                ReadWholeFile(p);
                return "read";
            } catch (const FileError& e) {
                return e.what();
            }
        });
        QVERIFY2(QString::fromStdString(message).contains(reason), message.c_str());
    }

    // A save replaces only a writable regular file (or creates a missing one); what else
    // stands there is left as it was.
    void saveReplacesOnlyWritableFiles_data() {
        QTest::addColumn<OddFile>("kind");
        QTest::addColumn<bool>("replaced");
        QTest::newRow("missing") << OddFile::Missing << true;
        QTest::newRow("writable file") << OddFile::Writable << true;
        QTest::newRow("read-only file") << OddFile::ReadOnly << false;
        QTest::newRow("FIFO") << OddFile::Fifo << false;
        QTest::newRow("folder") << OddFile::Folder << false;
    }
    void saveReplacesOnlyWritableFiles() {
        QFETCH(OddFile, kind);
        QFETCH(bool, replaced);
        QTemporaryDir dir;
        const std::string path = Make(dir, kind);
        struct stat before {};
        ::lstat(path.c_str(), &before);
        QCOMPARE(WhyNotReplaceable(path).empty(), replaced);
        bool threw = false;
        try {
            WriteFileAtomic(path, "new");
        } catch (const FileError& e) {
            threw = true;
            QVERIFY(!e.reason().empty());
        }
        QCOMPARE(threw, !replaced);
        if (replaced) {
            QCOMPARE(ReadWholeFile(path), std::string("new"));
        } else {
            struct stat after {};
            ::lstat(path.c_str(), &after);
            QCOMPARE(after.st_ino, before.st_ino); // the very same thing still stands there
            QCOMPARE(after.st_mode, before.st_mode);
        }
        // No temporary file is left either way.
        QCOMPARE(QDir(dir.path())
                     .entryList(QDir::Files | QDir::System | QDir::Dirs | QDir::NoDotAndDotDot),
                 QStringList{"target"});
    }

    // Odd content loads as it is: NUL bytes, a line of several MB, no line end at all.
    void oddContentIsReadWhole_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("lines");
        QTest::newRow("NUL bytes") << QByteArray("a\0b\r\n\0\r\n", 8) << 2;
        QTest::newRow("a line of 8 MB") << QByteArray(8 << 20, 'x') + "\r\nend" << 2;
        QTest::newRow("no line end") << QByteArray("only one line") << 1;
        QTest::newRow("invalid UTF-8") << QByteArray("\xC3\x28\xFF\xFE\r\n\xE2\x82") << 2;
    }
    void oddContentIsReadWhole() {
        QFETCH(QByteArray, bytes);
        QFETCH(int, lines);
        QTemporaryDir dir;
        const std::string path = dir.filePath("f").toStdString();
        WriteFileAtomic(path, bytes.toStdString());
        const std::string read = ReadWholeFile(path);
        QCOMPARE(read, bytes.toStdString());
        QCOMPARE(static_cast<int>(SplitLines(read).size()), lines);
    }

    // Interrupted saves leave "<file>.tarvenor-tmp-XXXXXX" behind; start-up removes those
    // no running save holds, and nothing else.
    void staleTempFilesAreRemoved() {
        QTemporaryDir dir;
        const auto path = [&dir](const char* name) { return dir.filePath(name).toStdString(); };
        for (const char* name :
             {"default.tdv.tarvenor-tmp-Ab12Cd", "appconfig.ini.tarvenor-tmp-x9Y8z7",
              "default.tdv.bak.tarvenor-tmp-QwErTy", "default.tdv", "notes.tarvenor-tmp-Ab12Cd",
              "default.tdv.tarvenor-tmp-toolong1", "default.tdv.tarvenor-tmp-ab-12c"})
            WriteFileAtomic(path(name), "x");
        AtomicFileWriter saving(path("default.tdv")); // a save in progress holds its file
        const int removed = RemoveStaleTempFiles(
            {path("default.tdv"), path("appconfig.ini"), path("default.tdv.bak")});
        QCOMPARE(removed, 3);
        QStringList left = QDir(dir.path()).entryList(QDir::Files);
        QCOMPARE(left.size(), 5); // the user's files and the running save's file
        for (const char* name :
             {"default.tdv", "notes.tarvenor-tmp-Ab12Cd", "default.tdv.tarvenor-tmp-toolong1",
              "default.tdv.tarvenor-tmp-ab-12c"})
            QVERIFY2(left.contains(name), name);
        saving.Write("new");
        saving.Commit();
        QCOMPARE(ReadWholeFile(path("default.tdv")), std::string("new"));
    }

    // Only names that carry the program's own mark are ever taken for temporary files:
    // a user's files beside the data files survive every start and every Open.
    void onlyMarkedTempFilesAreRemoved_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("removed");
        QTest::newRow("a user's copy of the vocabulary") << "default.tdv.backup" << false;
        QTest::newRow("a user's copy of the default text") << "defaulttext.txt.backup" << false;
        QTest::newRow("a user's copy of a text") << "story.txt.backup" << false;
        QTest::newRow("a draft") << "story.txt.draft1" << false;
        QTest::newRow("a dated copy") << "story.txt.241216" << false;
        QTest::newRow("a copy of the settings") << "story.txt.cfg.backup" << false;
        QTest::newRow("an earlier version's temporary name") << "default.tdv.Ab12Cd" << false;
        QTest::newRow("marked, of another file") << "notes.txt.tarvenor-tmp-Ab12Cd" << false;
        QTest::newRow("marked, one character short") << "default.tdv.tarvenor-tmp-Ab12C" << false;
        QTest::newRow("marked, one character more") << "default.tdv.tarvenor-tmp-Ab12Cd9" << false;
        QTest::newRow("marked, with a character no save uses")
            << "default.tdv.tarvenor-tmp-Ab_2Cd" << false;
        QTest::newRow("a save of the vocabulary") << "default.tdv.tarvenor-tmp-Ab12Cd" << true;
        QTest::newRow("a save of a backup") << "default.tdv.bak.tarvenor-tmp-Zz9Yy8" << true;
        QTest::newRow("a save of the opened text") << "story.txt.tarvenor-tmp-q1w2e3" << true;
        QTest::newRow("a save of its settings") << "story.txt.cfg.tarvenor-tmp-Q1W2E3" << true;
    }
    void onlyMarkedTempFilesAreRemoved() {
        QFETCH(QString, name);
        QFETCH(bool, removed);
        QTemporaryDir dir;
        const auto path = [&dir](const QString& n) { return dir.filePath(n).toStdString(); };
        WriteFileAtomic(path(name), "the user's");
        QCOMPARE(RemoveStaleTempFiles({path("default.tdv"), path("default.tdv.bak"),
                                       path("story.txt"), path("story.txt.cfg")}),
                 removed ? 1 : 0);
        QCOMPARE(FileExists(path(name)), !removed);
    }

    // A save that must not replace a version it has not seen: another program's change,
    // also one made in the very instant before the replacement, stays as it is.
    void saveReplacesOnlyTheVersionItSaw_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("inTheInstant"); // right before the replacement
        QTest::addColumn<bool>("replaced");
        QTest::addColumn<bool>("exchange"); // the file system trades names in one step
        for (bool exchange : {true, false}) {
            const QString fs = exchange ? "" : ", no exchange";
            const auto row = [&fs](const char* name) { return (name + fs).toUtf8(); };
            QTest::newRow(row("no change").constData()) << "none" << false << true << exchange;
            QTest::newRow(row("renamed over before").constData())
                << "rename" << false << false << exchange;
            QTest::newRow(row("renamed over in the instant").constData())
                << "rename" << true << false << exchange;
            QTest::newRow(row("appended in the instant").constData())
                << "append" << true << false << exchange;
            QTest::newRow(row("missing, still missing").constData())
                << "remove" << false << true << exchange;
            QTest::newRow(row("missing, created in the instant").constData())
                << "create" << true << false << exchange;
        }
    }
    void saveReplacesOnlyTheVersionItSaw() {
        QFETCH(QString, change);
        QFETCH(bool, inTheInstant);
        QFETCH(bool, replaced);
        QFETCH(bool, exchange);
        SetRenameExchangeForTesting(exchange);
        const auto restore = qScopeGuard([] { SetRenameExchangeForTesting(true); });
        QTemporaryDir dir;
        const std::string path = dir.filePath("default.tdv").toStdString();
        if (change != "create") WriteFileAtomic(path, "old\r\n");
        const FileStamp seen = StampOf(path);
        const std::string theirs = "theirs\r\n";
        const auto act = [&] {
            if (change == "rename" || change == "create") {
                const std::string other = path + ".other";
                const int fd = ::open(other.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
                QVERIFY(::write(fd, theirs.data(), theirs.size()) == ssize_t(theirs.size()));
                ::close(fd);
                ::rename(other.c_str(), path.c_str());
            } else if (change == "append") {
                const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND);
                QVERIFY(::write(fd, theirs.data(), theirs.size()) == ssize_t(theirs.size()));
                ::close(fd);
            }
        };
        if (change == "remove") ::unlink(path.c_str());
        const FileStamp expected = change == "remove" ? StampOf(path) : seen;
        if (!inTheInstant) act();
        const std::string before = FileExists(path) ? ReadWholeFile(path) : "";
        std::string outgoing;
        AtomicFileWriter out(path);
        out.Write("new\r\n");
        if (inTheInstant) SetBeforeReplaceHookForTesting([&](const std::string&) { act(); });
        const auto outcome = out.CommitIfUnchanged(
            expected, [&](const std::string& old) { outgoing = ReadWholeFile(old); });
        SetBeforeReplaceHookForTesting(nullptr);
        QCOMPARE(outcome == AtomicFileWriter::Outcome::Replaced, replaced);
        if (replaced) {
            QCOMPARE(ReadWholeFile(path), std::string("new\r\n"));
            QCOMPARE(outgoing, before); // handed over for a backup
            QCOMPARE(StampOf(path), out.Written());
        } else {
            QVERIFY(outgoing.empty());
            QCOMPARE(ReadWholeFile(path),
                     change == "append" ? "old\r\n" + theirs : theirs); // theirs, untouched
        }
        QStringList left = QDir(dir.path()).entryList(QDir::Files);
        QCOMPARE(left, QStringList{"default.tdv"}); // nothing else left behind
    }

    // A large file a save replaces is let go of on a thread of its own (freeing its
    // blocks takes a while): the save is in place at once, and the old file is closed soon
    // after, by both ways of replacing.
    void replacedLargeFileIsLetGo() {
        const auto openFiles = [] { return QDir("/proc/self/fd").entryList(QDir::Files).size(); };
        QTemporaryDir dir;
        const std::string path = dir.filePath("large.html").toStdString();
        for (const bool seenFirst : {false, true}) {
            WriteFileAtomic(path, std::string(std::size_t{9} << 20, 'x'));
            const FileStamp seen = StampOf(path);
            const auto before = openFiles();
            AtomicFileWriter out(path);
            out.Write("new");
            if (seenFirst)
                QVERIFY(out.CommitIfUnchanged(seen) == AtomicFileWriter::Outcome::Replaced);
            else
                out.Commit();
            QCOMPARE(ReadWholeFile(path), std::string("new"));
            QTRY_COMPARE_WITH_TIMEOUT(openFiles(), before, 5000);
        }
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"large.html"});
    }

    // A large file is made durable part by part as it is written, on threads of their
    // own: what is committed is all there, what is dropped leaves the old file as it was,
    // and neither leaves a file or a descriptor behind.
    void largeFileIsSyncedAsItIsWritten() {
        const auto openFiles = [] { return QDir("/proc/self/fd").entryList(QDir::Files).size(); };
        QTemporaryDir dir;
        const std::string path = dir.filePath("large.html").toStdString();
        std::string content;
        for (int piece = 0; piece < 40; ++piece)
            content += std::string(1 << 20, char('a' + piece % 26));
        const auto before = openFiles(); // a large file replaced is closed a moment later
        for (const bool commit : {true, false}) {
            WriteFileAtomic(path, "old");
            {
                AtomicFileWriter out(path);
                for (std::size_t at = 0; at < content.size(); at += 1 << 20)
                    out.Write(std::string_view(content).substr(at, 1 << 20));
                if (commit) out.Commit();
            }
            QVERIFY(ReadWholeFile(path) == (commit ? content : "old"));
            QTRY_COMPARE_WITH_TIMEOUT(openFiles(), before, 5000);
            QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"large.html"});
        }
    }

    void runBackupKeepsTheFirstVersionOnly() {
        QTemporaryDir dir;
        const std::string path = dir.filePath("defaulttext.txt").toStdString();
        ResetRunBackupsForTesting();
        KeepRunBackup(path); // nothing there yet: no backup, and none later this run
        WriteFileAtomic(path, "first");
        KeepRunBackup(path);
        QVERIFY(!FileExists(path + ".bak"));

        ResetRunBackupsForTesting(); // the next run
        KeepRunBackup(path);
        WriteFileAtomic(path, "second");
        KeepRunBackup(path);
        QCOMPARE(ReadWholeFile(path + ".bak"), std::string("first"));
    }

    void stampsTellVersionsApart() {
        QTemporaryDir dir;
        const std::string path = dir.filePath("f").toStdString();
        QVERIFY(!StampOf(path).exists);
        WriteFileAtomic(path, "one");
        const FileStamp first = StampOf(path);
        QVERIFY(first.exists);
        QCOMPARE(StampOf(path), first);
        WriteFileAtomic(path, "two"); // same size, new file
        QVERIFY(!(StampOf(path) == first));
    }
};

QTEST_APPLESS_MAIN(OddFilesTest)
#include "odd_files_test.moc"
