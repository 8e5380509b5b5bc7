// Base forms of inflected words: the search strips what the inflection generator adds,
// tested both ways against the generator. (The suggestions a picked word gets from
// them are tested with the context menu, in workbench/.)
#include "flexion/base_form_rules.h"
#include "flexion/flexion_rules.h"

#include <QTest>
#include <algorithm>

using Words = std::vector<std::string>;

namespace {

bool Has(const Words& words, const std::string& w) {
    return std::find(words.begin(), words.end(), w) != words.end();
}

// Everything the generator makes of a word, the word itself left out.
Words GeneratedForms(const std::string& base, bool withFeminine) {
    Words forms = NominalForms(base, withFeminine, true);
    const Words verbal = VerbalForms(base);
    forms.insert(forms.end(), verbal.begin() + 1, verbal.end());
    forms.erase(forms.begin());
    return forms;
}

} // namespace

class BaseFormRulesTest : public QObject {
    Q_OBJECT
private slots:
    // Every regular form the generator makes leads back to its base. The feminine is
    // regular for a masculine in -o only (animal -> animaa is not a word).
    void generatedFormsLeadBackToTheirBase_data() {
        QTest::addColumn<std::string>("base");
        for (const char* base : {"menino", "gato", "animal", "flor", "casa", "falar", "comer",
                                 "partir", "ser", "papel"})
            QTest::newRow(base) << std::string(base);
    }
    void generatedFormsLeadBackToTheirBase() {
        QFETCH(std::string, base);
        for (const std::string& form : GeneratedForms(base, base.ends_with("o")))
            QVERIFY2(Has(BaseFormCandidates(form), base), (form + " does not lead back").c_str());
    }

    // The candidates of a word, in table order; and each of them, given to the
    // generator, makes the word again.
    void candidatesAreBasesTheGeneratorInflects_data() {
        QTest::addColumn<std::string>("word");
        QTest::addColumn<Words>("candidates");
        QTest::newRow("plural -is from -l") << std::string("animais") << Words{"animal", "animai"};
        QTest::newRow("plural -es from -r") << std::string("flores") << Words{"flor", "flore"};
        QTest::newRow("feminine plural") << std::string("meninas") << Words{"menina", "menino"};
        QTest::newRow("feminine, or a verb form")
            << std::string("menina") << Words{"menino", "meninar"};
        QTest::newRow("verb, present") << std::string("falamos") << Words{"falamo", "falar"};
        QTest::newRow("verb, past") << std::string("partiu") << Words{"partir"};
        QTest::newRow("one ending, three classes")
            << std::string("falo") << Words{"falar", "faler", "falir"};
        QTest::newRow("-s after -l is no plural the generator makes")
            << std::string("animals") << Words{};
        QTest::newRow("nothing left before the ending") << std::string("o") << Words{};
        QTest::newRow("a word the generator leaves alone") << std::string("lar") << Words{};
    }
    void candidatesAreBasesTheGeneratorInflects() {
        QFETCH(std::string, word);
        QFETCH(Words, candidates);
        QCOMPARE(BaseFormCandidates(word), candidates);
        for (const std::string& c : candidates)
            QVERIFY2(Has(GeneratedForms(c, true), word), c.c_str());
    }
};

QTEST_APPLESS_MAIN(BaseFormRulesTest)
#include "base_form_rules_test.moc"
