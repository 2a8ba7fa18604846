// One entry of a nodelist look-up as the browser shows it: the address and
// what the nodelist line behind it says. Texts keep the browser's limits.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "fido/address.h"

namespace vt {

struct NodelistEntry {
  static constexpr size_t kMaxSysopName = 35;
  static constexpr size_t kMaxText = 39;  // system name, location, phone
  static constexpr size_t kMaxFlags = 59;
  static constexpr size_t kMaxBaud = 11;  // followed by a comma

  FidoAddress address;  // 4D
  std::string sysopName;
  std::string systemName;
  std::string location;
  std::string phone;
  std::string flagsText;
  std::string baudText;
  bool hasDetails = false;  // the nodelist line behind the entry was read
};

// Takes system name, location, sysop name, phone, baud ("9600,") and flags
// (the rest) from the comma-separated fields of a nodelist line from its
// system-name field on; empty fields are passed over, underscores in the
// names are blanks, every text is cut to its limit. Sets hasDetails.
void fillFromNodelistLine(std::string_view line, NodelistEntry& entry);

}  // namespace vt
