#include "flexion/flexion_rules.h"

#include "common/text.h"
#include "flexion/inflection_endings.h"

namespace {

// What marks the end of the word while the plural and the verb class are found.
constexpr std::string_view kEndMark = "|";

std::string Joined(std::string_view a, std::string_view b, std::string_view c = {}) {
    std::string out;
    out.reserve(a.size() + b.size() + c.size());
    return out.append(a).append(b).append(c);
}

} // namespace

// The word marked at its end and followed by the plain ending, then each other rule as
// one replacement over the whole string ("ls|" -> "is", "rs|" -> "res"), then the mark
// removed.
std::string Plural(std::string_view word) {
    std::string p = Joined(word, kPluralEnding, kEndMark);
    for (const EndingRule& rule : kPluralRules) {
        if (rule.base.empty()) continue;
        p = Repl(p, Joined(rule.base, kPluralEnding, kEndMark), rule.form);
    }
    return Repl(p, kEndMark, "");
}

std::string Feminine(std::string_view word) {
    if (word.empty()) return {};
    return Joined(word.substr(0, word.size() - 1), kFeminineRule.form);
}

std::vector<std::string> NominalForms(std::string_view word, bool gender, bool number) {
    std::vector<std::string> forms{std::string(word)};
    if (number) forms.push_back(Plural(word));
    if (gender && !word.empty()) {
        const std::string feminine = Feminine(word);
        forms.push_back(feminine);
        if (number) forms.push_back(Joined(feminine, kPluralEnding));
    }
    return forms;
}

std::string MarkedWord(std::string_view word) { return Joined(word, kEndMark); }

std::vector<std::string> VerbalForms(std::string_view word) {
    std::vector<std::string> forms{std::string(word)};
    const std::string marked = MarkedWord(word);
    for (const VerbClass& verbClass : kVerbClasses) {
        if (marked.find(Joined(verbClass.infinitive, kEndMark)) == std::string::npos) continue;
        // A match means the word is at least as long as the ending.
        const std::string_view root = word.substr(0, word.size() - verbClass.infinitive.size());
        for (std::string_view ending : verbClass.endings)
            forms.push_back(std::string(root) + std::string(ending));
        break;
    }
    return forms;
}
