#include "areas/hudson_board_scan.h"

#include <memory>

#include "areas/hudson_paths.h"
#include "base/file_access.h"
#include "base/text_helpers.h"
#include "msgbase/hudson_base.h"

namespace vt {

bool scanAllBoards(const std::string& basePath, const std::string& lastReadDirectory,
                   uint32_t userNumber, HudsonBoardCounts& counts) {
  counts = HudsonBoardCounts();
  std::string base = basePath;
  stripTrailingSeparator(base);
  if (base.empty()) return false;
  std::unique_ptr<File> index = openShared(base + "/msgidx.bbs", "rb");
  if (!index) return false;

  // A missing last-read file only means nothing has been read yet.
  std::array<int32_t, kHudsonBoards> lastRead{};
  std::string lastReadPath = lastReadDirectory.empty() ? base : lastReadDirectory;
  stripTrailingSeparator(lastReadPath);
  std::unique_ptr<File> lastReadFile = userNumber <= kMaxHudsonLastReadUser
                                           ? openShared(lastReadPath + "/lastread.bbs", "rb")
                                           : nullptr;
  unsigned char raw[kHudsonLastReadSize];
  if (lastReadFile &&
      seekTo(*lastReadFile, static_cast<int64_t>(userNumber) * kHudsonLastReadSize) &&
      lastReadFile->read(raw, sizeof raw) == sizeof raw) {
    for (size_t board = 0; board < lastRead.size(); ++board) {
      lastRead[board] = static_cast<int16_t>(readLe16(raw + 2 * board));
    }
  }

  bool read = forEachIndexRecord(*index, [&](uint32_t, int16_t number, uint8_t board) {
    if (number <= 0 || board < 1 || board > kHudsonBoards) return;
    size_t slot = static_cast<size_t>(board - 1);
    ++counts.total[slot];
    if (lastRead[slot] >= number) ++counts.read[slot];
  });
  if (!read) {
    counts = HudsonBoardCounts();
    return false;
  }
  return true;
}

bool scanAllBoards(const AreaRecord& area, const Settings& settings, HudsonBoardCounts& counts) {
  return scanAllBoards(area.path, hudsonLastReadDirectory(area, settings),
                       settings.hudsonUserNumber, counts);
}

}  // namespace vt
