// Moving the reader to other areas of the area list: next and previous area,
// the next area with new messages, and the switch itself.
#include <memory>
#include <string>

#include "areas/area_scan.h"
#include "areas/message_base_factory.h"
#include "config/area_list.h"
#include "config/area_record.h"
#include "config/language.h"
#include "config/settings.h"
#include "reader/area_list.h"
#include "reader/area_status_line.h"
#include "reader/message_reader.h"
#include "ui/message_box.h"
#include "ui/progress_window.h"
#include "ui/wait_box.h"

namespace vt {
namespace {

// The place of the record in the area list; -1 when it is not there.
int indexOfArea(const AreaRecord* record) {
  if (record == nullptr) return -1;
  const int current = currentArea();
  AreaList& areas = areaList();
  if (current >= 0 && current < areas.count() && &areas.at(current) == record) return current;
  return findAreaRecord(record);
}

bool takesPartInCycling(const AreaRecord& area) {
  return !area.isSeparator() && (area.areaFlags & kAreaSkipCycling) == 0;
}

// The next area from `from` by `step` that takes part in cycling, wrapping
// round; `from` itself when no other does.
int nextCyclingArea(int from, int step) {
  const int count = areaList().count();
  int index = from;
  for (int tries = 0; tries < count; ++tries) {
    index = (index + step + count) % count;
    if (index == from || takesPartInCycling(areaList().at(index))) return index;
  }
  return from;
}

}  // namespace

bool TMessageReader::switchToArea(int areaIndex, uint32_t index) {
  AreaList& areas = areaList();
  if (areaIndex < 0 || areaIndex >= areas.count()) return false;
  AreaRecord& next = areas.at(areaIndex);
  if (next.isSeparator()) return false;
  std::string why;
  std::unique_ptr<MessageBase> opened = createMessageBase(next, &why);
  if (!opened || !opened->open()) {
    if (opened) {
      reportOpenError(next.tag, opened->error(), opened->errorDetail());
      opened->close();
    } else {
      reportOpenError(next.tag, kErrorMissing, why);
    }
    setStatusLine();
    return false;
  }

  // The area left keeps what was read in it.
  const int oldIndex = indexOfArea(area());
  if (AreaRecord* old = area(); old != nullptr && base_) {
    const uint32_t count = base_->messageCount();
    if (current_ && current_->readError == 0 && currentIndex_ > base_->lastRead()) {
      base_->setLastRead(currentIndex_);
    }
    if (currentIndex_ != 0) old->currentMessage = currentIndex_;
    old->noteCounts(count, currentIndex_);
  }
  const bool recount = oldIndex >= 0 && profile().recountPersonalOnLeave;
  freeText();
  if (base_) base_->close();
  base_ = std::move(opened);
  if (recount) {
    // The personal count opens the area afresh; its own base is closed now.
    showWaitBox();
    scanAreas(areas, settings(), ScanKind::Personal, {oldIndex});
    closeWaitBox();
  }

  if (headerPanel_) headerPanel_->setBase(base_.get());
  setCurrentArea(areaIndex);
  rot13_ = false;
  const uint32_t lastRead = base_->lastRead();
  next.currentMessage = index != 0 ? index : lastRead;
  next.noteCounts(base_->messageCount(), lastRead);
  setStatusLine();
  loadMessage(index != 0 ? index : std::max<uint32_t>(lastRead, 1));
  return true;
}

void TMessageReader::cycleArea(int step) {
  const int from = indexOfArea(area());
  if (from < 0) return;
  const int to = nextCyclingArea(from, step);
  if (to != from) switchToArea(to);
}

void TMessageReader::cycleToAreaWithNew(int step) {
  const int start = indexOfArea(area());
  if (start < 0) return;
  AreaList& areas = areaList();
  int index = start;
  for (;;) {
    if (userAborted()) break;
    index = nextCyclingArea(index, step);
    if (index == start) {
      messageBox(languageText(Text::NoOtherAreaUnread));
      break;
    }
    AreaRecord& candidate = areas.at(index);
    showAreaStatusLine(candidate);
    uint32_t count = static_cast<uint32_t>(std::max(candidate.highest, 0));
    uint32_t lastRead = static_cast<uint32_t>(std::max(candidate.lastRead, 0));
    if (profile().endOfAreaMode == EndOfAreaMode::PromptAndRescan) {
      std::string why;
      std::unique_ptr<MessageBase> base = createMessageBase(candidate, &why);
      if (!base) {
        reportOpenError(candidate.tag, kErrorMissing, why);
        continue;
      }
      if (!base->scanArea(count, lastRead)) {
        reportOpenError(candidate.tag, base->error(), base->errorDetail());
        continue;
      }
    }
    candidate.noteCounts(count, lastRead);
    if (count != 0 && lastRead < count) {
      if (switchToArea(index)) return;
      break;
    }
  }
  setStatusLine();
}

}  // namespace vt
