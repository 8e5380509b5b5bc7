// What the dictionaries and Hunspell add to the vocabulary, on small dictionaries the
// test writes: the choice dialog's suggestions (the base form's translations first,
// the question mark kept), the pane's base-form lines, the word states' and the
// statistics' questions, "Did you mean", and the voice that speaks.
#include "support/word_help_files.h"

#include "dictionary/hunspell_morphology.h"
#include "dictionary/word_help.h"
#include "workbench/text_statistics_rules.h"

#include <QTemporaryDir>
#include <QTest>

using Words = std::vector<std::string>;

namespace {

VocabList VocabOf(const std::string& entries) {
    VocabList vocab;
    vocab.LoadFromBytes(entries);
    return vocab;
}

// "translation" for a dictionary's suggestion, "translation < base" for a base form's.
Words Shown(const std::vector<ChoiceSuggestion>& suggestions) {
    Words shown;
    for (const ChoiceSuggestion& s : suggestions)
        shown.push_back(s.baseForm.empty() ? s.translation : s.translation + " < " + s.baseForm);
    return shown;
}

} // namespace

class WordHelpTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    LoadedDictionaries dictionaries_;
    std::unique_ptr<HunspellMorphology> morphology_;
    WordHelp Help() { return {&dictionaries_.set, morphology_.get()}; }

private slots:
    void initTestCase() {
        const std::string folder = dir_.path().toStdString();
        word_help_files::WriteDictionaries(folder);
        word_help_files::WriteHunspell(folder);
        dictionaries_ = LoadDictionaries({{folder + "/freedict-por-eng.index", false},
                                          {folder + "/freedict-eng-por.index", true}});
        QVERIFY(dictionaries_.errors.empty());
        morphology_ =
            HunspellMorphology::Load({{"pt_PT", folder + "/pt_PT.aff", folder + "/pt_PT.dic"}});
        QVERIFY(morphology_);
    }

    void choiceSuggestions_data() {
        QTest::addColumn<std::string>("word");
        QTest::addColumn<std::string>("vocabulary");
        QTest::addColumn<Words>("suggestions");
        QTest::newRow("senses in order, then the reversed dictionary's headwords")
            << std::string("casa") << std::string() << Words{"house", "home", "dwelling"};
        QTest::newRow("the question mark comes back on each")
            << std::string("rua?") << std::string() << Words{"avenue?", "street?"};
        QTest::newRow("none the vocabulary records for the word, in any case")
            << std::string("casa") << std::string("[casa]=House\r\n") << Words{"home", "dwelling"};
        QTest::newRow("the base form's own first, then the dictionaries' through it")
            << std::string("fal\xE1vamos") << std::string("[falar]=to speak\r\n")
            << Words{"to speak < falar", "speak", "talk"};
        QTest::newRow("viu is a form of ver, never of vir")
            << std::string("viu") << std::string("[ver]=to see\r\n[vir]=to come\r\n")
            << Words{"to see < ver", "see"};
        QTest::newRow("the word without its question mark, as recorded")
            << std::string("rua?") << std::string("[rua]=street\r\n")
            << Words{"street? < rua", "avenue?"};
        QTest::newRow("a translated word gets nothing")
            << std::string("|house|") << std::string() << Words{};
        QTest::newRow("unknown anywhere") << std::string("xpto") << std::string() << Words{};
    }
    void choiceSuggestions() {
        QFETCH(std::string, word);
        QFETCH(std::string, vocabulary);
        QFETCH(Words, suggestions);
        QCOMPARE(Shown(ChoiceSuggestions(Help(), word, VocabOf(vocabulary))), suggestions);
    }

    // Without dictionaries and Hunspell nothing is added, not even the question mark's
    // translation.
    void withoutHelpNothing() {
        const VocabList vocab = VocabOf("[rua]=street\r\n[gato]=cat\r\n");
        for (const char* word : {"rua?", "gatos", "casa"}) {
            QVERIFY(ChoiceSuggestions({}, word, vocab).empty());
            QVERIFY(!KnownThroughItsBaseForm({}, word, vocab));
            QVERIFY(!HasDictionarySuggestionFor({}, word));
            QVERIFY(DidYouMean({}, "annos", vocab).empty());
        }
        QVERIFY(LookUpWord({}, "casa").hits.empty());
    }

    void baseFormLines_data() {
        QTest::addColumn<std::string>("word");
        QTest::addColumn<Words>("captions");
        QTest::newRow("a verb form, with the translation recorded")
            << std::string("fal\xE1vamos")
            << Words{"Base form falar (verb, 1st person plural, imperfect): to speak"};
        QTest::newRow("an irregular form listed whole")
            << std::string("viu") << Words{"Base form ver (verb, 3rd person singular, preterite)"};
        QTest::newRow("a feminine plural")
            << std::string("gatas")
            << Words{"Base form gato (noun, masculine; this form: feminine plural): cat"};
        QTest::newRow("a base form has none besides itself") << std::string("gato") << Words{};
    }
    void baseFormLines() {
        QFETCH(std::string, word);
        QFETCH(Words, captions);
        const VocabList vocab = VocabOf("[falar]=to speak\r\n[gato]=cat\r\n");
        Words shown;
        for (const BaseFormLine& line : BaseFormLines(Help(), word, vocab))
            shown.push_back(BaseFormCaption(line));
        QCOMPARE(shown, captions);
    }

    // The questions the word states and the statistics ask of each new word.
    void newWordHelp_data() {
        QTest::addColumn<std::string>("word");
        QTest::addColumn<bool>("throughBaseForm");
        QTest::addColumn<bool>("dictionary");
        QTest::newRow("a plural of a recorded word") << std::string("gatos") << true << true;
        QTest::newRow("a recorded word itself") << std::string("gato") << false << true;
        QTest::newRow("through a base form the dictionary has")
            << std::string("viu") << false << true;
        QTest::newRow("with its question mark") << std::string("rua?") << false << true;
        QTest::newRow("unknown anywhere") << std::string("annos") << false << false;
    }
    void newWordHelp() {
        QFETCH(std::string, word);
        QFETCH(bool, throughBaseForm);
        QFETCH(bool, dictionary);
        const VocabList vocab = VocabOf("[gato]=cat\r\n");
        QCOMPARE(KnownThroughItsBaseForm(Help(), word, vocab), throughBaseForm);
        QCOMPARE(HasDictionarySuggestionFor(Help(), word), dictionary);
    }

    // Counted apart in the statistics: known through a base form before a dictionary's
    // suggestion; known words are never asked.
    void statisticsCountNewWordsByTheirHelp() {
        const VocabList vocab = VocabOf("[gato]=cat\r\n[casa]=house\r\n");
        const WordHelp help = Help();
        const WordStateSources sources{
            [](std::string_view) { return false; },
            [&](std::string_view w) { return !vocab.TranslationsOf(w).empty(); },
            [&](std::string_view w) { return KnownThroughItsBaseForm(help, w, vocab); },
            [&](std::string_view w) { return HasDictionarySuggestionFor(help, w); }};
        const TextStatistics s =
            Classify(WordTable("Gatos gatas gatos rua casa? viu annos casa"), sources);
        QCOMPARE(s.Running(WordState::New), 7);
        QCOMPARE(s.newRunning, (std::array<std::int64_t, kNewWordHelpCount>{1, 3, 3}));
        QCOMPARE(s.newDistinct, (std::array<std::int64_t, kNewWordHelpCount>{1, 3, 2}));
        const auto help_of = [&](const std::string& word) {
            for (const NewWord& w : s.newWords)
                if (w.word == word) return w.help;
            return NewWordHelp::None;
        };
        QCOMPARE(help_of("gatos"), NewWordHelp::BaseForm);
        QCOMPARE(help_of("viu"), NewWordHelp::DictionarySuggestion);
        QCOMPARE(help_of("annos"), NewWordHelp::None);
    }

    void didYouMean_data() {
        QTest::addColumn<std::string>("word");
        QTest::addColumn<bool>("offered");
        QTest::newRow("a misspelling") << std::string("annos") << true;
        QTest::newRow("a word Hunspell knows") << std::string("anos") << false;
        QTest::newRow("a word only a dictionary knows") << std::string("vir") << false;
        QTest::newRow("a word the vocabulary knows") << std::string("xpto") << false;
        QTest::newRow("a word group") << std::string("a_nnos") << false;
        QTest::newRow("no letter") << std::string("1999") << false;
    }
    void didYouMean() {
        QFETCH(std::string, word);
        QFETCH(bool, offered);
        const Words spellings = DidYouMean(Help(), word, VocabOf("[xpto]=x\r\n"));
        QCOMPARE(!spellings.empty(), offered);
        if (offered) QCOMPARE(spellings.front(), std::string("anos"));
    }

    void spellingReplacement_data() {
        QTest::addColumn<std::string>("written");
        QTest::addColumn<std::string>("suggestion");
        QTest::addColumn<std::string>("replacement");
        QTest::newRow("lower case")
            << std::string("annos") << std::string("anos") << std::string("anos");
        QTest::newRow("an initial capital")
            << std::string("Annos") << std::string("anos") << std::string("Anos");
        QTest::newRow("all in capitals")
            << std::string("NAO") << std::string("n\xE3o") << std::string("N\xC3O");
        QTest::newRow("a capital inside is not the word's")
            << std::string("aNNos") << std::string("anos") << std::string("anos");
    }
    void spellingReplacement() {
        QFETCH(std::string, written);
        QFETCH(std::string, suggestion);
        QFETCH(std::string, replacement);
        QCOMPARE(SpellingReplacement(written, suggestion), replacement);
    }

    void voices() {
        QCOMPARE(EspeakVoice("por"), std::string("pt"));
        QCOMPARE(EspeakVoice("deu"), std::string("de"));
        QCOMPARE(EspeakVoice("xyz"), std::string());
        WordHelpChoice choice;
        choice.available = {{"/d/freedict-por-eng.index", "", "por", "eng"},
                            {"/d/freedict-eng-por.index", "", "eng", "por"}};
        choice.dictionaries = {{"/d/freedict-eng-por.index", true}};
        QCOMPARE(SpeechVoice(choice), std::string("pt")); // read in reverse: from Portuguese
        choice.dictionaries = {{"/d/freedict-eng-por.index", false}};
        QCOMPARE(SpeechVoice(choice), std::string("en"));
        choice.dictionaries.clear();
        choice.hunspell = {{"pt_BR", "", ""}};
        QCOMPARE(SpeechVoice(choice), std::string("pt"));
        choice.hunspell.clear();
        QCOMPARE(SpeechVoice(choice), std::string());
    }
};

QTEST_MAIN(WordHelpTest)
#include "word_help_test.moc"
