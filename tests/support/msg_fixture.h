// Test helper: the bytes of a stored *.MSG message, built field by field.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

namespace vt::testing {

// Fields of a 190-byte stored-message header, followed by the bytes after it. header() places each
// field at a fixed offset, and bytes() appends text.
struct RawMsg {
  std::string from = "Joe Sender";
  std::string to = "All";
  std::string subject = "Hello";
  std::string date = "05 Jan 99  13:07:22";
  uint16_t timesRead = 0;
  uint16_t destNode = 0;
  uint16_t origNode = 0;
  uint16_t cost = 0;
  uint16_t origNet = 0;
  uint16_t destNet = 0;
  uint16_t arrivedDate = 0;
  uint16_t arrivedTime = 0;
  uint16_t replyTo = 0;
  uint16_t attributes = 0;
  uint16_t nextReply = 0;
  std::string text = std::string("Hello there\r", 12) + '\0';  // everything after the header

  // Little-endian: low byte at offset, high byte at offset+1.
  static void put(std::string& out, size_t offset, uint16_t value) {
    out[offset] = static_cast<char>(value & 0xFF);
    out[offset + 1] = static_cast<char>(value >> 8);
  }
  // Copies the field bytes as given (no terminator is added when the text
  // fills the field).
  static void put(std::string& out, size_t offset, const std::string& text, size_t size) {
    std::memcpy(out.data() + offset, text.data(), text.size() < size ? text.size() : size);
  }

  // Zero-filled first, so shorter strings end in NUL padding. Bytes 176-179 are never written and
  // stay zero.
  std::string header() const {
    std::string out(190, '\0');
    put(out, 0, from, 36);
    put(out, 36, to, 36);
    put(out, 72, subject, 72);
    put(out, 144, date, 20);
    put(out, 164, timesRead);
    put(out, 166, destNode);
    put(out, 168, origNode);
    put(out, 170, cost);
    put(out, 172, origNet);
    put(out, 174, destNet);
    put(out, 180, arrivedDate);
    put(out, 182, arrivedTime);
    put(out, 184, replyTo);
    put(out, 186, attributes);
    put(out, 188, nextReply);
    return out;
  }
  std::string bytes() const { return header() + text; }
};

// Little-endian read of two bytes, with no bounds check.
inline uint16_t wordAt(const std::string& bytes, size_t offset) {
  return static_cast<uint16_t>(static_cast<unsigned char>(bytes[offset]) |
                               (static_cast<unsigned char>(bytes[offset + 1]) << 8));
}

}  // namespace vt::testing
