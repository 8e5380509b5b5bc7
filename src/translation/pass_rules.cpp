#include "translation/pass_rules.h"

#include "common/files.h"
#include "common/text.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

using CharSet = std::array<bool, 256>;

constexpr CharSet MakeSet(std::string_view members) {
    CharSet set{};
    for (char c : members) set[static_cast<unsigned char>(c)] = true;
    return set;
}

constexpr CharSet MakePassDelimiters() {
    CharSet set = MakeSet(" !\"()+,./:;[]");
    for (int c = 0; c < 32; ++c) set[static_cast<std::size_t>(c)] = true;
    return set;
}

// A-Z, then Ç Ñ Á À Ã Â Ä É È Ê Ë Í Ì Î Ï Ó Ò Õ Ô Ö Ú Ù Û Ü Ý Ÿ Æ Ð Ø Þ Œ.
constexpr CharSet kInitialCapitals =
    MakeSet("ABCDEFGHIJKLMNOPQRSTUVWXYZ"
            "\xC7\xD1\xC1\xC0\xC3\xC2\xC4\xC9\xC8\xCA\xCB\xCD\xCC\xCE\xCF\xD3"
            "\xD2\xD5\xD4\xD6\xDA\xD9\xDB\xDC\xDD\x9F\xC6\xD0\xD8\xDE\x8C");

} // namespace

constinit const std::array<bool, 256> pass_rules_detail::kPassDelimiters = MakePassDelimiters();

bool IsInitialCapital(char c) { return kInitialCapitals[static_cast<unsigned char>(c)]; }

std::string PassReplacement(std::string_view aWord, std::string_view choice) {
    std::string text(TrimView(choice));
    if (!text.empty() && !aWord.empty() && IsInitialCapital(aWord.front()))
        text[0] = UCaseChar(text[0]);
    return MarkedTranslation(text);
}

std::uint64_t PassMemory::Hash(std::string_view word) {
    // Eight bytes at a time, each step a multiply and a shift: most words take one step.
    std::uint64_t h = word.size() * 0x9E3779B97F4A7C15u;
    for (std::size_t i = 0; i < word.size(); i += 8) {
        std::uint64_t v = 0;
        std::memcpy(&v, word.data() + i, std::min<std::size_t>(8, word.size() - i));
        h = (h ^ v) * 0xFF51AFD7ED558CCDu;
        h ^= h >> 32;
    }
    return h;
}

namespace {
std::uint64_t Tag(std::uint64_t hash) { return hash & 0xFFFFFFFF00000000u; }
std::uint32_t IndexIn(std::uint64_t slot) { return static_cast<std::uint32_t>(slot); }
} // namespace

std::size_t PassMemory::Slot(std::string_view word, std::uint64_t hash) const {
    const std::size_t mask = slots_.size() - 1;
    std::size_t slot = static_cast<std::size_t>(hash) & mask;
    for (; IndexIn(slots_[slot]) != 0; slot = (slot + 1) & mask)
        if (Tag(slots_[slot]) == Tag(hash) && known_[IndexIn(slots_[slot]) - 1].word == word) break;
    return slot;
}

const std::string* PassMemory::Find(std::string_view word) const {
    if (known_.empty()) return nullptr;
    const std::uint32_t at = IndexIn(slots_[Slot(word, Hash(word))]);
    return at != 0 ? &known_[at - 1].replacement : nullptr;
}

void PassMemory::Remember(std::string_view word, std::string replacement) {
    if (2 * (known_.size() + 1) > slots_.size()) { // at most half full
        slots_.assign(std::max<std::size_t>(64, 2 * slots_.size()), 0);
        for (std::size_t i = 0; i < known_.size(); ++i)
            slots_[Slot(known_[i].word, known_[i].hash)] = Tag(known_[i].hash) | (i + 1);
    }
    const std::uint64_t hash = Hash(word);
    const std::size_t slot = Slot(word, hash);
    if (IndexIn(slots_[slot]) != 0) return; // known already
    known_.push_back({std::string(word), std::move(replacement), hash});
    slots_[slot] = Tag(hash) | known_.size();
}

void PassMemory::Clear() {
    known_.clear();
    slots_.clear();
}

std::string PassAnswers::Summary() const {
    return std::to_string(asked) + " asked, " + std::to_string(applied) + " applied";
}

namespace {

// What replaces aWord when the user's answer was `choice` (nothing: the word stays).
std::string Answered(std::string_view aWord, const std::optional<std::string>& choice) {
    return choice ? PassReplacement(aWord, *choice) : std::string(aWord);
}

} // namespace

std::string ResolveWord(std::string_view aWord, std::string_view aContext,
                        const TranslationSources& sources, ChoiceDialog& dialog, PassMemory* memory,
                        PassAnswers* answers) {
    if (aWord.find(kTranslationMark) != std::string_view::npos) return std::string(aWord);
    if (memory) {
        if (const std::string* known = memory->Find(aWord)) return *known;
    }

    const std::string fixed = Trim(sources.fixedTranslation(aWord));
    if (!fixed.empty()) {
        std::string replacement = PassReplacement(aWord, fixed);
        if (memory) memory->Remember(aWord, replacement);
        return replacement;
    }

    const std::string word = LCase(aWord);
    if (answers) {
        if (auto given = answers->byWord.find(word); given != answers->byWord.end()) {
            ++answers->applied;
            return Answered(aWord, given->second);
        }
    }

    // The dialog is filled only when it is shown: nobody sees it otherwise, and a pass
    // over a text whose words all have fixed translations stays a string scan.
    if (memory) memory->Clear();
    dialog.Prepare(word, LCase(aContext), sources.knownTranslations(word), word);
    const int modalResult = dialog.ShowModal();
    if (answers) ++answers->asked;
    if (modalResult == mrAbort) throw PassStopped{};
    std::optional<std::string> choice;
    // Declined, the word stays; an empty row would leave nothing but the two marks.
    if (modalResult == mrOk && !TrimView(dialog.PendingChoice()).empty())
        choice = dialog.PendingChoice();
    if (answers && dialog.AnswerForEveryOccurrence()) answers->byWord.emplace(word, choice);
    return Answered(aWord, choice);
}

namespace {

// Rebuilds a line onto the end of out: the line, padded with a space at each end, is
// cut at the pass delimiters; every word is replaced by translate(word, padded line), or
// by its replacement in the pass's memory; delimiters, runs of them included, stay
// where they stood. The pads themselves are never written, so the line keeps its own
// blanks at both ends. After an error, out ends in what was resolved followed by the
// rest of the line as it stood. padded is a buffer for the padded line, made only when
// translate needs it.
std::exception_ptr AppendRebuiltLine(std::string& out, std::string_view line,
                                     const WordTranslator& translate, const PassMemory* memory,
                                     std::string& padded) {
    padded.clear();
    std::size_t wordStart = 0;
    for (std::size_t i = 0; i <= line.size(); ++i) { // i == size: the pad at the end
        if (i < line.size() && !IsPassDelimiter(line[i])) continue;
        // Blanks are delimiters, so a word is never blank.
        const std::string_view word = line.substr(wordStart, i - wordStart);
        const std::string* known = memory && !word.empty() ? memory->Find(word) : nullptr;
        if (known) {
            out += *known;
        } else if (!word.empty()) {
            if (padded.empty()) ((padded += ' ') += line) += ' ';
            try {
                out += translate(word, padded);
            } catch (...) {
                out += line.substr(wordStart); // the rest stays as it stood
                return std::current_exception();
            }
        }
        if (i < line.size()) out += line[i];
        wordStart = i + 1;
    }
    return nullptr;
}

} // namespace

std::string ProgressText(long long line, long long lineCount) {
    return std::to_string(line * 100 / lineCount) + "%";
}

namespace {

// The text a pass works on: without the blank lines at its start and at its end. The
// lines in between keep their spaces and tabs at both ends.
std::string_view WithoutBlankEndLines(std::string_view text) {
    const auto visible = [](char c) { return !IsBlank(c); };
    const auto first = std::find_if(text.begin(), text.end(), visible);
    if (first == text.end()) return {};
    const auto last = std::find_if(text.rbegin(), text.rend(), visible).base();
    const std::size_t from =
        text.find_last_of("\r\n", static_cast<std::size_t>(first - text.begin()));
    const std::size_t to =
        text.find_first_of("\r\n", static_cast<std::size_t>(last - text.begin()));
    const std::size_t start = from == std::string_view::npos ? 0 : from + 1;
    return text.substr(start, (to == std::string_view::npos ? text.size() : to) - start);
}

} // namespace

PassResult TranslateText(std::string_view text, const WordTranslator& translate,
                         const std::function<void(const std::string&)>& showProgress,
                         const PassMemory* memory,
                         const std::function<void(std::string_view piece)>& handOut) {
    constexpr std::size_t kPiece = 64 * 1024;
    showProgress("0%");
    const std::string_view body = WithoutBlankEndLines(text);
    const std::vector<std::string_view> lines = SplitLines(body);
    const auto count = static_cast<long long>(lines.size());

    PassResult result;
    result.text.reserve(handOut ? 2 * kPiece : body.size() + body.size() / 2);
    std::string padded;
    std::string progress = "0%";
    long long percent = 0;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        if (const long long now = static_cast<long long>(l) * 100 / count; now != percent) {
            percent = now;
            progress = ProgressText(static_cast<long long>(l), count);
        }
        showProgress(progress);
        if (l > 0) result.text += "\r\n";
        if (std::exception_ptr error =
                AppendRebuiltLine(result.text, lines[l], translate, memory, padded)) {
            for (std::size_t rest = l + 1; rest < lines.size(); ++rest)
                (result.text += "\r\n") += lines[rest];
            try {
                std::rethrow_exception(error);
            } catch (const PassStopped&) {
                result.stopped = true;
            } catch (...) {
                result.error = error;
            }
            break;
        }
        if (handOut && result.text.size() >= kPiece) {
            handOut(result.text);
            result.text.clear();
        }
    }
    return result;
}
