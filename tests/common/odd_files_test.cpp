// Files that are not what they seem: FIFOs, devices, folders, huge files, read-only
// files, and the temporary files that interrupted saves leave behind.
#include "common/files.h"
#include "support/odd_files.h"

#include <QDir>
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

    // Interrupted saves leave "<file>.XXXXXX" behind; start-up removes those no running
    // save holds, and nothing else.
    void staleTempFilesAreRemoved() {
        QTemporaryDir dir;
        const auto path = [&dir](const char* name) { return dir.filePath(name).toStdString(); };
        for (const char* name :
             {"default.tdv.Ab12Cd", "appconfig.ini.x9Y8z7", "default.tdv.bak.QwErTy", "default.tdv",
              "notes.Ab12Cd", "default.tdv.toolong1", "default.tdv.ab-12c"})
            WriteFileAtomic(path(name), "x");
        AtomicFileWriter saving(path("default.tdv")); // a save in progress holds its file
        const int removed = RemoveStaleTempFiles(
            {path("default.tdv"), path("appconfig.ini"), path("default.tdv.bak")});
        QCOMPARE(removed, 3);
        QStringList left = QDir(dir.path()).entryList(QDir::Files);
        QCOMPARE(left.size(), 5); // the user's files and the running save's file
        for (const char* name :
             {"default.tdv", "notes.Ab12Cd", "default.tdv.toolong1", "default.tdv.ab-12c"})
            QVERIFY2(left.contains(name), name);
        saving.Write("new");
        saving.Commit();
        QCOMPARE(ReadWholeFile(path("default.tdv")), std::string("new"));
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
