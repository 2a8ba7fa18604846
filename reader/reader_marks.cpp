// Marks, the marks menu, the read toggle and the reload after a change.
#include <algorithm>
#include <memory>

#include "config/area_record.h"
#include "config/language.h"
#include "reader/marked_messages.h"
#include "reader/message_reader.h"
#include "ui/event.h"
#include "ui/menu_box.h"

namespace vt {
namespace {

// These are the marks menu's command values. cmCancel and any other result fall to the switch's
// default and leave the marks as they are.
constexpr int32_t kMarkAll = 100, kUnmarkAll = 101, kMarkRange = 102;

// The list is built from the last item backwards, because each item owns the next one.
std::unique_ptr<TMenuItem> marksMenuItems() {
  auto item = [](Text text, Text hint, int32_t command, std::unique_ptr<TMenuItem> next) {
    return std::make_unique<TMenuItem>(languageText(text), languageText(hint), command, 0,
                                       std::move(next));
  };
  auto items = item(Text::MarksCancel, Text::MarksCancelHint, cmCancel, nullptr);
  items = std::make_unique<TMenuItem>(std::move(items));
  items = item(Text::MarksMarkRange, Text::MarksMarkRangeHint, kMarkRange, std::move(items));
  items = item(Text::MarksUnmarkAll, Text::MarksUnmarkAllHint, kUnmarkAll, std::move(items));
  return item(Text::MarksMarkAll, Text::MarksMarkAllHint, kMarkAll, std::move(items));
}

}  // namespace

void TMessageReader::toggleMark() {
  AreaRecord* record = area();
  if (record == nullptr || !current_) return;
  vt::toggleMark(*record, current_->number);
  drawView();
}

void TMessageReader::marksMenu() {
  AreaRecord* record = area();
  if (record == nullptr || !base_) return;
  int32_t choice;
  {
    // The menu lives only in this block, so it is gone before the chosen action runs and the
    // reader redraws.
    TMenuBox menu(4, 7, languageText(Text::MarksMenuTitle), 0, marksMenuItems());
    menu.draw();
    choice = runMenu(menu);
  }
  switch (choice) {
    case kMarkAll:
      markAllMessages(*base_, *record);
      break;
    case kUnmarkAll:
      clearMarks(*record);
      break;
    case kMarkRange:
      // The range prompt starts at the current index, raised to 1 when no index is current (0).
      askAndMarkRange(*base_, *record, std::max<uint32_t>(currentIndex_, 1));
      break;
    default:
      break;
  }
  drawView();
}

void TMessageReader::toggleRead() {
  // Toggling works on the base itself. An unread message becomes read once, while any read count
  // becomes 0 and also loses the received attribute. The header is then written back.
  if (!base_ || !current_ || !base_->selectMessage(currentIndex_)) return;
  if (base_->readMessage(kReadHeader)) {
    MessageHeader& header = base_->header();
    header.timesRead = header.timesRead == 0 ? 1 : 0;
    if (header.timesRead == 0) header.attributes &= ~attr::kReceived;
    base_->rewriteHeader();
  }
  // The message is released even when its header could not be read.
  base_->releaseMessage();
  reload();
}

void TMessageReader::reload() {
  if (!base_) return;
  const int oldTop = top_;
  bool keepTop = true;
  const uint32_t count = base_->messageCount();
  // An index outside 1..count, for example after removals shrank the base, falls to the last
  // message, and the scroll position starts over.
  if (currentIndex_ < 1 || currentIndex_ > count) {
    currentIndex_ = count;
    keepTop = false;
  }
  setStatusLine();
  // Loading here must not mark the message as shown, so the setting is switched off around
  // loadMessage and restored afterwards.
  const bool mark = markWhenShown;
  markWhenShown = false;
  loadMessage(currentIndex_);
  markWhenShown = mark;
  // The old scroll position is clamped to the new maxTop_. For example, top 30 with maxTop_ 12
  // becomes 12.
  if (keepTop && textVisible_) top_ = std::min(oldTop, maxTop_);
  updateScrollBar();
  drawView();
}

}  // namespace vt
