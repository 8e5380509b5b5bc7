#include "dictionary/dictionary_entry.h"

#include "common/text.h"
#include "dictionary/dictionary_keys.h"

#include <algorithm>
#include <cctype>

namespace {

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), s.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The text with every run of blanks made one space, and none at the ends.
std::string Squeezed(std::string_view s) {
    std::string out;
    for (char c : TrimView(s)) {
        if (IsBlank(c) && !out.empty() && out.back() == ' ') continue;
        out += IsBlank(c) ? ' ' : c;
    }
    return out;
}

// The text without what stands in (), [], {} or <>, however nested; an opening bracket
// that is never closed hides the rest.
std::string WithoutNotes(std::string_view s) {
    std::string out;
    int depth = 0;
    for (char c : s) {
        if (c == '(' || c == '[' || c == '{' || c == '<') {
            ++depth;
        } else if (c == ')' || c == ']' || c == '}' || c == '>') {
            if (depth > 0) --depth;
        } else if (depth == 0) {
            out += c;
        }
    }
    return out;
}

// The length of a sense number "12. " at the start of s (the digits, the full stop and
// the blanks after it), or 0. A number at the very end ("12.") counts too.
std::size_t SenseNumberLength(std::string_view s, unsigned* number = nullptr) {
    std::size_t i = 0;
    unsigned value = 0;
    while (i < s.size() && i < 4 && IsDigit(s[i])) value = value * 10 + unsigned(s[i++] - '0');
    if (i == 0 || i >= s.size() || s[i] != '.') return 0;
    ++i;
    if (i < s.size() && !IsBlank(s[i])) return 0;
    while (i < s.size() && IsBlank(s[i])) ++i;
    if (number) *number = value;
    return i;
}

// The items of a "Synonyms: {a}, {b}" or "see: {c}" line: what stands in braces, or
// else the text after the colon split at commas.
std::vector<std::string> ReferenceItems(std::string_view rest) {
    std::vector<std::string> items;
    for (std::size_t open = rest.find('{'); open != std::string_view::npos;
         open = rest.find('{', open + 1)) {
        const std::size_t close = rest.find('}', open);
        if (close == std::string_view::npos) break;
        items.push_back(Squeezed(rest.substr(open + 1, close - open - 1)));
    }
    if (items.empty()) {
        for (std::size_t start = 0; start <= rest.size();) {
            std::size_t end = rest.find(',', start);
            if (end == std::string_view::npos) end = rest.size();
            if (std::string item = Squeezed(rest.substr(start, end - start)); !item.empty())
                items.push_back(std::move(item));
            start = end + 1;
        }
    }
    std::erase(items, std::string());
    return items;
}

void ParseHeadwordLine(std::string_view line, DictionaryEntry& entry) {
    // The <...> tags are grammar; the rest is the headword and the IPA between slashes.
    std::string rest;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const std::size_t close = line[i] == '<' ? line.find('>', i) : std::string_view::npos;
        if (close == std::string_view::npos) {
            rest += line[i];
            continue;
        }
        entry.grammarUtf8.push_back(Squeezed(line.substr(i + 1, close - i - 1)));
        i = close;
    }
    // The IPA is the last /.../ whose opening slash starts a word: a headword may hold
    // slashes of its own ("and/or").
    const std::size_t close = rest.rfind('/');
    const std::size_t open =
        close == std::string::npos || close == 0 ? std::string::npos : rest.rfind('/', close - 1);
    if (open != std::string::npos && (open == 0 || IsBlank(rest[open - 1]))) {
        entry.pronunciationUtf8 =
            Squeezed(std::string_view(rest).substr(open + 1, close - open - 1));
        rest.erase(open);
    }
    entry.headwordUtf8 = Squeezed(rest);
}

// Splits a line of senses at its numbers: "1. hole, pit 2. cave" gives two senses. A
// number inside a line starts a sense only when it is the next one ("2." after "1.").
void AddSenses(std::string_view line, DictionaryEntry& entry) {
    unsigned number = 0;
    const std::size_t numberLength = SenseNumberLength(line, &number);
    if (numberLength == 0) {
        entry.senses.push_back({Squeezed(line), {}, {}, {}});
        return;
    }
    line.remove_prefix(numberLength);
    for (;;) {
        std::size_t next = std::string_view::npos;
        for (std::size_t i = 1; i < line.size(); ++i) {
            unsigned following = 0;
            if (IsBlank(line[i - 1]) && SenseNumberLength(line.substr(i), &following) > 0 &&
                following == number + 1) {
                next = i;
                break;
            }
        }
        entry.senses.push_back({Squeezed(line.substr(0, next)), {}, {}, {}});
        if (next == std::string_view::npos) return;
        line.remove_prefix(next);
        line.remove_prefix(SenseNumberLength(line, &number));
    }
}

} // namespace

std::vector<std::string> ShortTranslations(std::string_view senseUtf8) {
    std::vector<std::string> out;
    const std::string text = WithoutNotes(senseUtf8);
    for (std::size_t start = 0; start <= text.size();) {
        std::size_t end = text.find_first_of(",;", start);
        if (end == std::string::npos) end = text.size();
        std::string piece = Squeezed(std::string_view(text).substr(start, end - start));
        start = end + 1;
        // A sense number written against its text ("10.preferably").
        std::size_t digits = 0;
        while (digits < piece.size() && IsDigit(piece[digits])) ++digits;
        if (digits > 0 && digits + 1 < piece.size() && piece[digits] == '.' &&
            !IsDigit(piece[digits + 1]))
            piece = Squeezed(std::string_view(piece).substr(digits + 1));
        if (piece.empty()) continue;
        auto translation = Cp1252FromUtf8(piece);
        if (translation && std::find(out.begin(), out.end(), *translation) == out.end())
            out.push_back(std::move(*translation));
    }
    return out;
}

DictionaryEntry ParseDictionaryEntry(std::string_view textUtf8) {
    DictionaryEntry entry;
    entry.textUtf8 = std::string(textUtf8);
    bool headwordSeen = false;
    for (std::size_t pos = 0; pos < textUtf8.size();) {
        std::size_t end = textUtf8.find('\n', pos);
        if (end == std::string_view::npos) end = textUtf8.size();
        const std::string_view raw = textUtf8.substr(pos, end - pos);
        pos = end + 1;
        const std::string_view line = TrimView(raw);
        if (line.empty()) continue;
        if (!headwordSeen) {
            ParseHeadwordLine(line, entry);
            headwordSeen = true;
            continue;
        }
        DictionarySense* last = entry.senses.empty() ? nullptr : &entry.senses.back();
        if (StartsWithNoCase(line, "Note:")) {
            if (last) last->notesUtf8.push_back(Squeezed(line.substr(5)));
        } else if (line.front() == '"') {
            if (last) last->examplesUtf8.push_back(std::string(line));
        } else if (StartsWithNoCase(line, "Synonym:") || StartsWithNoCase(line, "Synonyms:")) {
            const auto items = ReferenceItems(line.substr(line.find(':') + 1));
            entry.synonymsUtf8.insert(entry.synonymsUtf8.end(), items.begin(), items.end());
        } else if (StartsWithNoCase(line, "see:") || StartsWithNoCase(line, "see also:")) {
            const auto items = ReferenceItems(line.substr(line.find(':') + 1));
            entry.seeAlsoUtf8.insert(entry.seeAlsoUtf8.end(), items.begin(), items.end());
        } else if (StartsWithNoCase(line, "Antonym:") || StartsWithNoCase(line, "Antonyms:")) {
            // Words of the opposite meaning are no translations.
        } else {
            AddSenses(line, entry);
        }
    }
    for (DictionarySense& sense : entry.senses)
        sense.shortTranslations = ShortTranslations(sense.textUtf8);
    std::erase_if(entry.senses, [](const DictionarySense& s) { return s.textUtf8.empty(); });
    return entry;
}
