#include "areas/area_states.h"

#include <string_view>
#include <unordered_map>
#include <vector>

#include "areas/file_replacement.h"
#include "base/file_access.h"
#include "base/little_endian.h"
#include "base/text_helpers.h"

namespace vt {
namespace {

// Longest file read: far more than any area list gives, so that a damaged or
// foreign file cannot make the editor read without end.
constexpr int64_t kMaxStateFile = 64LL * 1024 * 1024;

std::unordered_map<std::string, int> areasByTag(const AreaList& areas) {
  std::unordered_map<std::string, int> byTag;
  byTag.reserve(static_cast<size_t>(areas.count()));
  for (int i = 0; i < areas.count(); ++i) {
    const AreaRecord& area = areas.at(i);
    if (area.isSeparator()) continue;
    byTag.emplace(asciiUpper(area.tag), i);  // the first of equal tags wins
  }
  return byTag;
}

void setFlag(AreaRecord& area, uint8_t flag, bool on) {
  area.areaFlags = static_cast<uint8_t>(on ? area.areaFlags | flag : area.areaFlags & ~flag);
}

}  // namespace

std::string areaStateFileName(const Settings& settings) {
  const std::string& home = settings.homeDirectory;
  return (home.empty() ? std::string(".") : home) + "/veltlast.dat";
}

int loadAreaStates(AreaList& areas, const Settings& settings) {
  if (!settings.keepLastRead || areas.count() == 0) return 0;
  std::unique_ptr<File> file = openRegularFile(areaStateFileName(settings), "rb");
  if (!file) return 0;
  const int64_t length = file->length();
  if (length <= 0 || length > kMaxStateFile) return 0;
  std::vector<unsigned char> bytes(static_cast<size_t>(length));
  bytes.resize(file->read(bytes.data(), bytes.size()));

  const std::unordered_map<std::string, int> byTag = areasByTag(areas);
  int restored = 0;
  size_t at = 0;
  while (at + kAreaStateHeadSize <= bytes.size()) {
    const unsigned char* head = bytes.data() + at;
    const size_t tagLength = head[0];
    if (tagLength == 0 || tagLength >= kAreaStateMaxTag) break;
    if (at + kAreaStateHeadSize + tagLength > bytes.size()) break;
    std::string_view tag(reinterpret_cast<const char*>(head + kAreaStateHeadSize), tagLength);
    at += kAreaStateHeadSize + tagLength;
    auto found = byTag.find(asciiUpper(tag));
    if (found == byTag.end()) continue;
    AreaRecord& area = areas.at(found->second);
    setFlag(area, kAreaCounted, head[1] != 0);
    setFlag(area, kAreaHasUnread, head[2] != 0);
    setFlag(area, kAreaTagged, head[3] != 0);
    area.lastRead = static_cast<int32_t>(loadLe32(head + 4));
    area.highest = static_cast<int32_t>(loadLe32(head + 8));
    area.personal = static_cast<int32_t>(loadLe32(head + 12));
    area.sortKey = static_cast<int16_t>(restored);
    ++restored;
  }
  return restored;
}

bool saveAreaStates(AreaList& areas, const Settings& settings) {
  if (!settings.keepLastRead) return true;
  std::string bytes;
  int written = 0;
  for (int i = 0; i < areas.count(); ++i) {
    AreaRecord& area = areas.at(i);
    // A tag the record cannot hold is left out rather than cut.
    if (area.isSeparator() || area.tag.empty() || area.tag.size() >= kAreaStateMaxTag) continue;
    unsigned char head[kAreaStateHeadSize] = {};
    head[0] = static_cast<unsigned char>(area.tag.size());
    head[1] = (area.areaFlags & kAreaCounted) ? 1 : 0;
    head[2] = (area.areaFlags & kAreaHasUnread) ? 1 : 0;
    head[3] = (area.areaFlags & kAreaTagged) ? 1 : 0;
    storeLe32(head + 4, static_cast<uint32_t>(area.lastRead));
    storeLe32(head + 8, static_cast<uint32_t>(area.highest));
    storeLe32(head + 12, static_cast<uint32_t>(area.personal));
    bytes.append(reinterpret_cast<const char*>(head), sizeof head);
    bytes.append(area.tag);
    area.sortKey = static_cast<int16_t>(written);
    ++written;
  }
  return replaceFileContents(areaStateFileName(settings), bytes);
}

}  // namespace vt
