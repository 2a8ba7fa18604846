/*
 * Converts search entries and options to and from the fixed-size little-endian records of the set
 * files, draws an entry's flags as a letter field, and holds the process-wide search list and
 * options. Text fields are zero-padded when written and read up to the first NUL or the field's
 * limit.
 */
#include "search/search_entry.h"

#include <algorithm>
#include <cstring>

namespace vt {

namespace {

constexpr std::string_view kFlagLetters = "BKFTSWCN";

void putInt16(uint8_t* at, int16_t value) {
  const auto bits = static_cast<uint16_t>(value);
  // Two's complement, low byte first: -1 becomes FF FF and 258 becomes 02 01; getInt16 reverses
  // this.
  at[0] = static_cast<uint8_t>(bits & 0xFF);
  at[1] = static_cast<uint8_t>(bits >> 8);
}

int16_t getInt16(const uint8_t* at) {
  return static_cast<int16_t>(static_cast<uint16_t>(at[0] | (at[1] << 8)));
}

// The text of a NUL-ended field of `size` bytes, at most `limit` of them.
std::string fieldText(const uint8_t* at, size_t size, size_t limit) {
  const auto* chars = reinterpret_cast<const char*>(at);
  // strnlen stops at the first NUL or at the smaller of size and limit, so a field with no NUL
  // gives at most limit bytes.
  const size_t length = strnlen(chars, std::min(size, limit));
  return std::string(chars, length);
}

}  // namespace

std::array<uint8_t, SearchEntry::kRecordSize> SearchEntry::toRecord() const {
  // The record starts out zeroed, so the text that follows is NUL-padded and bytes 69 to 71 stay
  // zero for any flags within kUsed.
  std::array<uint8_t, kRecordSize> record{};
  const size_t length = std::min(text.size(), kMaxText);
  std::memcpy(record.data(), text.data(), length);
  const uint32_t bits = flags & search_flag::kUsed;
  for (int i = 0; i < 4; ++i) record[68 + i] = static_cast<uint8_t>(bits >> (8 * i));
  return record;
}

SearchEntry SearchEntry::fromRecord(const uint8_t* record) {
  SearchEntry entry;
  entry.text = fieldText(record, 68, kMaxText);
  // Only the low byte of the flag word is read; the set reader has already rejected records whose
  // other three bytes are not zero.
  entry.flags = record[68] & search_flag::kUsed;
  return entry;
}

std::array<uint8_t, SearchOptions::kRecordSize> SearchOptions::toRecord() const {
  std::array<uint8_t, kRecordSize> record{};
  // Six 16-bit fields fill bytes 0 to 11, and the reserved text fills 255 bytes from 12, which
  // makes the 267-byte record.
  putInt16(&record[0], scope);
  putInt16(&record[2], fromStart);
  putInt16(&record[4], backward);
  putInt16(&record[6], action);
  putInt16(&record[8], matchMode);
  putInt16(&record[10], targetArea);
  const size_t length = std::min(reserved.size(), kMaxReserved);
  std::memcpy(&record[12], reserved.data(), length);
  return record;
}

SearchOptions SearchOptions::fromRecord(const uint8_t* record) {
  SearchOptions options;
  options.scope = getInt16(&record[0]);
  options.fromStart = getInt16(&record[2]);
  options.backward = getInt16(&record[4]);
  options.action = getInt16(&record[6]);
  options.matchMode = getInt16(&record[8]);
  options.targetArea = getInt16(&record[10]);
  options.reserved = fieldText(&record[12], 255, kMaxReserved);
  return options;
}

std::string flagField(uint32_t flags) {
  std::string field = "(----- ---)";
  for (size_t bit = 0; bit < kFlagLetters.size(); ++bit) {
    // Bits 0 to 4 fill columns 1 to 5, and bits 5 to 7 skip the space to fill 7 to 9. Bits 0 and 4
    // set give "(B---S ---)".
    if ((flags & (1u << bit)) != 0) field[bit + 1 + (bit > 4 ? 1 : 0)] = kFlagLetters[bit];
  }
  return field;
}

std::vector<SearchGroup>& searchList() {
  // The list is a function-local static: it is created on the first call and shared by every
  // caller after that.
  static std::vector<SearchGroup> list;
  return list;
}

SearchOptions& searchOptions() {
  static SearchOptions options;
  return options;
}

}  // namespace vt
