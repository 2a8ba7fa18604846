/*
 * Shows an area's messages as a scrolling list of header rows and turns the list context's
 * commands into moves, marks and view changes. The view mode is kept in the low three bits of the
 * area's listState: all messages by index, the marked set by number, or a thread list built when
 * that view is entered. Positions count from 1 within the current view and map to base indices
 * through indexAt and positionOf. fillRows keeps a window of read headers starting at rowsFirst_.
 * Any change that shifts positions clears rows_ and rowsFirst_ before focusPosition reads them
 * again.
 */
#include "reader/message_list.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "areas/reply_link_rebuild.h"
#include "base/colour_table.h"
#include "config/command_table.h"
#include "config/key_bindings.h"
#include "config/language.h"
#include "config/settings.h"
#include "reader/area_status_line.h"
#include "reader/header_copy.h"
#include "reader/marked_messages.h"
#include "reader/message_range_dialog.h"
#include "reader/personal.h"
#include "reader/personal_key.h"
#include "reader/program_runner.h"
#include "reader/relink_progress_window.h"
#include "reader/screen_commands.h"
#include "reader/user_menu.h"
#include "reader/writing_commands.h"
#include "ui/event.h"
#include "ui/exit_request.h"
#include "ui/help_request.h"
#include "ui/key_codes.h"
#include "ui/keyboard.h"
#include "ui/menu_box.h"
#include "ui/menu_item.h"
#include "ui/message_box.h"
#include "ui/screen.h"
#include "ui/status_line.h"

namespace vt {
namespace {

// Commands of the list context (their codes are the CRCs of their names).
namespace list {
constexpr int32_t kUp = 0x5FAA, kDown = 0x75C9, kPageUp = 0x948C, kPageDown = 0x5731;
// The name table and the default keys (Home, End) agree: 0xEE0A goes to the
// first position, 0x989B to the last.
constexpr int32_t kFirst = 0xEE0A, kLast = 0x989B;
constexpr int32_t kRead = 0x5938, kBack = 0xFC0C, kQuit = 0x879C, kQuitAsk = 0x7F90;
constexpr int32_t kMark = 0x8E74, kToggleRead = 0xA39D;
constexpr int32_t kNextPersonal = 0x28BF, kPrevPersonal = 0x6CBB;
constexpr int32_t kGotoLastRead = 0x9327, kBookmark = 0xF62B, kGotoBookmark = 0xFB3C;
constexpr int32_t kThread = 0xBC25, kTreeLeft = 0xB8DD, kTreeRight = 0x144C;
constexpr int32_t kToggleRecipient = 0x1B02, kToggleNumbers = 0x8410, kMenu = 0x26E4;
constexpr int32_t kRunProgram = 0x1490, kDeleteFile = 0xA339, kShell = 0x819B;
constexpr int32_t kUserMenu = 0xFAE7, kRelink = 0xFE9E;
}  // namespace list

// Items of the list menu.
constexpr int32_t kMenuMarkAll = 100, kMenuUnmarkAll = 101, kMenuViewAll = 102,
                  kMenuViewMarked = 103, kMenuMarkRange = 104;

constexpr int kListHelpTopic = 1002;
constexpr uint8_t kMarkGlyph = 0x10;
constexpr uint8_t kRuleGlyph = 0xC4;
// Cells the thread view's tree moves sideways for each shift command.
constexpr int kTreeStep = 4;

uint8_t frameStyle() {
  return colour(Colour::ListFrameStyle);
}

// Puts at most `room` bytes of message text as cell glyphs.
void putField(TCanvas& canvas, int x, int y, std::string_view text, int room, uint8_t attribute) {
  // A room of zero or less draws nothing.
  if (room <= 0) return;
  if (text.size() > static_cast<size_t>(room)) text = text.substr(0, static_cast<size_t>(room));
  canvas.putStr(x, y, text, attribute);
}

// Esc while a long build runs; another key typed ahead is kept for later.
// Looked at every 64 messages, so that keys typed ahead of a short build
// stay for the list.
class EscapeCheck {
 public:
  // The keyboard is read only on every 64th call. Once a key has been pushed back, kept_ stops any
  // further reading, so that key is not read again here. Esc answers true to stop the build; a
  // zero key is dropped.
  bool operator()() {
    if (++calls_ % 64 != 0) return false;
    if (kept_ || !keyPressed()) return false;
    KeyCode key = readKey();
    if (key == kbEsc) return true;
    if (key != 0) {
      pushKey(key);
      kept_ = true;
    }
    return false;
  }

 private:
  bool kept_ = false;
  uint32_t calls_ = 0;
};

// The area tag and the error text fill the language's AreaErrorBox format.
void showAreaError(const AreaRecord& area, uint32_t code) {
  messageBox(languageFormat(Text::AreaErrorBox, {area.tag, errorText(code)}));
}

}  // namespace

// setBase runs first so the area's current message is valid and the panel exists before anything
// is drawn.
TMessageList::TMessageList(const TRect& bounds, MessageBase* base)
    : TSavedView(bounds), base_(base) {
  setBase(base);
  actions.runProgram = [this] { runPrograms(base_); };
  actions.shell = [] { runShell(); };
}

TMessageList::~TMessageList() = default;

AreaRecord& TMessageList::area() const {
  // The base was created for a record of the area list, which outlives it.
  return const_cast<AreaRecord&>(*base_->area());
}

// Switching bases drops every cached row, the thread list and its scroll. The header panel is made
// again only when the area's profile asks for it. A current message of 0, or past the end, falls
// back to the last-read message clamped to the count, then to at least 1 unless the base is empty.
// Example: count 5, current 0, last-read 0 gives 1.
void TMessageList::setBase(MessageBase* base) {
  base_ = base;
  rows_.clear();
  rowsFirst_ = 0;
  thread_.clear();
  threadScroll_ = threadScrollMax_ = 0;
  scrollBar_.reset();
  const SettingsProfile* profile = area().profile;
  if (profile != nullptr && profile->listHeaderPanel) {
    panel_ = std::make_unique<THeaderPanel>(TRect(left, top, right, top + THeaderPanel::kRows - 1),
                                            base_);
  } else {
    panel_.reset();
  }
  uint32_t count = base_->messageCount();
  uint32_t current = area().currentMessage;
  if (current == 0 || current > count) current = std::min(base_->lastRead(), count);
  area().currentMessage = std::max<uint32_t>(current, count == 0 ? 0 : 1);
}

void TMessageList::screenResized() {
  // The list takes the whole screen width and every row but the bottom one.
  TRect bounds(0, 0, screenWidth() - 1, screenHeight() - 2);
  assign(bounds);
  if (panel_) panel_->assign(TRect(left, top, right, top + THeaderPanel::kRows - 1));
  // The focused position is taken before the rows are dropped and restored afterwards. The thread
  // scroll is clamped to the new maximum minus one.
  uint32_t position = focusedPosition();
  rows_.clear();
  rowsFirst_ = 0;
  if (viewMode() == kViewThread) threadScrollMax_ = vt::threadScrollMaximum(thread_, width);
  threadScroll_ = std::clamp(threadScroll_, 0, std::max(threadScrollMax_ - 1, 0));
  scrollBar_.reset();  // made again at the new bottom row
  updateScrollBar();
  if (position != 0) focusPosition(position);
}

int TMessageList::viewMode() const {
  // Any value other than the marked or thread mode reads as the all-messages view, including the 0
  // of an area that was never opened.
  int mode = static_cast<int>(area().listState & 7);
  return mode == kViewMarked || mode == kViewThread ? mode : kViewAll;
}

int TMessageList::rowsVisible() const {
  // The rows between the title line at listTop and the frame's bottom line, never fewer than one.
  return std::max(height - listTop() - 2, 1);
}

uint32_t TMessageList::viewCount() const {
  switch (viewMode()) {
    case kViewMarked:
      return static_cast<uint32_t>(markCount(area()));
    case kViewThread:
      return static_cast<uint32_t>(thread_.size());
    default:
      return base_->messageCount();
  }
}

uint32_t TMessageList::indexAt(uint32_t position) const {
  // 0 answers for any position outside the view. In the all view a position is the base index
  // itself.
  if (position == 0 || position > viewCount()) return 0;
  switch (viewMode()) {
    case kViewMarked:
      // This gives 0 when the marked number is no longer in the base; readRow shows such a row as
      // missing.
      return base_->numberToIndex(area().markedSet->numbers[position - 1]);
    case kViewThread:
      return thread_[position - 1].index;
    default:
      return position;
  }
}

// The reverse of indexAt. The marked view finds the index's number by binary search, and the
// thread view searches its list in order. 0 means the message is not in this view.
uint32_t TMessageList::positionOf(uint32_t index) const {
  if (index == 0) return 0;
  switch (viewMode()) {
    case kViewMarked: {
      if (!area().markedSet) return 0;
      const auto& numbers = area().markedSet->numbers;
      auto place = std::lower_bound(numbers.begin(), numbers.end(), base_->indexToNumber(index));
      if (place == numbers.end() || *place != base_->indexToNumber(index)) return 0;
      return static_cast<uint32_t>(place - numbers.begin()) + 1;
    }
    case kViewThread:
      for (size_t i = 0; i < thread_.size(); ++i)
        if (thread_[i].index == index) return static_cast<uint32_t>(i) + 1;
      return 0;
    default:
      return index <= base_->messageCount() ? index : 0;
  }
}

uint32_t TMessageList::focusedIndex() const {
  return indexAt(focusedPosition());
}

// The base's selected message is released whatever the outcome. A read failure keeps the base's
// error code, or kErrorRead when the base gives none, so the row is drawn as an error line.
// headerReads_ counts every call, missing rows included.
std::unique_ptr<MessageHeader> TMessageList::readRow(uint32_t position) {
  auto header = std::make_unique<MessageHeader>();
  uint32_t index = indexAt(position);
  ++headerReads_;
  if (index == 0) {  // a marked message that is no longer in the base
    header->readError = kErrorMissing;
    if (viewMode() == kViewMarked) header->number = area().markedSet->numbers[position - 1];
    return header;
  }
  bool read = base_->selectMessage(index) && base_->readMessage(kReadHeader);
  if (read) {
    copyHeaderFields(*header, base_->header());
  } else {
    header->readError = base_->error() != 0 ? base_->error() : kErrorRead;
  }
  base_->releaseMessage();
  header->index = index;
  if (header->number == 0) header->number = base_->indexToNumber(index);
  return header;
}

// Reads the headers of the rows on show; rows already read for the same
// positions are kept.
void TMessageList::fillRows() {
  uint32_t count = viewCount();
  int rows = rowsVisible();
  std::vector<std::unique_ptr<MessageHeader>> fresh;
  for (int r = 0; r < rows && first_ + r <= count; ++r) {
    uint32_t position = first_ + static_cast<uint32_t>(r);
    std::unique_ptr<MessageHeader> kept;
    // Only rows whose positions overlap the previous window are moved over; the rest are read.
    // Example: rowsFirst_ 8 with five rows and first_ 10 keeps positions 10 to 12 and reads 13 and
    // 14. A rowsFirst_ of 0 means nothing is cached.
    if (rowsFirst_ != 0 && position >= rowsFirst_ && position < rowsFirst_ + rows_.size())
      kept = std::move(rows_[position - rowsFirst_]);
    fresh.push_back(kept ? std::move(kept) : readRow(position));
  }
  rows_ = std::move(fresh);
  rowsFirst_ = first_;
  // Near the end of the view fewer rows may be read than fit on screen, so the focus is pulled
  // back onto the last one.
  if (focus_ >= static_cast<int>(rows_.size()))
    focus_ = std::max<int>(0, static_cast<int>(rows_.size()) - 1);
}

// Without centre, the window moves only as far as it must to show the position; with centre, the
// position sits half a page down. Example: 100 messages, 20 rows, position 95 centred gives first_
// 85, clamped to 81 so no blank rows show, and focus_ 14.
void TMessageList::focusPosition(uint32_t position, bool centre) {
  uint32_t count = viewCount();
  int rows = rowsVisible();
  if (count == 0) {
    first_ = 1;
    focus_ = 0;
    fillRows();
    return;
  }
  position = std::clamp<uint32_t>(position, 1, count);
  if (centre) {
    uint32_t half = static_cast<uint32_t>(rows / 2);
    first_ = position > half ? position - half : 1;
  } else if (position < first_) {
    first_ = position;
  } else if (position >= first_ + static_cast<uint32_t>(rows)) {
    first_ = position - static_cast<uint32_t>(rows) + 1;
  }
  // No blank rows at the end while there are messages above.
  uint32_t lastFirst = count > static_cast<uint32_t>(rows) ? count - rows + 1 : 1;
  first_ = std::clamp<uint32_t>(first_, 1, lastFirst);
  focus_ = static_cast<int>(position - first_);
  fillRows();
}

void TMessageList::moveBy(int64_t rows) {
  uint32_t count = viewCount();
  if (count == 0) return;
  int64_t target = static_cast<int64_t>(focusedPosition()) + rows;
  target = std::clamp<int64_t>(target, 1, count);
  // A page move shifts the window as far as the focus, so the focus keeps its screen row. Example:
  // 100 messages, 20 rows, first 1, focus at 5; page down gives target 25, first_ 21 and focus row
  // 4.
  if (rows > 1 || rows < -1) {  // a page: the window moves with the focus
    int64_t page = rowsVisible();
    int64_t lastFirst = std::max<int64_t>(1, static_cast<int64_t>(count) - page + 1);
    int64_t newFirst = std::clamp<int64_t>(static_cast<int64_t>(first_) + rows, 1, lastFirst);
    first_ = static_cast<uint32_t>(newFirst);
  }
  // Remembered for toggleMark, which steps on in the same direction.
  lastDirection_ = rows < 0 ? -1 : 1;
  focusPosition(static_cast<uint32_t>(target));
}

void TMessageList::refreshRow(uint32_t position) {
  // Only a row on screen is read again; any other row is read by fillRows when it comes into view.
  if (position < first_ || position >= first_ + rows_.size()) return;
  rows_[position - first_] = readRow(position);
}

const MessageHeader* TMessageList::focusedHeader() const {
  if (rows_.empty() || focus_ < 0 || focus_ >= static_cast<int>(rows_.size())) return nullptr;
  return rows_[static_cast<size_t>(focus_)].get();
}

// ---- drawing ----

void TMessageList::redraw() {
  drawView();
}

void TMessageList::draw(TCanvas& canvas) {
  int y0 = listTop();
  // The frame starts at listTop, leaving the panel's rows above it when there is a panel. Without
  // a panel, the title takes the frame's top line.
  canvas.fillRect(0, y0, width, height - y0, ' ', colour(Colour::ListWindow));
  canvas.frame(0, y0, width, height - y0, colour(Colour::ListBorder), frameStyle());
  if (!panel_) drawTitle(canvas);
  for (int r = 0; r < rowsVisible(); ++r) drawRow(canvas, r);
  if (scrollBar_) scrollBar_->draw();
  if (panel_) {
    // The rows are read without the personal key the panel's rule shows.
    if (focus_ >= 0 && static_cast<size_t>(focus_) < rows_.size()) {
      MessageHeader& h = *rows_[static_cast<size_t>(focus_)];
      if (h.readError == 0 && h.index != 0 && h.toKey == 0)
        h.toKey = readPersonalKey(*base_, h.index);
    }
    panel_->setBase(base_);
    panel_->setHeader(focusedHeader());
    panel_->drawView();
  }
  placeCursor();
}

void TMessageList::drawTitle(TCanvas& canvas) {
  const MessageHeader* h = focusedHeader();
  if (h == nullptr) return;
  char position[48];
  // The position reads like "12/340". The subject gets the room to its left less three cells, and
  // is left out when the row could not be read.
  std::snprintf(position, sizeof position, "%lu/%lu", static_cast<unsigned long>(focusedPosition()),
                static_cast<unsigned long>(viewCount()));
  int positionX = width - 2 - static_cast<int>(std::char_traits<char>::length(position));
  uint8_t title = colour(Colour::ListTitle);
  if (h->readError == 0) putField(canvas, 2, listTop(), h->subject, positionX - 3, title);
  canvas.putStr(positionX, listTop(), position, title);
}

void TMessageList::drawRow(TCanvas& canvas, int row) {
  const int y = listTop() + 1 + row;
  const int x0 = 1;
  const int rowWidth = width - 2;
  const size_t shown = rows_.size();
  // Below the last read row, the first empty row is filled with kRuleGlyph and the rows after it
  // with blanks.
  if (static_cast<size_t>(row) >= shown) {
    uint8_t blank = static_cast<size_t>(row) == shown ? kRuleGlyph : ' ';
    canvas.fill(x0, y, rowWidth, blank, colour(Colour::ListWindow));
    return;
  }
  const MessageHeader& h = *rows_[static_cast<size_t>(row)];
  const bool focused = row == focus_;
  const uint8_t selector = colour(Colour::ListSelector);
  if (h.readError != 0) {
    uint8_t attribute = focused ? selector : colour(Colour::ListHighlight);
    canvas.fill(x0, y, rowWidth, ' ', attribute);
    char text[200];
    // An unreadable row shows the error text and the index, in the highlight colour or, when
    // focused, in the selector colour.
    std::snprintf(text, sizeof text, "** %s (%li)", errorText(h.readError),
                  static_cast<long>(h.index));
    putField(canvas, x0 + 1, y, text, rowWidth - 1, attribute);
    return;
  }
  const uint8_t normal = focused ? selector : colour(Colour::ListWindow);
  const uint8_t highlight = focused ? selector : colour(Colour::ListHighlight);
  canvas.fill(x0, y, rowWidth, ' ', normal);

  // Number column.
  const SettingsProfile* profile = area().profile;
  bool numbers = profile != nullptr && profile->listMessageNumbers;
  char digits[24];
  std::snprintf(digits, sizeof digits, "%lu",
                static_cast<unsigned long>(numbers ? h.number : h.index));
  char column[16];
  // Seven cells: up to six digits, right-aligned, then a blank. A marked message gets kMarkGlyph
  // in the first cell and the bookmark gets a '*' in the last. %6.6s keeps only the first six
  // characters of a longer number.
  std::snprintf(column, sizeof column, "%6.6s ", digits);
  if (isMarked(area(), h.number)) column[0] = static_cast<char>(kMarkGlyph);
  if (area().bookmark != 0 && area().bookmark == h.number) column[6] = '*';
  uint8_t numberColour;
  // Unsent wins over unread when both hold.
  if ((h.attributes & attr::kUnsent) != 0) {
    numberColour = colour(Colour::ListUnsent);
  } else if (h.timesRead == 0) {
    numberColour = colour(Colour::ListUnread);
  } else {
    numberColour = colour(Colour::ListWindow);
  }
  if (focused) {
    // On the focused row, a read message takes the plain selector colour. An unread or unsent
    // message keeps the low four bits of its own colour under the high four bits of the
    // selector's.
    bool read = (h.attributes & attr::kUnsent) == 0 && h.timesRead != 0;
    numberColour =
        read ? selector : static_cast<uint8_t>((numberColour & 0x0F) | (selector & 0xF0));
  }
  canvas.putStr(x0, y, std::string_view(column, 7), numberColour);

  const int w = columnWidth();
  const Settings& s = settings();
  uint8_t fromColour = isUserName(h.fromName, s, profile) ? highlight : normal;
  uint8_t toColour = isUserName(h.toName, s, profile) ? highlight : normal;
  std::string date = headerDateText(h.dateWritten);

  // The thread view shows the tree prefix, each character followed by a blank, then the sender.
  // The line is scrolled left by threadScroll_ cells and cut to the width minus 23; a cut line
  // ends in kMarkGlyph. The date comes after it.
  if (viewMode() == kViewThread) {
    std::string text;
    uint32_t entry = first_ + static_cast<uint32_t>(row);
    if (entry >= 1 && entry <= thread_.size()) {
      for (char c : thread_[entry - 1].prefix) {
        text += c;
        text += ' ';
      }
    }
    size_t prefixLength = text.size();
    text += h.fromName;
    std::string_view visible(text);
    visible = visible.substr(std::min(visible.size(), static_cast<size_t>(threadScroll_)));
    int limit = std::max(width - 23, 1);
    std::string cut(visible);
    if (cut.size() >= static_cast<size_t>(limit)) {
      cut.resize(static_cast<size_t>(limit));
      cut.back() = static_cast<char>(kMarkGlyph);
    }
    // The tree is ours; the name after it is message text, both as glyphs.
    size_t treeShown =
        prefixLength > static_cast<size_t>(threadScroll_) ? prefixLength - threadScroll_ : 0;
    // Example: a 3-character prefix takes 6 cells, so with threadScroll_ 4 two tree cells show
    // before the name in the normal colour.
    treeShown = std::min(treeShown, cut.size());
    canvas.putStr(x0 + 7, y, std::string_view(cut).substr(0, treeShown), normal);
    canvas.putStr(x0 + 7 + static_cast<int>(treeShown), y, std::string_view(cut).substr(treeShown),
                  fromColour);
    canvas.fill(x0 + width - 15, y, 1, ' ', normal);
    canvas.putStr(x0 + width - 14, y, date, normal);
    return;
  }
  // Columns of width w: sender at x0+7, recipient at x0+w+8, subject at x0+2w+9 and date at
  // x0+3w+10. With two columns, the subject takes the recipient's place as well, 2w+1 cells.
  putField(canvas, x0 + 7, y, h.fromName, w, fromColour);
  if (profile != nullptr && profile->listTwoColumns) {
    putField(canvas, x0 + w + 8, y, h.subject, 2 * w + 1, normal);
  } else {
    putField(canvas, x0 + w + 8, y, h.toName, w, toColour);
    putField(canvas, x0 + 2 * w + 9, y, h.subject, w, normal);
  }
  canvas.putStr(x0 + 3 * w + 10, y, date, normal);
}

void TMessageList::placeCursor() {
  setCursorPos(left + 1, top + listTop() + 1 + focus_);
}

void TMessageList::updateScrollBar() {
  // A scroll bar exists only in the thread view when the tree is wider than fits. It sits on the
  // frame's bottom row and is made the first time it is needed.
  bool wanted = viewMode() == kViewThread && threadScrollMax_ > 0;
  if (!wanted) {
    scrollBar_.reset();
    return;
  }
  if (!scrollBar_) {
    scrollBar_ = std::make_unique<TScrollBar>(TRect(left + 2, bottom, right - 2, bottom),
                                              colour(Colour::ListBorder));
  }
  scrollBar_->setValue(threadScroll_, threadScrollMax_);
}

// ---- views ----

void TMessageList::setViewMode(int mode) {
  // Leaving the thread view drops its list, and entering it builds one. The mode is written into
  // listState before enterThreadView runs, and enterThreadView may set it back to the all view, so
  // callers read viewMode() afterwards. Rows are dropped in every case, because positions now
  // stand for other messages.
  int old = viewMode();
  if (old == kViewThread && mode != kViewThread) {
    thread_.clear();
    threadScroll_ = threadScrollMax_ = 0;
  }
  area().listState = (area().listState & ~7u) | static_cast<uint32_t>(mode);
  if (mode == kViewThread && old != kViewThread) enterThreadView();
  rows_.clear();
  rowsFirst_ = 0;
  updateScrollBar();
}

// Builds the thread list of the marked messages, or of the focused message
// when none is marked; with fewer than two entries the view stays 1.
void TMessageList::enterThreadView() {
  // The starts are the indices of the marked messages still in the base; when nothing is marked,
  // the start is the current message, if it is set.
  uint32_t focused = area().currentMessage;
  std::vector<uint32_t> starts;
  if (markCount(area()) > 0) {
    for (uint32_t number : area().markedSet->numbers) {
      uint32_t index = base_->numberToIndex(number);
      if (index != 0) starts.push_back(index);
    }
  } else if (focused != 0) {
    starts.push_back(focused);
  }
  EscapeCheck escape;
  ThreadBuild build = buildThreadList(*base_, starts, [&escape] { return escape(); });
  // One error box is shown for each start that could not be read.
  for (size_t i = 0; i < build.unreadableStarts.size(); ++i) showAreaError(area(), kErrorRead);
  thread_ = std::move(build.entries);
  threadScroll_ = 0;
  // A thread of zero or one message falls back to the all view and shows a notice.
  if (thread_.size() <= 1) {
    thread_.clear();
    area().listState = (area().listState & ~7u) | kViewAll;
    messageBox(languageText(Text::MessageHasNoReplies));
    return;
  }
  threadScrollMax_ = vt::threadScrollMaximum(thread_, width);
}

void TMessageList::toggleThread() {
  // The focused index is kept across the switch. Leaving the thread view focuses it at its own
  // position in the all view. Entering builds the thread list (of the marks, or of this message
  // when none are marked) and focuses the message there, else position 1. When no thread came out,
  // the same index is focused in the all view.
  uint32_t index = focusedIndex();
  if (viewMode() == kViewThread) {
    setViewMode(kViewAll);
    focusPosition(index);
    return;
  }
  area().currentMessage = index;
  setViewMode(kViewThread);
  uint32_t position = positionOf(index);
  focusPosition(position != 0 ? position : (viewMode() == kViewAll ? index : 1));
}

void TMessageList::shiftTree(int cells) {
  if (viewMode() != kViewThread) return;
  // The scroll stays between 0 and threadScrollMax_ - 1.
  threadScroll_ = std::clamp(threadScroll_ + cells, 0, std::max(threadScrollMax_ - 1, 0));
  updateScrollBar();
}

void TMessageList::viewMarked() {
  // Focuses the marked message nearest the one focused before. Example: marks 10 and 20 with the
  // focus on 14; lower_bound finds 20, but 14 - 10 is less than 20 - 14, so 10 is chosen. A tie
  // goes to the higher mark, and past the last mark the last one is focused.
  uint32_t focusedNumber = base_->indexToNumber(focusedIndex());
  setViewMode(kViewMarked);
  uint32_t position = 1;
  if (area().markedSet && !area().markedSet->numbers.empty()) {
    const auto& numbers = area().markedSet->numbers;
    auto place = std::lower_bound(numbers.begin(), numbers.end(), focusedNumber);
    size_t at = static_cast<size_t>(place - numbers.begin());
    if (place == numbers.end()) {
      at = numbers.size() - 1;
    } else if (*place != focusedNumber && at > 0 &&
               focusedNumber - numbers[at - 1] < *place - focusedNumber) {
      at = at - 1;  // the nearer one below
    }
    position = static_cast<uint32_t>(at) + 1;
  }
  focusPosition(position, true);
}

// ---- commands ----

void TMessageList::toggleMark() {
  // In the marked view a toggle adds or removes a position, so the rows are read again at the same
  // position. In other views the focus steps on in the last direction moved, so repeated marks run
  // down or up the list.
  const MessageHeader* h = focusedHeader();
  if (h == nullptr || h->number == 0) return;
  vt::toggleMark(area(), h->number);
  if (viewMode() == kViewMarked) {
    uint32_t position = focusedPosition();
    rows_.clear();
    rowsFirst_ = 0;
    focusPosition(position);
    return;
  }
  moveBy(lastDirection_);
}

void TMessageList::toggleRead() {
  uint32_t index = focusedIndex();
  if (index == 0) return;
  if (base_->selectMessage(index) && base_->readMessage(kReadHeader)) {
    MessageHeader& h = base_->header();
    // Clearing the read count also clears the received attribute; setting it records one read. The
    // row is read again whether or not the header could be written back.
    if (h.timesRead != 0) {
      h.timesRead = 0;
      h.attributes &= ~attr::kReceived;
    } else {
      h.timesRead = 1;
    }
    if (!base_->rewriteHeader()) showAreaError(area(), base_->error());
  } else {
    showAreaError(area(), base_->error());
  }
  base_->releaseMessage();
  refreshRow(focusedPosition());
}

void TMessageList::findPersonal(int direction) {
  uint32_t count = viewCount();
  uint32_t position = focusedPosition();
  if (count == 0) return;
  const SettingsProfile* profile = area().profile;
  // p is unsigned: going down, it becomes 0 after 1 and the p >= 1 test ends the walk. A message
  // counts as personal when it is addressed to the user and not yet received.
  for (uint32_t p = position + direction; p >= 1 && p <= count; p += direction) {
    uint32_t index = indexAt(p);
    if (index == 0 || !base_->selectMessage(index)) continue;
    bool read = base_->readMessage(kReadHeader);
    const MessageHeader& h = base_->header();
    bool personal =
        read && (h.attributes & attr::kReceived) == 0 && isUserName(h.toName, settings(), profile);
    base_->releaseMessage();
    if (personal) {
      lastDirection_ = direction;
      focusPosition(p);
      return;
    }
  }
}

// Swaps the focus with the bookmark: the focused message becomes the bookmark, and the focus goes
// to the old bookmark when there was one. The rows on show are searched first, then the base. A
// message outside the current view switches to the all view. A bookmark no longer in the base
// leaves the focus where it is, while the new bookmark stays set.
void TMessageList::gotoBookmark() {
  const MessageHeader* h = focusedHeader();
  if (h == nullptr) return;
  uint32_t old = area().bookmark;
  area().bookmark = h->number;
  if (old == 0) return;
  for (size_t r = 0; r < rows_.size(); ++r) {
    if (rows_[r]->number == old && rows_[r]->readError == 0) {
      focusPosition(first_ + static_cast<uint32_t>(r));
      return;
    }
  }
  uint32_t index = base_->numberToIndex(old);
  if (index == 0) return;  // gone: the focus stays
  uint32_t position = positionOf(index);
  if (position == 0) {
    setViewMode(kViewAll);
    position = index;
  }
  focusPosition(position);
}

void TMessageList::markRange() {
  askAndMarkRange(*base_, area(), base_->lastRead());
}

void TMessageList::listMenu() {
  auto item = [](Text text, Text hint, int32_t command, std::unique_ptr<TMenuItem> next) {
    return std::make_unique<TMenuItem>(languageText(text), languageText(hint), command, 0,
                                       std::move(next));
  };
  auto separator = [](std::unique_ptr<TMenuItem> next) {
    return std::make_unique<TMenuItem>(std::move(next));
  };
  // The menu is built from its last item backwards, each item taking the rest as its next. It
  // reads Mark all, Mark range, Unmark all, View all, View marked and Cancel, with separators
  // before View all and before Cancel.
  auto items = item(Text::MarksCancel, Text::MarksCancelHint, cmCancel, nullptr);
  items = separator(std::move(items));
  items = item(Text::ListMenuViewMarked, Text::ListMenuViewMarkedHint, kMenuViewMarked,
               std::move(items));
  items = item(Text::ListMenuViewAll, Text::ListMenuViewAllHint, kMenuViewAll, std::move(items));
  items = separator(std::move(items));
  items = item(Text::MarksUnmarkAll, Text::MarksUnmarkAllHint, kMenuUnmarkAll, std::move(items));
  items = item(Text::MarksMarkRange, Text::MarksMarkRangeHint, kMenuMarkRange, std::move(items));
  items = item(Text::MarksMarkAll, Text::MarksMarkAllHint, kMenuMarkAll, std::move(items));
  int32_t choice;
  {
    // The menu box lives only in this block, so it is gone before the chosen action runs.
    TMenuBox menu(4, 7, languageText(Text::MarksMenuTitle), 0, std::move(items));
    menu.draw();
    choice = runMenu(menu);
  }
  uint32_t index = focusedIndex();
  switch (choice) {
    case kMenuMarkAll:
      markAllMessages(*base_, area());
      break;
    case kMenuMarkRange:
      markRange();
      break;
    case kMenuUnmarkAll:
      clearMarks(area());
      break;
    case kMenuViewAll:
      setViewMode(kViewAll);
      focusPosition(index);
      return;
    case kMenuViewMarked:
      viewMarked();
      return;
    default:
      return;
  }
  // The marks changed: the marked view counts again.
  uint32_t position = focusedPosition();
  rows_.clear();
  rowsFirst_ = 0;
  focusPosition(position);
}

void TMessageList::userMenu() {
  runUserMenu(kListContext, area().baseType());
}

// Answers 0 to stay in the list, or a code for the caller: cmOpenReader (after the area's current
// message is set), cmLeaveToAreaList or cmQuit.
int32_t TMessageList::command(int32_t code) {
  switch (code) {
    case list::kUp:
      moveBy(-1);
      break;
    case list::kDown:
      moveBy(1);
      break;
    case list::kPageUp:
      moveBy(-static_cast<int64_t>(rowsVisible()));
      break;
    case list::kPageDown:
      moveBy(rowsVisible());
      break;
    // Home and End set the step direction for later marks, as the other moves do.
    case list::kFirst:
      lastDirection_ = 1;
      focusPosition(1);
      break;
    case list::kLast:
      lastDirection_ = -1;
      focusPosition(viewCount());
      break;
    case list::kRead:
      if (focusedIndex() == 0) break;
      area().currentMessage = focusedIndex();
      return cmOpenReader;
    case list::kBack:
      return cmLeaveToAreaList;
    case list::kQuit:
      return cmQuit;
    case list::kQuitAsk:
      if (confirmBox(languageText(Text::QuitVeltrim))) return cmQuit;
      break;
    case list::kMark:
      toggleMark();
      break;
    case list::kToggleRead:
      toggleRead();
      break;
    case list::kNextPersonal:
      findPersonal(1);
      break;
    case list::kPrevPersonal:
      findPersonal(-1);
      break;
    case list::kGotoLastRead: {
      // The last-read number is clamped to the count and then looked up in the current view. A
      // message outside the view leaves the focus where it is.
      uint32_t position = positionOf(std::min(base_->lastRead(), base_->messageCount()));
      if (position != 0) focusPosition(position);
      break;
    }
    case list::kBookmark: {
      const MessageHeader* h = focusedHeader();
      // Sets the bookmark on the focused message, or clears it when it is already there.
      if (h != nullptr) area().bookmark = area().bookmark == h->number ? 0 : h->number;
      break;
    }
    case list::kGotoBookmark:
      gotoBookmark();
      break;
    case list::kThread:
      toggleThread();
      break;
    case list::kTreeLeft:
      shiftTree(-kTreeStep);
      break;
    case list::kTreeRight:
      shiftTree(kTreeStep);
      break;
    case list::kToggleRecipient:
      // These flip the area's profile directly; an area without a profile ignores them.
      if (area().profile) area().profile->listTwoColumns = !area().profile->listTwoColumns;
      break;
    case list::kToggleNumbers:
      if (area().profile) area().profile->listMessageNumbers = !area().profile->listMessageNumbers;
      break;
    case list::kMenu:
      listMenu();
      break;
    case list::kRunProgram:
      if (actions.runProgram) actions.runProgram();
      break;
    case list::kDeleteFile:
      if (actions.deleteFile) {
        actions.deleteFile();
      } else if (areaFileDeletion()) {
        // Without a list action, the process-wide deletion hook gets the base's area record.
        areaFileDeletion()(base_ != nullptr ? base_->area() : nullptr);
      }
      break;
    case list::kShell:
      if (actions.shell) actions.shell();
      break;
    case list::kUserMenu:
      userMenu();
      break;
    case list::kRelink: {
      // After relinking, the position is kept and every row is read again, since the links shown
      // may have changed.
      uint32_t position = focusedPosition();
      RelinkProgressWindow progress;
      rebuildReplyLinks(*base_, &progress);
      showAreaStatusLine(area());
      rows_.clear();
      rowsFirst_ = 0;
      focusPosition(position);
      break;
    }
    default:
      break;
  }
  return 0;
}

// A key the list context does not bind: F1 is help; a writing command of
// the reader context runs here on the focused message; another key of the
// reader context opens the reader on the focused message with that command
// first.
int32_t TMessageList::handKey(uint16_t key) {
  if (key == kbF1) {
    requestHelp(kListHelpTopic);
    return 0;
  }
  int32_t code = nextCommand(key, kReaderContext);
  if (code < 0) return 0;
  uint32_t index = focusedIndex();
  // A writing command runs in place without opening the reader. It needs a focused message unless
  // it makes a new one, and afterwards open() reads every row again.
  if (isWritingCommand(code) && listWritingHandler()) {
    if (index != 0 || code == writing_command::kNewMessage) {
      if (index != 0) area().currentMessage = index;
      listWritingHandler()(*base_, index, code);
      // The area may have a new message, or a changed one: the rows anew.
      open();
      drawView();
    }
    return 0;
  }
  if (index == 0) return 0;
  playCommandList(code, kReaderContext);
  area().currentMessage = index;
  return cmOpenReader;
}

void TMessageList::open() {
  AreaRecord& a = area();
  showAreaStatusLine(a);
  // A listState of 0 marks an area not opened before; its starting view comes from the profile.
  if ((a.listState & 7) == 0) {
    bool thread = a.profile != nullptr && a.profile->listStartsInThreadView;
    a.listState = (a.listState & ~7u) | (thread ? kViewThread : kViewAll);
  }
  uint32_t current = std::min(a.currentMessage, base_->messageCount());
  a.currentMessage = current;
  rows_.clear();
  rowsFirst_ = 0;
  switch (viewMode()) {
    case kViewMarked: {
      uint32_t position = positionOf(current);
      focusPosition(position != 0 ? position : 1);
      break;
    }
    case kViewThread: {
      uint32_t position = positionOf(current);
      // A thread from an earlier visit that lacks the current message is built again. The mode is
      // set to all first, because setViewMode builds the thread only when entering from another
      // view.
      if (position == 0) {  // another message: the thread of the current one
        thread_.clear();
        a.listState = (a.listState & ~7u) | kViewAll;
        setViewMode(kViewThread);
        position = positionOf(current);
      }
      updateScrollBar();
      focusPosition(position != 0 ? position : (viewMode() == kViewAll ? current : 1));
      break;
    }
    default:
      focusPosition(current);
      break;
  }
  redraw();
}

int32_t TMessageList::executeCommand(int32_t code) {
  int32_t result = command(code);
  if (result == 0) redraw();
  return result;
}

// Loops until a command or key answers non-zero, passing over other kinds of event. Only quit and
// leaving to the area list run leave(); cmOpenReader returns without it.
int32_t TMessageList::run() {
  open();
  while (true) {
    TEvent event;
    getEvent(event, kMessageListContext);
    int32_t result = 0;
    if (event.kind == evCommand) {
      // An exit asked for from outside leaves as a quit does.
      result = event.code == cmExitRequest ? cmQuit : command(event.code);
    } else if (event.kind == evKey) {
      result = handKey(static_cast<uint16_t>(event.code));
    } else {
      continue;
    }
    if (result != 0) {
      if (result == cmQuit || result == cmLeaveToAreaList) leave();
      return result;
    }
    redraw();
  }
}

void TMessageList::leave() {
  AreaRecord& a = area();
  uint32_t index = focusedIndex();
  if (index != 0) a.currentMessage = index;
  uint32_t last = base_->lastRead();  // first: the JAM base writes where this found its record
  // Last-read only ever moves forward here.
  if (index > last) base_->setLastRead(index);
  recordCounts();
  // The status line's version and clock flags are set back from the settings on the way out.
  if (TMainStatusLine* line = mainStatusLine()) {
    line->showVersion = settings().showVersion;
    line->showClock = settings().showClock;
  }
}

void TMessageList::recordCounts() {
  area().noteCounts(base_->messageCount(), base_->lastRead());
}

int32_t runMessageList(TMessageList& list) {
  return list.run();
}

}  // namespace vt
