#pragma once
// Cutting many MB of text into lines fast: line breaks are found 64 bytes at a time as
// a bit mask, so a line costs a few instructions instead of a search of its own.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

// Bit i set where p[i] is a CR or an LF, for the 64 bytes from p.
std::uint64_t LineBreakMask64(const char* p);

// Calls f with each line of bytes, until f returns false. A line ends at CR LF, a lone
// LF or a lone CR; a line end at the very end adds no empty line.
template <class F> void ForEachLine(std::string_view bytes, F f) {
    const char* const base = bytes.data();
    const std::size_t n = bytes.size();
    std::size_t start = 0;                         // where the current line starts
    std::size_t lfOfCrLf = std::string_view::npos; // the LF that ends a CR LF
    for (std::size_t block = 0; block < n; block += 64) {
        std::uint64_t mask = 0;
        if (n - block >= 64) {
            mask = LineBreakMask64(base + block);
        } else {
            for (std::size_t i = block; i < n; ++i)
                if (base[i] == '\r' || base[i] == '\n') mask |= std::uint64_t{1} << (i - block);
        }
        for (; mask != 0; mask &= mask - 1) {
            const std::size_t at = block + static_cast<std::size_t>(std::countr_zero(mask));
            if (at != lfOfCrLf) {
                if (!f(std::string_view(base + start, at - start))) return;
                if (base[at] == '\r' && at + 1 < n && base[at + 1] == '\n') lfOfCrLf = at + 1;
            }
            start = at + 1;
        }
    }
    if (start < n) f(std::string_view(base + start, n - start));
}
