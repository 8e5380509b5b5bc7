// The translation pass's word cutting: every word handed out holds no delimiter and is
// not blank; replacing each word by itself gives the line back (a blank line goes); a
// failing word keeps the line as it stood from that word on.
#include "common/text.h"
#include "fuzz_check.h"
#include "translation/pass_rules.h"

#include <stdexcept>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = AsText(data, size);
    std::size_t words = 0;
    const WordTranslator same = [&words](std::string_view word, std::string_view context) {
        ++words;
        FUZZ_CHECK(!TrimView(word).empty());
        for (char c : word) FUZZ_CHECK(!IsPassDelimiter(c));
        FUZZ_CHECK(context.find(word) != std::string_view::npos);
        return std::string(word);
    };
    const PassResult whole = TranslateText(text, same, [](const std::string&) {});
    FUZZ_CHECK(!whole.error);

    // One line: replacing each word by itself gives the line back, blanks and all; a
    // line of nothing but blanks is a blank line at the end of the text, which goes.
    const std::string_view line = text.substr(0, text.find_first_of("\r\n"));
    const std::string_view kept = TrimView(line).empty() ? std::string_view() : line;
    const auto noProgress = [](const std::string&) {};
    FUZZ_CHECK(TranslateText(line, same, noProgress).text == kept);

    // Marked translations.
    const PassResult marked = TranslateText(
        line, [](std::string_view word, std::string_view) { return PassReplacement(word, word); },
        noProgress);
    FUZZ_CHECK(!marked.error);

    // A failure at the n-th word keeps the rest of the line as it stood.
    std::size_t left = words % 3;
    const PassResult failed = TranslateText(
        line,
        [&left](std::string_view word, std::string_view) {
            if (left-- == 0) throw std::runtime_error("stop");
            return std::string(word);
        },
        noProgress);
    if (failed.error) FUZZ_CHECK(failed.text == kept);
    return 0;
}
