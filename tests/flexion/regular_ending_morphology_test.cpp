// The morphology without Hunspell: the regular endings behind the same interface give
// exactly the base form hints of before; with a dictionary they are never mixed in.
#include "dictionary/base_form_translations.h"
#include "dictionary/grammar_label.h"
#include "dictionary/hunspell_morphology.h"
#include "flexion/base_form_rules.h"
#include "flexion/regular_ending_morphology.h"

#include <QTest>

namespace {

using Suggestions = std::vector<std::pair<std::string, std::vector<std::string>>>;

VocabList Vocabulary() {
    VocabList vocab;
    vocab.LoadFromBytes("[falar]=to speak\r\n[gato]=cat\r\n[gatos]=cats\r\n[menino]=boy\r\n"
                        "[animal]=animal\r\n[vir]=to come\r\n[ver]=to see\r\n");
    return vocab;
}

} // namespace

class RegularEndingMorphologyTest : public QObject {
    Q_OBJECT
private slots:
    void sameAsTheBaseFormHintsOfBefore_data() {
        QTest::addColumn<std::string>("word");
        for (const char* word :
             {"gatas", "meninas", "falamos", "animais", "viu", "gatos", "|gatas|", "xyz", ""})
            QTest::newRow(*word ? word : "(none)") << std::string(word);
    }
    void sameAsTheBaseFormHintsOfBefore() {
        QFETCH(std::string, word);
        const VocabList vocab = Vocabulary();
        Suggestions before;
        for (BaseFormSuggestion& s :
             BaseFormSuggestions(word, [&](std::string_view w) { return vocab.TranslationsOf(w); }))
            before.emplace_back(s.base, s.translations);
        RegularEndingMorphology morphology;
        Suggestions now;
        for (const InheritedTranslation& t : InheritedTranslations(word, vocab, morphology)) {
            now.emplace_back(t.base, t.translations);
            QVERIFY(t.readings.empty() && t.grammar.empty());
        }
        QCOMPARE(now, before);
    }

    void withoutDictionariesTheRegularEndings() {
        const std::unique_ptr<Morphology> morphology = LoadMorphology({});
        QVERIFY(dynamic_cast<RegularEndingMorphology*>(morphology.get()));
        QCOMPARE(morphology->BaseForms("gatos"), (std::vector<BaseForm>{{"gato", {}}}));
        QVERIFY(!morphology->Knows("gatos"));
        QVERIFY(morphology->SpellingSuggestions("gatoss").empty());
        QVERIFY(BaseFormLabels("gatos", *morphology).empty()); // the Inflections dialog's line
    }

    // "viu" ends like "partiu", so the regular endings read it as a form of "vir".
    void withADictionaryViuIsNeverVir() {
        std::vector<HunspellDictionaryFiles> ptPT;
        for (const HunspellDictionaryFiles& d : InstalledHunspellDictionaries(kHunspellFolder))
            if (d.name == "pt_PT") ptPT.push_back(d);
        if (ptPT.empty()) QSKIP("hunspell-pt-pt is not installed in /usr/share/hunspell");
        const std::unique_ptr<Morphology> morphology = LoadMorphology(ptPT);
        QVERIFY(dynamic_cast<HunspellMorphology*>(morphology.get()));
        const std::vector<InheritedTranslation> inherited =
            InheritedTranslations("viu", Vocabulary(), *morphology);
        QCOMPARE(inherited.size(), std::size_t{1});
        QCOMPARE(inherited.front().base, std::string("ver"));
        QCOMPARE(inherited.front().translations, std::vector<std::string>{"to see"});
    }
};

QTEST_APPLESS_MAIN(RegularEndingMorphologyTest)
#include "regular_ending_morphology_test.moc"
