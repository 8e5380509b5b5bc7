// Text files: the encoding guess (UTF-8 or Windows-1252) and the line splitting. A
// Windows-1252 file is taken byte for byte; a UTF-8 file whose characters all fit
// encodes back to the same bytes; splitting the joined lines changes nothing.
#include "common/files.h"
#include "data/text_file.h"
#include "fuzz_check.h"

#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = AsText(data, size);
    const DecodedText decoded = DecodeText(bytes);
    if (decoded.encoding == TextEncoding::Windows1252) FUZZ_CHECK(decoded.text == bytes);
    if (decoded.unmappable == 0) FUZZ_CHECK(EncodeText(decoded.text, decoded.encoding) == bytes);
    // Whatever the text, saving and reading it again gives it back.
    const DecodedText again = DecodeText(EncodeText(decoded.text, decoded.encoding));
    FUZZ_CHECK(again.text == decoded.text);

    const std::vector<std::string_view> lines = SplitLines(decoded.text);
    for (std::string_view line : lines)
        FUZZ_CHECK(line.find_first_of("\r\n") == std::string_view::npos);
    const std::string joined = JoinLines(std::vector<std::string>(lines.begin(), lines.end()));
    const std::vector<std::string_view> split = SplitLines(joined);
    FUZZ_CHECK(std::vector<std::string>(split.begin(), split.end()) ==
                   std::vector<std::string>(lines.begin(), lines.end()) ||
               (!lines.empty() && lines.back().empty())); // a final empty line joins to nothing
    return 0;
}
