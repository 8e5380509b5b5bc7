#include "common/line_scan.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

std::uint64_t LineBreakMask64(const char* p) {
    std::uint64_t mask = 0;
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n');
    for (int i = 0; i < 4; ++i) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
        const __m128i hit = _mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf));
        mask |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(hit)))
                << (16 * i);
    }
#else
    for (int i = 0; i < 64; ++i)
        if (p[i] == '\r' || p[i] == '\n') mask |= std::uint64_t{1} << i;
#endif
    return mask;
}
