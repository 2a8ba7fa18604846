// Test helper: areas of every base format made on disk and filled through
// the message base interface, for the tests and benchmarks of the area list
// and its scans.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "areas/message_base_factory.h"
#include "config/area_list.h"
#include "config/settings.h"
#include "fido/area_kinds.h"
#include "msgbase/message_base.h"

namespace vt::testing {

// An area record as the configuration would make it. `path` is the
// directory (*.MSG), the base name (JAM, Squish) or the Hudson directory.
inline std::unique_ptr<AreaRecord> makeAreaRecord(const std::string& tag, uint8_t baseType,
                                                  uint8_t kind, const std::string& path,
                                                  int board = 0, char group = 'A') {
  auto area = std::make_unique<AreaRecord>();
  area->tag = tag;
  area->description = tag + " area";
  area->path = path;
  area->board = static_cast<int16_t>(board);
  area->group = group;
  area->setBaseType(baseType);
  area->setKind(kind);
  return area;
}

inline std::unique_ptr<AreaRecord> makeSeparator(char group, const std::string& description) {
  auto area = std::make_unique<AreaRecord>();
  area->description = description;
  area->group = group;
  area->areaFlags = kAreaIsSeparator;
  return area;
}

// An empty Hudson base as a tosser leaves it: a zeroed msginfo.bbs and empty
// index, header, text and last-read files.
inline void makeEmptyHudson(const std::string& directory) {
  std::filesystem::create_directories(directory);
  std::ofstream(directory + "/msginfo.bbs", std::ios::binary) << std::string(406, '\0');
  for (const char* name : {"msgidx", "msghdr", "msgtxt", "msgtoidx", "lastread"}) {
    std::ofstream(directory + "/" + name + ".bbs", std::ios::binary);
  }
}

// Writes `count` messages; the addressee of message i (from 1) is
// recipient(i). False when the base does not open or a write fails.
inline bool postMessages(const AreaRecord& area, const Settings& settings, int count,
                         const std::function<std::string(int)>& recipient) {
  std::unique_ptr<MessageBase> base = createMessageBase(area, settings);
  if (!base || !base->open()) return false;
  bool ok = true;
  for (int i = 1; i <= count && ok; ++i) {
    MessageHeader& h = base->header();
    h.clear();
    h.fromName = "Sender " + std::to_string(i);
    h.toName = recipient(i);
    h.subject = "Subject " + std::to_string(i);
    h.dateWritten.day = 1 + i % 28;
    h.dateWritten.month = i % 12;
    h.dateWritten.year = 99;
    h.attributes = 0x2;
    h.bodyLines.append("Text of message " + std::to_string(i) + "\n");
    ok = base->writeMessage(false);
    base->releaseMessage();
  }
  base->close();
  return ok;
}

// Sets the user's last-read pointer to the message at index (from 1).
inline bool setLastReadIndex(const AreaRecord& area, const Settings& settings, uint32_t index) {
  std::unique_ptr<MessageBase> base = createMessageBase(area, settings);
  if (!base || !base->open()) return false;
  (void)base->lastRead();
  const bool ok = base->setLastRead(index);
  base->close();
  return ok;
}

}  // namespace vt::testing
