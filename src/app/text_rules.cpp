#include "app/text_rules.h"

#include "common/text.h"

std::string ClearDoubleSpaces(std::string_view text) { return Repl(text, "  ", " "); }

std::string ClearText(std::string_view text) {
    return Trim(ClearDoubleSpaces(Repl(text, "|", "")));
}

std::string WordGroup(std::string_view phrase) { return Repl(phrase, " ", "_"); }

std::string JoinWordGroup(std::string_view text, std::string_view phrase) {
    return Repl(text, phrase, WordGroup(phrase));
}
