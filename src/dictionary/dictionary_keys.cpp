#include "dictionary/dictionary_keys.h"

#include "common/text.h"
#include "data/text_file.h"

namespace {

// Letters and digits of Windows-1252: those with a case, and the few without one.
bool IsLetterOrDigit(char c) {
    const auto b = static_cast<unsigned char>(c);
    if ((b >= '0' && b <= '9') || cp1252::kLower[b] != b || cp1252::kUpper[b] != b) return true;
    return b == 0x83 || b == 0xAA || b == 0xB5 || b == 0xBA || b == 0xDF; // ƒ ª µ º ß
}

} // namespace

std::optional<std::string> Cp1252FromUtf8(std::string_view utf8) {
    std::string out;
    if (Utf8ToCp1252(utf8, out) != 0) return std::nullopt;
    return out;
}

std::string DictionaryKey(std::string_view word) {
    std::string key = LCase(TrimView(word));
    for (char& c : key)
        if (c == '_') c = ' ';
    return key;
}

std::string DictdSearchForm(std::string_view key) {
    std::string out;
    out.reserve(key.size());
    for (char c : key)
        if (c == ' ' || c == '\t' || IsLetterOrDigit(c)) out += c;
    return out;
}

bool IsDictdMetadata(std::string_view key) {
    return key.starts_with("00database") || key.starts_with("00-database");
}
