// The vocabulary: order, duplicate rule, file format, lookups.
#include "common/app_path.h"
#include "common/files.h"
#include "common/text.h"
#include "data/vocab.h"
#include "support/latin1.h"
#include "support/unprivileged.h"

#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <random>
#include <sys/stat.h>

namespace {

// Builds a fresh list from raw file bytes through LoadFromBytes, so every data row and check
// starts from an empty list rather than from shared state.
VocabList Loaded(const QByteArray& bytes) {
    VocabList v;
    v.LoadFromBytes(bytes.toStdString());
    return v;
}

} // namespace

// Qt Test runs the private slots as test cases; each slot ending in _data supplies the rows that
// the slot of the same name without that suffix fetches.
class VocabTest : public QObject {
    Q_OBJECT
private slots:
    void order() {
        // Equal exactly when equal ignoring case; accents weigh less than letters;
        // the empty entry first.
        QCOMPARE(VocabList::Compare("[casa]=house", "[CASA]=HOUSE"), 0);
        // Case folding is expected to reach beyond ASCII: these two high bytes must compare equal,
        // not just ordered.
        QCOMPARE(VocabList::Compare("[\xC9lan]=x", "[\xE9lan]=x"), 0);
        // The empty string sorts before every bracketed entry, which is why emptied entries gather
        // at the front of the list.
        QVERIFY(VocabList::Compare("", "[a]=b") < 0);
        // The accented entry comes after its plain letter but before the next letter, so an accent
        // only breaks ties between otherwise equal letters.
        QVERIFY(VocabList::Compare("[a]=x", "[\xE1]=x") < 0);
        QVERIFY(VocabList::Compare("[\xE1]=x", "[b]=x") < 0);
        // The shorter word sorts first even though its translation z would come after a, so the
        // whole word decides before anything after the closing bracket.
        QVERIFY(VocabList::Compare("[casa]=z", "[casas]=a") < 0);
    }

    // Each row pairs raw file bytes with the entries expected after loading, already in vocabulary
    // order.
    void load_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("entries");
        // The two casa lines differ only in case, so the earlier one in the file stays; the result
        // is sorted, putting abelha first.
        QTest::newRow("case duplicates keep the first line")
            << QByteArray("[casa]=house\r\n[Casa]=House\r\n[abelha]=bee\r\n")
            << QStringList{"[abelha]=bee", "[casa]=house"};
        // Several blank lines collapse into a single empty entry, which sorts first.
        QTest::newRow("empty lines become one empty entry")
            << QByteArray("\r\n[a]=b\r\n\r\n\r\n") << QStringList{"", "[a]=b"};
        // A lone LF ends a line as well as CRLF does.
        QTest::newRow("LF line ends")
            << QByteArray("[b]=2\n[a]=1\n") << QStringList{"[a]=1", "[b]=2"};
        // A lone CR also ends a line.
        QTest::newRow("CR line ends")
            << QByteArray("[b]=2\r[a]=1\r") << QStringList{"[a]=1", "[b]=2"};
        // A last line with no line end is still read as an entry.
        QTest::newRow("no final line end")
            << QByteArray("[a]=1\r\n[b]=2") << QStringList{"[a]=1", "[b]=2"};
        // An empty file yields no entries at all, not one empty entry.
        QTest::newRow("empty file") << QByteArray() << QStringList{};
    }
    void load() {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, entries);
        QCOMPARE(Entries(Loaded(file)), entries);
    }

    // The program writes its file in vocabulary order, so reading it back is one look
    // at each pair of neighbouring lines; only lines out of order need the sort. Both
    // give the list that adding the lines one by one gives.
    void loadPath_data() {
        // inFileOrder records whether loading took the neighbour-check path instead of sorting.
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<bool>("inFileOrder");
        // Already in vocabulary order, with the empty entry first and the accented word between a
        // and b, so no sort is needed.
        QTest::newRow("as the program writes it")
            << QByteArray("\r\n[a]=1\r\n[\xE1]=2\r\n[b]=2\r\n")
            << QStringList{"", "[a]=1", QString::fromLatin1("[\xE1]=2"), "[b]=2"} << true;
        // Repeated blank lines and a case-only duplicate right after its twin do not force a sort;
        // the neighbour check drops the later line of each equal pair.
        QTest::newRow("equal neighbours: the first stays")
            << QByteArray("\r\n\r\n[casa]=house\r\n[Casa]=House\r\n[d]=4")
            << QStringList{"", "[casa]=house", "[d]=4"} << true;
        // A single pair out of order is enough to send the load to the sort path.
        QTest::newRow("one line out of place") << QByteArray("[a]=1\n[c]=3\n[b]=2\n")
                                               << QStringList{"[a]=1", "[b]=2", "[c]=3"} << false;
        // Equal lines that are not neighbours are only met during the sort, which must still keep
        // the one earlier in the file.
        QTest::newRow("equal lines apart: the first stays")
            << QByteArray("[casa]=house\r\n[d]=4\r\n[CASA]=HOUSE\r\n")
            << QStringList{"[casa]=house", "[d]=4"} << false;
    }
    void loadPath() {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, entries);
        QFETCH(bool, inFileOrder);
        const VocabList v = Loaded(file);
        QCOMPARE(Entries(v), entries);
        QCOMPARE(v.LoadedInFileOrder(), inFileOrder);
    }

    // Builds a list the way the program does, writes it, and checks that both the in-order load
    // and a load of the shuffled lines give the same entries.
    void programFileLoadsWithoutSortToTheSameList() {
        std::mt19937 rng(5);
        // The alphabet includes a space, ']' and '=', so words can contain the separator
        // characters.
        const std::string letters = "aAbBc\xE1\xC1\xE7\xC7 ]=";
        VocabList written;
        for (int i = 0; i < 20000; ++i) {
            std::string w, t;
            for (int k = 0; k < 1 + static_cast<int>(rng() % 4); ++k)
                w += letters[rng() % letters.size()];
            for (int k = 0; k < static_cast<int>(rng() % 4); ++k)
                t += letters[rng() % letters.size()];
            written.AddEntry("[" + w + "]=" + t);
            // This runs at i = 0, 5000, 10000 and 15000, four removals; the entry count is at
            // least 1 after the AddEntry, so the modulo never divides by zero.
            if (i % 5000 == 0) {
                // As in every removal in this file, sorting is off while PutEntry empties a slot
                // and back on afterwards so the emptied entry is placed in order.
                written.SetSorting(false);
                written.PutEntry(
                    static_cast<int>(rng() % static_cast<unsigned>(written.EntryCount())), "");
                written.SetSorting(true);
            }
        }
        // Removals leave empty entries at the front; a file keeps one of them.
        QStringList expected = Entries(written);
        expected.removeAll(QString());
        expected.prepend(QString());

        const std::string file = written.ToBytes();
        const VocabList again = Loaded(QByteArray::fromStdString(file));
        // A file written by ToBytes is already in order, so it must load without the sort.
        QVERIFY(again.LoadedInFileOrder());
        QCOMPARE(Entries(again), expected);

        // The views point into file, which stays alive until the shuffled copy has been built.
        std::vector<std::string_view> lines = SplitLines(file);
        std::shuffle(lines.begin(), lines.end(), rng);
        std::string shuffled;
        // Every line is rejoined with CRLF, including a final line end.
        for (auto l : lines) (shuffled += l) += "\r\n";
        const VocabList sorted = Loaded(QByteArray::fromStdString(shuffled));
        // With this seed the shuffle leaves lines out of order, so this load goes through the sort
        // yet must match the in-order result.
        QVERIFY(!sorted.LoadedInFileOrder());
        QCOMPARE(Entries(sorted), expected);
    }

    void saveFormat() {
        // LF input comes back sorted, with CRLF after every line including the last.
        QCOMPARE(Loaded("[b]=2\n[a]=1").ToBytes(), std::string("[a]=1\r\n[b]=2\r\n"));
        // Three blank lines become one empty entry, written back as a lone CRLF.
        QCOMPARE(Loaded("\r\n\r\n\r\n").ToBytes(), std::string("\r\n"));
        // An empty list writes zero bytes, not a blank line.
        QCOMPARE(VocabList().ToBytes(), std::string());
    }

    // AddEntry drops both an exact repeat and a case-only variant, keeping the entry that came
    // first.
    void addEntryKeepsOneOfEachCase() {
        VocabList v;
        v.AddEntry("[casa]=house");
        v.AddEntry("[casa]=house");
        v.AddEntry("[casa]=House");
        v.AddEntry("[abelha]=bee");
        QCOMPARE(Entries(v), (QStringList{"[abelha]=bee", "[casa]=house"}));
        // Only the first casa entry's translation remains, so the dropped variants left nothing
        // behind in the lookup.
        QCOMPARE(Latin1List(v.TranslationsOf("casa")), QStringList{"house"});
    }

    void translationsOf_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("word");
        QTest::addColumn<QStringList>("translations");
        // The casa lines with different translations are distinct entries and all stay, Casa=lar
        // included, since the part after the bracket differs too.
        const QByteArray casa = "[casa]=home\n[casa]=house\n[casas]=houses\n[Casa]=lar\n";
        // Translations come back in list order, so home precedes house whatever their order in the
        // file.
        QTest::newRow("exact word, list order")
            << casa << QByteArray("casa") << QStringList{"home", "house"};
        // Lookup is case-sensitive even though ordering ignores case: Casa finds only lar.
        QTest::newRow("case-sensitive word") << casa << QByteArray("Casa") << QStringList{"lar"};
        QTest::newRow("longer word") << casa << QByteArray("casas") << QStringList{"houses"};
        // A prefix of a stored word finds nothing, because the match includes the closing "]=".
        QTest::newRow("unknown") << casa << QByteArray("cas") << QStringList{};
        QTest::newRow("empty translation")
            << QByteArray("[casa]=\n") << QByteArray("casa") << QStringList{""};
        // The word ends at the first "]=", so later separators belong to the translation.
        QTest::newRow("separator in translation")
            << QByteArray("[x]=y]=z\n") << QByteArray("x") << QStringList{"y]=z"};
        // The longer word matches "[x]=y]=z" as a prefix, yet the translation is still cut after
        // the entry's first "]=", giving y]=z; [x]=a does not match.
        QTest::newRow("word reaching into the translation")
            << QByteArray("[x]=y]=z\n[x]=a\n") << QByteArray("x]=y") << QStringList{"y]=z"};
        // An empty word matches entries written as "[]=".
        QTest::newRow("empty word")
            << QByteArray("[]=a\n[a]=b\n") << QByteArray("") << QStringList{"a"};
        // Sorted, the file becomes [a]=a, [á]=b, [a]=z because accents weigh less than the
        // translation letters; the lookup must step over the accented entry in between and return
        // a then z.
        QTest::newRow("accented neighbours in between")
            << QByteArray("[a]=z\n[\xE1]=b\n[a]=a\n") << QByteArray("a") << QStringList{"a", "z"};
        // Lines without the bracket-and-separator form give no translation for the word.
        QTest::newRow("not an entry")
            << QByteArray("casa\n[casa\n") << QByteArray("casa") << QStringList{};
    }
    void translationsOf() {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, word);
        QFETCH(QStringList, translations);
        QCOMPARE(Latin1List(Loaded(file).TranslationsOf(word.toStdString())), translations);
    }

    void removingByEmptying() {
        // Emptying index 2 (the casa entry) must also drop it from lookups and write one leading
        // blank line.
        VocabList v = Loaded("[a]=1\n[b]=2\n[casa]=house\n[d]=4\n");
        v.SetSorting(false);
        v.PutEntry(2, "");
        v.SetSorting(true);
        // The empty entry moves to the front; the ones before it move back one place.
        QCOMPARE(Entries(v), (QStringList{"", "[a]=1", "[b]=2", "[d]=4"}));
        QCOMPARE(Latin1List(v.TranslationsOf("casa")), QStringList{});
        QCOMPARE(v.ToBytes(), std::string("\r\n[a]=1\r\n[b]=2\r\n[d]=4\r\n"));
        // A second removal adds a second empty entry after the first.
        v.SetSorting(false);
        // After the first removal, index 3 holds [d]=4.
        v.PutEntry(3, "");
        v.SetSorting(true);
        QCOMPARE(Entries(v), (QStringList{"", "", "[a]=1", "[b]=2"}));
    }

    // 3000 random lines, about one in 50 blank and some repeated, must load and add to the same
    // list that a plain quadratic insertion builds.
    void largeShuffledFileEqualsStepByStepInsertion() {
        // Words with case and accent variants, shuffled, with repeats.
        std::mt19937 rng(7);
        const std::string letters = "aAbBcC\xE1\xC1\xE7\xC7";
        std::vector<std::string> lines;
        for (int i = 0; i < 3000; ++i) {
            std::string w, t;
            for (int k = 0; k < 1 + static_cast<int>(rng() % 3); ++k)
                w += letters[rng() % letters.size()];
            for (int k = 0; k < static_cast<int>(rng() % 3); ++k)
                t += letters[rng() % letters.size()];
            lines.push_back(rng() % 50 == 0 ? std::string() : "[" + w + "]=" + t);
        }
        std::string file;
        // Line ends vary between CRLF and LF from one line to the next.
        for (const auto& l : lines) file += l + (rng() % 2 ? "\r\n" : "\n");

        // Reference: insert one by one with a linear search, keeping the first of equals.
        std::vector<std::string> reference;
        // The linear search stops at the first entry not less than l; an equal one found there
        // means l is skipped, so the first of equals always stays and blank lines keep only one
        // entry.
        for (const auto& l : lines) {
            auto at = reference.begin();
            while (at != reference.end() && VocabList::Compare(*at, l) < 0) ++at;
            if (at == reference.end() || VocabList::Compare(*at, l) != 0) reference.insert(at, l);
        }
        VocabList loaded;
        loaded.LoadFromBytes(file);
        QCOMPARE(Entries(loaded), Latin1List(reference));

        VocabList added;
        for (const auto& l : lines) added.AddEntry(l);
        QCOMPARE(Entries(added), Latin1List(reference));

        // The index answers as a scan of the whole list does.
        for (const std::string word : {"a", "A", "\xE1", "ab", "c\xE7", "bb"}) {
            std::vector<std::string> scan;
            const std::string prefix = "[" + word + "]=";
            for (const auto& e : reference)
                if (e.starts_with(prefix)) scan.push_back(e.substr(e.find("]=") + 2));
            QCOMPARE(Latin1List(loaded.TranslationsOf(word)), Latin1List(scan));
            QCOMPARE(Latin1List(added.TranslationsOf(word)), Latin1List(scan));
        }
    }

    void addEntriesEqualsAddingOneByOne() {
        // A held list (with an emptied entry) and a batch that repeats held entries in
        // other letter case and repeats itself: the batch gives the list of one-by-one
        // additions, and the index answers as a scan does.
        std::mt19937 rng(5);
        // ']' and '=' let random words contain separators, which stresses where the index splits
        // word from translation.
        const std::string letters = "aAbB\xE1\xC1]=";
        const auto randomEntry = [&] {
            std::string w, t;
            for (int k = 0; k < 1 + static_cast<int>(rng() % 3); ++k)
                w += letters[rng() % letters.size()];
            for (int k = 0; k < static_cast<int>(rng() % 3); ++k)
                t += letters[rng() % letters.size()];
            return "[" + w + "]=" + t;
        };
        VocabList batch, oneByOne;
        for (int i = 0; i < 500; ++i) {
            const std::string e = randomEntry();
            batch.AddEntry(e);
            oneByOne.AddEntry(e);
        }
        // Both lists receive the same removal, so they hold identical entries before the batch.
        for (VocabList* v : {&batch, &oneByOne}) {
            v->SetSorting(false);
            v->PutEntry(3, "");
            v->SetSorting(true);
        }
        std::vector<std::string> more;
        for (int i = 0; i < 800; ++i) more.push_back(randomEntry());
        VocabList emptyBatch, emptyOneByOne; // the index grows from its smallest size
        // The batch goes through AddEntries once; its counterparts receive the same entries one at
        // a time.
        batch.AddEntries(more);
        emptyBatch.AddEntries(more);
        for (const auto& e : more) {
            oneByOne.AddEntry(e);
            emptyOneByOne.AddEntry(e);
        }
        QCOMPARE(Entries(batch), Entries(oneByOne));
        QCOMPARE(Entries(emptyBatch), Entries(emptyOneByOne));
        // "a]" is a word containing a bracket, looked up alongside the plain ones.
        for (const std::string word : {"a", "A", "\xE1", "ab", "a]", "bb"}) {
            QCOMPARE(Latin1List(batch.TranslationsOf(word)),
                     Latin1List(oneByOne.TranslationsOf(word)));
            QCOMPARE(Latin1List(emptyBatch.TranslationsOf(word)),
                     Latin1List(emptyOneByOne.TranslationsOf(word)));
        }
    }

    // A batch into a list of many chunks: most of it into a few chunks (which grow past
    // their largest size and are cut), some at both ends, some held already; only the
    // chunks that receive entries change, and the list equals one-by-one additions.
    void addEntriesIntoManyChunks() {
        // The five-digit zero padding makes text order equal numeric order, and "w" plus five
        // digits fits the 16-byte buffer for every n used here.
        const auto entry = [](int n, const char* t) {
            char word[16];
            std::snprintf(word, sizeof word, "w%05d", n);
            return "[" + std::string(word) + "]=" + t;
        };
        std::string file;
        // Even numbers from 10 to 11998: 5995 held entries.
        for (int n = 10; n < 12000; n += 2) file += entry(n, "held") + "\r\n";
        VocabList batch, oneByOne;
        batch.LoadFromBytes(file);
        oneByOne.LoadFromBytes(file);
        std::vector<std::string> more;
        // 2000 odd numbers, each between two held entries, concentrated in the middle of the list.
        for (int n = 2001; n < 6001; n += 2) more.push_back(entry(n, "new"));
        // 0, 1 and 3 fall before the first held word and 12001, 12003 after the last; 5000 and
        // 5002 repeat held words with a different translation, so they are new entries beside
        // them.
        for (int n : {0, 1, 3, 12001, 12003, 5000, 5002}) more.push_back(entry(n, "edge"));
        // Equal ignoring case to [w05000]=held, so the batch must drop it.
        more.push_back("[W05000]=HELD"); // held already, in other letter case
        batch.AddEntries(more);
        for (const std::string& e : more) oneByOne.AddEntry(e);
        QCOMPARE(Entries(batch), Entries(oneByOne));
        // edge sorts before held, and the uppercase variant added nothing.
        QCOMPARE(Latin1List(batch.TranslationsOf("w05000")), Latin1List({"edge", "held"}));
        // A single AddEntry after the batch checks that the chunks the batch left behind still
        // take ordinary insertions correctly.
        batch.AddEntry(entry(4001, "again"));
        oneByOne.AddEntry(entry(4001, "again"));
        QCOMPARE(Entries(batch), Entries(oneByOne));
    }

    void indexFollowsAddsAndRemovals() {
        // Random additions and removals; after each step every word's translations
        // equal a scan of the whole list.
        std::mt19937 rng(11);
        // The words include the empty word, one containing "]=", and two long words sharing their
        // first 17 letters.
        const std::vector<std::string> words = {
            "a", "ab", "\xE1", "b", "", "x]=y", "aaaaaaaaaaaaaaaaaa", "aaaaaaaaaaaaaaaaab"};
        VocabList v;
        for (int step = 0; step < 400; ++step) {
            const std::string& w = words[rng() % words.size()];
            // Roughly two steps in three add; an empty list always adds, so the removal's modulo
            // never divides by zero.
            if (rng() % 3 != 0 || v.EntryCount() == 0) {
                // The translation is one of five letters, so exact repeats occur and must be
                // dropped.
                v.AddEntry("[" + w + "]=" + std::string(1, static_cast<char>('a' + rng() % 5)));
            } else {
                const int k = static_cast<int>(rng() % static_cast<unsigned>(v.EntryCount()));
                v.SetSorting(false);
                v.PutEntry(k, "");
                v.SetSorting(true);
            }
            for (const auto& word : words) {
                std::vector<std::string> scan;
                const std::string prefix = "[" + word + "]=";
                for (int i = 0; i < v.EntryCount(); ++i) {
                    const std::string e(v.EntryAt(i));
                    if (e.starts_with(prefix)) scan.push_back(e.substr(e.find("]=") + 2));
                }
                QCOMPARE(Latin1List(v.TranslationsOf(word)), Latin1List(scan));
            }
        }
    }

    // Thousands of additions and removals against a plain sorted vector: the list, kept
    // in chunks that split and empty, reads back the same throughout.
    void manyChangesMatchAPlainList() {
        std::mt19937 rng(3);
        std::vector<std::string> model;
        VocabList v;
        // Compares the whole list and the lookups of three words against the model; words are one
        // or two lowercase letters, so zz can occur.
        const auto check = [&] {
            QCOMPARE(Entries(v), Latin1List(model));
            for (const std::string word : {"ab", "b", "zz"}) {
                std::vector<std::string> scan;
                for (const auto& e : model)
                    if (e.starts_with("[" + word + "]="))
                        scan.push_back(e.substr(e.find("]=") + 2));
                QCOMPARE(Latin1List(v.TranslationsOf(word)), Latin1List(scan));
            }
        };
        for (int step = 0; step < 6000; ++step) {
            if (rng() % 4 != 0 || model.empty()) {
                std::string e = "[";
                for (int k = 0; k < 1 + static_cast<int>(rng() % 2); ++k)
                    e += static_cast<char>('a' + rng() % 26);
                e += "]=" + std::to_string(rng() % 100);
                // lower_bound with Compare finds the first entry not less than e; inserting only
                // when it is not equal keeps the first of equals, the rule AddEntry follows.
                const auto at = std::lower_bound(model.begin(), model.end(), e,
                                                 [](const std::string& a, const std::string& b) {
                                                     return VocabList::Compare(a, b) < 0;
                                                 });
                if (at == model.end() || VocabList::Compare(*at, e) != 0) model.insert(at, e);
                v.AddEntry(e);
            } else { // a removal empties an entry, which moves to the front
                // Mirrors a removal in the model: the entry leaves its place and an empty one goes
                // to the front, shifting the earlier ones back one place.
                const auto k = static_cast<int>(rng() % model.size());
                model.erase(model.begin() + k);
                model.insert(model.begin(), "");
                v.SetSorting(false);
                v.PutEntry(k, "");
                v.SetSorting(true);
            }
            if (step % 500 == 0) check();
            // QCOMPARE inside check only returns from the lambda, so the loop stops here once a
            // check has failed.
            if (QTest::currentTestFailed()) return;
        }
        check();
    }

    void fileRoundTrip() {
        QTemporaryDir dir;
        // The global Vocab is saved and loaded under this directory; the path is reset at the end
        // so it never points into the removed temporary directory.
        SetAppPathForTesting(dir.path().toStdString());
        LoadVocab(); // missing file: empty, nothing reported
        QCOMPARE(Vocab.EntryCount(), 0);
        SaveVocab();
        // The file is read only after WaitForVocabSaves, since the save may finish after SaveVocab
        // returns.
        WaitForVocabSaves();
        QCOMPARE(ReadWholeFile(AppPath() + "default.tdv"), std::string()); // zero bytes

        Vocab.AddEntry("[casa]=house");
        SaveVocab();
        // The repeated entry is dropped, so the second save still writes a single line.
        Vocab.AddEntry("[casa]=house");
        SaveVocab();
        WaitForVocabSaves();
        QCOMPARE(ReadWholeFile(AppPath() + "default.tdv"), std::string("[casa]=house\r\n"));
        LoadVocab();
        QCOMPARE(Entries(Vocab), QStringList{"[casa]=house"});
        SetAppPathForTesting("");
    }

    // A large file loads on a worker thread. Entries added meanwhile join the loaded
    // list (an entry equal to a loaded one gives way to it), and a save asked for
    // meanwhile is made once the list is whole: never with the file's entries missing.
    void backgroundLoadTakesWhatWasAddedMeanwhile() {
        QTemporaryDir dir;
        SetAppPathForTesting(dir.path().toStdString());
        const std::string path = AppPath() + "default.tdv";
        WriteFileAtomic(path, "[a]=1\r\n[c]=3\r\n");
        // A threshold of 0 sends even this tiny file to the worker thread; the default is restored
        // as soon as the load has started.
        SetBackgroundVocabLoadFromForTesting(0);
        std::atomic<bool> done = false;
        QVERIFY(StartVocabLoad([&done] { done = true; }));
        SetBackgroundVocabLoadFromForTesting(kBackgroundVocabLoadFrom);
        QVERIFY(VocabLoading());
        // [A]=1 equals the loaded [a]=1 ignoring case, so after the merge the loaded spelling
        // stays.
        Vocab.AddEntry("[b]=2");
        Vocab.AddEntry("[A]=1");
        SaveVocab();
        WaitForVocabSaves();
        // The save asked for during loading has not written the partial list: the file still holds
        // only its own two lines.
        QCOMPARE(ReadWholeFile(path), std::string("[a]=1\r\n[c]=3\r\n"));

        // Finishing the load runs the callback, merges the added entries and then makes the
        // deferred save with all three lines.
        FinishVocabLoad();
        QVERIFY(done);
        QVERIFY(!VocabLoading());
        QCOMPARE(VocabLoadProgress(), 1.0);
        QCOMPARE(Entries(Vocab), (QStringList{"[a]=1", "[b]=2", "[c]=3"}));
        WaitForVocabSaves();
        QCOMPARE(ReadWholeFile(path), std::string("[a]=1\r\n[b]=2\r\n[c]=3\r\n"));
        SetAppPathForTesting("");
    }

    void unreadableFileIsNeverOverwritten() {
        QTemporaryDir dir;
        ::chmod(dir.path().toLocal8Bit().constData(), 0777);
        SetAppPathForTesting(dir.path().toStdString());
        const std::string path = AppPath() + "default.tdv";
        WriteFileAtomic(path, "[casa]=house\r\n");
        ::chmod(path.c_str(), 0200); // write-only: cannot be read
        {
            AsUnprivilegedUser user;
            // A failed load throws FileError and leaves the list empty.
            QVERIFY_THROWS_EXCEPTION(FileError, LoadVocab());
            QCOMPARE(Vocab.EntryCount(), 0);
            Vocab.AddEntry("[a]=b");
            // After a failed load, saving throws instead of replacing the file with only [a]=b.
            QVERIFY_THROWS_EXCEPTION(FileError, SaveVocab());
        }
        ::chmod(path.c_str(), 0600);
        QCOMPARE(ReadWholeFile(path), std::string("[casa]=house\r\n"));
        SetAppPathForTesting("");
    }
};

// Runs the test cases without creating an application object.
QTEST_APPLESS_MAIN(VocabTest)
#include "vocab_test.moc"
