// The search's model: entries (a text and the fields and ways it is looked
// for), groups of entries that must all match, the process-wide list of
// groups (any group may match) and the options of a run. Saved sets store
// entries and options in the binary layouts below.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vt {

namespace search_flag {
inline constexpr uint32_t kBody = 0x01;       // B: text lines of the body
inline constexpr uint32_t kKludges = 0x02;    // K: kludge lines (first byte 0x01)
inline constexpr uint32_t kFrom = 0x04;       // F: sender name
inline constexpr uint32_t kTo = 0x08;         // T: addressee name
inline constexpr uint32_t kSubject = 0x10;    // S: subject
inline constexpr uint32_t kWholeWord = 0x20;  // W: no letter or digit on either side
inline constexpr uint32_t kCase = 0x40;       // C: letter case counts
inline constexpr uint32_t kNegate = 0x80;     // N: passes when the text is absent
inline constexpr uint32_t kFields = 0x1F;     // B K F T S
inline constexpr uint32_t kUsed = 0xFF;       // the bits an entry may carry
}  // namespace search_flag

// One search text with its flags.
struct SearchEntry {
  static constexpr size_t kMaxText = 67;
  static constexpr size_t kRecordSize = 72;  // 68 text bytes (NUL-ended), 4 flag bytes

  std::string text;  // at most kMaxText bytes
  uint32_t flags = 0;

  // The 72-byte record of a saved set, and back. Reading takes the text up
  // to its NUL (or the 67th byte) and keeps the flags' low 8 bits only.
  std::array<uint8_t, kRecordSize> toRecord() const;
  static SearchEntry fromRecord(const uint8_t* record);
};

// All entries of a group must match.
using SearchGroup = std::vector<SearchEntry>;

namespace search_scope {
inline constexpr int16_t kCurrentArea = 0;
inline constexpr int16_t kAllAreas = 1;
inline constexpr int16_t kTaggedAreas = 2;
}  // namespace search_scope

namespace search_action {
inline constexpr int16_t kShow = 0;
inline constexpr int16_t kMark = 2;
inline constexpr int16_t kDelete = 3;
inline constexpr int16_t kCopy = 4;
inline constexpr int16_t kMove = 5;
}  // namespace search_action

namespace match_mode {
inline constexpr int16_t kWildcard = 1;
inline constexpr int16_t kPlain = 2;
}  // namespace match_mode

struct SearchOptions {
  static constexpr size_t kRecordSize = 267;  // six 16-bit fields, 255 text bytes
  static constexpr size_t kMaxReserved = 254;

  int16_t scope = search_scope::kCurrentArea;
  int16_t fromStart = 0;  // 1: from the first (forward) or last (backward) message
  int16_t backward = 0;
  int16_t action = search_action::kShow;
  int16_t matchMode = match_mode::kPlain;
  int16_t targetArea = 0;  // area-list index for copy and move; -1 none
  std::string reserved;    // stored and loaded with a set, unused otherwise

  std::array<uint8_t, kRecordSize> toRecord() const;
  static SearchOptions fromRecord(const uint8_t* record);
};

// The flag field shown after an entry's text: "(BKFTS WCN)" with a dash for
// every bit not set.
std::string flagField(uint32_t flags);

// The process-wide search list and options, kept from one search to the next.
std::vector<SearchGroup>& searchList();
SearchOptions& searchOptions();

}  // namespace vt
