// Which entries the vocabulary window's filter shows, and the changes it makes through
// the vocabulary's own operations.
#include "data/vocab.h"
#include "support/latin1.h"
#include "vocabulary/vocab_entries.h"
#include "vocabulary/vocab_search.h"

#include <QTest>
#include <random>

namespace {

// A removal left an empty entry; one line was edited by hand into another form.
VocabList Sample() {
    // Leading CR LF gives an empty first entry, as a removal leaves it. Case, accents, a
    // translation holding the separator and a line without brackets are all kept as loaded. "\xE9"
    // and "dito" are split into two literals because a hex escape would otherwise take the
    // following hex digit 'd' into the same character.
    VocabList v;
    v.LoadFromBytes("\r\n[abelha]=bee\r\n[casa]=home\r\n[casa]=house\r\n[Casar\xE3o]=mansion\r\n"
                    "[casas]=houses\r\n[caseiro]=homely\r\n[\xE9"
                    "dito]=edict\r\n"
                    "a stray line\r\n[x]=y]=z\r\n");
    return v;
}

} // namespace

class VocabSearchTest : public QObject {
    Q_OBJECT
private slots:
    void filter_data() {
        QTest::addColumn<QByteArray>("query");
        QTest::addColumn<VocabMatch>("match");
        QTest::addColumn<QStringList>("shown");
        const auto starts = VocabMatch::WordStartsWith;
        // With no query every entry is shown in list order, including the line of another form.
        // The only entry left out is the empty one at index 0.
        QTest::newRow("no query: all but the empty entry")
            << QByteArray() << VocabMatch::Contains
            << Latin1List({"[abelha]=bee", "[casa]=home", "[casa]=house", "[Casar\xE3o]=mansion",
                           "[casas]=houses", "[caseiro]=homely",
                           "[\xE9"
                           "dito]=edict",
                           "[x]=y]=z", "a stray line"});
        QTest::newRow("word prefix") << QByteArray("casa") << starts
                                     << Latin1List({"[casa]=home", "[casa]=house",
                                                    "[Casar\xE3o]=mansion", "[casas]=houses"});
        QTest::newRow("prefix ignores case")
            << QByteArray("CASE") << starts << Latin1List({"[caseiro]=homely"});
        // "edi" meets "\xE9dito": the prefix match folds the accented first letter to its plain
        // letter.
        QTest::newRow("prefix ignores accents") << QByteArray("edi") << starts
                                                << Latin1List({"[\xE9"
                                                               "dito]=edict"});
        // The query ends in the byte \xC3 and still meets the \xE3 of Casar\xE3o, so the query's
        // bytes are folded for case and accent too.
        QTest::newRow("accented query")
            << QByteArray("casar\xC3") << starts << Latin1List({"[Casar\xE3o]=mansion"});
        QTest::newRow("prefix of the word, not of the translation")
            << QByteArray("hou") << starts << Latin1List({});
        QTest::newRow("whole word") << QByteArray("Casa") << VocabMatch::WordIs
                                    << Latin1List({"[casa]=home", "[casa]=house"});
        // WordIs splits at the first "]=", so the word of "[x]=y]=z" is "x" and the rest is
        // translation.
        QTest::newRow("whole word, separator in the translation")
            << QByteArray("x") << VocabMatch::WordIs << Latin1List({"[x]=y]=z"});
        QTest::newRow("contains, in the translation")
            << QByteArray("OUS") << VocabMatch::Contains
            << Latin1List({"[casa]=house", "[casas]=houses"});
        QTest::newRow("contains, in the word, ignoring accents")
            << QByteArray("SARA") << VocabMatch::Contains << Latin1List({"[Casar\xE3o]=mansion"});
        // "sa]=h" occurs in the raw text "[casa]=home" but is not found, so word and translation
        // are searched apart.
        QTest::newRow("contains never spans the separator")
            << QByteArray("sa]=h") << VocabMatch::Contains << Latin1List({});
        // "meca" appears only if the end of "home" runs into the next entry's word "casa". Finding
        // nothing shows each entry is matched on its own.
        QTest::newRow("contains never spans two entries")
            << QByteArray("meca") << VocabMatch::Contains << Latin1List({});
        QTest::newRow("contains a separator inside the translation")
            << QByteArray("y]=") << VocabMatch::Contains << Latin1List({"[x]=y]=z"});
        QTest::newRow("contains, a line of another form")
            << QByteArray("stray") << VocabMatch::Contains << Latin1List({"a stray line"});
    }
    void filter() {
        QFETCH(QByteArray, query);
        QFETCH(VocabMatch, match);
        QFETCH(QStringList, shown);
        const VocabList v = Sample();
        const VocabRows rows = FilterVocab(v, query.toStdString(), match);
        QStringList got;
        // RowOf must invert IndexAt for every shown row. Hidden entries are checked below to give
        // -1.
        for (int row = 0; row < rows.Count(); ++row) {
            got << Latin1(v.EntryAt(rows.IndexAt(row)));
            QCOMPARE(rows.RowOf(rows.IndexAt(row)), row);
        }
        QCOMPARE(got, shown);
        // The folded index answers as the plain scan does.
        const ContainsIndex index(v);
        const VocabRows indexed = FilterVocab(v, query.toStdString(), match, &index);
        QCOMPARE(indexed.Count(), rows.Count());
        for (int row = 0; row < rows.Count(); ++row)
            QCOMPARE(indexed.IndexAt(row), rows.IndexAt(row));
        for (int i = 0; i < v.EntryCount(); ++i)
            if (!shown.contains(Latin1(v.EntryAt(i)))) QCOMPARE(rows.RowOf(i), -1);
    }

    // The "contains" index follows additions, removals and changes of entries in a
    // list of many chunks, folding only what changed, and answers as a plain scan.
    void containsIndexFollowsChanges() {
        std::mt19937 rng(3);
        // Letters are drawn from six characters: a, b, \xE1, \xC1, c, x, so case and accent
        // folding are exercised. The loop bound is redrawn on each pass, so a word has 2 to 6
        // letters.
        const auto word = [&rng] {
            std::string w;
            for (int i = 0; i < 2 + static_cast<int>(rng() % 5); ++i)
                w += "ab\xE1\xC1"
                     "cx"[rng() % 6];
            return w;
        };
        VocabList v;
        std::vector<std::string> first;
        // 5000 entries make a list large enough to span many chunks before the index is built.
        for (int i = 0; i < 5000; ++i) first.push_back("[" + word() + "]=" + word());
        v.AddEntries(first);
        ContainsIndex index(v);
        for (int step = 0; step < 30; ++step) {
            // Steps cycle through three changes: add 300 entries, empty one random entry, replace
            // one random entry. Each is followed by Update, so the index must catch up with each
            // kind of change.
            if (step % 3 == 0) {
                std::vector<std::string> more;
                for (int i = 0; i < 300; ++i) more.push_back("[" + word() + "]=" + word());
                v.AddEntries(more);
            } else if (step % 3 == 1) {
                EmptyEntries(v, {static_cast<int>(rng() % static_cast<unsigned>(v.EntryCount()))});
            } else {
                const int k = static_cast<int>(rng() % static_cast<unsigned>(v.EntryCount()));
                ReplaceEntry(v, k, "[" + word() + "]=" + word());
            }
            index.Update(v);
            for (const char* query : {"ab",
                                      "\xC1"
                                      "c",
                                      "x", "a]"}) {
                // The unindexed scan is the reference; the indexed result must match it row for
                // row.
                const VocabRows scan = FilterVocab(v, query, VocabMatch::Contains);
                const VocabRows indexed = FilterVocab(v, query, VocabMatch::Contains, &index);
                QCOMPARE(indexed.Count(), scan.Count());
                for (int row = 0; row < scan.Count(); ++row)
                    QCOMPARE(indexed.IndexAt(row), scan.IndexAt(row));
            }
        }
    }

    void checkEntry_data() {
        QTest::addColumn<QByteArray>("word");
        QTest::addColumn<QByteArray>("translation");
        QTest::addColumn<EntryProblem>("problem");
        QTest::newRow("fine") << QByteArray("casa") << QByteArray("house") << EntryProblem::None;
        QTest::newRow("an entry needs a translation")
            << QByteArray("casa") << QByteArray() << EntryProblem::EmptyTranslation;
        // Only an empty translation is rejected; a single blank counts as a translation.
        QTest::newRow("a blank translation is one")
            << QByteArray("casa") << QByteArray(" ") << EntryProblem::None;
        QTest::newRow("separator in the translation")
            << QByteArray("x") << QByteArray("y]=z") << EntryProblem::None;
        // A word of only a space and a tab counts as empty, so the word is judged after trimming
        // blanks.
        QTest::newRow("blank word")
            << QByteArray(" \t") << QByteArray("x") << EntryProblem::EmptyWord;
        QTest::newRow("line break in the translation")
            << QByteArray("a") << QByteArray("b\nc") << EntryProblem::LineBreak;
        QTest::newRow("carriage return in the word")
            << QByteArray("a\rb") << QByteArray("c") << EntryProblem::LineBreak;
        // "]=" may sit in a translation (row above) but not in a word, since the first "]=" ends
        // the word.
        QTest::newRow("separator in the word")
            << QByteArray("a]=b") << QByteArray("c") << EntryProblem::WordSeparator;
    }
    void checkEntry() {
        QFETCH(QByteArray, word);
        QFETCH(QByteArray, translation);
        QFETCH(EntryProblem, problem);
        QCOMPARE(CheckEntry(word.toStdString(), translation.toStdString()), problem);
    }

    // Replacing keeps the order and the duplicate rule; a change of letter case alone
    // is allowed.
    void replaceEntry_data() {
        QTest::addColumn<QByteArray>("from");
        QTest::addColumn<QByteArray>("to");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QStringList>("entries");
        // Entries of the untouched sample, including the empty first entry, are what a refused
        // replacement must leave behind.
        const QStringList unchanged = Entries(Sample());
        // The replaced entry leaves its place and the new text is put where the list's order puts
        // it, here between "[x]=y]=z" and the stray line.
        QTest::newRow("moves into place")
            << QByteArray("[abelha]=bee") << QByteArray("[zebra]=bee") << int(EntryChange::Changed)
            << Latin1List({"", "[casa]=home", "[casa]=house", "[Casar\xE3o]=mansion",
                           "[casas]=houses", "[caseiro]=homely",
                           "[\xE9"
                           "dito]=edict",
                           "[x]=y]=z", "[zebra]=bee", "a stray line"});
        // "[casa]=HOUSE" equals the existing "[casa]=house" ignoring case, so the change is
        // refused and that entry is reported as the conflict.
        QTest::newRow("equal to another ignoring case")
            << QByteArray("[casa]=home") << QByteArray("[casa]=HOUSE")
            << int(EntryChange::Duplicate) << unchanged;
        // Differing from its own old text only in case is not a duplicate of itself.
        QTest::newRow("letter case of itself")
            << QByteArray("[casa]=home") << QByteArray("[casa]=Home") << int(EntryChange::Changed)
            << QStringList(unchanged).replaceInStrings("[casa]=home", "[casa]=Home");
        QTest::newRow("no change") << QByteArray("[casa]=home") << QByteArray("[casa]=home")
                                   << int(EntryChange::Unchanged) << unchanged;
    }
    void replaceEntry() {
        QFETCH(QByteArray, from);
        QFETCH(QByteArray, to);
        QFETCH(int, outcome);
        QFETCH(QStringList, entries);
        VocabList v = Sample();
        // FindEntry gives the index of the entry whose text is exactly "from".
        const EntryChange change =
            ReplaceEntry(v, FindEntry(v, from.toStdString()), to.toStdString());
        QCOMPARE(int(change.outcome), outcome);
        if (change.outcome == EntryChange::Duplicate)
            QCOMPARE(change.conflict, std::string("[casa]=house"));
        QCOMPARE(Entries(v), entries);
    }

    void addAndEmpty() {
        VocabList v = Sample();
        // "[CASA]=Home" equals "[casa]=home" ignoring case, so it is refused; "lar" is new and is
        // added.
        QCOMPARE(int(AddNewEntry(v, "[CASA]=Home").outcome), int(EntryChange::Duplicate));
        QCOMPARE(int(AddNewEntry(v, "[casa]=lar").outcome), int(EntryChange::Changed));
        // TranslationsOf matches the word "casa" exactly, so Casar\xE3o and casas are not among
        // them.
        QCOMPARE(v.TranslationsOf("casa"), (std::vector<std::string>{"home", "house", "lar"}));
        // Several at once: each becomes an empty entry at the front; the rest keep their order.
        EmptyEntries(v, {FindEntry(v, "[casa]=home"), FindEntry(v, "[x]=y]=z"),
                         FindEntry(v, "[abelha]=bee")});
        // The three emptied entries join the sample's own empty entry at the front, making four
        // empty strings before the first entry with text.
        QCOMPARE(Entries(v),
                 (Latin1List({"", "", "", "", "[casa]=house", "[casa]=lar", "[Casar\xE3o]=mansion",
                              "[casas]=houses", "[caseiro]=homely",
                              "[\xE9"
                              "dito]=edict",
                              "a stray line"})));
        // FirstShownEntry skips the four empty entries at indices 0 to 3.
        QCOMPARE(FirstShownEntry(v), 4);
        QCOMPARE(v.TranslationsOf("casa"), (std::vector<std::string>{"house", "lar"}));
    }
};

// The checks use no widgets, so no application object is created.
QTEST_APPLESS_MAIN(VocabSearchTest)
#include "vocab_search_test.moc"
