// The INI format: parse -> write -> parse is stable, and every key written reads back
// as a fresh open of the file would give it. The input is a file; its last line, split
// at tabs, gives a section, a key and a value to write.
#include "common/text.h"
#include "data/ini_file.h"
#include "fuzz_check.h"

#include <string>

namespace {

// A written value stays on its line: each line break becomes a space.
std::string OnOneLine(std::string_view value) {
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\r' && i + 1 < value.size() && value[i + 1] == '\n') ++i;
        out += (value[i] == '\r' || value[i] == '\n') ? ' ' : value[i];
    }
    return out;
}

// What reading gives for a stored value: trimmed, without enclosing quotes.
std::string AsRead(std::string_view value) {
    std::string_view v = TrimView(value);
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
    return std::string(v);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = AsText(data, size);
    IniFile ini = IniFile::FromBytes(input);
    const std::string written = ini.ToBytes();
    FUZZ_CHECK(IniFile::FromBytes(written).ToBytes() == written);

    const auto lastLine = input.rfind('\n');
    const std::string_view op =
        lastLine == std::string_view::npos ? input : input.substr(lastLine + 1);
    const auto tab1 = op.find('\t');
    const auto tab2 = tab1 == std::string_view::npos ? tab1 : op.find('\t', tab1 + 1);
    if (tab2 == std::string_view::npos) return 0;
    const std::string_view section = op.substr(0, tab1), key = op.substr(tab1 + 1, tab2 - tab1 - 1),
                           value = op.substr(tab2 + 1);
    ini.WriteString(section, key, value);
    const std::string after = ini.ToBytes();
    FUZZ_CHECK(IniFile::FromBytes(after).ToBytes() == after);
    // (An empty value removes the key instead; a later key of the same name may then show.)
    const std::string stored = OnOneLine(value);
    if (IniFile::IsStorableSection(section) && IniFile::IsStorableKey(key) && !stored.empty()) {
        FUZZ_CHECK(ini.ReadString(section, key, "\x01") == AsRead(stored));
        FUZZ_CHECK(IniFile::FromBytes(after).ReadString(section, key, "\x01") == AsRead(stored));
    }
    return 0;
}
