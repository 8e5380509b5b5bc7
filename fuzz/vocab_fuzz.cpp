// The vocabulary file: load -> save -> load gives the same entries, the list is sorted
// and free of case duplicates, and every lookup equals a scan of the whole list.
#include "data/vocab.h"
#include "fuzz_check.h"

#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    VocabList v;
    v.LoadFromBytes(std::string(AsText(data, size)));
    const std::string saved = v.ToBytes();
    VocabList again;
    again.LoadFromBytes(saved);
    FUZZ_CHECK(again.ToBytes() == saved);
    for (int i = 1; i < v.EntryCount(); ++i)
        FUZZ_CHECK(VocabList::Compare(v.EntryAt(i - 1), v.EntryAt(i)) < 0);

    // Lookups of every word in the list, and of a few that are not.
    std::vector<std::string> words{"", "a", "]="};
    for (int i = 0; i < v.EntryCount() && i < 64; ++i) {
        const std::string_view e = v.EntryAt(i);
        const auto end = e.find("]=");
        if (!e.empty() && e[0] == '[' && end != std::string_view::npos)
            words.emplace_back(e.substr(1, end - 1));
        words.emplace_back(e.substr(0, e.size() / 2));
    }
    for (const std::string& word : words) {
        const std::string prefix = "[" + word + "]=";
        std::vector<std::string> scan;
        for (int i = 0; i < v.EntryCount(); ++i) {
            const std::string_view e = v.EntryAt(i);
            if (e.starts_with(prefix)) scan.emplace_back(e.substr(e.find("]=") + 2));
        }
        FUZZ_CHECK(v.TranslationsOf(word) == scan);
    }

    // Adding entries keeps the list sorted and the duplicate rule.
    const int before = v.EntryCount();
    v.AddEntry(AsText(data, size / 3));
    v.AddEntry(AsText(data, size / 3));
    FUZZ_CHECK(v.EntryCount() <= before + 1);
    for (int i = 1; i < v.EntryCount(); ++i)
        FUZZ_CHECK(VocabList::Compare(v.EntryAt(i - 1), v.EntryAt(i)) < 0);
    return 0;
}
