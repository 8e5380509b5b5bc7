// The chosen dictionaries together: forward and reversed lookups, the merged list of
// suggestions, the trailing question mark, base forms as further candidates, the cheap
// question the statistics ask, and dictionaries that fail to load or to read.
#include "dictd_files.h"

#include "dictionary/dictionary_set.h"
#include "dictionary/word_suggestions.h"

#include <QTemporaryDir>
#include <QTest>

using Words = std::vector<std::string>;

namespace {

// Portuguese-English and English-Portuguese, as small as they can show the rules.
dictd_files::Dictionary PorEng() {
    return dictd_files::Make({{"casa", "casa /ˈkazɐ/\n1. house\n2. home, House\n"},
                              {"gato", "gato\ncat\n"},
                              {"rua", "rua\nstreet, road\n"},
                              {"x\xC3\xAD"
                               "cara",
                               "xícara\ncup\n"}}); // xícara
}
dictd_files::Dictionary EngPor() {
    return dictd_files::Make({{"domicile", "domicile\nresidência, casa\n"},
                              {"home", "home /houm/\n1. lar\n2. casa\n"},
                              {"house", "house /haus/\ncasa, lar\n"},
                              {"housecat", "housecat\ngato doméstico\n"},
                              {"street", "street\nrua\n"},
                              {"tea cup", "tea cup\nxícara de chá\n"}});
}

std::unique_ptr<DictdDictionary> Open(const dictd_files::Dictionary& d, const std::string& name) {
    return DictdDictionary::FromBytes(d.index, dictd_files::Dictzip(d.data, 24), true,
                                      name + ".index");
}

DictionarySet Set(bool porEng, bool engPorReversed) {
    DictionarySet set;
    if (porEng) set.Add(Open(PorEng(), "por-eng"), false);
    if (engPorReversed) set.Add(Open(EngPor(), "eng-por"), true);
    return set;
}

Words HeadwordsFound(const DictionaryLookup& lookup) {
    Words headwords;
    for (const DictionaryHit& hit : lookup.hits)
        headwords.push_back(std::to_string(hit.dictionary) + (hit.reverse ? "R " : " ") +
                            hit.entry.headwordUtf8);
    return headwords;
}

} // namespace

class DictionarySetTest : public QObject {
    Q_OBJECT
private slots:
    // What each choice of dictionaries gives for a word: the entries in order, and the
    // suggestions merged without case duplicates ("House" after "house" goes).
    void lookups_data() {
        QTest::addColumn<bool>("porEng");
        QTest::addColumn<bool>("engPorReversed");
        QTest::addColumn<std::string>("word");
        QTest::addColumn<Words>("hits");
        QTest::addColumn<Words>("suggestions");
        QTest::newRow("forward: the senses' translations in order")
            << true << false << std::string("casa") << Words{"0 casa"} << Words{"house", "home"};
        QTest::newRow("reversed: first place in a sense first, then headword order")
            << false << true << std::string("casa") << Words{"0R house", "0R home", "0R domicile"}
            << Words{"house", "home", "domicile"};
        QTest::newRow("both: forward first, duplicates merged")
            << true << true << std::string("Casa")
            << Words{"0 casa", "1R house", "1R home", "1R domicile"}
            << Words{"house", "home", "domicile"};
        QTest::newRow("reversed: a whole translation only, not a word in it")
            << false << true << std::string("gato") << Words{} << Words{};
        QTest::newRow("reversed: a word group finds a translation of several words")
            << false << true
            << std::string("x\xED"
                           "cara_de_ch\xE1")
            << Words{"0R tea cup"} << Words{"tea cup"};
        QTest::newRow("Windows-1252 word, UTF-8 headword") << true << false
                                                           << std::string("X\xCD"
                                                                          "CARA")
                                                           << Words{"0 xícara"} << Words{"cup"};
        QTest::newRow("no dictionary: nothing, as without the feature")
            << false << false << std::string("casa") << Words{} << Words{};
    }
    void lookups() {
        QFETCH(bool, porEng);
        QFETCH(bool, engPorReversed);
        QFETCH(std::string, word);
        QFETCH(Words, hits);
        QFETCH(Words, suggestions);
        DictionarySet set = Set(porEng, engPorReversed);
        const DictionaryLookup lookup = LookupWordKeepingQuestionMark(set, word);
        QCOMPARE(HeadwordsFound(lookup), hits);
        QCOMPARE(lookup.suggestions, suggestions);
        QVERIFY(lookup.errors.empty());
        QCOMPARE(HasDictionarySuggestion(set, word), !hits.empty());
    }

    // The pass keeps "?" inside a word: "rua?" is looked up as "rua", and each
    // suggestion carries the "?" back.
    void questionMarkStaysWithTheSuggestions_data() {
        QTest::addColumn<std::string>("word");
        QTest::addColumn<Words>("suggestions");
        QTest::newRow("one") << std::string("rua?") << Words{"street?", "road?"};
        QTest::newRow("two") << std::string("Rua??") << Words{"street??", "road??"};
        QTest::newRow("none") << std::string("rua") << Words{"street", "road"};
        QTest::newRow("only question marks") << std::string("??") << Words{};
    }
    void questionMarkStaysWithTheSuggestions() {
        QFETCH(std::string, word);
        QFETCH(Words, suggestions);
        DictionarySet set = Set(true, true);
        QCOMPARE(LookupWordKeepingQuestionMark(set, word).suggestions, suggestions);
        QCOMPARE(HasDictionarySuggestion(set, word), !suggestions.empty());
    }

    // Base forms are looked up after the word, each entry once.
    void baseFormsAfterTheWord() {
        DictionarySet set = Set(true, false);
        const BaseFormsOf baseForms = [](std::string_view word) {
            return word == "casas" ? Words{"casa", "casar"} : Words{};
        };
        const DictionaryLookup lookup = LookupWordKeepingQuestionMark(set, "casas?", baseForms);
        QCOMPARE(HeadwordsFound(lookup), Words{"0 casa"});
        QCOMPARE(lookup.hits[0].lookedUp, std::string("casa"));
        QCOMPARE(lookup.suggestions, (Words{"house?", "home?"}));
    }

    // The context menu asks for a few suggestions only: the lookup stops after the
    // dictionary that brought them.
    void fewSuggestionsStopEarly() {
        DictionarySet set = Set(true, true);
        const DictionaryLookup lookup = LookupWordKeepingQuestionMark(set, "casa", {}, 2);
        QCOMPARE(HeadwordsFound(lookup), Words{"0 casa"});
        QCOMPARE(lookup.suggestions, (Words{"house", "home"}));
        QCOMPARE(HeadwordsFound(LookupWordKeepingQuestionMark(set, "casa", {}, 3)).size(),
                 std::size_t(4));
    }

    // The new-word list's first suggestions, many words at once, as one lookup each gives.
    void firstSuggestionsOfManyWords_data() {
        QTest::addColumn<bool>("porEng");
        QTest::addColumn<Words>("first");
        QTest::newRow("both") << true << Words{"street?", "house", "", "cup", "house", "cat"};
        QTest::newRow("reversed only")
            << false << Words{"street?", "house", "", "tea cup", "house", ""};
    }
    void firstSuggestionsOfManyWords() {
        QFETCH(bool, porEng);
        QFETCH(Words, first);
        DictionarySet set = Set(porEng, true);
        const Words words{"rua?",
                          "casa",
                          "xyz",
                          porEng ? "x\xED"
                                   "cara"
                                 : "x\xED"
                                   "cara de ch\xE1",
                          "Casa",
                          "gato"};
        QCOMPARE(FirstDictionarySuggestions(set, words), first);
    }

    // A dictionary whose definitions break after loading: its lookups report the error
    // (once) and the other dictionaries still answer; nothing throws.
    void brokenDefinitionsAreReportedNotThrown() {
        QTemporaryDir dir;
        const std::string folder = dir.path().toStdString();
        const dictd_files::Dictionary broken = PorEng();
        const std::string path = dictd_files::WriteDictionary(folder, "broken", broken, true, 24);
        DictionarySet set;
        set.Add(DictdDictionary::Open(path), false);
        set.Add(Open(PorEng(), "good"), false);
        std::string dz = dictd_files::Dictzip(broken.data, 24);
        const std::size_t chunksStart = 12 + static_cast<unsigned char>(dz[10]);
        dz.replace(chunksStart, dz.size() - 8 - chunksStart, dz.size() - 8 - chunksStart, '\xFF');
        dictd_files::Write(folder + "/broken.dict.dz", dz);
        const DictionaryLookup lookup = LookupWordKeepingQuestionMark(set, "x\xED"
                                                                           "cara");
        QCOMPARE(lookup.errors.size(), std::size_t(1));
        QVERIFY2(lookup.errors[0].find("broken.dict.dz") != std::string::npos,
                 lookup.errors[0].c_str());
        QCOMPARE(lookup.suggestions, Words{"cup"});
    }

    // Loading goes on past a dictionary that cannot be loaded, and names its file.
    void loadingReportsEachFailure() {
        QTemporaryDir dir;
        const std::string folder = dir.path().toStdString();
        const std::string good = dictd_files::WriteDictionary(folder, "por-eng", PorEng());
        const std::string reversed = dictd_files::WriteDictionary(folder, "eng-por", EngPor());
        LoadedDictionaries loaded =
            LoadDictionaries({{folder + "/gone.index", false}, {good, false}, {reversed, true}});
        QCOMPARE(loaded.errors.size(), std::size_t(1));
        QVERIFY2(loaded.errors[0].find("gone.index") != std::string::npos,
                 loaded.errors[0].c_str());
        QCOMPARE(loaded.set.Size(), std::size_t(2));
        QVERIFY(loaded.set.IsReversed(1));
        QCOMPARE(LookupWordKeepingQuestionMark(loaded.set, "rua").suggestions,
                 (Words{"street", "road"}));
    }
};

QTEST_APPLESS_MAIN(DictionarySetTest)
#include "dictionary_set_test.moc"
