#include "dictionary/dictionary_set.h"

#include "common/files.h"
#include "common/text.h"
#include "dictionary/dictionary_keys.h"

#include <algorithm>
#include <numeric>
#include <set>
#include <utility>

namespace {

void AddSuggestion(std::vector<std::string>& suggestions, const std::string& suggestion) {
    const std::string lower = LCase(suggestion);
    if (std::none_of(suggestions.begin(), suggestions.end(),
                     [&](const std::string& s) { return LCase(s) == lower; }))
        suggestions.push_back(suggestion);
}

bool GivesTranslation(const DictionaryEntry& entry, std::string_view key) {
    for (const DictionarySense& sense : entry.senses)
        for (const std::string& translation : sense.shortTranslations)
            if (DictionaryKey(translation) == key) return true;
    return false;
}

// The entries parsed, in the order of `ids`, read in the order of the definitions: the
// entries that share a chunk inflate it once, and only as far as the last one needs.
std::vector<DictionaryEntry> ReadEntries(DictdDictionary& dictionary,
                                         const std::vector<std::size_t>& ids) {
    std::vector<std::size_t> order(ids.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return dictionary.Index().LocationAt(ids[a]).offset <
               dictionary.Index().LocationAt(ids[b]).offset;
    });
    std::vector<DictionaryEntry> entries(ids.size());
    for (std::size_t i : order) entries[i] = ParseDictionaryEntry(dictionary.ReadEntry(ids[i]));
    return entries;
}

} // namespace

DictionarySet::DictionarySet() = default;
DictionarySet::~DictionarySet() = default;
DictionarySet::DictionarySet(DictionarySet&&) noexcept = default;
DictionarySet& DictionarySet::operator=(DictionarySet&&) noexcept = default;

void DictionarySet::Add(std::unique_ptr<DictdDictionary> dictionary, bool reverse) {
    Member member{std::move(dictionary), nullptr};
    if (reverse) {
        member.reverse = std::make_unique<ReverseIndex>(ReverseIndex::Build(*member.dictionary));
        member.dictionary->ForgetHeadwords();
        member.dictionary->FreeInflater();
    }
    members_.push_back(std::move(member));
}

DictionaryLookup DictionarySet::Lookup(std::span<const std::string> candidates,
                                       std::size_t maxSuggestions) {
    DictionaryLookup result;
    std::set<std::pair<std::size_t, std::size_t>> seen; // (dictionary, entry)
    std::vector<bool> failed(members_.size());
    for (const std::string& candidate : candidates) {
        const std::string key = DictionaryKey(candidate);
        if (key.empty()) continue;
        for (std::size_t i = 0; i < members_.size(); ++i) {
            if (failed[i] || result.suggestions.size() >= maxSuggestions) continue;
            Member& member = members_[i];
            std::vector<std::size_t> ids;
            if (member.reverse) {
                ids = member.reverse->Candidates(key);
            } else {
                const auto [first, last] = member.dictionary->Find(candidate);
                for (std::size_t id = first; id < last; ++id) ids.push_back(id);
            }
            std::erase_if(ids, [&](std::size_t id) { return !seen.insert({i, id}).second; });
            std::vector<DictionaryEntry> entries;
            try {
                entries = ReadEntries(*member.dictionary, ids);
            } catch (const FileError& e) {
                failed[i] = true;
                result.errors.push_back(e.what());
                continue;
            }
            for (DictionaryEntry& entry : entries) {
                DictionaryHit hit{i, candidate, member.reverse != nullptr, std::move(entry)};
                if (hit.reverse) {
                    if (!GivesTranslation(hit.entry, key)) continue;
                    if (auto headword = Cp1252FromUtf8(hit.entry.headwordUtf8))
                        AddSuggestion(result.suggestions, *headword);
                } else {
                    for (const DictionarySense& sense : hit.entry.senses)
                        for (const std::string& translation : sense.shortTranslations)
                            AddSuggestion(result.suggestions, translation);
                }
                result.hits.push_back(std::move(hit));
            }
        }
    }
    for (Member& member : members_) member.dictionary->FreeInflater();
    return result;
}

bool DictionarySet::HasEntry(std::string_view word) const {
    const std::string key = DictionaryKey(word);
    if (key.empty()) return false;
    return std::any_of(members_.begin(), members_.end(), [&](const Member& m) {
        if (m.reverse) return m.reverse->Contains(key);
        const auto [first, last] = m.dictionary->Find(word);
        return first < last;
    });
}

std::optional<std::pair<std::size_t, std::uint32_t>>
DictionarySet::FirstEntryPlace(std::string_view word) const {
    const std::string key = DictionaryKey(word);
    if (key.empty()) return std::nullopt;
    for (std::size_t i = 0; i < members_.size(); ++i) {
        const Member& m = members_[i];
        std::optional<std::size_t> id;
        if (m.reverse) {
            const std::vector<std::size_t> ids = m.reverse->Candidates(key);
            if (!ids.empty()) id = ids.front();
        } else if (const auto [first, last] = m.dictionary->Find(word); first < last) {
            id = first;
        }
        if (id) return std::pair{i, m.dictionary->Index().LocationAt(*id).offset};
    }
    return std::nullopt;
}

std::size_t DictionarySet::MemoryBytes() const {
    std::size_t bytes = 0;
    for (const Member& m : members_)
        bytes += m.dictionary->MemoryBytes() + (m.reverse ? m.reverse->MemoryBytes() : 0);
    return bytes;
}

LoadedDictionaries LoadDictionaries(const std::vector<DictionaryChoice>& choice) {
    LoadedDictionaries loaded;
    for (const DictionaryChoice& chosen : choice) {
        try {
            loaded.set.Add(DictdDictionary::Open(chosen.indexPath), chosen.reverse);
        } catch (const FileError& e) {
            loaded.errors.push_back(e.what());
        }
    }
    return loaded;
}
