#pragma once
// Memory for a whole file of many MB (the vocabulary as read). Taken in huge pages where
// the system offers them on request (Linux's transparent huge pages in "madvise" mode):
// filling 100 MB then costs some fifty page faults instead of some 25,000, which on a
// virtual machine is most of the time a large read takes.
#include <cstddef>
#include <memory>

// A buffer of `size` bytes, not zero-filled; at least one byte.
std::shared_ptr<char[]> MakeBigBuffer(std::size_t size);
