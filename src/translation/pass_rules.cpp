#include "translation/pass_rules.h"

#include "common/files.h"
#include "common/text.h"

#include <array>

namespace {

using CharSet = std::array<bool, 256>;

constexpr CharSet MakeSet(std::string_view members) {
    CharSet set{};
    for (char c : members) set[static_cast<unsigned char>(c)] = true;
    return set;
}

constexpr CharSet kPassDelimiters = MakeSet(" !\"()+,./:;[]");

// A-Z, then Ç Ñ Á À Ã Â Ä É È Ê Ë Í Ì Î Ï Ó Ò Õ Ô Ö Ú Ù Û Ü Ý Ÿ Æ Ð Ø Þ Œ.
constexpr CharSet kInitialCapitals = MakeSet(
    "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
    "\xC7\xD1\xC1\xC0\xC3\xC2\xC4\xC9\xC8\xCA\xCB\xCD\xCC\xCE\xCF\xD3"
    "\xD2\xD5\xD4\xD6\xDA\xD9\xDB\xDC\xDD\x9F\xC6\xD0\xD8\xDE\x8C");

} // namespace

bool IsPassDelimiter(char c) { return kPassDelimiters[static_cast<unsigned char>(c)]; }

bool IsInitialCapital(char c) { return kInitialCapitals[static_cast<unsigned char>(c)]; }

std::string MarkedTranslation(std::string_view aWord, std::string_view choice) {
    std::string out;
    const std::string_view trimmed = TrimView(choice);
    out.reserve(trimmed.size() + 2);
    out += kTranslationMark;
    out += trimmed;
    if (!trimmed.empty() && !aWord.empty() && IsInitialCapital(aWord.front()))
        out[1] = UCaseChar(out[1]);
    out += kTranslationMark;
    return out;
}

std::string ResolveWord(std::string_view aWord, std::string_view aContext,
                        const TranslationSources& sources, ChoiceDialog& dialog,
                        PassMemory* memory) {
    if (aWord.find(kTranslationMark) != std::string_view::npos) return std::string(aWord);
    if (memory) {
        if (auto known = memory->find(aWord); known != memory->end()) return known->second;
    }

    const std::string fixed = Trim(sources.fixedTranslation(aWord));
    if (!fixed.empty()) {
        std::string replacement = MarkedTranslation(aWord, fixed);
        if (memory) memory->emplace(aWord, replacement);
        return replacement;
    }

    // The dialog is filled only when it is shown: nobody sees it otherwise, and a pass
    // over a text whose words all have fixed translations stays a string scan.
    if (memory) memory->clear();
    const std::string word = LCase(aWord);
    dialog.Prepare(word, LCase(aContext), sources.knownTranslations(word), word);
    const int modalResult = dialog.ShowModal();
    if (modalResult == mrAbort) throw PassStopped{};
    if (modalResult != mrOk) return std::string(aWord);
    // An empty row would leave nothing but the two marks in place of the word.
    const std::string choice = dialog.PendingChoice();
    if (TrimView(choice).empty()) return std::string(aWord);
    return MarkedTranslation(aWord, choice);
}

RebuiltLine RebuildLine(std::string_view line, const WordTranslator& translate) {
    std::string padded;
    padded.reserve(line.size() + 2);
    padded += ' ';
    padded += line;
    padded += ' ';

    std::string rebuilt;
    rebuilt.reserve(padded.size() + padded.size() / 4);
    std::size_t wordStart = 0;
    for (std::size_t i = 0; i < padded.size(); ++i) {
        if (!IsPassDelimiter(padded[i])) continue;
        const std::string_view word = std::string_view(padded).substr(wordStart, i - wordStart);
        if (TrimView(word).empty()) {
            rebuilt += word;
        } else {
            try {
                rebuilt += translate(word, padded);
            } catch (...) {
                // Keep what was resolved; the rest of the line stays as it stood. The
                // pads are the first and the last character of the joined text.
                std::string partial = rebuilt;
                partial.append(padded, wordStart);
                return {partial.substr(1, partial.size() - 2), std::current_exception()};
            }
        }
        rebuilt += padded[i];
        wordStart = i + 1;
    }
    return {Trim(rebuilt), nullptr};
}

std::string ProgressText(long long line, long long lineCount) {
    return std::to_string(line * 100 / lineCount) + "%";
}

PassResult TranslateText(std::string_view text, const WordTranslator& translate,
                         const std::function<void(const std::string&)>& showProgress) {
    showProgress("0%");
    const std::string trimmed = Trim(text) + " ";
    const std::vector<std::string_view> lines = SplitLines(trimmed);
    const auto count = static_cast<long long>(lines.size());

    PassResult result;
    result.lines.reserve(lines.size());
    for (std::size_t l = 0; l < lines.size(); ++l) {
        showProgress(ProgressText(static_cast<long long>(l), count));
        RebuiltLine rebuilt = RebuildLine(lines[l], translate);
        result.lines.push_back(std::move(rebuilt.text));
        if (rebuilt.error) {
            result.lines.insert(result.lines.end(), lines.begin() + static_cast<std::ptrdiff_t>(l) + 1,
                                lines.end());
            // The space added to the end of the text only served the cutting of words:
            // a pass that ends early leaves the text's last word as it stood.
            result.lines.back().pop_back();
            try {
                std::rethrow_exception(rebuilt.error);
            } catch (const PassStopped&) {
                result.stopped = true;
            } catch (...) {
                result.error = rebuilt.error;
            }
            break;
        }
    }
    return result;
}
