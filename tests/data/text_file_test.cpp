// Text files as the text box holds them: decoding and encoding (Windows-1252, UTF-8
// with and without the byte-order mark), writing and reading back, and the limits of
// what the text box is given.
#include "common/files.h"
#include "data/text_file.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TextFileTest : public QObject {
    Q_OBJECT
private slots:
    void decodeText_data() {
        QTest::addColumn<std::string>("bytes");
        QTest::addColumn<std::string>("text");
        QTest::addColumn<TextEncoding>("encoding");
        QTest::addColumn<int>("unmappable");
        const auto cp = TextEncoding::Windows1252;
        QTest::newRow("ASCII only")
            << std::string("plain\r\n") << std::string("plain\r\n") << cp << 0;
        QTest::newRow("Windows-1252 letters")
            << std::string("Ol\xE1 \x80") << std::string("Ol\xE1 \x80") << cp << 0;
        QTest::newRow("valid UTF-8") << std::string("Ol\xC3\xA1 \xE2\x82\xAC")
                                     << std::string("Ol\xE1 \x80") << TextEncoding::Utf8 << 0;
        QTest::newRow("byte-order mark dropped")
            << std::string("\xEF\xBB\xBFhi") << std::string("hi") << TextEncoding::Utf8WithBom << 0;
        QTest::newRow("outside Windows-1252, two and four bytes")
            << std::string("\xCE\xA9-\xF0\x9F\x98\x80") << std::string("?-?") << TextEncoding::Utf8
            << 2;
        QTest::newRow("overlong form is not UTF-8")
            << std::string("\xC0\xAF") << std::string("\xC0\xAF") << cp << 0;
        QTest::newRow("surrogate is not UTF-8")
            << std::string("\xED\xA0\x80") << std::string("\xED\xA0\x80") << cp << 0;
        QTest::newRow("cut-off sequence is not UTF-8")
            << std::string("caf\xC3") << std::string("caf\xC3") << cp << 0;
        QTest::newRow("malformed byte after a mark counts")
            << std::string("\xEF\xBB\xBF"
                           "a\xFF"
                           "b")
            << std::string("a?b") << TextEncoding::Utf8WithBom << 1;
    }
    void decodeText() {
        QFETCH(std::string, bytes);
        QFETCH(std::string, text);
        QFETCH(TextEncoding, encoding);
        QFETCH(int, unmappable);
        const DecodedText decoded = DecodeText(bytes);
        QCOMPARE(decoded.text, text);
        QCOMPARE(decoded.encoding, encoding);
        QCOMPARE(decoded.unmappable, std::size_t(unmappable));
    }

    void everyByteRoundTripsThroughUtf8() {
        std::string all;
        for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
        for (TextEncoding encoding : {TextEncoding::Utf8, TextEncoding::Utf8WithBom}) {
            const DecodedText back = DecodeText(EncodeText(all, encoding));
            QCOMPARE(back.text, all);
            QCOMPARE(back.encoding, encoding);
            QCOMPARE(back.unmappable, std::size_t(0));
        }
    }

    // WriteTextFile puts the text's bytes in the encoding asked for; ReadTextFile gives
    // the same text and encoding back, line breaks as they are in the file.
    void writeAndReadBack_data() {
        QTest::addColumn<TextEncoding>("encoding");
        QTest::addColumn<std::string>("bytes");
        const std::string text = "Ol\xE1 \x80\r\nlast\n";
        QTest::newRow("Windows-1252: byte for byte") << TextEncoding::Windows1252 << text;
        QTest::newRow("UTF-8") << TextEncoding::Utf8
                               << std::string("Ol\xC3\xA1 \xE2\x82\xAC\r\nlast\n");
        QTest::newRow("UTF-8 with byte-order mark")
            << TextEncoding::Utf8WithBom
            << std::string("\xEF\xBB\xBFOl\xC3\xA1 \xE2\x82\xAC\r\nlast\n");
    }
    void writeAndReadBack() {
        QFETCH(TextEncoding, encoding);
        QFETCH(std::string, bytes);
        const std::string text = "Ol\xE1 \x80\r\nlast\n";
        QTemporaryDir dir;
        const std::string path = dir.filePath("story.txt").toStdString();
        WriteTextFile(path, text, encoding);
        QCOMPARE(ReadWholeFile(path), bytes);
        const DecodedText back = ReadTextFile(path);
        QCOMPARE(back.text, text);
        QCOMPARE(back.encoding, encoding);
        QCOMPARE(back.unmappable, std::size_t(0));
    }

    // A file keeps the line ends of its first line break when written back; one
    // without a line break gets CR LF.
    void lineEnds_data() {
        QTest::addColumn<std::string>("file");
        QTest::addColumn<LineEnd>("lineEnd");
        QTest::addColumn<std::string>("written"); // the text "a\r\n\r\nb" written back
        QTest::newRow("LF") << std::string("a\nb\n") << LineEnd::Lf << std::string("a\n\nb");
        QTest::newRow("CR") << std::string("a\rb") << LineEnd::Cr << std::string("a\r\rb");
        QTest::newRow("CR LF") << std::string("a\r\nb") << LineEnd::CrLf
                               << std::string("a\r\n\r\nb");
        QTest::newRow("mixed: the first one counts")
            << std::string("a\nb\r\nc") << LineEnd::Lf << std::string("a\n\nb");
        QTest::newRow("CR at the very end")
            << std::string("a\r") << LineEnd::Cr << std::string("a\r\rb");
        QTest::newRow("no line break")
            << std::string("a") << LineEnd::CrLf << std::string("a\r\n\r\nb");
    }
    void lineEnds() {
        QFETCH(std::string, file);
        QFETCH(LineEnd, lineEnd);
        QFETCH(std::string, written);
        QCOMPARE(DetectLineEnd(file), lineEnd);
        QCOMPARE(DecodeText(file).lineEnd, lineEnd);
        QTemporaryDir dir;
        const std::string path = dir.filePath("story.txt").toStdString();
        WriteTextFile(path, "a\r\n\r\nb", TextEncoding::Utf8, lineEnd);
        QCOMPARE(ReadWholeFile(path), written);
    }

    // A file the text box cannot show well is refused with the limit it passed; the
    // size is checked before the file is read (the large file here is sparse).
    void readRefusesWhatTheTextBoxCannotShow_data() {
        QTest::addColumn<std::size_t>("size");
        QTest::addColumn<std::size_t>("line");
        QTest::addColumn<QString>("reason"); // empty: read
        QTest::newRow("a line at the limit") << std::size_t{0} << kMaxTextLine << "";
        QTest::newRow("a line one longer")
            << std::size_t{0} << kMaxTextLine + 1 << "a line of 1048577 characters";
        QTest::newRow("a file too large") << kMaxTextBytes + 1 << std::size_t{0} << "too large";
    }
    void readRefusesWhatTheTextBoxCannotShow() {
        QFETCH(std::size_t, size);
        QFETCH(std::size_t, line);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const std::string path = dir.filePath("big.txt").toStdString();
        if (line > 0) {
            WriteFileAtomic(path, "ab\r\n" + std::string(line, 'x') + "\r\n");
        } else {
            QFile f(QString::fromStdString(path));
            QVERIFY(f.open(QIODevice::WriteOnly) && f.resize(static_cast<qint64>(size)));
        }
        try {
            const DecodedText read = ReadTextFile(path);
            QVERIFY2(reason.isEmpty(), "read all the same");
            QCOMPARE(read.text.size(), line + 6);
        } catch (const FileError& e) {
            QVERIFY2(!reason.isEmpty(), e.what());
            QCOMPARE(e.path(), path);
            QCOMPARE(e.operation(), std::string("open"));
            QVERIFY2(QString::fromStdString(e.reason()).contains(reason), e.what());
        }
    }
};

QTEST_APPLESS_MAIN(TextFileTest)
#include "text_file_test.moc"
