// Odd content benchmark: whether loading stays linear in the size for the inputs that
// tend to go quadratic: one line of many MB, no line end at all, NUL bytes, invalid
// UTF-8, and INI files of many sections. Each case is timed at two sizes, four times
// apart; the last column is time(4x) / time(1x), which is about 4 when linear. The copy
// of the same bytes (`memcpy`) is the reference measured side by side.
//
// Usage: bench_odd_files [megabytes]   (the smaller size, default 16)
#include "common/files.h"
#include "data/ini_file.h"
#include "data/text_file.h"
#include "data/vocab.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The best of three runs, in seconds.
double Time(const std::function<void()>& work) {
    double best = 1e30;
    for (int run = 0; run < 3; ++run) {
        const auto start = Clock::now();
        work();
        best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
    }
    return best;
}

std::string OneLongLine(std::size_t size) { return std::string(size, 'x'); }
std::string Nuls(std::size_t size) {
    std::string s(size, '\0');
    for (std::size_t i = 64; i < size; i += 64) s[i] = '\n';
    return s;
}
std::string InvalidUtf8(std::size_t size) {
    std::string s;
    while (s.size() < size) s += "ol\xC3\xA1 \xC3\x28 \xFF\xFE caf\xE9\r\n";
    return s;
}
std::string Sections(std::size_t size) {
    std::string s;
    for (int i = 0; s.size() < size; ++i) s += "[s" + std::to_string(i) + "]\r\nk=v\r\n";
    return s;
}

} // namespace

int main(int argc, char** argv) {
    const std::size_t mb = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 16;
    struct Case {
        const char* name;
        std::function<std::string(std::size_t)> make;
        std::function<void(const std::string&)> load;
    };
    const std::vector<Case> cases{
        {"memcpy (reference)", OneLongLine,
         [](const std::string& b) {
             std::string copy(b.size(), '\0');
             std::memcpy(copy.data(), b.data(), b.size());
         }},
        {"split: one line, no line end", OneLongLine, [](const std::string& b) { SplitLines(b); }},
        {"vocabulary: one long line", OneLongLine,
         [](const std::string& b) { VocabList().LoadFromBytes(b); }},
        {"vocabulary: NUL lines", Nuls, [](const std::string& b) { VocabList().LoadFromBytes(b); }},
        {"text: invalid UTF-8", InvalidUtf8, [](const std::string& b) { DecodeText(b); }},
        {"text: one long line", OneLongLine, [](const std::string& b) { DecodeText(b); }},
        {"INI: many sections", Sections, [](const std::string& b) { IniFile::FromBytes(b); }},
    };
    std::printf("%-32s %10s %10s %8s\n", "case", "1x (s)", "4x (s)", "ratio");
    for (const Case& c : cases) {
        const std::string small = c.make(mb << 20), large = c.make((4 * mb) << 20);
        const double t1 = Time([&] { c.load(small); });
        const double t4 = Time([&] { c.load(large); });
        std::printf("%-32s %10.3f %10.3f %8.2f\n", c.name, t1, t4, t4 / t1);
    }
}
