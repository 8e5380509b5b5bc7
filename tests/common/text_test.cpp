// The shared text and file helpers.
#include "common/files.h"
#include "common/text.h"

#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

class TextTest : public QObject {
    Q_OBJECT
private slots:
    void repl_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("find");
        QTest::addColumn<QByteArray>("replace");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("two spaces, one pass") << QByteArray("a  b   c    d") << QByteArray("  ")
                                              << QByteArray(" ") << QByteArray("a b  c  d");
        QTest::newRow("no overlaps")
            << QByteArray("aaaa") << QByteArray("aa") << QByteArray("b") << QByteArray("bb");
        QTest::newRow("inserted text is not scanned")
            << QByteArray("ab") << QByteArray("a") << QByteArray("aa") << QByteArray("aab");
        QTest::newRow("case-sensitive")
            << QByteArray("New York new york") << QByteArray("New York") << QByteArray("New_York")
            << QByteArray("New_York new york");
        QTest::newRow("empty find leaves the text")
            << QByteArray("abc") << QByteArray() << QByteArray("x") << QByteArray("abc");
        QTest::newRow("empty replace deletes")
            << QByteArray("|a| |b|") << QByteArray("|") << QByteArray() << QByteArray("a b");
    }
    void repl() {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, find);
        QFETCH(QByteArray, replace);
        QFETCH(QByteArray, expected);
        QCOMPARE(QByteArray::fromStdString(
                     Repl(text.toStdString(), find.toStdString(), replace.toStdString())),
                 expected);
    }

    void caseMapping_data() {
        QTest::addColumn<QByteArray>("upper");
        QTest::addColumn<QByteArray>("lower");
        QTest::newRow("ascii") << QByteArray("CASA") << QByteArray("casa");
        QTest::newRow("accented") << QByteArray("\xC7\xC3\xC9\xD4\xC6\xDE")
                                  << QByteArray("\xE7\xE3\xE9\xF4\xE6\xFE");
        QTest::newRow("S caron, OE, Z caron, Y diaeresis")
            << QByteArray("\x8A\x8C\x8E\x9F") << QByteArray("\x9A\x9C\x9E\xFF");
        QTest::newRow("marks, group and digits stay") << QByteArray("|_1?") << QByteArray("|_1?");
    }
    void caseMapping() {
        QFETCH(QByteArray, upper);
        QFETCH(QByteArray, lower);
        QCOMPARE(QByteArray::fromStdString(LCase(upper.toStdString())), lower);
        QCOMPARE(QByteArray::fromStdString(UCase(lower.toStdString())), upper);
    }

    void caseMappingLeavesSignsAlone() {
        // Bytes with no case partner keep their value: multiplication and division
        // signs, sharp s, micro sign.
        for (char c : std::string("\xD7\xF7\xDF\xB5")) {
            QCOMPARE(LCaseChar(c), c);
            QCOMPARE(UCaseChar(c), c);
        }
    }

    void oneLine_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("CR LF, LF and CR: one space each")
            << QByteArray("a\r\nb\nc\rd") << QByteArray("a b c d");
        QTest::newRow("LF CR is two line breaks") << QByteArray("a\n\rb") << QByteArray("a  b");
        QTest::newRow("breaks at both ends") << QByteArray("\r\nab\r") << QByteArray(" ab ");
        QTest::newRow("tabs and other bytes stay")
            << QByteArray("a\tb\x85\xA0") << QByteArray("a\tb\x85\xA0");
    }
    void oneLine() {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, expected);
        QCOMPARE(QByteArray::fromStdString(OneLine(text.toStdString())), expected);
    }

    void trim() {
        QCOMPARE(Trim(" \t\r\n a b \x01"), std::string("a b"));
        QCOMPARE(Trim("   "), std::string());
        QCOMPARE(Trim("\xA0x\xA0"), std::string("\xA0x\xA0")); // no-break space is text
    }

    void splitLines_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("CR LF") << QByteArray("a\r\nb") << QStringList{"a", "b"};
        QTest::newRow("LF") << QByteArray("a\nb\n") << QStringList{"a", "b"};
        QTest::newRow("CR") << QByteArray("a\rb\r") << QStringList{"a", "b"};
        QTest::newRow("mixed with empty lines")
            << QByteArray("a\r\n\n\rb") << QStringList{"a", "", "", "b"};
        QTest::newRow("LF CR is two breaks") << QByteArray("a\n\rb") << QStringList{"a", "", "b"};
        QTest::newRow("empty") << QByteArray() << QStringList{};
        QTest::newRow("one line end") << QByteArray("\r\n") << QStringList{""};
        // Lines are found eight bytes at a time: breaks at every place in such a group.
        QByteArray text;
        QStringList lines;
        const char* breaks[] = {"\r\n", "\n", "\r"};
        for (int length = 0; length < 20; ++length) {
            QByteArray line(length, 'a');
            for (int i = 0; i < length; i += 3) line[i] = "\x8D\x8A\x0E\xE7"[i % 4]; // near CR, LF
            text += line + breaks[length % 3];
            lines << QString::fromLatin1(line);
        }
        QTest::newRow("long lines, bytes near CR and LF") << text << lines;
    }
    void splitLines() {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        QStringList got;
        const std::string content = bytes.toStdString();
        for (auto l : SplitLines(content))
            got << QString::fromLatin1(l.data(), static_cast<qsizetype>(l.size()));
        QCOMPARE(got, lines);
    }

    void atomicWriteReplacesWholeAndKeepsPermissions() {
        QTemporaryDir dir;
        const std::string path = dir.filePath("v.tdv").toStdString();
        WriteFileAtomic(path, "first\r\n");
        ::chmod(path.c_str(), 0640);
        WriteFileAtomic(path, "second\r\n");
        QCOMPARE(ReadWholeFile(path), std::string("second\r\n"));
        struct stat st {};
        ::stat(path.c_str(), &st);
        QCOMPARE(st.st_mode & 07777, 0640u);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"v.tdv"}); // no leftovers
    }

    // A new file gets the permissions the umask leaves, as any program's new file.
    void atomicWriteOfNewFileFollowsTheUmask() {
        QTemporaryDir dir;
        const std::string path = dir.filePath("new.tdv").toStdString();
        const mode_t old = ::umask(027);
        WriteFileAtomic(path, "x");
        ::umask(old);
        struct stat st {};
        ::stat(path.c_str(), &st);
        QCOMPARE(st.st_mode & 07777, 0640u);
    }

    void failedWriteLeavesNothingBehind() {
        QTemporaryDir dir;
        QDir(dir.path()).mkdir("taken"); // a folder where the file should go
        const std::string path = dir.filePath("taken").toStdString();
        try {
            WriteFileAtomic(path, "data");
            QFAIL("writing over a folder succeeded");
        } catch (const FileError& e) {
            QCOMPARE(e.path(), path);
            QVERIFY(!e.reason().empty());
            QVERIFY(QString::fromStdString(e.what()).contains("taken"));
        }
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{});
    }

    void wholeFileReads_data() {
        QTest::addColumn<int>("size");
        QTest::newRow("empty") << 0;
        QTest::newRow("one byte") << 1;
        QTest::newRow("several read pieces") << (17 << 20) + 3;
    }
    void wholeFileReads() {
        QFETCH(int, size);
        QTemporaryDir dir;
        const std::string path = dir.filePath("f").toStdString();
        std::string bytes(static_cast<std::size_t>(size), '\0');
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<char>(i * 7 + i / 251);
        WriteFileAtomic(path, bytes);
        QVERIFY(ReadWholeFile(path) == bytes);
        std::size_t lastDone = 0, lastTotal = 0;
        const FileBytes read = ReadFileBytes(path, [&](std::size_t done, std::size_t total) {
            QVERIFY(done > lastDone);
            lastDone = done;
            lastTotal = total;
        });
        QVERIFY(read.View() == bytes);
        QCOMPARE(lastDone, lastTotal);
    }

    // Files whose size says nothing of their content (as in /proc) are read to their end.
    void fileLongerThanItsSizeIsReadWhole() {
        const std::string text = ReadWholeFile("/proc/version");
        QVERIFY(!text.empty());
        QCOMPARE(std::string(ReadFileBytes("/proc/version").View()), text);
    }

    void readingAMissingFileNamesIt() {
        try {
            ReadWholeFile("/nonexistent/x.txt");
            QFAIL("no error");
        } catch (const FileError& e) {
            QCOMPARE(e.operation(), std::string("read"));
            QVERIFY(QString::fromStdString(e.what()).contains("/nonexistent/x.txt"));
        }
    }
};

QTEST_APPLESS_MAIN(TextTest)
#include "text_test.moc"
