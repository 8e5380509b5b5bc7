#pragma once
// The rules of the translation pass, free of widgets: which characters end a word,
// how a line is cut into words and rebuilt, how a chosen translation is written into
// the text, and how one word is resolved. The dialog and the lookups come in through
// small interfaces, so every rule here runs in tests without a window.
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// A replaced word stands between two of these; a word holding one is never looked up.
inline constexpr char kTranslationMark = '|';

// Space ! " ( ) + , . / : ; [ ] end a word in the pass. Everything else belongs to
// words: "_" (a word group is one word), "|" (a word keeps its marks), "?", "-", "'",
// tabs and the other control characters, and every character above 127.
bool IsPassDelimiter(char c);

// The capitals whose word gets an initial capital in its replacement: A-Z and the
// accented capitals of Windows-1252 except Å, Š and Ž.
bool IsInitialCapital(char c);

// The replacement for aWord when the user chose `choice`: the choice trimmed, with
// its first character upper-cased when aWord begins with an initial capital (nothing
// is ever lowered), between translation marks. An empty choice gives "||".
std::string MarkedTranslation(std::string_view aWord, std::string_view choice);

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
// found, so a word that comes back costs one hash lookup. Emptied whenever the dialog
// opens, since the user may fix a translation there.
struct WordHash { // FNV-1a: short words, one lookup per word of the text
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept {
        std::uint64_t h = 14695981039346656037ull;
        for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
        return static_cast<std::size_t>(h);
    }
};
using PassMemory = std::unordered_map<std::string, std::string, WordHash, std::equal_to<>>;

// Thrown by word resolution when the user presses "&STOP!" in the dialog. The pass
// ends at that word as it does after an error: what was resolved before stays, the
// word and the rest of the text stay as they were, and nothing is reported.
struct PassStopped {};

// What replaces aWord found in the (padded) line aContext: the word itself when it
// holds a translation mark; its fixed translation, without a question; otherwise the
// user's choice in the dialog, or the word itself when the user declines (Cancel, Esc
// and the close box) or chooses a row that is empty or blank. STOP throws PassStopped.
std::string ResolveWord(std::string_view aWord, std::string_view aContext,
                        const TranslationSources& sources, ChoiceDialog& dialog,
                        PassMemory* memory = nullptr);

// Resolves one word in its line: (word, padded line) -> replacement. May throw.
using WordTranslator = std::function<std::string(std::string_view word, std::string_view context)>;

struct RebuiltLine {
    std::string text;
    // Set when translate threw (an error, or PassStopped): text is then the line with
    // the words resolved before replaced and the rest as it stood, untrimmed.
    std::exception_ptr error;
};

// Pads the line with a space at each end, cuts it at the pass delimiters, replaces
// every word that is not blank by translate(word, padded line) and trims the result.
// Delimiters, runs of them included, stay where they stood.
RebuiltLine RebuildLine(std::string_view line, const WordTranslator& translate);

// The status panel's text as line `line` (0-based) of `lineCount` starts.
std::string ProgressText(long long line, long long lineCount);

struct PassResult {
    std::vector<std::string> lines; // the text to show, one entry per line
    bool stopped = false;           // the user ended the pass with STOP
    std::exception_ptr error;       // the error that ended the pass, if any
};

// The whole pass over a text (lines separated by CR LF, LF or CR): reports "0%", trims
// the text and ends it with one space (so blank lines at both ends go and the last
// line is never empty), then rebuilds each line, reporting the percentage as each one
// starts. When translate fails or the user stops, the pass ends there: the result
// holds the lines rebuilt so far, the interrupted line as far as it got, the remaining
// lines of the trimmed text as they stood (without the space added at its end), and
// the error or the stop.
PassResult TranslateText(std::string_view text, const WordTranslator& translate,
                         const std::function<void(const std::string&)>& showProgress);
