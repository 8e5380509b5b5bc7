// The rules on top of any morphology: the translations a word inherits from its base
// forms, the grouping of new words under their base forms, and when spelling
// suggestions are offered. A small table stands in for the dictionaries.
#include "dictionary/base_form_translations.h"
#include "dictionary/cp1252_words.h"
#include "dictionary/spelling_suggestions.h"

#include <QTest>
#include <map>

namespace {

using G = Grammar;

Grammar Reading(G::Person person, G::TenseMood tense) {
    Grammar g;
    g.base.partOfSpeech = G::PartOfSpeech::Verb;
    g.form.person = person;
    g.form.number = G::Number::Plural;
    g.form.tenseMood = tense;
    return g;
}

// Answers from a table; counts the questions.
class TableMorphology final : public Morphology {
public:
    std::map<std::string, std::vector<BaseForm>, std::less<>> forms;
    std::map<std::string, std::vector<std::string>, std::less<>> suggestions;
    int suggestionQuestions = 0;

    std::vector<BaseForm> BaseForms(std::string_view word) override {
        const auto it = forms.find(word);
        return it == forms.end() ? std::vector<BaseForm>{} : it->second;
    }
    bool Knows(std::string_view word) override { return forms.contains(word); }
    std::vector<std::string> SpellingSuggestions(std::string_view word, std::size_t) override {
        ++suggestionQuestions;
        const auto it = suggestions.find(word);
        return it == suggestions.end() ? std::vector<std::string>{} : it->second;
    }
};

struct Shown {
    QString base, grammar;
    QStringList translations;
    bool operator==(const Shown&) const = default;
};

QList<Shown> ShownOf(const std::vector<InheritedTranslation>& inherited) {
    QList<Shown> shown;
    for (const InheritedTranslation& t : inherited)
        shown << Shown{Q(t.base), Q(t.grammar), Q(t.translations)};
    return shown;
}

char* toString(const Shown& s) { // what QCOMPARE prints
    return qstrdup(qPrintable(s.base + " (" + s.grammar + "): " + s.translations.join(", ")));
}

} // namespace

class BaseFormTranslationsTest : public QObject {
    Q_OBJECT

    TableMorphology morphology_;
    VocabList vocab_;

    const Grammar imperfect_ = Reading(G::Person::First, G::TenseMood::Imperfect);
    const Grammar preterite_ = Reading(G::Person::First, G::TenseMood::Preterite);
    const Grammar present_ = Reading(G::Person::First, G::TenseMood::Present);

private slots:
    void init() {
        morphology_ = {};
        morphology_.forms = {
            {W("falávamos"), {{"falar", imperfect_}}},
            {"partimos", {{"partir", preterite_}, {"partir", present_}}},
            {"casas", {{"casar", present_}, {"casa", {}}}},
            {"falar", {{"falar", {}}}},
            {"gatos", {{"gato", {}}}},
            {"gatas", {{"gata", {}}, {"gato", {}}}},
            {"gato", {{"gato", {}}}},
            {"sapatos", {{"sapato", {}}}},
        };
        vocab_.LoadFromBytes("[casa]=house\r\n[casar]=to marry\r\n[falar]=to speak\r\n"
                             "[falar]=to talk\r\n[gatos]=cats\r\n[partir]=to leave\r\n");
    }

    void inherited_data() {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QList<Shown>>("inherited");
        QTest::newRow("a verb form")
            << QString::fromUtf8("falávamos")
            << QList<Shown>{
                   {"falar", "verb, 1st person plural, imperfect", {"to speak", "to talk"}}};
        QTest::newRow("two readings of one base form, named once")
            << QString("partimos")
            << QList<Shown>{{"partir",
                             "verb, 1st person plural, preterite / 1st person plural, present",
                             {"to leave"}}};
        QTest::newRow("two base forms, in the morphology's order")
            << QString("casas")
            << QList<Shown>{{"casar", "verb, 1st person plural, present", {"to marry"}},
                            {"casa", "", {"house"}}};
        QTest::newRow("never the word itself") << QString("falar") << QList<Shown>{};
        QTest::newRow("a word with translations of its own") << QString("gatos") << QList<Shown>{};
        QTest::newRow("base forms without translations") << QString("gatas") << QList<Shown>{};
        QTest::newRow("a word the morphology does not know") << QString("xyz") << QList<Shown>{};
        QTest::newRow("a word holding a translation mark") << QString("|falar|") << QList<Shown>{};
        QTest::newRow("no word") << QString() << QList<Shown>{};
    }
    void inherited() {
        QFETCH(QString, word);
        QFETCH(QList<Shown>, inherited);
        QCOMPARE(ShownOf(InheritedTranslations(W(word), vocab_, morphology_)), inherited);
        QCOMPARE(KnownThroughBaseForm(W(word), vocab_, morphology_), !inherited.isEmpty());
    }

    // Grouped under the base form most of the list shares (gatas: gato, not gata),
    // then one in the list itself; in the order of each group's first word.
    void groupsOfNewWords() {
        const std::vector<std::string> words = {"gatas", "sapatos", "gatos", "xyz", "gato"};
        const std::vector<BaseFormGroup> groups = GroupByBaseForm(words, morphology_);
        QStringList shown;
        for (const BaseFormGroup& g : groups) {
            QStringList members;
            for (const std::size_t i : g.words) members << Q(words[i]);
            shown << Q(g.base) + ": " + members.join(", ");
        }
        QCOMPARE(shown, (QStringList{"gato: gatas, gatos, gato", "sapato: sapatos", "xyz: xyz"}));
    }

    void aTieGoesToTheBaseFormInTheList() {
        morphology_.forms["casa"] = {{"casar", present_}, {"casa", {}}};
        const std::vector<BaseFormGroup> groups = GroupByBaseForm({"casas", "casa"}, morphology_);
        QCOMPARE(groups.size(), std::size_t{1});
        QCOMPARE(Q(groups.front().base), QString("casa"));
    }

    void spellingSuggestions_data() {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("unknown everywhere")
            << QString("nao") << QStringList{QString::fromUtf8("não")};
        QTest::newRow("known to the morphology") << QString("gatas") << QStringList{};
        QTest::newRow("known to the vocabulary only") << QString("casar") << QStringList{};
        QTest::newRow("a translation") << QString("|nao|") << QStringList{};
        QTest::newRow("a word group") << QString("nao_sei") << QStringList{};
        QTest::newRow("no word") << QString() << QStringList{};
    }
    void spellingSuggestions() {
        QFETCH(QString, word);
        QFETCH(QStringList, expected);
        for (const char* w : {"nao", "|nao|", "nao_sei", "casar", ""})
            morphology_.suggestions[w] = {W("não")};
        QCOMPARE(Q(SpellingSuggestionsFor(W(word), vocab_, morphology_)), expected);
        // The slow question is asked only where an answer is offered.
        QCOMPARE(morphology_.suggestionQuestions, expected.isEmpty() ? 0 : 1);
    }
};

QTEST_APPLESS_MAIN(BaseFormTranslationsTest)
#include "base_form_translations_test.moc"
