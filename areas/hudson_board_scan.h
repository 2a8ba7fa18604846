// The one-pass count of every board of a Hudson base for the area list: how
// many messages each board holds and how many of them the user has read.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "config/area_record.h"
#include "config/settings.h"
#include "msgbase/hudson_format.h"

namespace vt {

struct HudsonBoardCounts {
  std::array<uint32_t, kHudsonBoards> total{};  // boards 1..200 at 0..199
  std::array<uint32_t, kHudsonBoards> read{};   // messages numbered at most the last-read one
  uint32_t totalOf(int board) const {
    return board >= 1 && board <= kHudsonBoards ? total[static_cast<size_t>(board - 1)] : 0;
  }
  uint32_t readOf(int board) const {
    return board >= 1 && board <= kHudsonBoards ? read[static_cast<size_t>(board - 1)] : 0;
  }
};

// Reads msgidx.bbs of the base directory and the user's record of
// lastread.bbs in lastReadDirectory, both read-only, and counts every active
// message (number not -1) of boards 1..200. Without a readable last-read
// record every board counts as unread. False, with every count 0, when
// msgidx.bbs cannot be read.
bool scanAllBoards(const std::string& basePath, const std::string& lastReadDirectory,
                   uint32_t userNumber, HudsonBoardCounts& counts);

// The same for the base of a Hudson area with the configured last-read
// directory and user number.
bool scanAllBoards(const AreaRecord& area, const Settings& settings, HudsonBoardCounts& counts);

}  // namespace vt
