#include "common/big_buffer.h"

#include <algorithm>
#include <cstdint>
#include <sys/mman.h>

std::shared_ptr<char[]> MakeBigBuffer(std::size_t size) {
    constexpr std::size_t kHugePage = std::size_t{2} << 20;
    if (size < 4 * kHugePage)
        return std::make_shared_for_overwrite<char[]>(std::max<std::size_t>(size, 1));
    // Huge pages need an aligned range: one page more, and the buffer starts at the
    // first boundary in it.
    const std::size_t length = (size + kHugePage - 1) / kHugePage * kHugePage;
    const std::size_t mapped = length + kHugePage;
    void* map = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (map == MAP_FAILED) return std::make_shared_for_overwrite<char[]>(size);
    const auto at = (reinterpret_cast<std::uintptr_t>(map) + kHugePage - 1) & ~(kHugePage - 1);
    char* const buffer = reinterpret_cast<char*>(at);
    ::madvise(buffer, length, MADV_HUGEPAGE); // a request: without huge pages, small ones
    return std::shared_ptr<char[]>(buffer, [map, mapped](char*) { ::munmap(map, mapped); });
}
