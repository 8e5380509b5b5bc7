#include "data/vocab.h"

#include "common/app_path.h"
#include "common/files.h"
#include "common/text.h"

#include <algorithm>
#include <stdexcept>

VocabList Vocab;

namespace {

constexpr std::string_view kSeparator = "]=";

// The word of an entry "[" + word + "]=" + translation: the text between the opening
// bracket and the first "]=". Entries of another form have no word.
bool WordOf(std::string_view entry, std::string_view& word) {
    if (entry.empty() || entry[0] != '[') return false;
    const auto end = entry.find(kSeparator, 1);
    if (end == std::string_view::npos) return false;
    word = entry.substr(1, end - 1);
    return true;
}

} // namespace

int VocabList::Compare(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    int tieBreak = 0; // the first difference in lower case, used when the folds are equal
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char fa = CollationFold(a[i]), fb = CollationFold(b[i]);
        if (fa != fb) return fa < fb ? -1 : 1;
        if (tieBreak == 0) {
            const auto la = static_cast<unsigned char>(LCaseChar(a[i]));
            const auto lb = static_cast<unsigned char>(LCaseChar(b[i]));
            if (la != lb) tieBreak = la < lb ? -1 : 1;
        }
    }
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    return tieBreak;
}

std::string_view VocabList::Text(std::uint32_t id) const {
    const Span s = spans_[id];
    return std::string_view(arena_).substr(s.offset, s.length);
}

std::uint32_t VocabList::Store(std::string_view text) {
    const Span s{static_cast<std::uint32_t>(arena_.size()), static_cast<std::uint32_t>(text.size())};
    arena_.append(text);
    spans_.push_back(s);
    return static_cast<std::uint32_t>(spans_.size() - 1);
}

void VocabList::LoadFromBytes(std::string_view bytes) {
    arena_.assign(bytes);
    spans_.clear();
    list_.clear();
    changed_.clear();
    sorted_ = true;
    const char* base = arena_.data();
    for (std::string_view line : SplitLines(arena_)) {
        spans_.push_back({static_cast<std::uint32_t>(line.data() - base),
                          static_cast<std::uint32_t>(line.size())});
    }
    list_.resize(spans_.size());
    for (std::uint32_t i = 0; i < list_.size(); ++i) list_[i] = i;
    // A stable sort keeps equal lines in file order, so the first one survives unique:
    // the same list as adding the lines one by one.
    std::stable_sort(list_.begin(), list_.end(), [this](std::uint32_t a, std::uint32_t b) {
        return Compare(Text(a), Text(b)) < 0;
    });
    list_.erase(std::unique(list_.begin(), list_.end(),
                            [this](std::uint32_t a, std::uint32_t b) {
                                return Compare(Text(a), Text(b)) == 0;
                            }),
                list_.end());
    RebuildIndex();
}

std::string VocabList::ToBytes() const {
    std::size_t total = 0;
    for (std::uint32_t id : list_) total += spans_[id].length + 2;
    std::string out;
    out.reserve(total);
    for (std::uint32_t id : list_) {
        out.append(Text(id));
        out.append("\r\n");
    }
    return out;
}

void VocabList::AddEntry(std::string_view entry) {
    auto pos = std::lower_bound(list_.begin(), list_.end(), entry,
                                [this](std::uint32_t id, std::string_view e) {
                                    return Compare(Text(id), e) < 0;
                                });
    if (pos != list_.end() && Compare(Text(*pos), entry) == 0) return;
    const auto index = pos - list_.begin();
    const std::uint32_t id = Store(entry);
    list_.insert(list_.begin() + index, id);
    IndexInsert(id);
}

int VocabList::EntryCount() const { return static_cast<int>(list_.size()); }

std::string_view VocabList::EntryAt(int index) const {
    if (index < 0 || index >= EntryCount()) throw std::out_of_range("vocabulary index out of range");
    return Text(list_[static_cast<std::size_t>(index)]);
}

void VocabList::PutEntry(int index, std::string_view text) {
    if (index < 0 || index >= EntryCount()) throw std::out_of_range("vocabulary index out of range");
    auto& slot = list_[static_cast<std::size_t>(index)];
    IndexErase(slot);
    slot = Store(text);
    IndexInsert(slot);
    changed_.push_back(index);
}

void VocabList::SetSorting(bool on) {
    if (on == sorted_) return;
    sorted_ = on;
    if (!on) {
        changed_.clear();
        return;
    }
    std::sort(changed_.begin(), changed_.end());
    changed_.erase(std::unique(changed_.begin(), changed_.end()), changed_.end());
    if (changed_.size() == 1) {
        // Only one entry moved: put it where a stable sort would, after the equal
        // entries that stood before it and before those that stood after it.
        const auto k = static_cast<std::ptrdiff_t>(changed_.front());
        const std::uint32_t id = list_[static_cast<std::size_t>(k)];
        list_.erase(list_.begin() + k);
        const auto less = [this](std::uint32_t a, std::uint32_t b) {
            return Compare(Text(a), Text(b)) < 0;
        };
        auto [lo, hi] = std::equal_range(list_.begin(), list_.end(), id, less);
        const auto at = std::clamp(list_.begin() + k, lo, hi);
        list_.insert(at, id);
    } else if (!changed_.empty()) {
        std::stable_sort(list_.begin(), list_.end(), [this](std::uint32_t a, std::uint32_t b) {
            return Compare(Text(a), Text(b)) < 0;
        });
    }
    changed_.clear();
}

// The word index orders entry ids by word (exact bytes), then in vocabulary order, so
// the entries of one word form one run that is already in list order.
void VocabList::IndexInsert(std::uint32_t id) {
    std::string_view word;
    const std::string_view text = Text(id);
    if (!WordOf(text, word)) return;
    auto pos = std::lower_bound(byWord_.begin(), byWord_.end(), id,
                                [this, word, text](std::uint32_t other, std::uint32_t) {
                                    std::string_view w;
                                    WordOf(Text(other), w);
                                    if (w != word) return w < word;
                                    return Compare(Text(other), text) < 0;
                                });
    byWord_.insert(pos, id);
}

void VocabList::IndexErase(std::uint32_t id) {
    auto it = std::find(byWord_.begin(), byWord_.end(), id);
    if (it == byWord_.end()) return;
    byWord_.erase(it);
}

void VocabList::RebuildIndex() {
    byWord_.clear();
    std::string_view w;
    for (std::uint32_t id : list_)
        if (WordOf(Text(id), w)) byWord_.push_back(id);
    // list_ is in vocabulary order, so a stable sort by word keeps that order per word.
    std::stable_sort(byWord_.begin(), byWord_.end(), [this](std::uint32_t a, std::uint32_t b) {
        std::string_view wa, wb;
        WordOf(Text(a), wa);
        WordOf(Text(b), wb);
        return wa < wb;
    });
}

std::vector<std::string> VocabList::TranslationsOf(std::string_view word) const {
    // Only entries whose own word is the query's text up to its first "]=" can begin
    // with "[" + word + "]=".
    const std::string_view key = word.substr(0, word.find(kSeparator));
    const std::string prefix = "[" + std::string(word) + "]=";
    auto [lo, hi] = std::equal_range(
        byWord_.begin(), byWord_.end(), key,
        [this](const auto& a, const auto& b) {
            auto wordOf = [this](const auto& x) -> std::string_view {
                if constexpr (std::is_same_v<std::decay_t<decltype(x)>, std::string_view>) {
                    return x;
                } else {
                    std::string_view w;
                    WordOf(Text(x), w);
                    return w;
                }
            };
            return wordOf(a) < wordOf(b);
        });
    std::vector<std::string> result;
    for (auto it = lo; it != hi; ++it) {
        const std::string_view text = Text(*it);
        if (text.starts_with(prefix))
            result.emplace_back(text.substr(text.find(kSeparator) + kSeparator.size()));
    }
    return result;
}

namespace {
bool gLoadFailed = false; // the file exists but could not be read
std::string VocabFile() { return AppPath() + "default.tdv"; }
} // namespace

void LoadVocab() {
    Vocab = VocabList();
    gLoadFailed = false;
    const std::string path = VocabFile();
    if (!FileExists(path)) return;
    try {
        Vocab.LoadFromBytes(ReadWholeFile(path));
    } catch (const FileError&) {
        gLoadFailed = true;
        throw;
    }
}

void SaveVocab() {
    const std::string path = VocabFile();
    if (gLoadFailed && FileExists(path))
        throw FileError(path, "write",
                        "it could not be read when the program started, so it is not "
                        "overwritten (that would lose its entries)");
    WriteFileAtomic(path, Vocab.ToBytes());
    gLoadFailed = false;
}
