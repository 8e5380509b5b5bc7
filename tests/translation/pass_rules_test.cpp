// The pass's rules without widgets: word resolution against a real configuration file
// and a scripted dialog, and the pass's handling of lines.
#include "common/files.h"
#include "data/ini_file.h"
#include "translation/pass_rules.h"

#include <QTemporaryDir>
#include <QtTest>
#include <map>
#include <stdexcept>

namespace {

// The dialog as a script: answers with a modal result, after the user selected a row
// (or none, leaving the preset pending choice).
class ScriptedDialog : public ChoiceDialog {
public:
    // Defaults to Cancel, so a test that sets no result declines.
    int modalResult = mrCancel;
    // When set, `ShowModal` copies it into the pending choice, as if the user had selected that
    // row before closing. When empty, the choice preset by `Prepare` is kept.
    std::optional<std::string> selectedRow;
    // Returned by `AnswerForEveryOccurrence`, standing for the dialog's "every occurrence" box.
    bool everyOccurrence = false;

    // Counts the showings, so tests can prove a word was asked about or never reached the dialog.
    int shown = 0;
    // The values the last `Prepare` received, kept for the tests to inspect.
    std::string word, context, pending;
    std::vector<std::string> rows;

    void Prepare(const std::string& w, const std::string& c, const std::vector<std::string>& r,
                 const std::string& p) override {
        word = w, context = c, rows = r, pending = p;
    }
    // Only the counting and the copy of `selectedRow` happen here; the returned value is the
    // scripted modal result.
    int ShowModal() override {
        ++shown;
        if (selectedRow) pending = *selectedRow;
        return modalResult;
    }
    std::string PendingChoice() const override { return pending; }
    bool AnswerForEveryOccurrence() const override { return everyOccurrence; }
};

// Fixed translations as the settings file stores them under "alwaystranslate", with lower-case
// keys. The quoted "mundo" value has spaces around it so trimming can be checked.
const char* const kFixedTranslations = "[alwaystranslate]\r\n"
                                       "ol\xE1=hello\r\n"
                                       "mundo=\"  world  \"\r\n"
                                       "casa=house\r\n"
                                       "\xE9lan=zeal\r\n";

// Just wraps every word, so the tests see exactly which words the pass cut.
std::string Bracket(std::string_view word, std::string_view) {
    return "<" + std::string(word) + ">";
}

// Discards the progress text for passes whose progress is not under test.
void NoProgress(const std::string&) {}

} // namespace

class PassRulesTest : public QObject {
    Q_OBJECT
private slots:
    void resolveWord_data();
    void resolveWord();
    void dialogIsFilledWithLowerCaseWordContextAndRows();
    void initialCapitals();
    void lineHandling_data();
    void lineHandling();
    void layoutAndControlCharacters_data();
    void layoutAndControlCharacters();
    void contextIsTheLineAsItStoodBeforeThePass();
    void progressForFourLines();
    void stopThrowsAtTheWord();
    void endingEarlyKeepsWhatWasResolved_data();
    void endingEarlyKeepsWhatWasResolved();
    void answerForEveryOccurrence_data();
    void answerForEveryOccurrence();
    void handedOutPiecesMakeTheSameText_data();
    void handedOutPiecesMakeTheSameText();
};

void PassRulesTest::resolveWord_data() {
    QTest::addColumn<QByteArray>("word");
    QTest::addColumn<int>("modalResult");
    // Marked words are never looked up, so they never reach the dialog.
    QTest::addColumn<QByteArray>("selectedRow"); // "-" = no row selected
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<bool>("asked");

    // Fixed translations: no question, trimmed, capital from the word.
    QTest::newRow("fixed, word with accented capital")
        << QByteArray("Ol\xE1") << 0 << QByteArray("-") << QByteArray("|Hello|") << false;
    // The quoted value keeps its spaces in the file; the insertion is trimmed.
    QTest::newRow("fixed with spaces around, inserted trimmed")
        << QByteArray("mundo") << 0 << QByteArray("-") << QByteArray("|world|") << false;
    // "Casa" and "CASA" both find the key "casa" because only ASCII letters are folded.
    QTest::newRow("key folds ASCII letters: Casa")
        << QByteArray("Casa") << 0 << QByteArray("-") << QByteArray("|House|") << false;
    QTest::newRow("key folds ASCII letters: CASA")
        << QByteArray("CASA") << 0 << QByteArray("-") << QByteArray("|House|") << false;
    // The folding leaves accented capitals alone, so this word misses its lower-case key and the
    // dialog is shown.
    QTest::newRow("accented capital is another key: \xC9lan asks")
        << QByteArray("\xC9lan") << int(mrCancel) << QByteArray("-") << QByteArray("\xC9lan")
        << true;
    // The key keeps the question mark the pass left in the word, so no fixed translation matches.
    QTest::newRow("key is the word as found: casa? is not casa")
        << QByteArray("casa?") << int(mrCancel) << QByteArray("-") << QByteArray("casa?") << true;

    // Words already translated are left alone.
    QTest::newRow("marked |house|")
        << QByteArray("|house|") << 0 << QByteArray("-") << QByteArray("|house|") << false;
    QTest::newRow("mark at the start |the")
        << QByteArray("|the") << 0 << QByteArray("-") << QByteArray("|the") << false;
    QTest::newRow("mark at the end house|")
        << QByteArray("house|") << 0 << QByteArray("-") << QByteArray("house|") << false;

    // Confirming without a row inserts the word itself.
    QTest::newRow("OK without row: Lisboa")
        << QByteArray("Lisboa") << int(mrOk) << QByteArray("-") << QByteArray("|Lisboa|") << true;
    QTest::newRow("OK without row: LISBOA")
        << QByteArray("LISBOA") << int(mrOk) << QByteArray("-") << QByteArray("|Lisboa|") << true;
    QTest::newRow("OK without row: lisboa")
        << QByteArray("lisboa") << int(mrOk) << QByteArray("-") << QByteArray("|lisboa|") << true;
    QTest::newRow("OK without row: \xC7"
                  "edo gets \xC7")
        << QByteArray("\xC7"
                      "edo")
        << int(mrOk) << QByteArray("-")
        << QByteArray("|\xC7"
                      "edo|")
        << true;
    // This first byte is not an initial capital for `IsInitialCapital`, so the lowered word goes
    // in unchanged.
    QTest::newRow("OK without row: \xC5 is no initial capital")
        << QByteArray("\xC5sa") << int(mrOk) << QByteArray("-") << QByteArray("|\xE5sa|") << true;

    // A chosen row: capital from the word, never lowered.
    QTest::newRow("row house for Dado")
        << QByteArray("Dado") << int(mrOk) << QByteArray("house") << QByteArray("|House|") << true;
    QTest::newRow("row house for dado")
        << QByteArray("dado") << int(mrOk) << QByteArray("house") << QByteArray("|house|") << true;
    QTest::newRow("row Lisbon for lisboa keeps its capital")
        << QByteArray("lisboa") << int(mrOk) << QByteArray("Lisbon") << QByteArray("|Lisbon|")
        << true;
    // Trimming comes before the capital, so "  the die " for "Dado" gives "|The die|".
    QTest::newRow("row with spaces around is trimmed")
        << QByteArray("Dado") << int(mrOk) << QByteArray("  the die ") << QByteArray("|The die|")
        << true;
    // An empty or blank answer leaves the word as it was, rather than inserting a pair of marks
    // with nothing between them.
    QTest::newRow("empty row leaves the word, no bare marks")
        << QByteArray("Dado") << int(mrOk) << QByteArray("") << QByteArray("Dado") << true;
    QTest::newRow("blank row leaves the word, no bare marks")
        << QByteArray("Dado") << int(mrOk) << QByteArray("   ") << QByteArray("Dado") << true;
    // The first byte is a tab, not a capital, so the result is the lowered word.
    QTest::newRow("a word that starts with a tab (the pass never cuts one): no capital")
        << QByteArray("\tLisboa") << int(mrOk) << QByteArray("-") << QByteArray("|lisboa|") << true;

    // Declining leaves the word.
    QTest::newRow("Cancel") << QByteArray("Dado") << int(mrCancel) << QByteArray("house")
                            << QByteArray("Dado") << true;
}

void PassRulesTest::resolveWord() {
    QFETCH(QByteArray, word);
    QFETCH(int, modalResult);
    QFETCH(QByteArray, selectedRow);
    QFETCH(QByteArray, expected);
    QFETCH(bool, asked);

    QTemporaryDir dir;
    const std::string cfg = dir.path().toStdString() + "/text.cfg";
    WriteFileAtomic(cfg, kFixedTranslations);
    // A real settings file is read back, so fixed translations go through the same file reading
    // the program uses.
    const IniFile config(cfg);
    // The first source answers fixed translations, and an empty string means there is none. The
    // second gives the known rows for a word.
    const TranslationSources sources{
        [&](std::string_view w) { return config.ReadString("alwaystranslate", w, ""); },
        [](const std::string&) {
            return std::vector<std::string>{"house", "Lisbon"};
        }};

    ScriptedDialog dialog;
    dialog.modalResult = modalResult;
    // "-" means no row, which is why an empty `QByteArray` can stand for an empty row.
    if (selectedRow != "-") dialog.selectedRow = selectedRow.toStdString();

    // The context " x " plays no part in these cases.
    QCOMPARE(QByteArray::fromStdString(ResolveWord(word.toStdString(), " x ", sources, dialog)),
             expected);
    // Fixed translations and marked words must resolve without showing the dialog.
    QCOMPARE(dialog.shown, asked ? 1 : 0);
}

void PassRulesTest::dialogIsFilledWithLowerCaseWordContextAndRows() {
    std::string lookedUp;
    const TranslationSources sources{[](std::string_view) { return std::string(); },
                                     [&](const std::string& w) {
                                         lookedUp = w;
                                         return std::vector<std::string>{"The House", "home"};
                                     }};
    ScriptedDialog dialog;
    // Both the word and its context hold upper-case letters, accented ones included.
    ResolveWord("CAS\xC3O?", " Ol\xE1 CAS\xC3O? ", sources, dialog);
    // The lookup gets the lowered word, with its question mark kept.
    QCOMPARE(lookedUp, std::string("cas\xE3o?")); // looked up with its question mark
    QCOMPARE(dialog.word, std::string("cas\xE3o?"));
    QCOMPARE(dialog.context, std::string(" ol\xE1 cas\xE3o? "));
    // The rows reach the dialog in the case they are stored in, not lowered.
    QCOMPARE(dialog.rows, (std::vector<std::string>{"The House", "home"})); // as stored
    // The preset pending choice is the lowered word, which is what O&K inserts when no row is
    // selected.
    QCOMPARE(dialog.pending, std::string("cas\xE3o?"));
}

void PassRulesTest::initialCapitals() {
    const std::string capitals = "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                 "\xC7\xD1\xC1\xC0\xC3\xC2\xC4\xC9\xC8\xCA\xCB\xCD\xCC\xCE\xCF"
                                 "\xD3\xD2\xD5\xD4\xD6\xDA\xD9\xDB\xDC\xDD\x9F\xC6\xD0\xD8\xDE\x8C";
    // The literal must hold 57 bytes. Since `members` counts distinct byte values found in it,
    // reaching 57 again below also proves that no byte is listed twice.
    QCOMPARE(capitals.size(), std::size_t(57));
    int members = 0;
    for (int c = 0; c < 256; ++c) {
        const bool expected = capitals.find(static_cast<char>(c)) != std::string::npos;
        // A failure names the byte in hexadecimal.
        QVERIFY2(IsInitialCapital(static_cast<char>(c)) == expected,
                 qPrintable(QString::number(c, 16)));
        members += expected;
    }
    QCOMPARE(members, 57); // \xC5, \x8A and \x8E among the non-members
}

void PassRulesTest::lineHandling_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("expected");

    // `Bracket` wraps every word, so the expected text shows exactly where the pass cuts.
    QTest::newRow("every delimiter ends a word and stays")
        << QByteArray("a!b\"c(d)e+f,g.h/i:j;k[l]m")
        << QByteArray("<a>!<b>\"<c>(<d>)<e>+<f>,<g>.<h>/<i>:<j>;<k>[<l>]<m>");
    QTest::newRow("word characters: _ - ' ? = and accents")
        << QByteArray("test_one well-known don't what? a=b a\xE7\xE3o")
        << QByteArray("<test_one> <well-known> <don't> <what?> <a=b> <a\xE7\xE3o>");
    QTest::newRow("runs of delimiters stay whole")
        << QByteArray("a  b, (c).") << QByteArray("<a>  <b>, (<c>).");
    QTest::newRow("marks belong to the word")
        << QByteArray("|the house| x") << QByteArray("<|the> <house|> <x>");
    QTest::newRow("leading spaces of a line stay")
        << QByteArray("x\r\n   a b\r\ny") << QByteArray("<x>\r\n   <a> <b>\r\n<y>");
    QTest::newRow("trailing spaces and tabs of a line stay")
        << QByteArray("a \t \r\nb") << QByteArray("<a> \t \r\n<b>");
    // Blank lines before the first word and after the last are dropped. A line of one space
    // between words survives unchanged.
    QTest::newRow("blank lines inside kept, at the ends dropped")
        << QByteArray(" \r\n\r\na\r\n\r\n \r\nb\r\n\r\n  ") << QByteArray("<a>\r\n\r\n \r\n<b>");
    QTest::newRow("a run of tabs between spaces is no word")
        << QByteArray("a \t\t b") << QByteArray("<a> \t\t <b>");
    QTest::newRow("a tab right before a word is no part of it")
        << QByteArray("a \tb") << QByteArray("<a> \t<b>");
    QTest::newRow("a tab between two words cuts them")
        << QByteArray("a\tb") << QByteArray("<a>\t<b>");
    // An empty text, or one of blanks and line breaks only, ends as a single empty line, so the
    // result is an empty string.
    QTest::newRow("empty text ends as one empty line") << QByteArray("") << QByteArray("");
    QTest::newRow("spaces and line breaks only end as one empty line")
        << QByteArray("  \r\n \r\n\r\n ") << QByteArray("");
    // LF alone and CR alone each end a line, and the result joins lines with CR LF.
    QTest::newRow("LF and CR line breaks count as line breaks")
        << QByteArray("a\nb\rc") << QByteArray("<a>\r\n<b>\r\n<c>");
}

void PassRulesTest::lineHandling() {
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, expected);
    const PassResult result = TranslateText(text.toStdString(), Bracket, NoProgress);
    // A pass whose callback never throws must carry no error.
    QVERIFY(!result.error);
    QCOMPARE(QByteArray::fromStdString(result.text), expected);
}

// A pass keeps the layout of every line: its indentation and the blanks at its end,
// also when every word is cancelled. A tab or another control character is no part of
// the word beside it: the word is looked up without it and keeps its initial capital,
// and the character stays where it stood.
void PassRulesTest::layoutAndControlCharacters_data() {
    QTest::addColumn<QByteArray>("text");
    // With no fixed translations and no rows, OK inserts the word itself, while Cancel leaves it.
    QTest::addColumn<bool>("confirm"); // OK without a row; otherwise every word cancelled
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<QByteArrayList>("asked");

    // Indentation with spaces and tabs, trailing blanks, a line of blanks and a trailing tab after
    // the last word are all present at once.
    const QByteArray poem = "Olha:\r\n    o mar,\r\n\to c\xE9u  \r\n  \r\n\t\tFim. \t";
    QTest::newRow("indented lines, every word cancelled")
        << poem << false << poem << QByteArrayList{"Olha", "o", "mar", "o", "c\xE9u", "Fim"};
    QTest::newRow("indented lines, every word confirmed")
        << poem << true
        << QByteArray("|Olha|:\r\n    |o| |mar|,\r\n\t|o| |c\xE9u|  \r\n  \r\n\t\t|Fim|. \t")
        << QByteArrayList{"Olha", "o", "mar", "o", "c\xE9u", "Fim"};
    QTest::newRow("the first line keeps its indentation")
        << QByteArray("  \t x y") << true << QByteArray("  \t |x| |y|") << QByteArrayList{"x", "y"};
    QTest::newRow("trailing blanks of the last line stay")
        << QByteArray("x  \t") << true << QByteArray("|x|  \t") << QByteArrayList{"x"};
    // Blank lines at both ends go even when every word is declined, while the tab before "x"
    // stays.
    QTest::newRow("blank lines at both ends go") << QByteArray("\r\n  \r\n\tx\r\n \r\n") << false
                                                 << QByteArray("\tx") << QByteArrayList{"x"};
    // The word after the tab is "O", not the tab and "O", so its capital is kept.
    QTest::newRow("a word glued to a tab at the start of a line keeps its capital")
        << QByteArray("Fala:\r\n\tO dia") << true << QByteArray("|Fala|:\r\n\t|O| |dia|")
        << QByteArrayList{"Fala", "O", "dia"};
    QTest::newRow("a tab glued between two words")
        << QByteArray("Casa\tLar") << true << QByteArray("|Casa|\t|Lar|")
        << QByteArrayList{"Casa", "Lar"};
    // Bytes 0x01 and 0x1F cut words the way a tab does and stay in place.
    QTest::newRow("a control character inside a line")
        << QByteArray("um\x01"
                      "Dois tr\x1F\xEAs")
        << true
        << QByteArray("|um|\x01"
                      "|Dois| |tr|\x1F|\xEAs|")
        << QByteArrayList{"um", "Dois", "tr", "\xEAs"};
}

void PassRulesTest::layoutAndControlCharacters() {
    QFETCH(QByteArray, text);
    QFETCH(bool, confirm);
    QFETCH(QByteArray, expected);
    QFETCH(QByteArrayList, asked);
    // Neither source knows any word, so every word the pass cuts reaches the dialog.
    const TranslationSources sources{[](std::string_view) { return std::string(); },
                                     [](const std::string&) { return std::vector<std::string>(); }};
    ScriptedDialog dialog;
    dialog.modalResult = confirm ? mrOk : mrCancel;
    QByteArrayList words;
    // The callback records each word before resolving it, so the test sees both the words asked
    // about and the text they produce.
    const PassResult pass = TranslateText(
        text.toStdString(),
        [&](std::string_view w, std::string_view c) {
            words << QByteArray(w.data(), static_cast<qsizetype>(w.size()));
            return ResolveWord(w, c, sources, dialog);
        },
        NoProgress);
    QCOMPARE(QByteArray::fromStdString(pass.text), expected);
    QCOMPARE(words, asked);
}

void PassRulesTest::contextIsTheLineAsItStoodBeforeThePass() {
    std::vector<std::pair<std::string, std::string>> calls;
    TranslateText(
        "  one two\r\n\tthree ",
        [&](std::string_view w, std::string_view c) {
            calls.emplace_back(w, c);
            return "|" + std::string(w) + "|";
        },
        NoProgress);
    const std::vector<std::pair<std::string, std::string>> expected{
        {"one", "   one two "}, {"two", "   one two "}, {"three", " \tthree  "}};
    QCOMPARE(calls, expected);
}

void PassRulesTest::progressForFourLines() {
    std::vector<std::string> shown;
    TranslateText("a\r\nb\r\nc\r\nd", Bracket, [&](const std::string& p) { shown.push_back(p); });
    // Four lines give five reports, the first two at "0%"; each later one is the share of lines
    // already done, such as 1 of 4 giving "25%".
    QCOMPARE(shown, (std::vector<std::string>{"0%", "0%", "25%", "50%", "75%"}));
}

void PassRulesTest::stopThrowsAtTheWord() {
    const TranslationSources sources{
        [](std::string_view) { return std::string(); },
        [](const std::string&) { return std::vector<std::string>{"house"}; }};
    ScriptedDialog dialog;
    // Abort throws `PassStopped` after one showing, even with a row selected; the row is not
    // inserted.
    dialog.modalResult = mrAbort;
    dialog.selectedRow = "house";
    QVERIFY_THROWS_EXCEPTION(PassStopped, ResolveWord("casa", " casa ", sources, dialog));
    QCOMPARE(dialog.shown, 1);
}

// An error in the dialog and STOP both end the pass at the word they came from: the
// lines done, the interrupted line as far as it got (indentation and all), then the
// rest as the pass read it. Only the error is passed on.
void PassRulesTest::endingEarlyKeepsWhatWasResolved_data() {
    QTest::addColumn<bool>("stop");
    // The word whose resolution throws: `PassStopped` when "stop" is set, a `runtime_error`
    // otherwise.
    QTest::addColumn<QByteArray>("endsAt");
    QTest::addColumn<QByteArrayList>("expected");
    QTest::newRow("error inside a line")
        << false << QByteArray("boom")
        << QByteArrayList{"|one|, |two|", "  |three|  boom four.", "  five", "", "six  "};
    QTest::newRow("STOP inside a line")
        << true << QByteArray("boom")
        << QByteArrayList{"|one|, |two|", "  |three|  boom four.", "  five", "", "six  "};
    // STOP at the very first word gives back the text as it was.
    QTest::newRow("STOP at the first word: the text as it was")
        << true << QByteArray("one")
        << QByteArrayList{"one, two", "  three  boom four.", "  five", "", "six  "};
    // STOP at the last word keeps every earlier line resolved; "six" and its trailing blanks stay
    // as read.
    QTest::newRow("STOP at the last word")
        << true << QByteArray("six")
        << QByteArrayList{"|one|, |two|", "  |three|  |boom| |four|.", "  |five|", "", "six  "};
}

void PassRulesTest::endingEarlyKeepsWhatWasResolved() {
    QFETCH(bool, stop);
    QFETCH(QByteArray, endsAt);
    QFETCH(QByteArrayList, expected);
    int calls = 0;
    // Counts the calls, and throws at `endsAt`, which the lambda compares as a `std::string`.
    auto translate = [&](std::string_view w, std::string_view) -> std::string {
        ++calls;
        if (w == endsAt.toStdString()) {
            if (stop) throw PassStopped{};
            throw std::runtime_error("disk full");
        }
        return "|" + std::string(w) + "|";
    };
    const PassResult result = TranslateText(
        "one, two\r\n  three  boom four.\r\n  five\r\n\r\nsix  ", translate, NoProgress);
    // STOP sets `stopped` and leaves no error; any other exception is kept in `error` instead of
    // escaping `TranslateText`.
    QCOMPARE(result.stopped, stop);
    QCOMPARE(bool(result.error), !stop);
    // Rethrowing the kept error shows that it is the `runtime_error` from the callback.
    if (!stop) QVERIFY_THROWS_EXCEPTION(std::runtime_error, std::rethrow_exception(result.error));
    std::vector<std::string> lines;
    for (const QByteArray& line : expected) lines.push_back(line.toStdString());
    // The expected lines are joined as the pass joins its own, so line breaks need not be spelled
    // out.
    QCOMPARE(result.text, JoinLines(lines));
    // Nothing after the word that ended the pass is asked.
    const QByteArrayList order{"one", "two", "three", "boom", "four", "five", "six"};
    // No word after the one that ended the pass is asked. For example, "boom" is at index 3, so
    // exactly 4 calls are made.
    QCOMPARE(calls, static_cast<int>(order.indexOf(endsAt)) + 1);
}

// An answer given for every occurrence serves the later occurrences of the word in
// any letter case without a question, each with its own initial capital; fixed
// translations still come first.
void PassRulesTest::answerForEveryOccurrence_data() {
    QTest::addColumn<int>("modalResult");
    QTest::addColumn<QByteArray>("selectedRow"); // "-" = no row selected
    QTest::addColumn<bool>("everyOccurrence");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<QByteArray>("summary"); // "" = the answers were not used
    // "Dado" is asked once; "dado", "DADO" and the last "dado" take the answer, giving 3 applied.
    // "DADO" gets only an initial capital, as in "|Die|".
    QTest::newRow("a row") << int(mrOk) << QByteArray("die") << true
                           << QByteArray("|Die| |die|, |world| |Die|. |die|")
                           << QByteArray("1 asked, 3 applied");
    // A declined answer is remembered as well: the later occurrences stay unmarked without being
    // asked.
    QTest::newRow("declined") << int(mrCancel) << QByteArray("die") << true
                              << QByteArray("Dado dado, |world| DADO. dado")
                              << QByteArray("1 asked, 3 applied");
    QTest::newRow("a blank row keeps the word")
        << int(mrOk) << QByteArray(" ") << true << QByteArray("Dado dado, |world| DADO. dado")
        << QByteArray("1 asked, 3 applied");
    // Without the box, all four occurrences show the dialog and no summary is made.
    QTest::newRow("without the box, every occurrence asks")
        << int(mrOk) << QByteArray("die") << false
        << QByteArray("|Die| |die|, |world| |Die|. |die|") << QByteArray();
}

void PassRulesTest::answerForEveryOccurrence() {
    QFETCH(int, modalResult);
    QFETCH(QByteArray, selectedRow);
    QFETCH(bool, everyOccurrence);
    QFETCH(QByteArray, expected);
    QFETCH(QByteArray, summary);

    // Only "mundo" has a fixed translation, which keeps it out of the remembered answers.
    const TranslationSources sources{
        [](std::string_view w) { return std::string(w == "mundo" ? "world" : ""); },
        [](const std::string&) { return std::vector<std::string>{"die"}; }};
    ScriptedDialog dialog;
    dialog.modalResult = modalResult;
    dialog.selectedRow = selectedRow.toStdString();
    dialog.everyOccurrence = everyOccurrence;
    // Memory and answers last for one pass. `answers` collects what is reported through `Used` and
    // `Summary`.
    PassAnswers answers;
    PassMemory memory;
    const PassResult pass = TranslateText(
        "Dado dado, mundo DADO. dado",
        [&](std::string_view w, std::string_view c) {
            return ResolveWord(w, c, sources, dialog, &memory, &answers);
        },
        NoProgress);

    QCOMPARE(QByteArray::fromStdString(pass.text), expected);
    // Four occurrences of the word in some letter case: one showing with the box, four without.
    QCOMPARE(dialog.shown, everyOccurrence ? 1 : 4);
    // A summary is compared only when the answers were used; otherwise the expected value is
    // empty.
    QCOMPARE(QByteArray::fromStdString(answers.Used() ? answers.Summary() : ""), summary);
}

// A large text's pass hands its text out in pieces, for the text box to take in while
// the pass goes on: the pieces and the rest make the same text as a pass without.
void PassRulesTest::handedOutPiecesMakeTheSameText_data() {
    QTest::addColumn<int>("stopAtLine");
    // -1 matches no word, so the pass runs to the end.
    QTest::newRow("the whole pass") << -1;
    QTest::newRow("STOP in a late line") << 9000;
}

void PassRulesTest::handedOutPiecesMakeTheSameText() {
    QFETCH(int, stopAtLine);
    std::string text;
    // 10000 lines, each seventh one empty, are enough for the pass to hand out more than one
    // piece. "|done|" is already marked and is left alone.
    for (int line = 0; line < 10000; ++line)
        text += line % 7 == 0 ? "\r\n" : "  Line " + std::to_string(line) + ", word |done|.\r\n";
    // The lambda captures `stopAtLine` by value and compares it as text with each word.
    const auto translate = [stopAtLine](std::string_view w, std::string_view) -> std::string {
        if (w == std::to_string(stopAtLine)) throw PassStopped{};
        return "|" + std::string(w) + "|";
    };
    // The reference pass hands nothing out.
    const PassResult whole = TranslateText(text, translate, NoProgress);
    std::string pieces;
    int handedOut = 0;
    const PassResult rest =
        TranslateText(text, translate, NoProgress, nullptr, [&](std::string_view piece) {
            pieces += piece;
            ++handedOut;
        });
    // More than one piece proves the text was really handed out along the way, not just once at
    // the end.
    QVERIFY(handedOut > 1);
    // Pieces in order, followed by the returned rest, must equal the single pass byte for byte,
    // also when STOP ends it early.
    QCOMPARE(pieces + rest.text, whole.text);
    QCOMPARE(rest.stopped, whole.stopped);
}

QTEST_MAIN(PassRulesTest)
#include "pass_rules_test.moc"
