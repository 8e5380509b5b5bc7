#pragma once
// dictd's index writes each offset and length in base64 digits (A-Z, a-z, 0-9, +, /
// standing for 0 to 63), the most significant digit first.
#include <cstdint>
#include <optional>
#include <string_view>

// The number, or nothing when the digits are empty, hold any other character, or
// stand for more than 64 bits can hold.
std::optional<std::uint64_t> DecodeDictdNumber(std::string_view digits);
