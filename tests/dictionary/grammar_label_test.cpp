// The grammar in plain words: the base form's features, then what the form adds, and
// tags without words as they are.
#include "dictionary/cp1252_words.h"
#include "dictionary/grammar_label.h"

#include <QTest>

using G = Grammar;
using Readings = std::vector<Grammar>;

namespace {

// Features written field by field: F().Of(G::PartOfSpeech::Verb).Tense(...).
struct F {
    G::Features f;
    F& Of(G::PartOfSpeech v) { return f.partOfSpeech = v, *this; }
    F& Person(G::Person v) { return f.person = v, *this; }
    F& Number(G::Number v) { return f.number = v, *this; }
    F& Gender(G::Gender v) { return f.gender = v, *this; }
    F& Tense(G::TenseMood v) { return f.tenseMood = v, *this; }
    F& Degree(G::Degree v) { return f.degree = v, *this; }
    F& Abbreviation() { return f.abbreviation = true, *this; }
    F& Pronoun(const char* v) { return f.pronoun = v, *this; }
    F& Tag(const char* v) { return f.unknownTags.emplace_back(v), *this; }
    operator G::Features() const { return f; }
};

} // namespace

class GrammarLabelTest : public QObject {
    Q_OBJECT
private slots:
    void label_data() {
        QTest::addColumn<QString>("base");
        QTest::addColumn<Readings>("readings");
        QTest::addColumn<QString>("label");
        const G::Features verb = F().Of(G::PartOfSpeech::Verb).Tense(G::TenseMood::Infinitive);
        const G::Features masculineNoun =
            F().Of(G::PartOfSpeech::Noun).Number(G::Number::Singular).Gender(G::Gender::Masculine);
        const auto row = [](const char* name, const char* base, const Readings& readings,
                            const char* label) {
            QTest::newRow(name) << QString(base) << readings << QString::fromUtf8(label);
        };
        row("a verb form: person, number, tense", "falar",
            {{verb, F().Person(G::Person::First)
                        .Number(G::Number::Plural)
                        .Tense(G::TenseMood::Imperfect)}},
            "falar — verb, 1st person plural, imperfect");
        row("a noun form: the base form's gender apart", "gato",
            {{masculineNoun, F().Number(G::Number::Plural).Gender(G::Gender::Feminine)}},
            "gato — noun, masculine; this form: feminine plural");
        row("a form of another part of speech", "feliz",
            {{F().Of(G::PartOfSpeech::Adjective), F().Of(G::PartOfSpeech::Adverb)}},
            "feliz — adjective; this form: adverb");
        row("a participle", "falar",
            {{verb, F().Number(G::Number::Singular)
                        .Gender(G::Gender::Masculine)
                        .Tense(G::TenseMood::PastParticiple)}},
            "falar — verb, masculine singular, past participle");
        row("a pronoun's person and a plural base form", "o",
            {{F().Of(G::PartOfSpeech::PersonalPronoun)
                  .Person(G::Person::FirstOrThird)
                  .Number(G::Number::Plural)
                  .Gender(G::Gender::Common),
              {}}},
            "o — personal pronoun, 1st or 3rd person masculine or feminine plural");
        row("degree, abbreviation and a joined pronoun", "livro",
            {{masculineNoun, F().Degree(G::Degree::Diminutive).Abbreviation().Pronoun("lhe")}},
            "livro — noun, masculine; this form: diminutive, abbreviation, with the pronoun lhe");
        row("tags without words, as they are", "gato",
            {{F().Of(G::PartOfSpeech::Noun).Tag("SEM=xyz"), F().Tag("Q=2").Tag("po:x")}},
            "gato — noun, SEM=xyz; this form: Q=2, po:x");
        row("the base form itself", "falar", {{verb, {}}}, "falar — verb");
        row("no grammar", "gato", {G{}}, "gato");
        row("no readings", "gato", {}, "gato");
        row("readings of one part of speech name it once", "falar",
            {{verb, F().Person(G::Person::Third)
                        .Number(G::Number::Singular)
                        .Tense(G::TenseMood::Imperative)},
             {verb, F().Person(G::Person::FirstOrThird)
                        .Number(G::Number::Singular)
                        .Tense(G::TenseMood::PresentSubjunctive)}},
            "falar — verb, 3rd person singular, imperative / 1st or 3rd person singular, present "
            "subjunctive");
        const G::Features feminineArticle =
            F().Of(G::PartOfSpeech::Article).Gender(G::Gender::Feminine);
        row("readings of two parts of speech, and a repeated one", "o",
            {{feminineArticle, {}},
             {F().Of(G::PartOfSpeech::PersonalPronoun), F().Number(G::Number::Singular)},
             {feminineArticle, {}}},
            "o — article, feminine / personal pronoun, singular");
    }
    void label() {
        QFETCH(QString, base);
        QFETCH(Readings, readings);
        QFETCH(QString, label);
        QCOMPARE(Q(GrammarLabel(W(base), readings)), label);
        if (readings.size() == 1) {
            const QString description = label.section(QString::fromUtf8(" — "), 1);
            QCOMPARE(Q(GrammarDescription(readings.front())), description);
        }
    }

    void theDashIsWindows1252s() {
        QCOMPARE(GrammarLabel("ir", {G{F().Of(G::PartOfSpeech::Verb), {}}}),
                 std::string("ir \x97 verb"));
    }
};

QTEST_APPLESS_MAIN(GrammarLabelTest)
#include "grammar_label_test.moc"
