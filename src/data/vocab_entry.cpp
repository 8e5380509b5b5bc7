#include "data/vocab_entry.h"

std::string TranslationEntry(std::string_view word, std::string_view translation) {
    std::string entry;
    entry.reserve(kEntryStart.size() + word.size() + kWordEnd.size() + translation.size());
    entry.append(kEntryStart).append(word).append(kWordEnd).append(translation);
    return entry;
}

std::string EntryPrefix(std::string_view word) { return TranslationEntry(word, ""); }

std::optional<EntryParts> SplitEntry(std::string_view entry) {
    if (!entry.starts_with(kEntryStart)) return std::nullopt;
    const std::size_t end = entry.find(kWordEnd, kEntryStart.size());
    if (end == std::string_view::npos) return std::nullopt;
    return EntryParts{entry.substr(kEntryStart.size(), end - kEntryStart.size()),
                      entry.substr(end + kWordEnd.size())};
}
