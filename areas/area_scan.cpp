#include "areas/area_scan.h"

#include <memory>

#include "areas/hudson_board_scan.h"
#include "areas/message_base_factory.h"
#include "base/text_helpers.h"
#include "fido/area_kinds.h"
#include "msgbase/message_base.h"
#include "msgbase/name_keys.h"

namespace vt {
namespace {

void setCounts(AreaRecord& area, uint32_t lastRead, uint32_t highest) {
  area.lastRead = static_cast<int32_t>(lastRead);
  area.highest = static_cast<int32_t>(highest);
  area.areaFlags |= kAreaCounted;
  if (highest != 0 && lastRead < highest) {
    area.areaFlags |= kAreaHasUnread;
  } else {
    area.areaFlags &= static_cast<uint8_t>(~kAreaHasUnread);
  }
}

void markUncounted(AreaRecord& area) {
  area.areaFlags &= static_cast<uint8_t>(~kAreaCounted);
}

bool isUserKey(uint32_t key, const std::vector<std::pair<uint32_t, uint32_t>>& keys) {
  for (const auto& [hash, crc] : keys) {
    if (key == hash || key == crc) return true;
  }
  return false;
}

// The count of one non-Hudson area through the message base interface.
bool countArea(AreaRecord& area, const Settings& settings, uint32_t& error, std::string& detail) {
  std::unique_ptr<MessageBase> base = createMessageBase(area, settings, &detail);
  if (!base) {
    error = kErrorMissing;
    return false;
  }
  uint32_t count = 0;
  uint32_t lastRead = 0;
  if (!base->scanArea(count, lastRead)) {
    error = base->error();
    detail = base->errorDetail();
    return false;
  }
  setCounts(area, lastRead, count);
  return true;
}

bool countPersonal(AreaRecord& area, const Settings& settings,
                   const std::vector<std::pair<uint32_t, uint32_t>>& keys, uint32_t& error,
                   std::string& detail) {
  std::unique_ptr<MessageBase> base = createMessageBase(area, settings, &detail);
  if (!base) {
    error = kErrorMissing;
    return false;
  }
  if (!base->open()) {
    error = base->error();
    detail = base->errorDetail();
    base->close();
    return false;
  }
  const uint32_t lastRead = base->lastRead();
  const uint32_t highest = base->messageCount();
  setCounts(area, lastRead, highest);
  int32_t personal = 0;
  for (uint32_t index = lastRead + 1; index <= highest && index != 0; ++index) {
    if (!base->selectMessage(index)) continue;
    if (base->readMessage(kReadToKey) && isUserKey(base->header().toKey, keys)) ++personal;
    base->releaseMessage();
  }
  area.personal = personal;
  base->close();
  return true;
}

bool matchesAny(const std::string& tag, const std::vector<std::string>& patterns) {
  for (const std::string& pattern : patterns) {
    if (wildMatchNoCase(tag, pattern)) return true;
  }
  return false;
}

}  // namespace

std::vector<std::pair<uint32_t, uint32_t>> userNameKeys(const Settings& settings) {
  std::vector<std::pair<uint32_t, uint32_t>> keys;
  for (const Identity& identity : settings.identities) {
    const std::string lower = asciiLower(identity.name);
    keys.emplace_back(squishHash(lower), jamNameCrc(lower));
  }
  return keys;
}

int scanAreas(AreaList& areas, const Settings& settings, ScanKind kind,
              const std::vector<int>& indices, ScanObserver* observer) {
  const std::vector<std::pair<uint32_t, uint32_t>> keys =
      kind == ScanKind::Personal ? userNameKeys(settings)
                                 : std::vector<std::pair<uint32_t, uint32_t>>{};
  // The Hudson boards are counted in one pass over the shared base when the
  // first Hudson area comes up.
  bool hudsonRead = false;
  bool hudsonOk = false;
  HudsonBoardCounts hudson;
  const int total = static_cast<int>(indices.size());
  int scanned = 0;
  for (int n = 0; n < total; ++n) {
    const int index = indices[static_cast<size_t>(n)];
    if (index < 0 || index >= areas.count()) continue;
    AreaRecord& area = areas.at(index);
    if (area.isSeparator()) continue;
    if (observer && observer->aborted()) break;
    if (observer) observer->progress(n + 1, total, area);
    uint32_t error = kErrorNone;
    std::string detail;
    bool opened = false;
    if (kind == ScanKind::Count && area.baseType() == kBaseHudson) {
      if (!hudsonRead) {
        hudsonRead = true;
        hudsonOk = scanAllBoards(area, settings, hudson);
      }
      opened = hudsonOk;
      if (opened) {
        setCounts(area, hudson.readOf(area.board), hudson.totalOf(area.board));
      } else {
        error = kErrorRead;
      }
    } else if (kind == ScanKind::Count) {
      opened = countArea(area, settings, error, detail);
    } else {
      opened = countPersonal(area, settings, keys, error, detail);
    }
    if (opened) {
      ++scanned;
    } else {
      markUncounted(area);
      if (observer) observer->openFailed(area, error, detail);
    }
  }
  return scanned;
}

bool catchUpArea(AreaRecord& area, const Settings& settings, uint32_t& error, std::string* detail) {
  std::string why;
  std::unique_ptr<MessageBase> base = createMessageBase(area, settings, &why);
  if (!base) {
    error = kErrorMissing;
    if (detail) *detail = why;
    return false;
  }
  if (!base->open()) {
    error = base->error();
    if (detail) *detail = base->errorDetail();
    base->close();
    return false;
  }
  const uint32_t highest = base->messageCount();
  // The JAM base writes to the last-read record that lastRead found.
  (void)base->lastRead();
  if (highest > 0 && !base->setLastRead(highest)) {
    error = base->error();
    if (detail) *detail = base->errorDetail();
    base->close();
    return false;
  }
  area.highest = static_cast<int32_t>(highest);
  area.lastRead = static_cast<int32_t>(highest);
  area.areaFlags |= kAreaCounted;
  area.areaFlags &= static_cast<uint8_t>(~kAreaHasUnread);
  base->close();
  error = kErrorNone;
  return true;
}

std::vector<int> selectAreasByPatterns(const AreaList& areas,
                                       const std::vector<std::string>& include,
                                       const std::vector<std::string>& excluded,
                                       const std::vector<std::string>& reincluded) {
  std::vector<int> selected;
  if (include.empty()) return selected;
  for (int i = 0; i < areas.count(); ++i) {
    const AreaRecord& area = areas.at(i);
    if (area.isSeparator() || !matchesAny(area.tag, include)) continue;
    if (matchesAny(area.tag, reincluded) || !matchesAny(area.tag, excluded)) selected.push_back(i);
  }
  return selected;
}

}  // namespace vt
