// The reflected CRC-32 of IEEE 802.3 (polynomial 0xEDB88320) in the form the
// file formats use: a running value, started by the caller (usually at all
// ones) and not inverted at the end.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vt {

inline constexpr uint32_t kCrc32Start = 0xFFFFFFFFu;

// The 256-entry table of the polynomial.
const std::array<uint32_t, 256>& crc32Table();

// Continues crc over the bytes.
uint32_t crc32Update(uint32_t crc, const void* data, size_t size);
inline uint32_t crc32Update(uint32_t crc, std::string_view text) {
  return crc32Update(crc, text.data(), text.size());
}

// One byte more.
inline uint32_t crc32Byte(uint32_t crc, unsigned char byte) {
  return crc32Table()[(crc ^ byte) & 0xFF] ^ (crc >> 8);
}

}  // namespace vt
