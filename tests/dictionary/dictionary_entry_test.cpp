// FreeDict entries read into headword, pronunciation, senses and short translations:
// a table of real entries of the Portuguese-English, English-Portuguese and
// German-English dictionaries, as their .dict.dz files hold them.
#include "dictionary/dictionary_entry.h"
#include "dictionary/dictionary_keys.h"

#include <QStringList>
#include <QTest>

namespace {

// A sense's short translations as one line, "house | home", in UTF-8 for reading.
QStringList Senses(const DictionaryEntry& entry) {
    QStringList senses;
    for (const DictionarySense& sense : entry.senses) {
        QStringList translations;
        for (const std::string& t : sense.shortTranslations)
            translations << QString::fromLatin1(t.data(), static_cast<qsizetype>(t.size()));
        senses << translations.join(" | ");
    }
    return senses;
}

// Expected translations are written in UTF-8 and compared as Windows-1252 (Latin-1).
QStringList Latin1(const QStringList& utf8) {
    QStringList out;
    for (const QString& s : utf8) {
        const auto cp1252 = Cp1252FromUtf8(s.toStdString());
        out << QString::fromLatin1(cp1252.value_or("?").c_str());
    }
    return out;
}

} // namespace

class DictionaryEntryTest : public QObject {
    Q_OBJECT
private slots:
    void realEntries_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("headword");
        QTest::addColumn<QString>("pronunciation");
        QTest::addColumn<QString>("grammar");
        QTest::addColumn<QStringList>("senses");
        QTest::newRow("por-eng casa: numbered senses, IPA") << "casa /kˈazɐ/\n1. house\n2. home\n"
                                                            << "casa"
                                                            << "kˈazɐ"
                                                            << "" << QStringList{"house", "home"};
        QTest::newRow("por-eng a despeito de: one unnumbered line")
            << "a despeito de /ɐ dɨʃpˈeɪtʊ dɨ/\ndespite, in spite of, notwithstanding\n"
            << "a despeito de"
            << "ɐ dɨʃpˈeɪtʊ dɨ"
            << "" << QStringList{"despite | in spite of | notwithstanding"};
        QTest::newRow("por-eng mais: a number written twice")
            << "mais /mˈaɪʃ/\n1. still, yet\n2. encore, one more time\n3. and\n4. most\n5. more\n"
               "6. preferably\n7. else, further, on\n8. besides, further more, in addition, "
               "moreover\n9. plus\n10. 10.preferably, rather\n"
            << "mais"
            << "mˈaɪʃ"
            << ""
            << QStringList{"still | yet",
                           "encore | one more time",
                           "and",
                           "most",
                           "more",
                           "preferably",
                           "else | further | on",
                           "besides | further more | in addition | moreover",
                           "plus",
                           "preferably | rather"};
        QTest::newRow("por-eng Estreito de Bering: language marks inside the IPA")
            << "Estreito de Bering /ʃtɹˈeɪtʊ dɨ (en)bˈeəɹɪŋ(pt-pt)/\nBering Strait\n"
            << "Estreito de Bering"
            << "ʃtɹˈeɪtʊ dɨ (en)bˈeəɹɪŋ(pt-pt)"
            << "" << QStringList{"Bering Strait"};
        QTest::newRow("eng-por abide: grammar tag, accents")
            << "abide /əbaid/ <vt>\n1. aguardar, esperar, estar à espera de\n2. aguentar, "
               "agüentar, suportar, tolerar\n3. insistir, perseverar, persistir\n4. padecer, "
               "sofrer\n"
            << "abide"
            << "əbaid"
            << "vt"
            << Latin1({"aguardar | esperar | estar à espera de",
                       "aguentar | agüentar | suportar | tolerar",
                       "insistir | perseverar | persistir", "padecer | sofrer"});
        QTest::newRow("eng-por Frankfurt: a note in parentheses")
            << "Frankfurt /fɹˈaŋkfɜːt/ <s>\nFrankfurt (cidade da Alemanha)\n"
            << "Frankfurt"
            << "fɹˈaŋkfɜːt"
            << "s" << QStringList{"Frankfurt"};
        QTest::newRow("eng-por abduct: two tags")
            << "abduct /ɐbdˈʌkt/ <s> <vt>\n1. seqüestro\n2. seqüestrar\n"
            << "abduct"
            << "ɐbdˈʌkt"
            << "s; vt" << Latin1({"seqüestro", "seqüestrar"});
        QTest::newRow("deu-eng Bank: field, tags, example, synonym, see")
            << "Bank /bˈaŋk/ <fem, n, sg>\n [fin.] bank <n>\n      \"die vorlegende Bank\"  - the "
               "presenting bank\n   Synonym: {Bankinstitut}\n\n see: {Bankinstitute}, {Banken}\n"
            << "Bank"
            << "bˈaŋk"
            << "fem, n, sg" << QStringList{"bank"};
        QTest::newRow("deu-eng Abend: notes under the sense")
            << "Abend /ˈɑːbənt/ <masc, n, sg>\nnight <n>\n         Note: leisure period between "
               "afternoon and bedtime\n      \"Abend unter der Woche\"  - weekday night, "
               "weeknight\n"
            << "Abend"
            << "ˈɑːbənt"
            << "masc, n, sg" << QStringList{"night"};
        QTest::newRow("deu-eng Alpha-Androstenol: Greek letters are no suggestions")
            << "Alpha-Androstenol /ˈalfɑː ˈandɾˌɔstənˌoːl/ <neut, n, sg>\n5α-androst-16-en-3α-ol "
               "<n>, 3α,5α-androstenol <n>, 3α-androstenol <n>, androstenol <n>\n         Note: "
               "pheromone\n   Synonyms: {3α-Androstenol}, {Androstenol}\n"
            << "Alpha-Androstenol"
            << "ˈalfɑː ˈandɾˌɔstənˌoːl"
            << "neut, n, sg" << QStringList{"androstenol"};
        QTest::newRow("senses numbered on one line")
            << "cova /kˈɔvɐ/\n1. hole, ditch, pit 2. cave, cavity\n"
            << "cova"
            << "kˈɔvɐ"
            << "" << QStringList{"hole | ditch | pit", "cave | cavity"};
        QTest::newRow("duplicates, semicolons, empty pieces") << "um\num, uma; um,, [art.] uma\n"
                                                              << "um"
                                                              << ""
                                                              << "" << QStringList{"um | uma"};
        QTest::newRow("slashes in a headword are no IPA") << "and/or\ne/ou\n"
                                                          << "and/or"
                                                          << ""
                                                          << "" << QStringList{"e/ou"};
    }
    void realEntries() {
        QFETCH(QString, text);
        QFETCH(QString, headword);
        QFETCH(QString, pronunciation);
        QFETCH(QString, grammar);
        QFETCH(QStringList, senses);
        const DictionaryEntry entry = ParseDictionaryEntry(text.toStdString());
        QCOMPARE(QString::fromStdString(entry.headwordUtf8), headword);
        QCOMPARE(QString::fromStdString(entry.pronunciationUtf8), pronunciation);
        QStringList tags;
        for (const std::string& tag : entry.grammarUtf8) tags << QString::fromStdString(tag);
        QCOMPARE(tags.join("; "), grammar);
        QCOMPARE(Senses(entry), senses);
        QCOMPARE(QString::fromStdString(entry.textUtf8), text);
    }

    // The lines around the senses: notes and examples stay with their sense, synonyms
    // and "see:" references with the entry.
    void notesExamplesAndReferences() {
        const DictionaryEntry entry = ParseDictionaryEntry(
            "gehen /ɡˈeːən/ <v>\nwalk <v>\n      \"zur Arbeit gehen\"  - walk to work\n   "
            "Synonyms: {laufen}, {spazieren gehen}\n\n see: {gehend}, {gegangen}\n\n         "
            "Note: dough\n");
        QCOMPARE(entry.senses.size(), std::size_t(1));
        QCOMPARE(entry.senses[0].textUtf8, std::string("walk <v>"));
        QCOMPARE(entry.senses[0].examplesUtf8,
                 std::vector<std::string>{"\"zur Arbeit gehen\"  - walk to work"});
        QCOMPARE(entry.senses[0].notesUtf8, std::vector<std::string>{"dough"});
        QCOMPARE(entry.synonymsUtf8, (std::vector<std::string>{"laufen", "spazieren gehen"}));
        QCOMPARE(entry.seeAlsoUtf8, (std::vector<std::string>{"gehend", "gegangen"}));
    }
};

QTEST_APPLESS_MAIN(DictionaryEntryTest)
#include "dictionary_entry_test.moc"
