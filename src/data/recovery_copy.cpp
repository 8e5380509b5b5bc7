#include "data/recovery_copy.h"

#include "common/files.h"

#include <algorithm>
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

} // namespace

std::string RecoveryCopyPath(const std::string& dataFolder, const std::string& origin) {
    return dataFolder + std::filesystem::path(origin).filename().string() +
           std::string(kRecoverySuffix);
}

std::string FormatRecoveryCopy(const RecoveryCopy& copy) {
    const bool nameFits = copy.origin.find_first_of("\r\n") == std::string::npos;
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
