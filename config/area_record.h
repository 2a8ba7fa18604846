// One area or separator of the area list.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "config/settings.h"
#include "fido/address.h"
#include "fido/area_kinds.h"

namespace vt {

// AreaRecord::areaFlags bits. Bits 1-3 belong to the area list.
inline constexpr uint8_t kAreaGroupIsNumber = 0x01;
inline constexpr uint8_t kAreaCounted = 0x02;
inline constexpr uint8_t kAreaHasUnread = 0x04;
inline constexpr uint8_t kAreaTagged = 0x08;
inline constexpr uint8_t kAreaIsSeparator = 0x10;
// The reader's area cycling passes over the area (nothing in the
// configuration sets it yet; the state is kept for the screens).
inline constexpr uint8_t kAreaSkipCycling = 0x20;

// "Opus", "Hudson", "JAM", "Squish", "Wildcat", "PCBoard"; empty for others.
const char* baseTypeName(uint8_t baseType);
// "Echomail", "Netmail", "Local", "EMail", "News"; empty for others.
const char* areaKindName(uint8_t kind);

// The marked messages of an area: a sorted set of message numbers plus the
// message the marking commands work on.
struct MarkedSet {
  uint32_t currentMessage = 0;
  bool currentOnly = false;
  std::vector<uint32_t> numbers;  // ascending, no duplicates
};

struct AreaRecord {
  int16_t number = 0;  // 1..n after reading; 0 for separators
  std::string tag;     // empty for separators
  std::string description;
  std::string path;   // directory (*.MSG) or base name (JAM, Squish); Hudson directory
  int16_t board = 0;  // Hudson board
  int16_t group = 0;  // a character code, or a number with kAreaGroupIsNumber
  uint8_t areaFlags = 0;
  uint8_t baseAndKind = 0;
  // Run-time counters of the area list and message list; zero when added.
  int32_t lastRead = 0;
  int32_t highest = 0;
  int32_t personal = 0;
  int16_t matchRank = 0;
  uint32_t attributes = kNoAttributes;     // attributes of new messages
  FidoAddress address;                     // the area's own AKA
  std::string origin;                      // empty: none
  uint8_t originKind = kTextEntryLiteral;  // literal text, or a file of origins
  // The reader's choices from the profile's lists: entry k (from 1) of the
  // origins, taglines and tear lines, 0 for a random entry. Choosing origin k
  // also puts that entry into origin and originKind.
  uint16_t originChoice = 0;
  uint16_t taglineChoice = 0;
  uint16_t tearLineChoice = 0;
  int16_t sortKey = 0;  // recency from the area-state store; sort mode 5
  std::unique_ptr<MarkedSet> markedSet;
  uint32_t listState = 0;  // low 3 bits: message list view mode (1 all, 2 marked, 4 thread)
  // The area's bookmark: a message number (the base's stable identity of a
  // message), 0 for none.
  uint32_t bookmark = 0;
  // The message the list and the reader stand on: its index in the open
  // base (1-based), 0 before the area is opened. The list leaves the focused
  // message here for the reader, the reader the message it ended on.
  uint32_t currentMessage = 0;
  // The profile of the area's group; never null once the area is added.
  SettingsProfile* profile = nullptr;

  uint8_t baseType() const { return baseAndKind & 0x0F; }
  uint8_t kind() const { return static_cast<uint8_t>(baseAndKind >> 4); }
  void setBaseType(uint8_t base) {
    baseAndKind = static_cast<uint8_t>((baseAndKind & 0xF0) | (base & 0x0F));
  }
  void setKind(uint8_t k) {
    baseAndKind = static_cast<uint8_t>((baseAndKind & 0x0F) | ((k & 0x0F) << 4));
  }
  bool isSeparator() const { return (areaFlags & kAreaIsSeparator) != 0; }
  bool groupIsNumber() const { return (areaFlags & kAreaGroupIsNumber) != 0; }
  // The code used for sorting and profile patterns: group + 255 for a
  // numbered group, the group character otherwise.
  int groupCode() const { return groupIsNumber() ? group + 255 : group; }
  // The counts the area list shows, taken from an open base: the highest
  // message, the last-read message and whether unread mail is left.
  void noteCounts(uint32_t count, uint32_t lastReadMessage) {
    highest = static_cast<int32_t>(count);
    lastRead = static_cast<int32_t>(lastReadMessage);
    areaFlags |= kAreaCounted;
    if (count != 0 && lastReadMessage < count) {
      areaFlags |= kAreaHasUnread;
    } else {
      areaFlags &= static_cast<uint8_t>(~kAreaHasUnread);
    }
  }
};

}  // namespace vt
