#pragma once
// An INI file held in memory and written through: every write saves the whole file
// at once and parses what was written again, so memory always equals a fresh open.
//
// Section and key names match when equal after folding the ASCII letters a-z only,
// and the first match in file order wins. Comment lines (";") keep their places.
//
// Nothing written can break the file's lines: a section name holding CR or LF is
// refused like an unstorable key, and a value's line breaks become spaces. A value
// read in double quotes is written back in them; a value written by WriteString is
// written as given.
//
// Another program may change the file meanwhile: every write first reads the file
// again when it changed on disk, so the write keeps that change.
#include "common/files.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Hashing and equality of names with the ASCII letters folded, usable with a
// string_view lookup so a read allocates nothing.
struct IniNameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const;
};
struct IniNameEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const;
};
using IniNameIndex = std::unordered_map<std::string, std::size_t, IniNameHash, IniNameEqual>;

class IniFile {
public:
    // Reads and parses the file, or creates it empty at once when it is missing.
    // Throws FileError when it can be neither read nor created.
    explicit IniFile(std::string fileName);

    // An object for a file that could not be opened: it holds nothing. A write then
    // refuses to save over an existing file of that name (it could not be read, so the
    // save would erase it); where no such file exists it saves as usual.
    struct NotOpened {};
    IniFile(std::string fileName, NotOpened);

    // An object on bytes in memory that never touches a file: writes change memory and
    // parse again as a save would. For checks of the format itself.
    static IniFile FromBytes(std::string_view bytes);

    const std::string& FileName() const { return fileName_; }

    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view defaultValue) const;
    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, std::int32_t value);

    // A key that this format cannot store faithfully: empty, holding "=", CR or LF,
    // beginning with ";" or "[", or with leading or trailing blanks.
    static bool IsStorableKey(std::string_view key);
    // Why a key cannot be stored, as the end of a sentence about it ("starts with
    // \"[\""); empty for a key that can.
    static std::string UnstorableKeyReason(std::string_view key);
    // A section name that reads back as written: not empty, not beginning with ";",
    // without CR or LF.
    static bool IsStorableSection(std::string_view name);

    // Reads the file again when another program changed it since this object last
    // read or wrote it; true when it did. Throws FileError when it cannot be read.
    bool ReloadIfChanged();

    // The file content as the next save would write it.
    std::string ToBytes() const;

private:
    struct Line {
        bool comment = false;
        bool quoted = false;    // read in double quotes, so written back in them
        std::string key, value; // a comment keeps its whole text in value
    };
    struct Section {
        std::string name;
        std::vector<Line> lines;
        IniNameIndex keyIndex; // key -> its first line
    };

    void Parse(std::string_view bytes);
    void Save();
    Section* FindSection(std::string_view name);
    const Section* FindSection(std::string_view name) const;

    std::string fileName_;
    FileStamp stamp_; // the file as last read or written
    bool notOpened_ = false;
    bool inMemory_ = false;
    std::vector<std::string> leadingComments_; // comments before the first section
    std::vector<Section> sections_;
    IniNameIndex sectionIndex_; // name -> its first section
};
