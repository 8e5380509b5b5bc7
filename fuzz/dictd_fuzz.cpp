// dictd dictionaries: the input is split into an index and its definitions (plain or
// dictzipped). Opening either succeeds or gives a FileError; so does reading each entry,
// which then has exactly its length, the same however the reads are ordered; every
// entry parses, and its short translations are trimmed pieces without commas or
// semicolons. Read in reverse, lookups of those translations never throw.
//
// Input: a flag byte (1: dictzip, 2: also read in reverse), the index's length (two
// bytes, little-endian), the index, the definitions.
#include "common/files.h"
#include "common/text.h"
#include "dictionary/dictionary_keys.h"
#include "dictionary/dictionary_set.h"
#include "dictionary/word_suggestions.h"
#include "fuzz_check.h"

#include <string>
#include <vector>

namespace {

// Checks the entry's translations and keeps a few to look up in reverse: not those of
// the dictionary's own notes, which are no words, nor those ending in "?", which a
// lookup takes off.
void CheckTranslations(const DictionaryEntry& entry, bool word, std::vector<std::string>& kept) {
    for (const DictionarySense& sense : entry.senses) {
        for (const std::string& t : sense.shortTranslations) {
            FUZZ_CHECK(!t.empty() && t == Trim(t));
            FUZZ_CHECK(t.find_first_of(",;") == std::string::npos);
            if (word && !t.ends_with('?') && kept.size() < 16) kept.push_back(t);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    const bool dictzip = data[0] & 1, reverse = data[0] & 2;
    const std::size_t indexLength = std::min<std::size_t>(data[1] | data[2] << 8, size - 3);
    const std::string_view index = AsText(data + 3, indexLength);
    const std::string definitions(AsText(data + 3 + indexLength, size - 3 - indexLength));

    std::unique_ptr<DictdDictionary> dictionary;
    try {
        dictionary = DictdDictionary::FromBytes(index, definitions, dictzip, "fuzz.index");
    } catch (const FileError&) {
        return 0;
    }
    std::vector<std::string> translations;
    std::vector<std::string> texts(dictionary->Index().Size());
    std::vector<bool> read(texts.size());
    for (std::size_t id = 0; id < texts.size(); ++id) {
        try {
            texts[id] = dictionary->ReadEntry(id);
            read[id] = true;
        } catch (const FileError&) {
            continue;
        }
        FUZZ_CHECK(texts[id].size() == dictionary->Index().LocationAt(id).length);
        CheckTranslations(ParseDictionaryEntry(texts[id]),
                          !IsDictdMetadata(dictionary->Index().KeyAt(id)), translations);
    }
    for (std::size_t id = texts.size(); id-- > 0;) { // backwards: other chunks cached
        if (!read[id]) continue;
        try {
            FUZZ_CHECK(dictionary->ReadEntry(id) == texts[id]);
        } catch (const FileError&) {
            FUZZ_CHECK(false); // read once, it reads again
        }
    }

    if (!reverse) return 0;
    DictionarySet set;
    try {
        set.Add(DictdDictionary::FromBytes(index, definitions, dictzip, "fuzz.index"), true);
    } catch (const FileError&) {
        return 0;
    }
    for (const std::string& t : translations) {
        const DictionaryLookup lookup = LookupWordKeepingQuestionMark(set, t + "?");
        FUZZ_CHECK(lookup.errors.empty());
        FUZZ_CHECK(!lookup.hits.empty());
        for (const std::string& s : lookup.suggestions) FUZZ_CHECK(s.ends_with('?'));
        FUZZ_CHECK(HasDictionarySuggestion(set, t));
    }
    return 0;
}
