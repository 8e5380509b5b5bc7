// Base forms, grammar and spelling from the Portuguese Hunspell dictionaries that
// Debian installs (hunspell-pt-pt, hunspell-pt-br): real words, real answers. Skipped
// where the dictionaries are missing.
#include "dictionary/cp1252_words.h"
#include "dictionary/grammar_label.h"
#include "dictionary/hunspell_morphology.h"

#include <QTest>
#include <algorithm>

namespace {

std::vector<std::string> Bases(const std::vector<BaseForm>& forms) {
    std::vector<std::string> bases;
    for (const BaseForm& f : forms) bases.push_back(f.word);
    return bases;
}

} // namespace

class MorphologyTest : public QObject {
    Q_OBJECT

    std::vector<HunspellDictionaryFiles> installed_;
    std::unique_ptr<HunspellMorphology> ptPtThenPtBr_;

    std::unique_ptr<HunspellMorphology> Load(const std::vector<std::string>& names) {
        std::vector<HunspellDictionaryFiles> files;
        for (const std::string& name : names)
            for (const HunspellDictionaryFiles& d : installed_)
                if (d.name == name) files.push_back(d);
        return HunspellMorphology::Load(files);
    }

private slots:
    void initTestCase() {
        installed_ = InstalledHunspellDictionaries(kHunspellFolder);
        const auto has = [&](const char* name) {
            return std::any_of(installed_.begin(), installed_.end(),
                               [&](const auto& d) { return d.name == name; });
        };
        if (!has("pt_PT") || !has("pt_BR"))
            QSKIP("hunspell-pt-pt and hunspell-pt-br are not installed in /usr/share/hunspell");
        ptPtThenPtBr_ = Load({"pt_PT", "pt_BR"});
        QVERIFY(ptPtThenPtBr_);
        QCOMPARE(ptPtThenPtBr_->DictionaryNames(), (std::vector<std::string>{"pt_PT", "pt_BR"}));
    }

    // The word's base form, and the grammar of the first reading that leads there.
    void baseFormAndGrammar_data() {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("label");
        const auto row = [](const char* name, const char* word, const char* label) {
            QTest::newRow(name) << QString::fromUtf8(word) << QString::fromUtf8(label);
        };
        row("plural", "gatos", "gato — noun, masculine; this form: plural");
        row("feminine plural", "gatas", "gato — noun, masculine; this form: feminine plural");
        row("feminine adjective", "bonitas",
            "bonito — adjective or noun, masculine; this form: feminine plural");
        row("plural in -ões", "leões", "leão — noun, masculine; this form: plural");
        row("plural in -ães", "pães", "pão — noun, masculine; this form: plural");
        row("diminutive", "livrinho", "livro — noun, masculine; this form: diminutive");
        row("imperfect", "falávamos", "falar — verb, 1st person plural, imperfect");
        row("future", "falaremos", "falar — verb, 1st person plural, future");
        row("conditional", "falaria", "falar — verb, 1st or 3rd person singular, conditional");
        row("imperfect subjunctive", "fizéssemos",
            "fazer — verb, 1st person plural, imperfect subjunctive");
        row("past participle", "falado", "falar — verb, masculine singular, past participle");
        row("gerund", "falando", "falar — verb, gerund");
        row("irregular: fui", "fui", "ir — verb, 1st person singular, preterite");
        row("irregular: tenho", "tenho", "ter — verb, 1st person singular, present");
        row("irregular: viu", "viu", "ver — verb, 3rd person singular, preterite");
        row("irregular: pôde", "pôde", "poder — verb, 3rd person singular, preterite");
        row("the base form itself", "falar", "falar — verb");
        row("a prefix stays on the base form", "desfizemos",
            "desfazer — verb, 1st person plural, preterite");
        row("a pronoun joined by a hyphen", "dá-lhe",
            "dar — verb, 3rd person singular, present, with the pronoun lhe");
        row("an adverb from an adjective", "felizmente",
            "feliz — adjective, masculine or feminine; this form: adverb");
        row("a proper noun asked in lower case", "lisboa", "lisboa — proper noun, masculine");
        row("a word only pt_BR knows, without tags", "econômicos", "econômico");
    }
    void baseFormAndGrammar() {
        QFETCH(QString, word);
        QFETCH(QString, label);
        const std::string base = W(label.section(QString::fromUtf8(" — "), 0, 0));
        const std::vector<BaseForm> forms = ptPtThenPtBr_->BaseForms(W(word));
        const auto reading = std::find_if(forms.begin(), forms.end(),
                                          [&](const BaseForm& f) { return f.word == base; });
        QVERIFY2(reading != forms.end(), qPrintable(Q(Bases(forms)).join(", ")));
        QCOMPARE(Q(GrammarLabel(reading->word, {reading->grammar})), label);
        for (auto f = forms.begin(); f != forms.end(); ++f) // without repeats
            QVERIFY(std::find(f + 1, forms.end(), *f) == forms.end());
    }

    // Every base form of the word, in order: the first dictionary that knows the word
    // answers alone, so pt_BR's wrong or rare readings of words pt_PT knows stay out.
    void firstDictionaryThatKnowsAWordAnswers_data() {
        QTest::addColumn<QStringList>("order");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QStringList>("bases");
        const QStringList ptFirst = {"pt_PT", "pt_BR"}, brFirst = {"pt_BR", "pt_PT"};
        QTest::newRow("fui is ir and ser, not pt_BR's for")
            << ptFirst << "fui" << QStringList{"ir", "ser"};
        QTest::newRow("viu is ver, never vir") << ptFirst << "viu" << QStringList{"ver"};
        QTest::newRow("gatas is not pt_BR's gatar") << ptFirst << "gatas" << QStringList{"gato"};
        QTest::newRow("pt_BR answers what pt_PT lacks")
            << ptFirst << "disse-lhe" << QStringList{"dizer"};
        QTest::newRow("the order is the user's") << brFirst << "fui" << QStringList{"for"};
        QTest::newRow("unknown everywhere") << ptFirst << "xyzzq" << QStringList{};
    }
    void firstDictionaryThatKnowsAWordAnswers() {
        QFETCH(QStringList, order);
        QFETCH(QString, word);
        QFETCH(QStringList, bases);
        std::vector<std::string> names;
        for (const QString& name : order) names.push_back(name.toStdString());
        const auto morphology = order == QStringList{"pt_PT", "pt_BR"} ? nullptr : Load(names);
        Morphology& m = morphology ? *morphology : *ptPtThenPtBr_;
        QCOMPARE(Q(Bases(m.BaseForms(W(word)))), bases);
    }

    void knows_data() {
        QTest::addColumn<QString>("word");
        QTest::addColumn<bool>("known");
        QTest::newRow("inflected form") << QString::fromUtf8("falávamos") << true;
        QTest::newRow("proper noun in lower case") << QString("lisboa") << true;
        QTest::newRow("Brazilian spelling") << QString::fromUtf8("ônibus") << true;
        QTest::newRow("misspelled") << QString("annos") << false;
        QTest::newRow("accent left out") << QString("nao") << false;
    }
    void knows() {
        QFETCH(QString, word);
        QFETCH(bool, known);
        QCOMPARE(ptPtThenPtBr_->Knows(W(word)), known);
    }

    // A spelling that differs only in its accents comes first: pt_PT ranks "não"
    // twelfth for "nao".
    void spellingSuggestions_data() {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a doubled letter") << QString("annos") << QString("anos");
        QTest::newRow("a missing accent") << QString("nao") << QString::fromUtf8("não");
    }
    void spellingSuggestions() {
        QFETCH(QString, word);
        QFETCH(QString, expected);
        const std::vector<std::string> suggestions = ptPtThenPtBr_->SpellingSuggestions(W(word));
        QVERIFY2(!suggestions.empty(), "no suggestions");
        QCOMPARE(Q(suggestions.front()), expected);
        QVERIFY(suggestions.size() <= kMaxSpellingSuggestions);
        QVERIFY(!Q(suggestions).contains(word));
        for (auto s = suggestions.begin(); s != suggestions.end(); ++s)
            QVERIFY(std::find(s + 1, suggestions.end(), *s) == suggestions.end());
        QCOMPARE(ptPtThenPtBr_->SpellingSuggestions(W(word), 1).size(), std::size_t{1});
    }

    // The Inflections dialog's status line: each base form once, with all its readings.
    void baseFormLabels() {
        QCOMPARE(Q(BaseFormLabels("fui", *ptPtThenPtBr_)),
                 (QStringList{QString::fromUtf8("ir — verb, 1st person singular, preterite"),
                              QString::fromUtf8("ser — verb, 1st person singular, preterite")}));
        QCOMPARE(Q(BaseFormLabels("partimos", *ptPtThenPtBr_)),
                 QStringList{QString::fromUtf8(
                     "partir — verb, 1st person plural, preterite / 1st person plural, present")});
        QVERIFY(BaseFormLabels("xyzzq", *ptPtThenPtBr_).empty());
    }

    void aKnownWordHasNoSuggestions() {
        QCOMPARE(ptPtThenPtBr_->SpellingSuggestions(W("gatos")), std::vector<std::string>{});
    }
};

QTEST_APPLESS_MAIN(MorphologyTest)
#include "morphology_test.moc"
