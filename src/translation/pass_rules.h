#pragma once
// The rules of the translation pass, free of widgets: which characters end a word,
// how a line is cut into words and rebuilt, how a chosen translation is written into
// the text, and how one word is resolved. The dialog and the lookups come in through
// small interfaces, so every rule here runs in tests without a window.
#include "common/text.h"

#include <array>
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Space ! " ( ) + , . / : ; [ ] end a word in the pass, and so do the tab and the other
// control characters (codes below 32): a tab that indents a line is layout, not part
// of the word after it. Everything else belongs to words: "_" (a word group is one
// word), "|" (a word keeps its marks), "?", "-", "'", and every character above 127.
// Inline: it is asked of every character of a long text.
namespace pass_rules_detail {
extern const std::array<bool, 256> kPassDelimiters;
}
inline bool IsPassDelimiter(char c) {
    return pass_rules_detail::kPassDelimiters[static_cast<unsigned char>(c)];
}

// The capitals whose word gets an initial capital in its replacement: A-Z and the
// accented capitals of Windows-1252 except Å, Š and Ž.
bool IsInitialCapital(char c);

// The replacement for aWord when the user chose `choice`: the choice trimmed, with
// its first character upper-cased when aWord begins with an initial capital (nothing
// is ever lowered), between translation marks. An empty choice gives "||".
std::string PassReplacement(std::string_view aWord, std::string_view choice);

// Modal results of the choice dialog.
enum ModalResult { mrOk = 1, mrCancel = 2, mrAbort = 3 };

// The choice dialog as word resolution uses it.
class ChoiceDialog {
public:
    virtual ~ChoiceDialog() = default;
    // Shows the word and its line, lists the rows (no row selected), empties the edit
    // box and presets the pending choice.
    virtual void Prepare(const std::string& word, const std::string& context,
                         const std::vector<std::string>& rows,
                         const std::string& pendingChoice) = 0;
    // Shows the dialog modally and returns its modal result. An error raised by one of
    // the dialog's commands comes out of here, after the dialog has closed.
    virtual int ShowModal() = 0;
    virtual std::string PendingChoice() const = 0;
    // The user asked for the answer to count for every later occurrence of the word
    // in this pass.
    virtual bool AnswerForEveryOccurrence() const { return false; }
};

// Where word resolution looks a word up. Both are asked again for every word, so what
// the user adds or fixes in the dialog counts for the next word of the same pass.
struct TranslationSources {
    // The fixed translation of the current text under the word exactly as found
    // (keys match ignoring the case of ASCII letters only); empty when there is none.
    std::function<std::string(std::string_view word)> fixedTranslation;
    // The vocabulary's translations of a lower-cased word, in vocabulary order.
    std::function<std::vector<std::string>(const std::string& lowerWord)> knownTranslations;
};

// The replacements by fixed translation already made in one pass, by the word as
// found, so a word that comes back costs one hash probe. Emptied whenever the dialog
// opens, since the user may fix a translation there.
class PassMemory {
public:
    const std::string* Find(std::string_view word) const;
    void Remember(std::string_view word, std::string replacement);
    void Clear();

private:
    struct Known {
        std::string word, replacement;
        std::uint64_t hash;
    };
    static std::uint64_t Hash(std::string_view word);
    std::size_t Slot(std::string_view word, std::uint64_t hash) const; // its slot, or a free one

    std::vector<Known> known_;
    // A power of two long; each: the hash's high half, then index into known_ + 1 (0:
    // free), so a probe looks at a word only when the hashes agree.
    std::vector<std::uint64_t> slots_;
};

// The answers the user gave for every occurrence of a word in one pass, by the
// lower-cased word: the choice to put in, or nothing when the word stays as it is
// (declined, or a blank row). Also counts the questions asked and the answers applied.
struct PassAnswers {
    std::unordered_map<std::string, std::optional<std::string>, TextHash, std::equal_to<>> byWord;
    long long asked = 0;   // showings of the dialog
    long long applied = 0; // occurrences resolved by an answer given before

    bool Used() const { return !byWord.empty(); }
    // "N asked, M applied", for the status panel at the end of a pass.
    std::string Summary() const;
};

// Thrown by word resolution when the user presses "&STOP!" in the dialog. The pass
// ends at that word as it does after an error: what was resolved before stays, the
// word and the rest of the text stay as they were, and nothing is reported.
struct PassStopped {};

// What replaces aWord found in the (padded) line aContext: the word itself when it
// holds a translation mark; its fixed translation, without a question; otherwise the
// user's choice in the dialog, or the word itself when the user declines (Cancel, Esc
// and the close box) or chooses a row that is empty or blank. STOP throws PassStopped.
// With `answers`, a word whose lower-cased form the user answered for every
// occurrence gets that answer again without a question, with its own initial capital.
std::string ResolveWord(std::string_view aWord, std::string_view aContext,
                        const TranslationSources& sources, ChoiceDialog& dialog,
                        PassMemory* memory = nullptr, PassAnswers* answers = nullptr);

// Resolves one word in its line: (word, padded line) -> replacement. May throw.
using WordTranslator = std::function<std::string(std::string_view word, std::string_view context)>;

// The status panel's text as line `line` (0-based) of `lineCount` starts.
std::string ProgressText(long long line, long long lineCount);

struct PassResult {
    std::string text;         // the text to show, lines separated by CR LF
    bool stopped = false;     // the user ended the pass with STOP
    std::exception_ptr error; // the error that ended the pass, if any
};

// The whole pass over a text (lines separated by CR LF, LF or CR): reports "0%", drops
// the blank lines at both ends of the text, then rebuilds each line, reporting the
// percentage as each one starts. A line is padded with a space at each end and cut at
// the pass delimiters; every word is replaced by translate(word, padded line), or by
// its replacement in the pass's memory when that knows it; delimiters, runs of them
// included, stay where they stood, so a line keeps its indentation and its blanks at
// the end; only the two pad spaces are not written. When translate fails or the user
// stops, the pass ends there: the result holds the lines rebuilt so far, the
// interrupted line as far as it got, the remaining lines as they stood, and the error
// or the stop.
//
// With handOut, the text is handed out in pieces as the pass goes, so the text box can
// take them in meanwhile: whole lines, each piece after the first starting with the
// line break before its first line; the result's text then holds only the rest.
PassResult TranslateText(std::string_view text, const WordTranslator& translate,
                         const std::function<void(const std::string&)>& showProgress,
                         const PassMemory* memory = nullptr,
                         const std::function<void(std::string_view piece)>& handOut = {});
