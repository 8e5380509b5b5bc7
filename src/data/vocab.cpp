#include "data/config_names.h"
#include "data/vocab.h"

#include "common/app_path.h"
#include "common/files.h"
#include "data/vocab_file_guard.h"
#include "data/vocab_order.h"

#include <algorithm>
#include <stdexcept>

VocabList Vocab;

VocabList::VocabList(const VocabList& other)
    : store_(other.store_), list_(other.list_), changed_(other.changed_), sorted_(other.sorted_),
      changes_(other.changes_) {
    index_.Rebuild(list_);
}

VocabList& VocabList::operator=(const VocabList& other) {
    store_ = other.store_;
    list_ = other.list_;
    changed_ = other.changed_;
    sorted_ = other.sorted_;
    changes_ = other.changes_;
    index_.Rebuild(list_);
    return *this;
}

int VocabList::Compare(std::string_view a, std::string_view b) { return VocabCompare(a, b); }

void VocabList::LoadFromBytes(std::string bytes) {
    store_.AdoptLines(std::move(bytes));
    changed_.clear();
    changes_.clear();
    sorted_ = true;
    list_.resize(store_.Size());
    for (Id i = 0; i < list_.size(); ++i) list_[i] = i;
    // Ties keep file order, so the first of several equal lines survives unique: the
    // same list as adding the lines one by one.
    SortByKey(list_, [this](Id id) { return FoldKey(Text(id)); },
              [this](Id a, Id b) { return Compare(Text(a), Text(b)); });
    list_.erase(std::unique(list_.begin(), list_.end(),
                            [this](Id a, Id b) { return Compare(Text(a), Text(b)) == 0; }),
                list_.end());
    store_.Compact(list_);
    for (Id i = 0; i < list_.size(); ++i) list_[i] = i;
    index_.Rebuild(list_);
}

std::string VocabList::ToBytes() const {
    std::string out;
    for (Id id : list_) {
        out.append(Text(id));
        out.append("\r\n");
    }
    return out;
}

void VocabList::WriteTo(AtomicFileWriter& out) const {
    for (Id id : list_) {
        out.Write(Text(id));
        out.Write("\r\n");
    }
}

void VocabList::AddEntry(std::string_view entry) {
    auto pos = std::lower_bound(list_.begin(), list_.end(), entry, [this](Id id, std::string_view e) {
        return Compare(Text(id), e) < 0;
    });
    if (pos != list_.end() && Compare(Text(*pos), entry) == 0) return;
    const auto at = pos - list_.begin();
    const Id id = store_.Add(entry);
    list_.insert(list_.begin() + at, id);
    index_.Insert(id);
    changes_[std::string(entry)] = true;
}

void VocabList::AddEntries(const std::vector<std::string>& entries) {
    std::vector<Id> fresh;
    fresh.reserve(entries.size());
    for (const std::string& e : entries) fresh.push_back(store_.Add(e));
    // Of several new entries that compare equal the first stays, as it would one by one.
    SortByKey(fresh, [this](Id id) { return FoldKey(Text(id)); },
              [this](Id a, Id b) { return Compare(Text(a), Text(b)); });
    fresh.erase(std::unique(fresh.begin(), fresh.end(),
                            [this](Id a, Id b) { return Compare(Text(a), Text(b)) == 0; }),
                fresh.end());
    // Each new entry's place is searched from the last one's, galloping, so a few new
    // entries cost a few comparisons each and the held ones are copied in runs.
    std::vector<Id> merged, taken;
    merged.reserve(list_.size() + fresh.size());
    auto held = list_.begin();
    const auto less = [this](Id a, Id b) { return Less(a, b); };
    for (Id id : fresh) {
        std::size_t step = 1;
        auto lo = held, hi = held;
        while (hi != list_.end() && Less(*hi, id)) {
            lo = hi + 1;
            hi = step < static_cast<std::size_t>(list_.end() - hi) ? hi + static_cast<std::ptrdiff_t>(step) : list_.end();
            step *= 2;
        }
        const auto at = std::lower_bound(lo, hi, id, less);
        merged.insert(merged.end(), held, at);
        held = at;
        if (held == list_.end() || Less(id, *held)) { // not held yet
            merged.push_back(id);
            taken.push_back(id);
        }
    }
    merged.insert(merged.end(), held, list_.end());
    list_ = std::move(merged);
    index_.InsertMany(std::move(taken));
}

int VocabList::EntryCount() const { return static_cast<int>(list_.size()); }

std::string_view VocabList::EntryAt(int index) const {
    if (index < 0 || index >= EntryCount()) throw std::out_of_range("vocabulary index out of range");
    return Text(list_[static_cast<std::size_t>(index)]);
}

void VocabList::PutEntry(int index, std::string_view text) {
    if (index < 0 || index >= EntryCount()) throw std::out_of_range("vocabulary index out of range");
    Id& slot = list_[static_cast<std::size_t>(index)];
    changes_[std::string(Text(slot))] = false;
    changes_[std::string(text)] = true;
    index_.Erase(slot);
    slot = store_.Add(text);
    index_.Insert(slot);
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
    const auto less = [this](Id a, Id b) { return Less(a, b); };
    if (changed_.size() == 1) {
        // Only one entry moved: put it where a stable sort would, after the equal
        // entries that stood before it and before those that stood after it.
        const auto k = static_cast<std::ptrdiff_t>(changed_.front());
        const Id id = list_[static_cast<std::size_t>(k)];
        list_.erase(list_.begin() + k);
        auto [lo, hi] = std::equal_range(list_.begin(), list_.end(), id, less);
        list_.insert(std::clamp(list_.begin() + k, lo, hi), id);
    } else if (!changed_.empty()) {
        std::stable_sort(list_.begin(), list_.end(), less);
    }
    changed_.clear();
}

std::vector<std::string> VocabList::TranslationsOf(std::string_view word) const {
    // Only entries whose own word is the query up to its first "]=" can begin with
    // "[" + word + "]=".
    const std::string_view key = word.substr(0, word.find("]="));
    const std::string prefix = "[" + std::string(word) + "]=";
    std::vector<std::string> result;
    for (Id id : index_.EntriesOf(key)) {
        const std::string_view text = Text(id);
        if (text.starts_with(prefix)) result.emplace_back(text.substr(text.find("]=") + 2));
    }
    return result;
}

namespace {
bool gLoadFailed = false; // the file exists but could not be read
std::string VocabFile() { return DataFilePath(kVocabFileName); }
} // namespace

void LoadVocab() {
    Vocab = VocabList();
    gLoadFailed = false;
    const std::string path = VocabFile();
    VocabFileLoaded(path, Vocab);
    if (!PathExists(path)) return; // a folder or FIFO in its place is refused by the read
    try {
        Vocab.LoadFromBytes(ReadWholeFile(path));
    } catch (const FileError&) {
        gLoadFailed = true;
        throw;
    }
    VocabFileLoaded(path, Vocab);
}

void SaveVocab() {
    const std::string path = VocabFile();
    if (gLoadFailed && PathExists(path))
        throw FileError(path, "write",
                        "it could not be read when the program started, so it is not "
                        "overwritten (that would lose its entries)");
    BeforeVocabWrite(path, Vocab);
    AtomicFileWriter out(path);
    Vocab.WriteTo(out);
    out.Commit();
    gLoadFailed = false;
    VocabFileWritten(path, Vocab);
}
