#include "vocabulary/glossary.h"

#include "common/cp1252.h"
#include "common/files.h"
#include "common/text.h"
#include "common/word_pick_rules.h"
#include "data/text_file.h"
#include "vocabulary/delimited_text.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <unordered_map>

bool IsGlossaryBoundary(char c) { return IsBlank(c) || IsPassDelimiter(c) || IsPickBoundary(c); }

namespace {

// Calls f(word, line, start) for every word of the text that is not translated yet.
template <class F> void ForEachWord(std::string_view text, F f) {
    for (std::string_view line : SplitLines(text)) {
        std::size_t i = 0;
        while (i < line.size()) {
            if (IsGlossaryBoundary(line[i])) {
                ++i;
                continue;
            }
            const std::size_t start = i;
            while (i < line.size() && !IsGlossaryBoundary(line[i])) ++i;
            const std::string_view word = line.substr(start, i - start);
            if (word.find(kTranslationMark) == std::string_view::npos) f(word, line, start);
        }
    }
}

bool EndsSentence(std::string_view line, std::size_t i) {
    const char c = line[i];
    const bool mark = c == '.' || c == '!' || c == '?' || c == '\x85'; // 0x85: the ellipsis
    return mark && (i + 1 == line.size() || IsBlank(line[i + 1]));
}

} // namespace

namespace {

// The bytes that do not go over as they are: the four of HTML's markup, and those above
// ASCII, which become UTF-8.
const std::array<bool, 256> kHtmlSpecial = [] {
    std::array<bool, 256> t{};
    for (std::size_t c = 0x80; c < t.size(); ++c) t[c] = true;
    for (const char c : {'&', '<', '>', '"'}) t[static_cast<unsigned char>(c)] = true;
    return t;
}();

template <std::size_t N> char* Put(char* out, const char (&text)[N]) {
    std::memcpy(out, text, N - 1);
    return out + N - 1;
}

} // namespace

char* WriteHtml(char* out, std::string_view text) {
    for (const char c : text) {
        if (!kHtmlSpecial[static_cast<unsigned char>(c)])
            *out++ = c;
        else if (c == '&')
            out = Put(out, "&amp;");
        else if (c == '<')
            out = Put(out, "&lt;");
        else if (c == '>')
            out = Put(out, "&gt;");
        else if (c == '"')
            out = Put(out, "&quot;");
        else
            out = WriteUtf8Char(out, c); // 4 bytes written, at most 3 kept: room enough
    }
    return out;
}

void AppendHtml(std::string& out, std::string_view text) {
    // Plain ASCII goes over as it is: a page of a whole text is mostly that.
    if (std::none_of(text.begin(), text.end(),
                     [](char c) { return kHtmlSpecial[static_cast<unsigned char>(c)]; })) {
        out += text;
        return;
    }
    const std::size_t at = out.size();
    out.resize(at + kHtmlRoom * text.size());
    out.resize(static_cast<std::size_t>(WriteHtml(out.data() + at, text) - out.data()));
}

std::unordered_set<std::string> WordsOfText(std::string_view text) {
    std::unordered_set<std::string> words;
    ForEachWord(text, [&words](std::string_view word, std::string_view, std::size_t) {
        words.insert(LCase(word));
    });
    return words;
}

std::string SentenceAround(std::string_view line, std::size_t start, std::size_t length) {
    std::size_t from = 0;
    for (std::size_t i = start; i-- > 0;)
        if (EndsSentence(line, i)) {
            from = i + 1;
            break;
        }
    std::size_t to = line.size();
    for (std::size_t i = start + length; i < line.size(); ++i)
        if (EndsSentence(line, i)) {
            to = i + 1;
            break;
        }
    return Trim(line.substr(from, to - from));
}

std::vector<GlossaryEntry> BuildGlossary(std::string_view text, const TranslationSources& sources) {
    std::vector<GlossaryEntry> glossary;
    std::unordered_set<std::string> seen;
    ForEachWord(text, [&](std::string_view found, std::string_view line, std::size_t start) {
        std::string word = LCase(found);
        if (!seen.insert(word).second) return;
        GlossaryEntry entry;
        entry.translation = Trim(sources.fixedTranslation(word));
        entry.source = GlossaryEntry::Fixed;
        if (entry.translation.empty()) {
            entry.source = GlossaryEntry::Vocabulary;
            for (const std::string& t : sources.knownTranslations(word)) {
                if (TrimView(t).empty()) continue;
                if (!entry.translation.empty()) entry.translation += "; ";
                entry.translation += t;
            }
        }
        if (entry.translation.empty()) return;
        entry.word = std::move(word);
        entry.example = SentenceAround(line, start, found.size());
        glossary.push_back(std::move(entry));
    });
    return glossary;
}

std::string GlossaryTsv(const std::vector<GlossaryEntry>& glossary) {
    std::string out;
    for (const GlossaryEntry& e : glossary) {
        for (const std::string* text : {&e.word, &e.translation, &e.example}) {
            AppendField(out, *text, '\t', true);
            out += text == &e.example ? '\n' : '\t';
        }
    }
    return out;
}

std::string GlossaryHtml(const std::vector<GlossaryEntry>& glossary, std::string_view title) {
    std::string out = "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>";
    AppendHtml(out, title);
    out += "</title>\n<style>\n"
           "body { font-family: sans-serif; margin: 2em; }\n"
           "table { border-collapse: collapse; width: 100%; }\n"
           "th, td { border-bottom: 1px solid #bbb; padding: 0.3em 0.6em; text-align: left; "
           "vertical-align: top; }\n"
           "tr { page-break-inside: avoid; }\n"
           "</style>\n</head>\n<body>\n<h1>";
    AppendHtml(out, title);
    out += "</h1>\n<table>\n<tr><th>Word</th><th>Translation</th><th>Example</th></tr>\n";
    for (const GlossaryEntry& e : glossary) {
        out += "<tr><td>";
        AppendHtml(out, e.word);
        out += "</td><td>";
        AppendHtml(out, e.translation);
        out += "</td><td>";
        // The word in bold where it first stands as a word of its own in the example.
        const std::string lower = LCase(e.example);
        std::size_t at = 0;
        for (at = lower.find(e.word); at != std::string::npos; at = lower.find(e.word, at + 1)) {
            const std::size_t end = at + e.word.size();
            if ((at == 0 || IsGlossaryBoundary(lower[at - 1])) &&
                (end == lower.size() || IsGlossaryBoundary(lower[end])))
                break;
        }
        if (at == std::string::npos) {
            AppendHtml(out, e.example);
        } else {
            const std::string_view ex = e.example;
            AppendHtml(out, ex.substr(0, at));
            out += "<b>";
            AppendHtml(out, ex.substr(at, e.word.size()));
            out += "</b>";
            AppendHtml(out, ex.substr(at + e.word.size()));
        }
        out += "</td></tr>\n";
    }
    out += "</table>\n</body>\n</html>\n";
    return out;
}
