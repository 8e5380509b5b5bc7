// Export of the vocabulary to TSV and CSV, and the import of such files: the bytes
// written, the round trip, and what the import makes of every kind of row.
#include "common/files.h"
#include "common/text.h"
#include "data/vocab.h"
#include "support/latin1.h"
#include "vocabulary/vocab_exchange.h"

#include <QTemporaryDir>
#include <QTest>
#include <random>

namespace {

VocabList Loaded(const std::string& bytes) {
    VocabList v;
    v.LoadFromBytes(bytes);
    return v;
}

std::string Exported(const VocabList& v, ExportFormat format, const WordSet* only = nullptr) {
    std::string out;
    ExportVocab(v, format, only, [&out](std::string_view piece) { out += piece; });
    return out;
}

// Entries that need care in both formats: tabs, quotes, commas, the separator in the
// translation, accents, blanks at the ends, the euro sign (0x80, three bytes in UTF-8),
// a word in upper case (a hand-edited file), a word that looks like a header or a
// flashcard setting, Windows-1252 text that also reads as UTF-8 ("ß©", "Ã©"), and an
// empty translation, which the import rejects.
const std::string kAwkward =
    "[a\tb]=tab\tinside\r\n[aspas]=\"quoted\" and \"\"twice\"\"\r\n[\"lead]=\"\r\n"
    "[v\xEDrgula]=one, two\r\n[x]=y]=z\r\n[blank]= both ends \r\n[vazio]=\r\n"
    "[euro]=\x80 1\r\n[Casa]=Lar\r\n[\xE7\xE3o]=\xC9tat\r\n[#deck:x]=y\r\n[#html:true]=z\r\n"
    "[word]=translation\r\n[\xDF\xA9]=\xC3\xA9\r\n";

} // namespace

class VocabExchangeTest : public QObject {
    Q_OBJECT
private slots:
    void exportBytes_data() {
        QTest::addColumn<ExportFormat>("format");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("TSV: UTF-8, no header, LF")
            << ExportFormat::TsvUtf8
            << QByteArray("\"a\"\"b\"\t\"x\ty\"\n\xC3\xA9t\xC3\xA9\tsummer, \xE2\x82\xAC\n");
        QTest::newRow("CSV UTF-8: header, quotes, CR LF")
            << ExportFormat::CsvUtf8
            << QByteArray("word,translation\r\n\"a\"\"b\",x\ty\r\n\xC3\xA9t\xC3\xA9,\"summer, "
                          "\xE2\x82\xAC\"\r\n");
        QTest::newRow("CSV Windows-1252: the header quoted, which tells the encoding")
            << ExportFormat::CsvWindows1252
            << QByteArray("\"word\",\"translation\"\r\n\"a\"\"b\",x\ty\r\n\xE9t\xE9,\"summer, "
                          "\x80\"\r\n");
    }
    void exportBytes() {
        QFETCH(ExportFormat, format);
        QFETCH(QByteArray, bytes);
        // The empty entry and a line of another form are not exported.
        const VocabList v =
            Loaded("\r\n[a\"b]=x\ty\r\n[\xE9t\xE9]=summer, \x80\r\nnot an entry\r\n");
        QCOMPARE(QByteArray::fromStdString(Exported(v, format)), bytes);
    }

    void exportOnlyTheTextsWords() {
        const VocabList v = Loaded("[casa]=house\r\n[casa]=home\r\n[gato]=cat\r\n[Sol]=sun\r\n");
        const WordSet words = {"casa", "sol", "lua"};
        // Words are looked up as every lookup does: exactly, so "Sol" is not "sol".
        QCOMPARE(Exported(v, ExportFormat::TsvUtf8, &words),
                 std::string("casa\thome\ncasa\thouse\n"));
    }

    // What this program exported imports as nothing new; into an empty vocabulary it
    // gives back every entry, the hand-edited word in lower case, all but the one with
    // no translation, rejected with its reason.
    void roundTrip_data() {
        QTest::addColumn<ExportFormat>("format");
        QTest::newRow("TSV") << ExportFormat::TsvUtf8;
        QTest::newRow("CSV UTF-8") << ExportFormat::CsvUtf8;
        QTest::newRow("CSV Windows-1252") << ExportFormat::CsvWindows1252;
    }
    void roundTrip() {
        QFETCH(ExportFormat, format);
        const VocabList v = Loaded(kAwkward);
        const std::string file = Exported(v, format);

        const ImportPlan again = PlanImport(file, v);
        QCOMPARE(again.newEntries.size(), std::size_t(0));
        QCOMPARE(again.present, std::size_t(v.EntryCount() - 1));
        QCOMPARE(again.rejected.size(), std::size_t(1)); // [vazio]=
        QCOMPARE(int(again.rejected[0].problem), int(EntryProblem::EmptyTranslation));
        QCOMPARE(again.skippedLines, std::size_t(format == ExportFormat::TsvUtf8 ? 0 : 1));

        VocabList fresh;
        fresh.AddEntries(PlanImport(file, fresh).newEntries);
        QStringList expected =
            Entries(Loaded(kAwkward)).replaceInStrings("[Casa]=Lar", "[casa]=Lar");
        expected.removeAll(QStringLiteral("[vazio]="));
        QCOMPARE(Entries(fresh), expected);
    }

    // Random entries, as the program stores them, export and import back to exactly
    // the same entries in every format.
    void roundTripOfRandomEntries() {
        std::mt19937 rng(19);
        // Pieces that need care, and in every other round any byte but the line breaks;
        // the rounds without them are valid UTF-8 as a whole, though Windows-1252 text.
        const std::vector<std::string> pieces = {"\t", ",", "\"", "#", " ",        "]",
                                                 "=",  "[", "a",  "Z", "\xDF\xA9", "\xC3\xA9"};
        const auto randomText = [&](int round) {
            std::string t;
            for (std::size_t n = 1 + rng() % 6; t.size() < n;) {
                if (round % 2 == 0 && rng() % 3 == 0) {
                    const auto c = static_cast<char>(rng() % 256);
                    if (c != '\r' && c != '\n') t += c;
                } else {
                    t += pieces[rng() % pieces.size()];
                }
            }
            return t;
        };
        for (int round = 0; round < 40; ++round) {
            std::string lines;
            for (int i = 0; i < 50; ++i) {
                std::string word = LCase(randomText(round));
                if (TrimView(word).empty() || word.find("]=") != std::string::npos) continue;
                lines += "[" + word + "]=" + randomText(round) + "\r\n";
            }
            const VocabList v = Loaded(lines);
            for (ExportFormat format :
                 {ExportFormat::TsvUtf8, ExportFormat::CsvUtf8, ExportFormat::CsvWindows1252}) {
                VocabList back;
                const ImportPlan plan = PlanImport(Exported(v, format), back);
                QCOMPARE(plan.rejected.size(), std::size_t(0));
                back.AddEntries(plan.newEntries);
                QCOMPARE(Entries(back), Entries(v));
            }
        }
    }

    // The plan hands its order and places to the insertion, which gives the list that
    // adding the entries afresh gives; also when the list changed after the plan, around
    // the new entries and with one of them.
    void insertionFromThePlan() {
        std::string held, file;
        for (int i = 0; i < 400; i += 2) held += "[w" + std::to_string(1000 + i) + "]=t\r\n";
        for (int i = 399; i >= 0; --i) // the even words held already, the odd ones new
            file += "w" + std::to_string(1000 + i) + (i % 2 ? "\tnovo\n" : "\tt\n");
        file += "W1003\tnovo\n"; // an earlier row again
        for (const bool changed : {false, true}) {
            VocabList viaPlan = Loaded(held), afresh = Loaded(held);
            const ImportPlan plan = PlanImport(file, viaPlan.Lookups());
            QCOMPARE(plan.newInOrder.size(), std::size_t(200));
            if (changed)
                for (VocabList* v : {&viaPlan, &afresh})
                    v->AddEntries({"[w1001]=t", "[w0]=t", "[w1201]=novo"});
            viaPlan.AddEntriesAt(plan.newEntries, plan.newInOrder, plan.newPlaces);
            afresh.AddEntries(plan.newEntries);
            QCOMPARE(Entries(viaPlan), Entries(afresh));
            QCOMPARE(viaPlan.EntryCount(), changed ? 402 : 400);
        }
    }

    // One file with every kind of row; line numbers are those of the file.
    void importRows() {
        const std::string file = "#separator:tab\n"
                                 "#html:false\n"
                                 "Word\tTranslation\n" // 3: no export has this header: a row
                                 "Casa\thouse\n"       // 4: new, word lower-cased
                                 "casa\tHOUSE\n"       // 5: repeats line 4 ignoring case
                                 "gato\tcat\n"         // 6: held already
                                 "\n"                  // blank: skipped
                                 "\tnothing\n"         // 8: empty word
                                 "\"two\nlines\"\tx\n" // 9-10: line break
                                 "sol\t\xE5\xA4\xAA\xE9\x99\xBD\n" // 11: not in Windows-1252
                                 "a]=b\tc\n"                       // 12: separator in the word
                                 "lua\n"                           // 13: no translation
                                 "p\xC3\xA3o\tbread\textra\n"; // 14: accent, extra column ignored
        const ImportPlan plan = PlanImport(file, Loaded("[Gato]=cat\r\n"));
        QCOMPARE(plan.delimiter, '\t');
        QCOMPARE(int(plan.encoding), int(TextEncoding::Utf8));
        QCOMPARE(plan.skippedLines, std::size_t(2));
        QCOMPARE(plan.rows, std::size_t(10));
        QCOMPARE(plan.newEntries, (std::vector<std::string>{"[word]=Translation", "[casa]=house",
                                                            "[p\xE3o]=bread"}));
        QCOMPARE(plan.present, std::size_t(2));

        QList<QPair<int, int>> rejected; // line, problem
        for (const ImportRow& r : plan.rejected) rejected << qMakePair(int(r.line), int(r.problem));
        QCOMPARE(rejected, (QList<QPair<int, int>>{{8, int(EntryProblem::EmptyWord)},
                                                   {9, int(EntryProblem::LineBreak)},
                                                   {11, int(EntryProblem::Unmappable)},
                                                   {12, int(EntryProblem::WordSeparator)},
                                                   {13, int(EntryProblem::EmptyTranslation)}}));
        QCOMPARE(int(plan.rejected[2].character), 0x592A);
        QCOMPARE(plan.rejected[2].translation, std::string("??"));

        QString statuses; // N new, P present, R rejected
        for (const ImportRow& r : plan.preview) statuses += QLatin1Char("NPR"[int(r.status)]);
        QCOMPARE(statuses, QStringLiteral("NNPPRRRRRN"));
        QCOMPARE(PlanImport(file, VocabList(), 2).preview.size(), std::size_t(2));
    }

    // The encoding is told as for opened texts; the delimiter from the first line.
    void importEncodingAndDelimiter_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("Windows-1252 CSV")
            << QByteArray("p\xE3o,bread\r\n") << Latin1List({"[p\xE3o]=bread"});
        QTest::newRow("UTF-8 CSV")
            << QByteArray("p\xC3\xA3o,bread\r\n") << Latin1List({"[p\xE3o]=bread"});
        QTest::newRow("UTF-8 with byte-order mark")
            << QByteArray("\xEF\xBB\xBFword,translation\r\nsal,salt\r\n")
            << Latin1List({"[sal]=salt"});
        QTest::newRow("commas in a tab-separated file")
            << QByteArray("casa\thouse, home\n") << Latin1List({"[casa]=house, home"});
        QTest::newRow("quoted tab in a CSV file")
            << QByteArray("casa,\"a\tb\"\r\n") << Latin1List({"[casa]=a\tb"});
        QTest::newRow("quote inside an unquoted field")
            << QByteArray("casa,the \"big\" one\r\n") << Latin1List({"[casa]=the \"big\" one"});
        QTest::newRow("header only on the first line")
            << QByteArray("sal,salt\nword,translation\n")
            << Latin1List({"[sal]=salt", "[word]=translation"});
        QTest::newRow("header only as the export writes it")
            << QByteArray("Word, Translation\r\nsal,salt\r\n")
            << Latin1List({"[word]= Translation", "[sal]=salt"});
        QTest::newRow("a tab-separated file has no header")
            << QByteArray("word\ttranslation\nsal\tsalt\n")
            << Latin1List({"[word]=translation", "[sal]=salt"});
        QTest::newRow("the Windows-1252 export's header: read as Windows-1252")
            << QByteArray("\"word\",\"translation\"\r\n\xDF\xA9,\xC3\xA9\r\n")
            << Latin1List({"[\xDF\xA9]=\xC3\xA9"});
        QTest::newRow("settings lines by their documented names, at the very top only")
            << QByteArray("#deck:x\ty\n#tags column:3\n#other:z\ty\n#html:true\tw\n")
            << Latin1List({"[#other:z]=y", "[#html:true]=w"});
    }
    void importEncodingAndDelimiter() {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, entries);
        const ImportPlan plan = PlanImport(file.toStdString(), VocabList());
        QStringList got;
        for (const auto& e : plan.newEntries) got << Latin1(e);
        QCOMPARE(got, entries);
        QCOMPARE(plan.rejected.size(), std::size_t(0));
    }

    // A file is read in pieces and never held whole: records and the file's shape come
    // out the same wherever the pieces end.
    void piecesGiveTheSamePlan() {
        std::mt19937 rng(8);
        const std::string file = "\xEF\xBB\xBF#html:true\r\n#separator:"
                                 "Tab\r\nvinho\t\"red\r\nwine\"\r\n\"a\"\"b\"\tc\td\r\r\n"
                                 "p\xC3\xA3o\tbread\n\nsal\tsalt\r";
        const ImportPlan whole = PlanImport(file, VocabList());
        for (int round = 0; round < 200; ++round) {
            const auto open = [&] {
                return std::function<std::string_view()>([&file, &rng,
                                                          at = std::size_t{0}]() mutable {
                    const std::size_t n = std::min<std::size_t>(1 + rng() % 4, file.size() - at);
                    const std::string_view piece(file.data() + at, n);
                    at += n;
                    return piece;
                });
            };
            const ImportPlan cut = PlanImportFrom(open, file.size(), VocabList());
            QCOMPARE(cut.newEntries, whole.newEntries);
            QCOMPARE(cut.rows, whole.rows);
            QCOMPARE(cut.skippedLines, whole.skippedLines);
            QCOMPARE(int(cut.encoding), int(whole.encoding));
            QCOMPARE(cut.rejected.size(), whole.rejected.size());
            QCOMPARE(cut.rejected[0].line, whole.rejected[0].line);
        }
        QCOMPARE(whole.newEntries,
                 (std::vector<std::string>{"[a\"b]=c", "[p\xE3o]=bread", "[sal]=salt"}));
        QCOMPARE(whole.skippedLines, std::size_t(2));
        QCOMPARE(int(whole.encoding), int(TextEncoding::Utf8WithBom));
    }

    // One huge field is rejected with its reason and only its beginning is kept; the
    // rows after it are read as usual.
    void hugeFieldIsRejected() {
        QTemporaryDir dir;
        const std::string path = dir.filePath(QStringLiteral("huge.tsv")).toStdString();
        WriteFileAtomic(path, "casa\t" + std::string(3 << 20, 'x') + "\nsal\tsalt\n");
        std::vector<double> shares;
        const ImportPlan plan =
            PlanImportFile(path, VocabList(), [&shares](double s) { shares.push_back(s); });
        QCOMPARE(plan.newEntries, std::vector<std::string>{"[sal]=salt"});
        QCOMPARE(plan.rejected.size(), std::size_t(1));
        QCOMPARE(int(plan.rejected[0].problem), int(EntryProblem::TooLong));
        QCOMPARE(plan.rejected[0].translation.size(), kMaxImportField);
        QVERIFY(shares.size() > 2);
        QCOMPARE(shares.back(), 1.0);
    }
};

QTEST_APPLESS_MAIN(VocabExchangeTest)
#include "vocab_exchange_test.moc"
