// Reading one line of Hunspell's analyze: the base form, whether a prefix led there,
// and the grammar in the tags, for the line shapes hunspell-pt-pt and hunspell-pt-br
// give (the words are Windows-1252 here; the reader sees only ASCII structure).
#include "dictionary/cp1252_words.h"
#include "dictionary/grammar_label.h"
#include "dictionary/hunspell_analysis.h"

#include <QTest>

class HunspellAnalysisTest : public QObject {
    Q_OBJECT
private slots:
    void reading_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("stem");
        QTest::addColumn<bool>("prefixed");
        QTest::addColumn<QString>("grammar");
        const auto row = [](const char* name, const char* line, const char* word, const char* stem,
                            bool prefixed, const char* grammar) {
            QTest::newRow(name) << QString::fromUtf8(line) << QString::fromUtf8(word)
                                << QString::fromUtf8(stem) << prefixed
                                << QString::fromUtf8(grammar);
        };
        row("the base form's tags, then the affix's", " st:falar [CAT=v,T=inf,TR=_] +P=1,N=p,T=pi",
            "falávamos", "falar", false, "verb, 1st person plural, imperfect");
        row("an irregular form listed whole", " st:fui [$ir$CAT=v,T=inf,TR=_$P=1,N=s,T=pp]", "fui",
            "ir", false, "verb, 1st person singular, preterite");
        row("an irregular form and an affix",
            " st:dá [$dar$CAT=v,T=inf,TR=_$P=3,N=s,T=p] +DP=3,DN=s", "dá-lhe", "dar", false,
            "verb, 3rd person singular, present, with the pronoun lhe");
        row("a listed form without tags of its own", " st:a [$o$CAT=art,CLA=def,G=f,N=s]", "a", "o",
            false, "article, feminine");
        row("a base form holding blanks",
            " st:Faso [$Burquina Faso$CAT=np,SEM=country,G=f,N=s,LA=1]", "Faso", "Burquina Faso",
            false, "proper noun, feminine");
        row("a prefix's tag before the stem",
            "PFSEM=not+  st:fazer [CAT=v,T=inf,TR=_] +P=1,N=p,T=pp", "desfizemos", "fazer", true,
            "verb, 1st person plural, preterite");
        row("a prefix's flag before the stem", " fl:À st:ver fl:h", "reviu", "ver", true, "");
        row("flags only", " st:gato fl:D", "gatos", "gato", false, "");
        row("a pronoun's gender is not the form's", " st:falar [CAT=v,T=inf,TR=_] +G=m,AN=s",
            "falá-lo", "falar", false, "verb, with the pronoun lo");
        row("a pronoun inside the verb", " st:dizer [CAT=v,T=inf,TR=_] +DP=3,DN=s,P=1,N=s,T=f",
            "dir-lhe-ei", "dizer", false,
            "verb, 1st person singular, future, with the pronoun lhe");
        row("the diminutive plural's second N", " st:livro [CAT=nc,G=m,N=s] +N=p,N=P,GR=dim",
            "livrinhos", "livro", false, "noun, masculine; this form: plural, diminutive");
        row("tags that say nothing to a reader are left out",
            " st:ação [PREAO90=acção,CAT=nc,G=f,N=s,SEM=xx,TR=t]", "ação", "ação", false,
            "noun, feminine");
        row("unknown tags as written", " st:gato [CAT=nc,G=m,N=s,XYZ=1] +Q=2", "gatoq", "gato",
            false, "noun, masculine, XYZ=1; this form: Q=2");
        row("an unknown value of a known key", " st:x [CAT=zz,G=q]", "x", "x", false,
            "CAT=zz, G=q");
        row("Hunspell's own fields", " st:dog po:noun is:plural fl:S ph:dag", "dogs", "dog", false,
            "po:noun; this form: is:plural");
        row("punctuation", " st:, [CAT=punct1a]", ",", ",", false, "punctuation");
    }
    void reading() {
        QFETCH(QString, line);
        QFETCH(QString, word);
        QFETCH(QString, stem);
        QFETCH(bool, prefixed);
        QFETCH(QString, grammar);
        const std::optional<HunspellReading> reading = ReadHunspellAnalysis(W(line), W(word));
        QVERIFY(reading);
        QCOMPARE(Q(reading->stem), stem);
        QCOMPARE(reading->prefixed, prefixed);
        QCOMPARE(Q(GrammarDescription(reading->grammar)), grammar);
    }

    // The fields, not only their words: the base form's gender stays apart from the
    // form's.
    void layersStayApart() {
        const auto reading =
            ReadHunspellAnalysis(" st:gato [CAT=nc,G=m,N=s] +G=f,N=p", "gatas").value();
        QCOMPARE(reading.grammar.base.partOfSpeech, Grammar::PartOfSpeech::Noun);
        QCOMPARE(reading.grammar.base.gender, Grammar::Gender::Masculine);
        QCOMPARE(reading.grammar.base.number, Grammar::Number::Singular);
        QCOMPARE(reading.grammar.form.gender, Grammar::Gender::Feminine);
        QCOMPARE(reading.grammar.form.number, Grammar::Number::Plural);
        QCOMPARE(reading.grammar.form.partOfSpeech, Grammar::PartOfSpeech::None);
    }

    void linesWithoutABaseForm_data() {
        QTest::addColumn<QString>("line");
        QTest::newRow("empty") << QString();
        QTest::newRow("flags only") << QString(" fl:X");
        QTest::newRow("st: inside another field") << QString(" xst:gato");
        QTest::newRow("an empty st: field") << QString(" st: [CAT=nc]");
    }
    void linesWithoutABaseForm() {
        QFETCH(QString, line);
        QVERIFY(!ReadHunspellAnalysis(W(line), "gato"));
    }
};

QTEST_APPLESS_MAIN(HunspellAnalysisTest)
#include "hunspell_analysis_test.moc"
