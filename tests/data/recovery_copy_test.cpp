// The recovery copy's file: what is written reads back, and nothing else passes for one.
#include "common/files.h"
#include "data/recovery_copy.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace std::string_literals;

Q_DECLARE_METATYPE(TextEncoding)

class RecoveryCopyTest : public QObject {
    Q_OBJECT
private slots:
    void roundTrip_data() {
        QTest::addColumn<QByteArray>("origin");
        QTest::addColumn<TextEncoding>("encoding");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("originRead");
        QTest::newRow("default text")
            << QByteArray("/data/defaulttext.txt") << TextEncoding::Windows1252
            << QByteArray("a\r\nb") << QByteArray("/data/defaulttext.txt");
        QTest::newRow("UTF-8 file, odd text")
            << QByteArray("/home/ana/hist\xC3\xB3ria.txt") << TextEncoding::Utf8
            << QByteArray::fromStdString("\r\n\r\nfile=x\r\nTarvenor recovery copy\r\n\0\xFF"s)
            << QByteArray("/home/ana/hist\xC3\xB3ria.txt");
        QTest::newRow("UTF-8 with the mark, empty text")
            << QByteArray("/t.txt") << TextEncoding::Utf8WithBom << QByteArray()
            << QByteArray("/t.txt");
        QTest::newRow("a name with a line break names no file")
            << QByteArray("/tmp/a\nb.txt") << TextEncoding::Windows1252 << QByteArray("text")
            << QByteArray();
    }
    void roundTrip() {
        QFETCH(QByteArray, origin);
        QFETCH(TextEncoding, encoding);
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, originRead);
        const RecoveryCopy copy{origin.toStdString(), encoding, text.toStdString()};
        const auto read = ParseRecoveryCopy(FormatRecoveryCopy(copy));
        QVERIFY(read);
        QCOMPARE(QByteArray::fromStdString(read->origin), originRead);
        QCOMPARE(read->encoding, encoding);
        QCOMPARE(QByteArray::fromStdString(read->text), text);
    }

    void notARecoveryCopy_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("plain text") << QByteArray("some text\r\n");
        QTest::newRow("LF header")
            << QByteArray("Tarvenor recovery copy\nfile=/a\nencoding=utf-8\n\ntext");
        QTest::newRow("unknown encoding")
            << QByteArray("Tarvenor recovery copy\r\nfile=/a\r\nencoding=latin-9\r\n\r\ntext");
        QTest::newRow("header cut short") << QByteArray("Tarvenor recovery copy\r\nfile=/a\r\n");
        QTest::newRow("no blank line")
            << QByteArray("Tarvenor recovery copy\r\nfile=/a\r\nencoding=utf-8\r\ntext\r\n");
    }
    void notARecoveryCopy() {
        QFETCH(QByteArray, bytes);
        QVERIFY(!ParseRecoveryCopy(bytes.toStdString()));
    }

    // A copy's name is made from the full path of its file, the same in every run: two
    // files of one name in different folders have copies of their own.
    void namedAfterItsFileInTheDataFolder() {
        QTemporaryDir dir;
        const std::string folder = dir.path().toStdString() + "/";
        const std::string path = RecoveryCopyPath(folder, "/home/ana/story.txt");
        QCOMPARE(path, folder + "story.txt.11f858c0.recovery");
        QCOMPARE(RecoveryCopyPath(folder, "/home/ana/story.txt", 2),
                 folder + "story.txt.11f858c0-2.recovery");
        QVERIFY(RecoveryCopyPath(folder, "/home/rui/story.txt") != path);
        WriteRecoveryCopy(path, {"/home/ana/story.txt", TextEncoding::Utf8, "x"});
        WriteFileAtomic(folder + "story.txt", "not a copy");
        QCOMPARE(FindRecoveryCopies(folder), std::vector<std::string>{path});
    }

    // Only a copy named for the file it names is offered, and never one that names a
    // file of the program's own: a planted copy must not aim a write anywhere.
    void whichCopiesAreOffered_data() {
        QTest::addColumn<QString>("namedFor"); // the file the copy's name was made from
        QTest::addColumn<int>("number");       // its number among copies of that file
        QTest::addColumn<QString>("origin");   // the file its header names
        QTest::addColumn<bool>("offered");
        const QString data = "DATA/";
        QTest::newRow("its own file")
            << "/home/ana/story.txt" << 1 << "/home/ana/story.txt" << true;
        QTest::newRow("a second copy of that file")
            << "/home/ana/story.txt" << 2 << "/home/ana/story.txt" << true;
        QTest::newRow("the default text")
            << data + "defaulttext.txt" << 1 << data + "defaulttext.txt" << true;
        QTest::newRow("a text beside the data files")
            << data + "story.txt" << 1 << data + "story.txt" << true;
        QTest::newRow("named for another file of the same name")
            << "/home/rui/story.txt" << 1 << "/home/ana/story.txt" << false;
        QTest::newRow("named by the file's name only") << "" << 1 << "/home/ana/story.txt" << false;
        QTest::newRow("the vocabulary")
            << data + "default.tdv" << 1 << data + "default.tdv" << false;
        QTest::newRow("the vocabulary's backup")
            << data + "default.tdv.bak" << 1 << data + "default.tdv.bak" << false;
        QTest::newRow("a dated backup") << data + "backups/default.tdv.2026-01-01" << 1
                                        << data + "backups/default.tdv.2026-01-01" << false;
        QTest::newRow("the program's settings")
            << data + "appconfig.ini" << 1 << data + "appconfig.ini" << false;
        QTest::newRow("the default text's settings")
            << data + "defaulttext.txt.cfg" << 1 << data + "defaulttext.txt.cfg" << false;
        QTest::newRow("the default text's backup")
            << data + "defaulttext.txt.bak" << 1 << data + "defaulttext.txt.bak" << false;
        QTest::newRow("a text's settings")
            << "/home/ana/story.txt.cfg" << 1 << "/home/ana/story.txt.cfg" << false;
        QTest::newRow("the vocabulary by another way")
            << data + "sub/../default.tdv" << 1 << data + "sub/../default.tdv" << false;
        QTest::newRow("the vocabulary through a link") << "LINK" << 1 << "LINK" << false;
    }
    void whichCopiesAreOffered() {
        QFETCH(QString, namedFor);
        QFETCH(int, number);
        QFETCH(QString, origin);
        QFETCH(bool, offered);
        QTemporaryDir dir;
        const std::string folder = dir.path().toStdString() + "/";
        const std::string link = dir.filePath("elsewhere/vocabulary").toStdString();
        WriteFileAtomic(folder + "default.tdv", "[casa]=house\r\n");
        QVERIFY(QDir(dir.path()).mkpath("elsewhere"));
        QVERIFY(QFile::link(dir.filePath("default.tdv"), QString::fromStdString(link)));
        const auto real = [&](QString p) {
            return p.replace("DATA/", QString::fromStdString(folder))
                .replace("LINK", QString::fromStdString(link))
                .toStdString();
        };
        const std::string copyPath = namedFor.isEmpty()
                                         ? folder + "story.txt.recovery"
                                         : RecoveryCopyPath(folder, real(namedFor), number);
        const RecoveryCopy copy{real(origin), TextEncoding::Windows1252, "planted"};
        QCOMPARE(WhyRecoveryCopyRefused(copyPath, copy, folder).empty(), offered);
    }
};

QTEST_APPLESS_MAIN(RecoveryCopyTest)
#include "recovery_copy_test.moc"
