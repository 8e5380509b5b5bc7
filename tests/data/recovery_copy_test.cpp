// The recovery copy's file: what is written reads back, and nothing else passes for one.
#include "common/files.h"
#include "data/recovery_copy.h"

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

    void namedAfterItsFileInTheDataFolder() {
        QTemporaryDir dir;
        const std::string folder = dir.path().toStdString() + "/";
        const std::string path = RecoveryCopyPath(folder, "/home/ana/story.txt");
        QCOMPARE(path, folder + "story.txt.recovery");
        WriteRecoveryCopy(path, {"/home/ana/story.txt", TextEncoding::Utf8, "x"});
        WriteFileAtomic(folder + "story.txt", "not a copy");
        QCOMPARE(FindRecoveryCopies(folder), std::vector<std::string>{path});
    }
};

QTEST_APPLESS_MAIN(RecoveryCopyTest)
#include "recovery_copy_test.moc"
