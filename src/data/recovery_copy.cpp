#include "data/recovery_copy.h"

#include "common/files.h"
#include "data/config_names.h"
#include "data/vocab_backup.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>

namespace {

constexpr std::string_view kTitleLine = "Tarvenor recovery copy";
constexpr std::string_view kFileKey = "file=";
constexpr std::string_view kEncodingKey = "encoding=";

struct EncodingName {
    TextEncoding encoding;
    std::string_view name;
};
constexpr EncodingName kEncodings[] = {{TextEncoding::Windows1252, "windows-1252"},
                                       {TextEncoding::Utf8, "utf-8"},
                                       {TextEncoding::Utf8WithBom, "utf-8-bom"}};

// The next header line (up to CR LF), or nothing when the bytes end first.
std::optional<std::string_view> TakeLine(std::string_view& bytes) {
    const auto end = bytes.find("\r\n");
    if (end == std::string_view::npos) return std::nullopt;
    const std::string_view line = bytes.substr(0, end);
    bytes.remove_prefix(end + 2);
    return line;
}

// The header names no file whose name holds a line break (the copy is then the default
// text's); the copy's name is made from the name as the header stores it.
bool NameFitsHeader(const std::string& origin) {
    return origin.find_first_of("\r\n") == std::string::npos;
}

// FNV-1a: the same in every run and on every machine, unlike std::hash.
std::string ShortHash(std::string_view text) {
    std::uint32_t h = 2166136261u;
    for (const char c : text) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08x", static_cast<unsigned>(h));
    return hex;
}

// "story.txt.1a2b3c4d": a copy's name without its number and suffix.
std::string NameStem(const std::string& origin) {
    const std::string stored = NameFitsHeader(origin) ? origin : std::string();
    const std::string base =
        stored.empty() ? std::string("text") : std::filesystem::path(stored).filename().string();
    return base + "." + ShortHash(stored);
}

std::string Canonical(const std::string& path) {
    std::error_code ec;
    const auto c = std::filesystem::weakly_canonical(path, ec);
    return ec ? path : c.string();
}

} // namespace

std::string RecoveryCopyPath(const std::string& dataFolder, const std::string& origin, int n) {
    std::string name = NameStem(origin);
    if (n > 1) name += "-" + std::to_string(n);
    return dataFolder + name + std::string(kRecoverySuffix);
}

std::string WhyRecoveryCopyRefused(const std::string& copyPath, const RecoveryCopy& copy,
                                   const std::string& dataFolder) {
    // Its own name, without the suffix and the number of a second copy of one file.
    std::string stem = std::filesystem::path(copyPath).filename().string();
    stem.resize(stem.size() - std::min(stem.size(), kRecoverySuffix.size()));
    if (const std::size_t dash = stem.rfind('-');
        dash != std::string::npos && dash + 1 < stem.size() &&
        stem.find_first_not_of("0123456789", dash + 1) == std::string::npos)
        stem.resize(dash);
    if (stem != NameStem(copy.origin)) return "its name was not made from the file it names";
    if (copy.origin.empty()) return {}; // the default text's
    const std::string target = Canonical(copy.origin);
    const std::string folder = Canonical(dataFolder);
    if (target.ends_with(kTextConfigSuffix) || target.ends_with(kRecoverySuffix))
        return "it names a file of the program's own";
    const auto own = [&folder](std::string_view name) { return folder + "/" + std::string(name); };
    for (const std::string_view name : {kVocabFileName, kAppConfigFileName, kLockFileName})
        if (target == own(name) || target.starts_with(own(name) + "."))
            return "it names a file of the program's own";
    // The default text itself is restored into the text box; its backup and settings are not.
    if (target.starts_with(own(kDefaultTextFileName) + ".") ||
        target.starts_with(own(kBackupFolderName) + "/"))
        return "it names a file of the program's own";
    return {};
}

std::string FormatRecoveryCopy(const RecoveryCopy& copy) {
    const bool nameFits = NameFitsHeader(copy.origin);
    std::string_view encoding = kEncodings[0].name;
    for (const auto& e : kEncodings)
        if (e.encoding == copy.encoding) encoding = e.name;
    std::string out;
    out.reserve(copy.text.size() + copy.origin.size() + 64);
    out.append(kTitleLine).append("\r\n");
    out.append(kFileKey).append(nameFits ? copy.origin : std::string()).append("\r\n");
    out.append(kEncodingKey).append(encoding).append("\r\n\r\n");
    out.append(copy.text);
    return out;
}

std::optional<RecoveryCopy> ParseRecoveryCopy(std::string_view bytes) {
    const auto title = TakeLine(bytes);
    const auto file = TakeLine(bytes);
    const auto encoding = TakeLine(bytes);
    const auto blank = TakeLine(bytes);
    if (!title || *title != kTitleLine || !file || !file->starts_with(kFileKey) || !encoding ||
        !encoding->starts_with(kEncodingKey) || !blank || !blank->empty())
        return std::nullopt;
    RecoveryCopy copy;
    copy.origin = file->substr(kFileKey.size());
    const std::string_view name = encoding->substr(kEncodingKey.size());
    const auto known = std::find_if(std::begin(kEncodings), std::end(kEncodings),
                                    [name](const EncodingName& e) { return e.name == name; });
    if (known == std::end(kEncodings)) return std::nullopt;
    copy.encoding = known->encoding;
    copy.text = bytes;
    return copy;
}

void WriteRecoveryCopy(const std::string& path, const RecoveryCopy& copy) {
    WriteFileAtomic(path, FormatRecoveryCopy(copy));
}

std::vector<std::string> FindRecoveryCopies(const std::string& dataFolder) {
    std::vector<std::string> found;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dataFolder, ec)) {
        std::error_code typeEc;
        if (entry.path().filename().string().ends_with(kRecoverySuffix) &&
            entry.is_regular_file(typeEc))
            found.push_back(entry.path().string());
    }
    std::sort(found.begin(), found.end());
    return found;
}
