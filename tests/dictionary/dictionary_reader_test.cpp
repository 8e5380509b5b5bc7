// The dictd reader on dictionaries the tests write: dictd's base64 numbers, the index,
// plain and dictzipped definitions (entries across chunk boundaries included), how
// headwords are keyed, and malformed files, each refused with a message that names the
// file and says what is wrong.
#include "dictd_files.h"

#include "common/files.h"
#include "common/text.h"
#include "dictionary/dictd_dictionary.h"
#include "dictionary/dictd_number.h"

#include <QTemporaryDir>
#include <QTest>

using dictd_files::Dictionary;

namespace {

const std::string kCasa = "casa /\xCB\x88kaz\xC9\x90/\n1. house\n2. home\n";
const std::string kRua = "rua /\xCA\x81u\xC9\x90/\nstreet, road\n";

// A Portuguese-English dictionary as dictfmt writes one: its name entry first.
Dictionary Sample() {
    return dictd_files::Make({
        {"00databaseshort", "00-database-short\n    Sample Portuguese-English\n"},
        {"", "?\nquestion mark\n"}, // dictd keeps no character of this headword
        {"a\xC3\xA7\xC3\xA3o", "A\xC3\xA7\xC3\xA3o\naction\n"}, // ação
        {"abaixarse", "abaixar-se\nstoop\n"},
        {"casa", kCasa},
        {"\xC4\x89"
         "apelo",
         "\xC4\x89"
         "apelo\nhat\n"}, // ĉapelo: no Windows-1252 form
        {"rua", kRua},
    });
}

std::string ReadFirst(DictdDictionary& d, std::string_view word) {
    const auto [first, last] = d.Find(word);
    return first < last ? d.ReadEntry(first) : std::string("(none)");
}

} // namespace

class DictionaryReaderTest : public QObject {
    Q_OBJECT
private slots:
    void numbers_data() {
        QTest::addColumn<QString>("digits");
        QTest::addColumn<qint64>("value"); // -1: refused
        QTest::newRow("A is 0") << "A" << qint64(0);
        QTest::newRow("/ is 63") << "/" << qint64(63);
        QTest::newRow("most significant first") << "BA" << qint64(64);
        QTest::newRow("all four kinds of digit")
            << "Ba9+" << qint64(((1 * 64 + 26) * 64 + 61) * 64 + 62);
        QTest::newRow("empty") << "" << qint64(-1);
        QTest::newRow("outside the alphabet") << "E$Q" << qint64(-1);
        QTest::newRow("padding is no digit") << "QQ==" << qint64(-1);
        QTest::newRow("more than 64 bits") << QString(11, '/') << qint64(-1);
    }
    void numbers() {
        QFETCH(QString, digits);
        QFETCH(qint64, value);
        const auto decoded = DecodeDictdNumber(digits.toStdString());
        QCOMPARE(decoded ? qint64(*decoded) : qint64(-1), value);
    }

    // Every entry reads back as written, plain or dictzipped; with chunks of 16 bytes
    // every entry lies across chunk boundaries.
    void readsEveryEntry_data() {
        QTest::addColumn<bool>("dictzip");
        QTest::addColumn<int>("chunkLength");
        QTest::newRow("plain .dict") << false << 0;
        QTest::newRow("dictzip, one chunk") << true << 58315;
        QTest::newRow("dictzip, chunks of 16 bytes") << true << 16;
    }
    void readsEveryEntry() {
        QFETCH(bool, dictzip);
        QFETCH(int, chunkLength);
        QTemporaryDir dir;
        const Dictionary sample = Sample();
        const std::string path = dictd_files::WriteDictionary(dir.path().toStdString(), "sample",
                                                              sample, dictzip, chunkLength);
        const auto d = DictdDictionary::Open(path);
        QCOMPARE(d->NameUtf8(), std::string("Sample Portuguese-English"));
        QCOMPARE(ReadFirst(*d, "casa"), kCasa);
        // Read backwards, so a small chunk cache is of no help.
        std::string all;
        for (std::size_t id = d->Index().Size(); id-- > 0;) all.insert(0, d->ReadEntry(id));
        QCOMPARE(all.size(), sample.data.size() -
                                 std::string("\xC4\x89"
                                             "apelo\nhat\n")
                                     .size() -
                                 std::string("?\nquestion mark\n").size());
    }

    // Headwords are found as the program lower-cases words, in their Windows-1252
    // form, and as dictd searches: letters, digits and spaces only.
    void keys_data() {
        QTest::addColumn<std::string>("word");
        QTest::addColumn<std::string>("entry");
        QTest::newRow("as written") << std::string("casa") << kCasa;
        QTest::newRow("capitals") << std::string("CASA") << kCasa;
        QTest::newRow("accented capitals")
            << std::string("A\xC7\xC3O") << std::string("A\xC3\xA7\xC3\xA3o\naction\n");
        QTest::newRow("hyphen as dictd drops it")
            << std::string("abaixar-se") << std::string("abaixar-se\nstoop\n");
        QTest::newRow("no Windows-1252 form: not reachable")
            << std::string("?apelo") << std::string("(none)");
        QTest::newRow("unknown") << std::string("gato") << std::string("(none)");
        QTest::newRow("punctuation alone") << std::string("?") << std::string("(none)");
    }
    void keys() {
        QFETCH(std::string, word);
        QFETCH(std::string, entry);
        const Dictionary sample = Sample();
        const auto d = DictdDictionary::FromBytes(sample.index, sample.data, false, "sample.index");
        QCOMPARE(ReadFirst(*d, word), entry);
    }

    // A dictionary that keeps every character ("00-database-allchars") is searched with
    // them: "co-op" and "coop" are two headwords.
    void allCharacters() {
        const Dictionary d = dictd_files::Make({{"00-database-allchars", "00-database-allchars\n"},
                                                {"co-op", "co-op\nA\n"},
                                                {"coop", "coop\nB\n"}});
        const auto dictionary = DictdDictionary::FromBytes(d.index, d.data, false, "x.index");
        QCOMPARE(ReadFirst(*dictionary, "co-op"), std::string("co-op\nA\n"));
        QCOMPARE(ReadFirst(*dictionary, "coop"), std::string("coop\nB\n"));
    }

    // An index that is not sorted is sorted on loading; several entries of one headword
    // keep their order.
    void unsortedIndex() {
        const Dictionary d =
            dictd_files::Make({{"rua", kRua}, {"casa", "casa\n1\n"}, {"casa", "casa\n2\n"}});
        const auto dictionary = DictdDictionary::FromBytes(d.index, d.data, false, "x.index");
        const auto [first, last] = dictionary->Find("casa");
        QCOMPARE(last - first, std::size_t(2));
        QCOMPARE(dictionary->ReadEntry(first), std::string("casa\n1\n"));
        QCOMPARE(dictionary->ReadEntry(first + 1), std::string("casa\n2\n"));
        QCOMPARE(ReadFirst(*dictionary, "rua"), kRua);
    }

    // Broken files give a FileError naming the file and what is wrong, when the
    // dictionary is opened or, for a broken chunk, when the entry is read; never a crash.
    void malformedFiles_data() {
        QTest::addColumn<std::string>("index");
        QTest::addColumn<std::string>("data");
        QTest::addColumn<bool>("dictzip");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("reason");
        const Dictionary s = Sample();
        const std::string dz = dictd_files::Dictzip(s.data, 32);
        auto patched = [](std::string bytes, std::size_t at, std::string with) {
            return bytes.replace(at, with.size(), with);
        };
        const std::string zero(1, '\0');
        const std::size_t chunksStart = 12 + static_cast<unsigned char>(dz[10]); // after the header
        QTest::newRow("offset not in base64")
            << Repl(s.index, "casa\t", "casa\t$") << s.data << false << "x.index"
            << "line 5: the offset \"$";
        QTest::newRow("length not in base64")
            << std::string("casa\tA\tB=\n") << s.data << false << "x.index"
            << "the length \"B=\" is not a dictd number";
        QTest::newRow("a column missing")
            << std::string("casa\tA\n") << s.data << false << "x.index"
            << "line 1: it is not \"headword TAB offset TAB length\"";
        QTest::newRow("offset past the end")
            << std::string("casa\t/////\tB\n") << s.data << false << "x.index"
            << "past the end of the definitions";
        QTest::newRow("length past the end")
            << std::string("casa\tA\tBAAAAAAAAA\n") << dz << true << "x.index"
            << "past the end of the definitions";
        QTest::newRow("not gzip") << s.index << s.data << true << "x.dict.dz"
                                  << "not a gzip file";
        QTest::newRow("gzip without a chunk table")
            << s.index << patched(dz, 3, zero) << true << "x.dict.dz"
            << "no dictzip chunk table";
        QTest::newRow("chunk table of another version")
            << s.index << patched(dz, 16, "\x02") << true << "x.dict.dz"
            << "unknown version";
        QTest::newRow("more chunks than sizes")
            << s.index << patched(dz, 20, "\xFF") << true << "x.dict.dz"
            << "holds the sizes of fewer";
        QTest::newRow("chunk length 0")
            << s.index << patched(patched(dz, 18, zero), 19, zero) << true << "x.dict.dz"
            << "length of 0";
        QTest::newRow("truncated") << s.index << dz.substr(0, dz.size() - 20) << true << "x.dict.dz"
                                   << "shorter than its chunk table says";
        QTest::newRow("header cut short") << s.index << dz.substr(0, 14) << true << "x.dict.dz"
                                          << "ends inside its gzip header";
        QTest::newRow("size in the trailer off")
            << s.index << patched(dz, dz.size() - 4, "\xFF\xFF") << true << "x.dict.dz"
            << "does not fit its chunk table";
        QTest::newRow("chunk not deflate data")
            << s.index << patched(dz, chunksStart, std::string(dz.size() - 8 - chunksStart, '\xFF'))
            << true << "x.dict.dz"
            << "chunk ";
    }
    void malformedFiles() {
        QFETCH(std::string, index);
        QFETCH(std::string, data);
        QFETCH(bool, dictzip);
        QFETCH(QString, file);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const std::string base = dir.path().toStdString() + "/x";
        dictd_files::Write(base + ".index", index);
        dictd_files::Write(base + (dictzip ? ".dict.dz" : ".dict"), data);
        try {
            const auto d = DictdDictionary::Open(base + ".index");
            for (std::size_t id = 0; id < d->Index().Size(); ++id) d->ReadEntry(id);
            QFAIL("read without an error");
        } catch (const FileError& e) {
            QVERIFY2(QString::fromStdString(e.path()).endsWith("/" + file), e.what());
            QVERIFY2(QString::fromStdString(e.reason()).contains(reason), e.what());
        }
    }

    // A dictd file whose definitions are missing is refused with the file's name.
    void missingDefinitions() {
        QTemporaryDir dir;
        const std::string index = dir.path().toStdString() + "/lonely.index";
        dictd_files::Write(index, Sample().index);
        try {
            DictdDictionary::Open(index);
            QFAIL("opened");
        } catch (const FileError& e) {
            QVERIFY2(QString::fromStdString(e.path()).endsWith("lonely.dict.dz"), e.what());
        }
    }
};

QTEST_GUILESS_MAIN(DictionaryReaderTest)
#include "dictionary_reader_test.moc"
