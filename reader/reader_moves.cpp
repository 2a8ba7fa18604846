// Moving inside the area: the unread moves, the end-of-area prompt, going to
// a number, the last read, reply links and the bookmark.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "base/colour_table.h"
#include "config/area_record.h"
#include "config/language.h"
#include "reader/area_list.h"
#include "reader/message_reader.h"
#include "reader/screen_commands.h"
#include "ui/dialog.h"
#include "ui/event.h"
#include "ui/exit_request.h"
#include "ui/key_codes.h"
#include "ui/menu_box.h"
#include "ui/message_box.h"
#include "ui/screen.h"
#include "ui/static_text.h"
#include "ui/wait_box.h"

namespace vt {
namespace {

constexpr int kGotoHelpTopic = 1013;
constexpr int kMaxNumberLength = 40;

// The box of the end-of-area prompt: 60 x 7 cells in the middle of the screen.
std::unique_ptr<TDialog> endOfAreaBox(bool forward) {
  // On an 80 by 25 screen this gives x 10 and y 9, so the box spans columns 10-69.
  const int x = (screenWidth() - 60) / 2;
  const int y = (screenHeight() - 7) / 2;
  auto box =
      std::make_unique<TDialog>(fitOnScreen(TRect(x, y, x + 59, y + 6)), colour(Colour::InfoWindow),
                                colour(Colour::InfoBorder), colour(Colour::InfoFrameStyle), 0);
  auto line = [&](int row, const std::string& text, bool centred) {
    // Texts are cut to 56 cells. A centred 20-cell text starts at (60 - 20) / 2 = 20, and any
    // other text starts at column 3.
    const int width = static_cast<int>(std::min<size_t>(text.size(), 56));
    const int left = centred ? (60 - width) / 2 : 3;
    box->add(std::make_unique<TStaticText>(TRect(left, row, left + width - 1, row), text,
                                           colourPairOf(Colour::InfoText)));
  };
  line(1, languageText(Text::NoMoreUnreadInArea), true);
  line(3, languageText(forward ? Text::GoOnToNextUnreadArea : Text::GoBackToPreviousUnreadArea),
       false);
  line(4, languageText(Text::EndOfAreaYes), false);
  line(5, languageText(Text::EndOfAreaStay), false);
  return box;
}

// A name for a menu line: control bytes would be read as the menu's own
// marks (0x08 is the hot letter), so they show as dots.
std::string menuSafe(const std::string& text) {
  std::string safe = text;
  for (char& c : safe) {
    if (static_cast<unsigned char>(c) < 0x20) c = '.';
  }
  return safe;
}

// month: 0 for January.
const char* englishMonth(int month) {
  static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  return month >= 0 && month < 12 ? kMonths[month] : "???";
}

}  // namespace

// --- Unread moves ----------------------------------------------------------------

namespace {

// Answers the index of the first message from `from` on (by `step`) that is
// unread and passes the filter, 0 when there is none.
template <class Skipped>
uint32_t findUnread(MessageBase& base, int64_t from, int step, Skipped skipped) {
  const uint32_t count = base.messageCount();
  // The index is 64-bit, so stepping down past 1 or up past a count of UINT32_MAX ends the loop
  // instead of wrapping around.
  for (int64_t index = from; index >= 1 && index <= count; index += step) {
    const auto i = static_cast<uint32_t>(index);
    // Messages that cannot be selected are passed over. Those whose header cannot be read count as
    // not unread, but they are still released.
    if (!base.selectMessage(i)) continue;
    const bool read = base.readMessage(kReadHeader);
    const bool unread = read && base.header().timesRead == 0;
    base.releaseMessage();
    if (unread && !skipped(i)) return i;
  }
  return 0;
}

}  // namespace

bool TMessageReader::moveToNextUnread() {
  if (!base_) return false;
  showWaitBox();
  // The search starts at the message after the current one and runs under a wait box. When nothing
  // is found, no message is loaded and false is returned.
  const uint32_t found = findUnread(*base_, int64_t{currentIndex_} + 1, 1,
                                    [this](uint32_t i) { return skippedAt(i); });
  closeWaitBox();
  if (found == 0) return false;
  loadMessage(found);
  return true;
}

bool TMessageReader::moveToPreviousUnread() {
  // Index 1 or less has nothing before it, so no search is made.
  if (!base_ || currentIndex_ <= 1) return false;
  showWaitBox();
  const uint32_t found = findUnread(*base_, int64_t{currentIndex_} - 1, -1,
                                    [this](uint32_t i) { return skippedAt(i); });
  closeWaitBox();
  if (found == 0) return false;
  loadMessage(found);
  return true;
}

// --- The end of the area -----------------------------------------------------------

void TMessageReader::endOfArea(bool forward) {
  // In the no-prompt mode the call does nothing at all.
  if (profile().endOfAreaMode == EndOfAreaMode::NoPrompt) return;
  TEvent event;
  {
    // The box lives only while one key is read, and leaving the block removes it before any move
    // is made.
    auto box = endOfAreaBox(forward);
    box->drawWindow();
    readKeyEvent(event, kReaderContext);
  }
  // An exit request that arrives while the prompt waits makes the reader quit.
  if (event.kind == evCommand && event.code == cmExitRequest) {
    exitValue_ = cmQuit;
    return;
  }
  const KeyCode key = static_cast<KeyCode>(event.code);
  // Enter always goes on. Going forward also takes '+' or Right, and going backward takes '-' or
  // Left. Any other key except Esc just closes the prompt.
  const bool goOn = key == kbEnter || (forward && (key == '+' || key == kbRight)) ||
                    (!forward && (key == '-' || key == kbLeft));
  if (goOn) {
    cycleToAreaWithNew(forward ? 1 : -1);
  } else if (key == kbEsc) {
    // Back to the area list, standing on the area after (before) this one.
    const int count = static_cast<int>(areaList().records.size());
    if (count > 0 && currentArea() >= 0) {
      // The step wraps around. With 10 areas, forward from area 9 gives (9 + 1) % 10 = 0, and
      // backward from area 0 gives (0 + 9) % 10 = 9.
      setCurrentArea((currentArea() + (forward ? 1 : count - 1)) % count);
    }
    exitValue_ = cmLeaveToAreaList;
  }
}

// --- Going to a message ----------------------------------------------------------

void TMessageReader::gotoIndex(uint32_t index) {
  if (!base_) return;
  // Indices run from 1 to the message count. Anything else, including 0 from a failed parse, gets
  // a message box instead.
  if (index < 1 || index > base_->messageCount()) {
    messageBox(languageText(Text::NoSuchMessageNumber));
    return;
  }
  loadMessage(index);
}

void TMessageReader::gotoNumber() {
  if (!base_) return;
  std::string text;
  if (!inputBox(languageText(Text::GoToMessagePrompt), text, kMaxNumberLength, nullptr,
                kGotoHelpTopic)) {
    return;
  }
  // Leading spaces are skipped, and a blank answer does nothing.
  const size_t start = text.find_first_not_of(' ');
  if (start == std::string::npos) return;
  std::string_view digits(text);
  digits.remove_prefix(start);
  // A leading '#' asks for a message number, which is mapped to its index. For example, "#1234"
  // goes to whichever index holds number 1234, while "12" goes to index 12.
  const bool isNumber = !digits.empty() && digits.front() == '#';
  if (isNumber) digits.remove_prefix(1);
  uint32_t value = 0;
  // Only the leading digits are read, so "12abc" means 12. No digits or an overflow give 0.
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error != std::errc()) value = 0;
  (void)end;
  gotoIndex(isNumber ? base_->numberToIndex(value) : value);
}

void TMessageReader::gotoLastRead() {
  if (!base_ || base_->messageCount() == 0) return;
  // The stored last read is loaded as an index, raised to 1 when it is 0.
  loadMessage(std::max<uint32_t>(base_->lastRead(), 1));
}

// --- Reply links ---------------------------------------------------------------------

void TMessageReader::gotoParent() {
  // replyTo holds a message number, and 0 means there is no parent. A number with no index leaves
  // the reader where it is.
  if (!current_ || current_->replyTo == 0) return;
  const uint32_t index = base_->numberToIndex(current_->replyTo);
  if (index != 0) loadMessage(index);
}

void TMessageReader::gotoReplies() {
  if (!current_) return;
  std::vector<uint32_t> numbers;
  for (uint32_t number : current_->replies) {
    // The reply list ends at the first 0 slot.
    if (number == 0) break;
    numbers.push_back(number);
  }
  if (numbers.empty()) return;
  // A single reply is opened directly, without a menu.
  if (numbers.size() == 1) {
    const uint32_t index = base_->numberToIndex(numbers.front());
    if (index != 0) loadMessage(index);
    return;
  }
  // The entry that links on to the next message of the same level.
  const size_t linkOn = current_->nextReplySlot;
  struct Entry {
    uint32_t index;
    std::string line;
    bool unread;
  };
  std::vector<Entry> entries;
  for (size_t slot = 0; slot < numbers.size(); ++slot) {
    const uint32_t index = base_->numberToIndex(numbers[slot]);
    if (index == 0 || !base_->selectMessage(index)) continue;
    if (base_->readMessage(kReadHeader)) {
      const MessageHeader& h = base_->header();
      // The reply in the slot that equals nextReplySlot gets '*' marks and the others get '+'. A
      // nextReplySlot of 0 marks none.
      const char mark = slot == linkOn && linkOn != 0 ? '*' : '+';
      char line[160];
      // Unread replies start with a backspace byte, which menuSafe keeps out of names. An example
      // line is "00042 + + <36-cell sender> 07 Mar 24 13:05:09", with the index zero-padded to
      // five digits and the year cut to two digits.
      std::snprintf(
          line, sizeof line, "%s%5.5lu %c %c %-36.36s %2.2u %3.3s %2.2u %2.2u:%2.2u:%2.2u",
          h.timesRead == 0 ? "\b" : "", static_cast<unsigned long>(index), mark, mark,
          menuSafe(h.fromName).c_str(), static_cast<unsigned>(h.dateWritten.day),
          englishMonth(h.dateWritten.month), static_cast<unsigned>(h.dateWritten.year % 100),
          static_cast<unsigned>(h.dateWritten.hour), static_cast<unsigned>(h.dateWritten.minute),
          static_cast<unsigned>(h.dateWritten.second));
      // Replies whose header cannot be read are left out, so menu positions follow entries, not
      // reply slots.
      entries.push_back({index, line, h.timesRead == 0});
    }
    base_->releaseMessage();
  }
  if (entries.empty()) return;
  std::unique_ptr<TMenuItem> items;
  // Items are linked from the last entry back, so the menu runs in entry order, and each command
  // is the entry's 1-based position.
  for (size_t i = entries.size(); i-- > 0;) {
    items = std::make_unique<TMenuItem>(entries[i].line, "", static_cast<int32_t>(i) + 1, 0,
                                        std::move(items));
  }
  int32_t choice;
  {
    TMenuBox menu(5, 7, "", 0, std::move(items));
    // The first unread reply is chosen at first.
    TMenuItem* item = menu.firstItem();
    for (const Entry& entry : entries) {
      if (entry.unread) {
        menu.currentItem = item;
        break;
      }
      // The item pointer advances in step with the entries, so it stops on the item of the first
      // unread entry.
      item = item->next.get();
    }
    menu.draw();
    choice = runMenu(menu);
  }
  if (choice >= 1 && static_cast<size_t>(choice) <= entries.size()) {
    loadMessage(entries[static_cast<size_t>(choice) - 1].index);
  } else {
    // A cancel or any result out of range reloads the current message.
    reload();
  }
}

// --- The bookmark -------------------------------------------------------------------

void TMessageReader::toggleBookmark() {
  AreaRecord* record = area();
  if (record == nullptr || !current_) return;
  // Setting the bookmark on the message it already names clears it to 0.
  record->bookmark = record->bookmark == current_->number ? 0 : current_->number;
  drawView();
}

void TMessageReader::gotoBookmark() {
  AreaRecord* record = area();
  if (record == nullptr || !base_) return;
  const uint32_t target = base_->numberToIndex(record->bookmark);
  // The bookmark is swapped. The old one is looked up first, then the bookmark moves to the
  // message now shown (0 when none), so a second call comes back here. A bookmark with no index
  // only redraws.
  record->bookmark = current_ ? current_->number : 0;
  if (target != 0) {
    loadMessage(target);
  } else {
    drawView();
  }
}

}  // namespace vt
