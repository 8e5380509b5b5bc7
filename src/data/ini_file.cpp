#include "data/ini_file.h"

#include "common/files.h"
#include "common/text.h"

#include <exception>
#include <utility>

namespace {

// Names match when equal after folding the ASCII letters only: "the" is "The", but
// "é" is not "É".
char FoldAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool Matchable(std::string_view name) { return !name.empty() && name[0] != ';'; }

// A value stays on its line: CR LF, CR and LF each become one space.
std::string OnOneLine(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c == '\r' && i + 1 < value.size() && value[i + 1] == '\n') ++i;
        out += (c == '\r' || c == '\n') ? ' ' : c;
    }
    return out;
}

} // namespace

std::size_t IniNameHash::operator()(std::string_view name) const {
    std::size_t h = 1469598103934665603ull; // FNV-1a
    for (char c : name) h = (h ^ static_cast<unsigned char>(FoldAscii(c))) * 1099511628211ull;
    return h;
}

bool IniNameEqual::operator()(std::string_view a, std::string_view b) const {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
    return true;
}

IniFile::IniFile(std::string fileName) : fileName_(std::move(fileName)) {
    if (PathExists(fileName_)) // a folder or FIFO in its place is refused by the read
        Parse(ReadWholeFile(fileName_));
    else
        CreateEmptyFileIfMissing(fileName_);
    stamp_ = StampOf(fileName_);
}

IniFile::IniFile(std::string fileName, NotOpened)
    : fileName_(std::move(fileName)), notOpened_(true) {}

IniFile IniFile::FromBytes(std::string_view bytes) {
    IniFile ini(std::string(), NotOpened{});
    ini.notOpened_ = false;
    ini.inMemory_ = true;
    ini.Parse(bytes);
    return ini;
}

bool IniFile::IsStorableSection(std::string_view name) {
    return Matchable(name) && name.find_first_of("\r\n") == std::string_view::npos;
}

bool IniFile::ReloadIfChanged() {
    if (notOpened_ || inMemory_) return false;
    const FileStamp now = StampOf(fileName_);
    if (now == stamp_) return false;
    // A file removed meanwhile keeps what memory holds; the next write creates it.
    if (now.exists) Parse(ReadWholeFile(fileName_));
    stamp_ = now;
    return now.exists;
}

bool IniFile::IsStorableKey(std::string_view key) { return UnstorableKeyReason(key).empty(); }

std::string IniFile::UnstorableKeyReason(std::string_view key) {
    if (key.empty()) return "is empty";
    // A line starting so reads back as a comment or a section.
    if (key.front() == ';' || key.front() == '[')
        return std::string("starts with \"") + key.front() + "\"";
    if (IsBlank(key.front()) || IsBlank(key.back())) return "starts or ends with a blank";
    if (key.find_first_of("\r\n") != std::string_view::npos) return "holds a line break";
    if (key.find('=') != std::string_view::npos) return "holds \"=\"";
    return {};
}

void IniFile::Parse(std::string_view bytes) {
    leadingComments_.clear();
    sections_.clear();
    sectionIndex_.clear();
    for (std::string_view raw : SplitLines(bytes)) {
        const std::string_view line = TrimView(raw);
        if (line.empty()) continue;
        if (line.front() == ';') {
            if (sections_.empty())
                leadingComments_.emplace_back(line);
            else
                sections_.back().lines.push_back({true, false, {}, std::string(line)});
            continue;
        }
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            Section s;
            s.name = std::string(line.substr(1, line.size() - 2));
            sectionIndex_.try_emplace(s.name, sections_.size());
            sections_.push_back(std::move(s));
            continue;
        }
        if (sections_.empty()) continue; // text before the first section is dropped
        Line entry;
        const auto eq = line.find('=');
        if (eq == std::string_view::npos) {
            entry.value = std::string(line); // no key: kept, never found
        } else {
            entry.key = Trim(line.substr(0, eq));
            std::string_view value = TrimView(line.substr(eq + 1));
            if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
                value = value.substr(1, value.size() - 2);
                entry.quoted = true;
            }
            entry.value = std::string(value);
        }
        Section& s = sections_.back();
        if (!entry.key.empty()) s.keyIndex.try_emplace(entry.key, s.lines.size());
        s.lines.push_back(std::move(entry));
    }
}

std::string IniFile::ToBytes() const {
    std::string out;
    for (const auto& c : leadingComments_) out += c + "\r\n";
    for (std::size_t i = 0; i < sections_.size(); ++i) {
        const Section& s = sections_[i];
        out += "[" + s.name + "]\r\n";
        for (const Line& l : s.lines) {
            if (l.comment)
                out += l.value;
            else if (l.quoted)
                out += l.key + "=\"" + l.value + "\"";
            else
                out += l.key + "=" + l.value;
            out += "\r\n";
        }
        if (i + 1 < sections_.size()) out += "\r\n";
    }
    return out;
}

const IniFile::Section* IniFile::FindSection(std::string_view name) const {
    if (!Matchable(name)) return nullptr;
    auto it = sectionIndex_.find(name);
    return it == sectionIndex_.end() ? nullptr : &sections_[it->second];
}

IniFile::Section* IniFile::FindSection(std::string_view name) {
    return const_cast<Section*>(std::as_const(*this).FindSection(name));
}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view defaultValue) const {
    const Section* s = FindSection(section);
    if (!s || !IsStorableKey(key)) return std::string(defaultValue);
    auto it = s->keyIndex.find(key);
    return it == s->keyIndex.end() ? std::string(defaultValue) : s->lines[it->second].value;
}

void IniFile::WriteString(std::string_view section, std::string_view key,
                          std::string_view givenValue) {
    // A section that could never be found again would be appended anew at every write.
    if (!IsStorableSection(section) || !IsStorableKey(key)) return;
    // What another program wrote meanwhile is read first, so the save keeps it. A file
    // that changed and cannot be read is not overwritten; memory keeps the change.
    std::exception_ptr unreadable;
    try {
        ReloadIfChanged();
    } catch (const FileError&) {
        unreadable = std::current_exception();
    }
    const std::string value = OnOneLine(givenValue);
    Section* s = FindSection(section);
    if (!value.empty()) {
        if (!s) {
            sectionIndex_.try_emplace(std::string(section), sections_.size());
            sections_.push_back(Section{std::string(section), {}, {}});
            s = &sections_.back();
        }
        auto it = s->keyIndex.find(key);
        if (it != s->keyIndex.end()) {
            s->lines[it->second].value = value;
            s->lines[it->second].quoted = false; // written as given
        } else {
            s->keyIndex.emplace(std::string(key), s->lines.size());
            s->lines.push_back({false, false, std::string(key), value});
        }
    } else if (s) {
        auto it = s->keyIndex.find(key);
        if (it != s->keyIndex.end()) {
            s->lines.erase(s->lines.begin() + static_cast<std::ptrdiff_t>(it->second));
            s->keyIndex.clear();
            for (std::size_t i = 0; i < s->lines.size(); ++i)
                if (!s->lines[i].key.empty()) s->keyIndex.try_emplace(s->lines[i].key, i);
        }
    }
    if (unreadable) std::rethrow_exception(unreadable);
    Save();
}

void IniFile::WriteInteger(std::string_view section, std::string_view key, std::int32_t value) {
    WriteString(section, key, std::to_string(value));
}

void IniFile::Save() {
    if (notOpened_ && PathExists(fileName_))
        throw FileError(fileName_, "write",
                        "it could not be read when the program started, so it is not "
                        "overwritten (that would lose its content)");
    const std::string bytes = ToBytes();
    if (!inMemory_) {
        WriteFileAtomic(fileName_, bytes);
        stamp_ = StampOf(fileName_);
    }
    notOpened_ = false;
    Parse(bytes); // memory now equals a fresh open of what was written
}
