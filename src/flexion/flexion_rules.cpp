#include "flexion/flexion_rules.h"

#include "common/text.h"

#include <array>

namespace {

struct VerbClass {
    std::string_view test; // found in the marked word
    std::array<std::string_view, 7> endings;
};

// Tested in this order: the first that matches wins.
constexpr std::array<VerbClass, 3> kVerbClasses = {{
    {"ar|", {"o", "a", "amos", "am", "ei", "ou", "aram"}},
    {"er|", {"o", "e", "emos", "em", "i", "eu", "eram"}},
    {"ir|", {"o", "e", "imos", "em", "i", "iu", "iram"}},
}};

} // namespace

std::string Plural(std::string_view word) {
    std::string p = std::string(word) + "s|";
    p = Repl(p, "ls|", "is");
    p = Repl(p, "rs|", "res");
    return Repl(p, "|", "");
}

std::string Feminine(std::string_view word) {
    if (word.empty()) return {};
    return std::string(word.substr(0, word.size() - 1)) + "a";
}

std::vector<std::string> NominalForms(std::string_view word, bool gender, bool number) {
    std::vector<std::string> forms{std::string(word)};
    if (number) forms.push_back(Plural(word));
    if (gender && !word.empty()) {
        const std::string feminine = Feminine(word);
        forms.push_back(feminine);
        if (number) forms.push_back(feminine + "s");
    }
    return forms;
}

std::string MarkedWord(std::string_view word) { return std::string(word) + "|"; }

std::vector<std::string> VerbalForms(std::string_view word) {
    std::vector<std::string> forms{std::string(word)};
    const std::string marked = MarkedWord(word);
    for (const VerbClass& verbClass : kVerbClasses) {
        if (marked.find(verbClass.test) == std::string::npos) continue;
        // A match means the word is at least two characters long.
        const std::string_view root = word.substr(0, word.size() - 2);
        for (std::string_view ending : verbClass.endings)
            forms.push_back(std::string(root) + std::string(ending));
        break;
    }
    return forms;
}
