// The real Portuguese-English and English-Portuguese dictionaries that the scripts
// install (dict-freedict-por-eng, dict-freedict-eng-por); skipped when they are
// missing. Every entry reads and parses, and the default choice answers as a new user
// sees it.
#include "dictionary/dictionary_choice.h"
#include "dictionary/word_suggestions.h"

#include <QTest>

namespace {

const std::string kPorEng = "/usr/share/dictd/freedict-por-eng.index";
const std::string kEngPor = "/usr/share/dictd/freedict-eng-por.index";

bool Has(const std::vector<std::string>& items, const std::string& item) {
    return std::find(items.begin(), items.end(), item) != items.end();
}

} // namespace

class InstalledDictionaryTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        const auto installed = FindDictionaries({"/usr/share/dictd"});
        if (DefaultDictionaryChoice(installed).size() < 2)
            QSKIP("dict-freedict-por-eng and dict-freedict-eng-por are not installed");
    }

    void everyEntryReadsAndParses_data() {
        QTest::addColumn<std::string>("index");
        QTest::addColumn<QString>("name");
        QTest::newRow("por-eng") << kPorEng << "Portuguese-English FreeDict Dictionary";
        QTest::newRow("eng-por") << kEngPor << "English-Portuguese FreeDict Dictionary";
    }
    void everyEntryReadsAndParses() {
        QFETCH(std::string, index);
        QFETCH(QString, name);
        const auto dictionary = DictdDictionary::Open(index);
        QVERIFY2(QString::fromStdString(dictionary->NameUtf8()).startsWith(name),
                 dictionary->NameUtf8().c_str());
        QVERIFY(dictionary->Index().Size() > 10000);
        std::size_t withTranslations = 0;
        for (std::size_t id = 0; id < dictionary->Index().Size(); ++id) {
            const DictionaryEntry entry = ParseDictionaryEntry(dictionary->ReadEntry(id));
            withTranslations += !entry.senses.empty() && !entry.senses[0].shortTranslations.empty();
        }
        // All but the dictionary's own notes and a few entries outside Windows-1252.
        QVERIFY2(withTranslations > dictionary->Index().Size() * 99 / 100,
                 std::to_string(withTranslations).c_str());
    }

    void defaultChoiceAnswers() {
        LoadedDictionaries loaded =
            LoadDictionaries(DefaultDictionaryChoice(FindDictionaries({"/usr/share/dictd"})));
        QVERIFY(loaded.errors.empty());
        const DictionaryLookup casa = LookupWordKeepingQuestionMark(loaded.set, "Casa");
        QVERIFY(!casa.hits.empty());
        QCOMPARE(casa.hits[0].entry.headwordUtf8, std::string("casa"));
        QVERIFY(!casa.hits[0].entry.pronunciationUtf8.empty());
        QVERIFY(Has(casa.suggestions, "house") && Has(casa.suggestions, "home"));
        // From English-Portuguese read in reverse alone.
        QVERIFY(std::any_of(casa.hits.begin(), casa.hits.end(), [](const DictionaryHit& h) {
            return h.reverse && h.entry.headwordUtf8 == "house";
        }));
        QCOMPARE(LookupWordKeepingQuestionMark(loaded.set, "rua?").suggestions.front().back(), '?');
        QVERIFY(HasDictionarySuggestion(loaded.set, "c\xE3o")); // cão
        QVERIFY(!HasDictionarySuggestion(loaded.set, "xyzzyq"));
    }
};

QTEST_APPLESS_MAIN(InstalledDictionaryTest)
#include "installed_dictionary_test.moc"
