// Generators for the tosser configuration fixtures: each product's binary
// files written byte for byte from a small table of areas, at the offsets and
// record sizes of the product's format.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vt::testing {

// A zero-filled byte buffer with little-endian and text setters.
class Bytes {
 public:
  explicit Bytes(size_t size = 0) : data_(size, 0) {}
  Bytes& u8(size_t at, unsigned value) {
    grow(at + 1);
    data_[at] = static_cast<char>(value & 0xFF);
    return *this;
  }
  Bytes& u16(size_t at, unsigned value) { return u8(at, value).u8(at + 1, value >> 8); }
  Bytes& u32(size_t at, uint32_t value) { return u16(at, value & 0xFFFF).u16(at + 2, value >> 16); }
  // NUL-terminated text (the caller keeps it inside its field).
  Bytes& text(size_t at, const std::string& s) {
    grow(at + s.size() + 1);
    data_.replace(at, s.size(), s);
    return *this;
  }
  // One length byte, then the characters.
  Bytes& lengthText(size_t at, const std::string& s) {
    u8(at, static_cast<unsigned>(s.size()));
    grow(at + 1 + s.size());
    data_.replace(at + 1, s.size(), s);
    return *this;
  }
  Bytes& address(size_t at, int zone, int net, int node, int point) {
    return u16(at, static_cast<unsigned>(zone))
        .u16(at + 2, static_cast<unsigned>(net))
        .u16(at + 4, static_cast<unsigned>(node))
        .u16(at + 6, static_cast<unsigned>(point));
  }
  Bytes& append(const Bytes& other) {
    data_ += other.data_;
    return *this;
  }
  Bytes& resize(size_t size) {
    data_.resize(size, '\0');
    return *this;
  }
  size_t size() const { return data_.size(); }
  const std::string& str() const { return data_; }
  std::string& str() { return data_; }

 private:
  void grow(size_t size) {
    if (data_.size() < size) data_.resize(size, '\0');
  }
  std::string data_;
};

// CRC-32 as the FrontDoor setup file carries it: reflected polynomial
// 0xEDB88320, register from 0xFFFFFFFF, not inverted at the end.
inline uint32_t setupCrc(const std::string& data, size_t length) {
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = 0; i < length; ++i) {
    crc ^= static_cast<unsigned char>(data[i]);
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ ((crc & 1) ? 0xEDB88320u : 0);
  }
  return crc;
}

// One area of a fixture table. Each generator uses the fields its format has;
// numbers (base, type, group, address, origin) are the format's own codes.
struct FixtureArea {
  std::string tag{};
  std::string description{};
  std::string path{};
  unsigned base = 0;
  unsigned type = 0;
  unsigned board = 0;
  unsigned group = 0;
  unsigned address = 0;
  unsigned origin = 0;
  std::string ownOrigin{};
  uint32_t flags = 0;
};

}  // namespace vt::testing
