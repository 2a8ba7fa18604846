/*
 * Shows one message at a time from a base the reader owns, in the rows between the header panel
 * and the status line, and turns reader commands into moves, scrolling and toggles. run picks the
 * start message, then loops over events until a command sets exitValue_. Loading goes through
 * readCurrent (select, read, count as read, move the header out), then the filter and
 * prepareAndLayout, which fill display_ and maxTop_. Every scroll goes through setTop, clamped to
 * 0…maxTop_. Searches and writing commands run through handlers from searchCommands() and
 * writingCommandHandler(), either of which may be empty.
 */
#include "reader/message_reader.h"

#include <algorithm>
#include <string>

#include "base/colour_table.h"
#include "config/area_record.h"
#include "config/language.h"
#include "fido/area_kinds.h"
#include "reader/area_status_line.h"
#include "reader/attached_files.h"
#include "reader/highlight_text.h"
#include "reader/line_preparation.h"
#include "reader/message_for_writing.h"
#include "reader/nodelist_browser.h"
#include "reader/personal.h"
#include "reader/personal_key.h"
#include "reader/program_runner.h"
#include "reader/rot13.h"
#include "reader/screen_commands.h"
#include "reader/search_commands.h"
#include "reader/text_row.h"
#include "reader/writing_commands.h"
#include "ui/event.h"
#include "ui/exit_request.h"
#include "ui/frame.h"
#include "ui/help_request.h"
#include "ui/message_box.h"
#include "ui/screen.h"

namespace vt {
namespace {

// Reader commands (their codes are the checksums of their names).
namespace rc {
inline constexpr int32_t kFirstMessage = 0x008A;
inline constexpr int32_t kLastMessage = 0x2BF2;
inline constexpr int32_t kNextMessage = 0xA14F;
inline constexpr int32_t kPreviousMessage = 0xBE31;
inline constexpr int32_t kNextUnread = 0xC2BA;
inline constexpr int32_t kPreviousUnread = 0x86BE;
inline constexpr int32_t kPageOrNext = 0xBEEA;
inline constexpr int32_t kPageDown = 0xE253;
inline constexpr int32_t kPageUp = 0x21EE;
inline constexpr int32_t kLineDown = 0xB1B9;
inline constexpr int32_t kLineUp = 0xF16C;
inline constexpr int32_t kTop = 0xDE65;
inline constexpr int32_t kEnd = 0x6CDF;
inline constexpr int32_t kGotoNumber = 0xEAFE;
inline constexpr int32_t kGotoLastRead = 0xFB65;
inline constexpr int32_t kGotoParent = 0xBE2F;
inline constexpr int32_t kGotoReplies = 0x0A61;
inline constexpr int32_t kToggleBookmark = 0x1C2E;
inline constexpr int32_t kGotoBookmark = 0x937E;
inline constexpr int32_t kNextArea = 0xAC4E;
inline constexpr int32_t kPreviousArea = 0x3190;
inline constexpr int32_t kAreaList = 0x31E1;
inline constexpr int32_t kMessageList = 0x8458;
inline constexpr int32_t kThreadList = 0x59C4;
inline constexpr int32_t kQuit = 0x3684;
inline constexpr int32_t kQuitNow = 0xCE88;
inline constexpr int32_t kToggleKludges = 0xC9E1;
inline constexpr int32_t kToggleHiddenLines = 0x9E4C;
inline constexpr int32_t kToggleAllHidden = 0x4C00;
inline constexpr int32_t kToggleRot13 = 0x41B4;
inline constexpr int32_t kToggleHexView = 0x8F5B;
inline constexpr int32_t kToggleScrollBar = 0xF09C;
inline constexpr int32_t kMarkupMode = 0x5461;
inline constexpr int32_t kHighlight = 0x5DA7;
inline constexpr int32_t kFilterAction = 0x8B1E;
inline constexpr int32_t kToggleMark = 0x6B95;
inline constexpr int32_t kMarkMenu = 0x6FF0;
inline constexpr int32_t kToggleRead = 0xCBDF;
inline constexpr int32_t kCopyMoveForward = 0xF957;
inline constexpr int32_t kDelete = 0xD7EC;
inline constexpr int32_t kUserMenu = 0x370A;
inline constexpr int32_t kSelectAka = 0x6C7E;
inline constexpr int32_t kSelectUser = 0x366D;
inline constexpr int32_t kSelectCharset = 0xA41B;
inline constexpr int32_t kSelectOrigin = 0xEA79;
inline constexpr int32_t kSelectTagline = 0x4482;
inline constexpr int32_t kSelectTearline = 0xF0DB;
inline constexpr int32_t kEditTemplateName = 0xFAA2;
inline constexpr int32_t kRenumber = 0xF56D;
inline constexpr int32_t kRebuildLinks = 0xFCD6;
inline constexpr int32_t kSenderNodeInfo = 0xAB6D;
inline constexpr int32_t kRecipientNodeInfo = 0xBD6B;
inline constexpr int32_t kUnused1 = 0x419D;
inline constexpr int32_t kUnused2 = 0x4A9B;
inline constexpr int32_t kUnused3 = 0x8576;
inline constexpr int32_t kRunProgram = 0x16D8;
inline constexpr int32_t kShell = 0x4C76;
inline constexpr int32_t kSearch = 0xD63C;
}  // namespace rc

// The top-edge frame character of the reader's frame style; the info row is filled with it so it
// reads as a rule, and text is written over parts of it.
uint8_t ruleCharacter() {
  return frameChar(kTopEdge, colour(Colour::ReaderFrameStyle));
}

}  // namespace

// The reader covers rows 4 to two above the bottom. panelCells_ covers rows 0 to 3 and the header
// panel rows 0 to kRows−1 on the same base. An index of 0 lets run choose the start message.
TMessageReader::TMessageReader(std::unique_ptr<MessageBase> base, uint32_t index)
    : TSavedView(TRect(0, 4, screenWidth() - 1, screenHeight() - 2)),
      base_(std::move(base)),
      currentIndex_(index) {
  panelCells_ = std::make_unique<TSavedView>(TRect(0, 0, screenWidth() - 1, 3));
  headerPanel_ = std::make_unique<THeaderPanel>(
      TRect(0, 0, screenWidth() - 1, THeaderPanel::kRows - 1), base_.get());
}

TMessageReader::~TMessageReader() {
  // Views close in the reverse order of opening.
  scrollBar_.reset();
  headerPanel_.reset();
  panelCells_.reset();
}

// The header panel is detached first so it keeps no pointer to the base that moves out. Afterwards
// area() is null and run answers cmLeaveToAreaList at once.
std::unique_ptr<MessageBase> TMessageReader::takeBase() {
  if (headerPanel_) headerPanel_->setBase(nullptr);
  return std::move(base_);
}

AreaRecord* TMessageReader::area() const {
  // Area records are the process-wide area list; the base only points at
  // its own.
  return base_ ? const_cast<AreaRecord*>(base_->area()) : nullptr;
}

// Without an area record, or without a profile on it, the default profile is used, so the toggles
// in handleCommand then change that default.
SettingsProfile& TMessageReader::profile() const {
  const AreaRecord* record = area();
  return record != nullptr && record->profile != nullptr ? *record->profile : defaultProfile();
}

// Prefers the area record's kind, then the base's own, and gives 0 without a base.
uint32_t TMessageReader::areaKind() const {
  const AreaRecord* record = area();
  return record != nullptr ? record->kind() : (base_ ? base_->areaKind() : 0);
}

int TMessageReader::textWidth() const {
  return width - (scrollBar_ ? 1 : 0);
}

// A positive internetHeaderWidth in the profile replaces the view width as the wrap width; the
// view width here does not subtract the scroll bar column.
int TMessageReader::wrapWidth() const {
  return profile().internetHeaderWidth > 0 ? profile().internetHeaderWidth : width;
}

int TMessageReader::run() {
  if (!base_) return cmLeaveToAreaList;
  exitValue_ = 0;
  setStatusLine();
  // The start message is the one given on construction, else the area's current message, else the
  // base's last read. A 0 there still opens message 1, and readCurrent clamps a number past the
  // end to the last message.
  uint32_t index = currentIndex_;
  if (index == 0 && area() != nullptr) index = area()->currentMessage;
  if (index == 0) index = base_->lastRead();
  loadMessage(std::max<uint32_t>(index, 1));
  while (exitValue_ == 0) {
    TEvent event;
    getEvent(event, kReaderContext);
    if (event.kind == evCommand) {
      // An exit asked for from outside leaves as a quit does.
      if (event.code == cmExitRequest) {
        exitValue_ = cmQuit;
      } else {
        handleCommand(event.code);
      }
    } else if (event.kind == evKey) {
      handleKey(static_cast<KeyCode>(event.code));
    }
  }
  // What was read stays read: the last-read mark never moves back.
  if (base_ && currentIndex_ > 0 && current_ && current_->readError == 0 &&
      currentIndex_ > base_->lastRead()) {
    // A message whose read failed never advances the mark.
    base_->setLastRead(currentIndex_);
  }
  // The area's current message is stored whether or not the last-read mark moved.
  if (area() != nullptr && currentIndex_ != 0) area()->currentMessage = currentIndex_;
  freeText();
  return exitValue_;
}

void TMessageReader::handleKey(KeyCode key) {
  if (key == kbF1) requestHelp(kReaderHelpTopic);
}

// Answers true for every reader command, even one that does nothing because no message is on show.
// It answers false only for codes that are neither reader nor writing commands.
bool TMessageReader::handleCommand(int32_t code) {
  const bool shown = current_ != nullptr;
  switch (code) {
    case rc::kFirstMessage:
      // With a non-empty base, first and last walk in from that end for a message the filter does
      // not skip; when every message is skipped, endOfArea runs for that direction.
      if (base_ && base_->messageCount() > 0 && !moveToFirst()) endOfArea(false);
      return true;
    case rc::kLastMessage:
      if (base_ && base_->messageCount() > 0 && !moveToLast()) endOfArea(true);
      return true;
    case rc::kNextMessage:
    case rc::kPreviousMessage: {
      const bool backward = code == rc::kPreviousMessage;
      // In search mode with a resume handler, next and previous go to the search's next match
      // instead of the next message; loadMessage then shows whatever currentIndex_ the handler
      // left.
      if (searchMode && searchCommands().resume) {
        // The search's next or previous match becomes the current message.
        searchCommands().resume(*this, backward);
        loadMessage(currentIndex_);
      } else if (shown && !(backward ? moveToPrevious() : moveToNext())) {
        endOfArea(!backward);
      }
      return true;
    }
    case rc::kSearch:
      if (searchCommands().open) {
        // The message on show becomes the bookmark before the search opens, so the bookmark holds
        // where the search began.
        if (AreaRecord* record = area(); record != nullptr && current_) {
          record->bookmark = current_->number;
        }
        searchCommands().open(*this);
        loadMessage(currentIndex_);
      }
      return true;
    case rc::kNextUnread:
      moveToNextUnread();
      return true;
    case rc::kPreviousUnread:
      moveToPreviousUnread();
      return true;
    case rc::kPageOrNext:
      // Pages while the text is visible and not yet at its end. At the end, or while the text is
      // hidden, it moves on to the next message, and past the last one endOfArea(true) runs.
      if (textVisible_ && top_ < maxTop_) {
        pageDown();
      } else if (shown && !moveToNext()) {
        endOfArea(true);
      }
      return true;
    case rc::kPageDown:
      pageDown();
      return true;
    case rc::kPageUp:
      pageUp();
      return true;
    case rc::kLineDown:
      lineDown();
      return true;
    case rc::kLineUp:
      lineUp();
      return true;
    case rc::kTop:
      if (shown) {
        // Going to the top also shows text a filter hid.
        textVisible_ = true;
        top_ = 0;
        updateScrollBar();
        drawView();
      }
      return true;
    case rc::kEnd:
      textEnd();
      return true;
    case rc::kGotoNumber:
      gotoNumber();
      return true;
    case rc::kGotoLastRead:
      gotoLastRead();
      return true;
    case rc::kGotoParent:
      if (shown) gotoParent();
      return true;
    case rc::kGotoReplies:
      if (shown) gotoReplies();
      return true;
    case rc::kToggleBookmark:
      if (shown) toggleBookmark();
      return true;
    case rc::kGotoBookmark:
      gotoBookmark();
      return true;
    case rc::kNextArea:
      cycleArea(1);
      return true;
    case rc::kPreviousArea:
      cycleArea(-1);
      return true;
    case rc::kAreaList:
      exitValue_ = cmLeaveToAreaList;
      return true;
    case rc::kMessageList:
      exitValue_ = cmOpenList;
      return true;
    case rc::kThreadList:
      // The filtered list is asked for only while a message is on show.
      if (shown) exitValue_ = cmOpenListFiltered;
      return true;
    case rc::kQuit:
      if (confirmBox(languageText(Text::QuitVeltrim))) exitValue_ = cmQuit;
      return true;
    case rc::kQuitNow:
      exitValue_ = cmQuit;
      return true;
    case rc::kToggleKludges:
      profile().showKludges = !profile().showKludges;
      showAgain();
      return true;
    case rc::kToggleHiddenLines:
      profile().showHiddenLines = !profile().showHiddenLines;
      showAgain();
      return true;
    case rc::kToggleAllHidden:
      // Each flag flips on its own: with kludges shown and hidden lines not, the two swap rather
      // than both turning off.
      profile().showKludges = !profile().showKludges;
      profile().showHiddenLines = !profile().showHiddenLines;
      showAgain();
      return true;
    case rc::kToggleRot13:
      toggleRot13();
      return true;
    case rc::kToggleHexView:
      toggleHexView();
      return true;
    case rc::kToggleScrollBar:
      profile().readerScrollBar = !profile().readerScrollBar;
      updateScrollBar();
      drawView();
      return true;
    case rc::kMarkupMode:
      markupModeMenu();
      return true;
    case rc::kHighlight:
      askHighlight();
      return true;
    case rc::kFilterAction:
      filterActionMenu();
      return true;
    case rc::kToggleMark:
      if (shown) toggleMark();
      return true;
    case rc::kMarkMenu:
      marksMenu();
      return true;
    case rc::kToggleRead:
      if (shown) toggleRead();
      return true;
    case rc::kCopyMoveForward:
      if (shown) copyMoveForwardMenu();
      return true;
    case rc::kDelete:
      if (shown) deleteMessages();
      return true;
    case rc::kUserMenu:
      userMenu();
      return true;
    case rc::kSelectAka:
      selectAka();
      return true;
    case rc::kSelectUser:
      selectUser();
      return true;
    case rc::kSelectCharset:
      selectCharset();
      return true;
    case rc::kSelectOrigin:
      selectOrigin();
      return true;
    case rc::kSelectTagline:
      selectTagline();
      return true;
    case rc::kSelectTearline:
      selectTearline();
      return true;
    case rc::kEditTemplateName:
      editTemplateName();
      return true;
    case rc::kRenumber:
      renumber();
      return true;
    case rc::kRebuildLinks:
      rebuildLinks();
      return true;
    case rc::kSenderNodeInfo:
    case rc::kRecipientNodeInfo:
      if (shown) nodeInfo(code == rc::kSenderNodeInfo);
      return true;
    case rc::kRunProgram:
      runPrograms(base_.get());
      return true;
    case rc::kShell:
      runShell();
      return true;
    // These three codes are taken and do nothing, so they never reach the writing-command check
    // below.
    case rc::kUnused1:
    case rc::kUnused2:
    case rc::kUnused3:
      return true;
    default:
      if (!isWritingCommand(code)) return false;
      // The writing screens carry these out; only a new message needs no
      // message on show.
      if ((shown || code == writing_command::kNewMessage) && writingCommandHandler()) {
        writingCommandHandler()(*this, code);
      }
      return true;
  }
}

void TMessageReader::nodeInfo(bool sender) {
  // Needs a message on show; handleCommand calls this only when one is shown.
  const MessageHeader& h = *current_;
  const std::string search =
      sender ? nodeSearchText(h.fromName, h.origAddress) : nodeSearchText(h.toName, h.destAddress);
  // Over the text rows; the screen under the browser comes back when it closes.
  NodelistEntry chosen;
  browseNodelist(TRect(0, 4, screenWidth() - 1, screenHeight() - 2), search, chosen);
}

// --- Loading ---------------------------------------------------------------

void TMessageReader::freeText() {
  // Drops the layout, the totals and the message, and tells the header panel it has no header.
  display_.clear();
  totals_ = {};
  current_.reset();
  if (headerPanel_) headerPanel_->setHeader(nullptr);
}

// Returns false with no message when the base is empty (currentIndex_ becomes 0) or the message
// cannot be selected. When the read fails it returns true with a header that has readError set and
// no body. With 40 messages, index 55 becomes 40.
bool TMessageReader::readCurrent(uint32_t index, bool countIt) {
  freeText();
  top_ = 0;
  maxTop_ = 0;
  textVisible_ = false;
  areaTag_.clear();
  attachedText_.clear();
  const uint32_t count = base_ ? base_->messageCount() : 0;
  if (count == 0) {
    currentIndex_ = 0;
    return false;
  }
  index = std::clamp<uint32_t>(index, 1, count);
  currentIndex_ = index;
  if (!base_->selectMessage(index)) return false;
  const bool read = base_->readMessage(kReadText);
  // Counting happens while the header is still in the base, before it moves to current_.
  if (read && countIt) countAsRead();
  current_ = std::make_unique<MessageHeader>(std::move(base_->header()));
  // The moved-from header is cleared so the base's next read starts from empty.
  base_->header().clear();
  if (!read) {
    current_->bodyLines.clear();
    // Uses the base's own error code when it has one, else kErrorRead.
    current_->readError = base_->error() != 0 ? base_->error() : kErrorRead;
    current_->index = index;
  }
  base_->releaseMessage();
  // The personal key is read only for a message that was read whole.
  if (read) current_->toKey = readPersonalKey(*base_, index);
  if (headerPanel_) headerPanel_->setHeader(current_.get());
  return true;
}

// Writes timesRead plus one, and sets kReceived on a non-local message to the user not yet
// received, through rewriteHeader. The count then drops back, so a message read 3 times shows 3
// while 4 is stored, but the kReceived flag stays set in memory.
void TMessageReader::countAsRead() {
  // The stored count goes one up for this showing; the one on screen stays.
  MessageHeader& header = base_->header();
  ++header.timesRead;
  if ((header.attributes & attr::kReceived) == 0 && (header.attributes & attr::kLocal) == 0 &&
      addressedToUser(header)) {
    header.attributes |= attr::kReceived;
  }
  base_->rewriteHeader();
  --header.timesRead;
}

bool TMessageReader::addressedToUser(const MessageHeader& header) const {
  return isUserName(header.toName, settings(), &profile());
}

void TMessageReader::loadMessage(uint32_t index) {
  // A message counts as read here only when markWhenShown is set. With a read error no layout is
  // done, and the view is drawn with an empty display.
  if (readCurrent(index, markWhenShown) && current_->readError == 0) {
    filter_ = filterAction(*current_, profile(), areaKind());
    // A HideText filter keeps the text hidden until kTop makes it visible.
    textVisible_ = filter_ != FilterAction::HideText;
    prepareAndLayout();
  }
  updateScrollBar();
  drawView();
}

// Rereads the current message without counting it, after a setting that changes preparation or
// layout. Scroll position and visibility survive, with the top clamped: a top of 25 with a new
// maxTop_ of 18 becomes 18.
void TMessageReader::showAgain() {
  if (!current_) return;
  const int oldTop = top_;
  const bool visible = textVisible_;
  if (readCurrent(currentIndex_, false) && current_->readError == 0) {
    textVisible_ = visible;
    prepareAndLayout();
    top_ = std::min(oldTop, maxTop_);
  }
  updateScrollBar();
  drawView();
}

// Replaces the body with lines from elsewhere and lays them out from the top, without rereading
// the base.
void TMessageReader::showText(TextLineList lines) {
  if (!current_) return;
  current_->bodyLines = std::move(lines);
  prepareAndLayout();
  top_ = 0;
  updateScrollBar();
  drawView();
}

void TMessageReader::prepareAndLayout() {
  areaTag_ = prepareLines(*current_, preparedAsShown(*base_));
  display_.clear();
  if (hexView_) {
    // Hex view takes the info layout instead and skips the wrap, the scroll limit, rot13 and the
    // attachment text below.
    layoutInfoView();
    return;
  }
  LayoutOptions layout;
  layout.wrapWidth = wrapWidth();
  layout.hiddenPrefixes = &settings().hiddenLinePrefixes;
  totals_ = layoutText(current_->bodyLines, layout, display_);
  // The last line can reach the bottom row: 30 laid-out lines with height 21 give a maxTop_ of 10,
  // and text shorter than the view gives 0.
  maxTop_ = std::max(static_cast<int>(display_.size()) - height + 1, 0);
  // The body was just reread unscrambled, so rot13 is applied again when it is on.
  if (rot13_) rot13Lines(current_->bodyLines);
  if ((current_->attributes & attr::kFileAttach) != 0) {
    const AttachedFiles files = attachedFiles(current_->subject);
    // Sizes are in whole KiB, rounded down: 3000 bytes show as 2.
    attachedText_ = languageFormat(Text::AttachedFilesSize,
                                   {files.count, static_cast<unsigned long>(files.bytes / 1024)});
  }
}

// rot13 is its own inverse, so either way the toggle applies it once more to the current body.
void TMessageReader::toggleRot13() {
  rot13_ = !rot13_;
  if (current_) rot13Lines(current_->bodyLines);
  drawView();
}

// --- Moving through the area --------------------------------------------------

bool TMessageReader::skippedAt(uint32_t index) {
  // A message that cannot be selected, or whose header cannot be read, counts as skipped, so
  // moving passes over it. Only the header is read, and the message is released again.
  if (!base_->selectMessage(index)) return true;
  const bool read = base_->readMessage(kReadHeader);
  bool skipped = !read;
  if (read) {
    const FilterAction action = filterAction(base_->header(), profile(), areaKind());
    skipped = filterSkips(action, addressedToUser(base_->header()));
  }
  base_->releaseMessage();
  return skipped;
}

// Walks from `from` in steps of `step` while inside 1…count and loads the first message not
// skipped. The 64-bit index lets a backward walk stop at 0 instead of wrapping. It answers false
// when none is found, leaving the current message as it was.
bool TMessageReader::moveThrough(uint32_t from, int step) {
  if (!base_) return false;
  const uint32_t count = base_->messageCount();
  for (int64_t index = from; index >= 1 && index <= count; index += step) {
    if (!skippedAt(static_cast<uint32_t>(index))) {
      loadMessage(static_cast<uint32_t>(index));
      return true;
    }
  }
  return false;
}

bool TMessageReader::moveToNext() {
  return moveThrough(currentIndex_ + 1, 1);
}

bool TMessageReader::moveToPrevious() {
  // At message 1, or with none, there is nothing before, so it fails without reading.
  return currentIndex_ > 1 && moveThrough(currentIndex_ - 1, -1);
}

bool TMessageReader::moveToFirst() {
  return moveThrough(1, 1);
}

bool TMessageReader::moveToLast() {
  return base_ && moveThrough(base_->messageCount(), -1);
}

// --- Scrolling -----------------------------------------------------------------

void TMessageReader::setTop(int newTop) {
  // Clamps to 0…maxTop_ and does nothing while the text is hidden or the top is unchanged.
  newTop = std::clamp(newTop, 0, maxTop_);
  if (!textVisible_ || newTop == top_) return;
  const int step = newTop - top_;
  top_ = newTop;
  TCanvas own = canvas();
  if (step == 1 || step == -1) {
    // Only the row that comes in is drawn; the others move.
    if (step == 1) {
      vt::scrollUp(left, top + 1, textWidth(), textRows());
      drawTextRow(own, textRows());
    } else {
      vt::scrollDown(left, top, textWidth(), textRows());
      drawTextRow(own, 1);
    }
  } else {
    for (int row = 1; row <= textRows(); ++row) drawTextRow(own, row);
  }
  // The percentage follows the top, so the status cells are redrawn on every move.
  drawStatusCells(own);
  if (scrollBar_) scrollBar_->setValue(top_, maxTop_ + 1);
}

void TMessageReader::lineDown() {
  setTop(top_ + 1);
}

void TMessageReader::lineUp() {
  setTop(top_ - 1);
}

void TMessageReader::pageDown() {
  // A page is height−2 rows, at least 1, so one line of the old page stays in sight: height 21
  // moves 19.
  setTop(top_ + std::max(height - 2, 1));
}

void TMessageReader::pageUp() {
  setTop(top_ - std::max(height - 2, 1));
}

void TMessageReader::textHome() {
  setTop(0);
}

void TMessageReader::textEnd() {
  setTop(maxTop_);
}

void TMessageReader::updateScrollBar() {
  // The bar is wanted only when the profile asks, a message is on show and its laid-out lines fill
  // at least height−1 rows. It sits in the right column under the info row and narrows textWidth
  // by one.
  const bool wanted =
      profile().readerScrollBar && current_ && static_cast<int>(display_.size()) >= height - 1;
  if (!wanted) {
    scrollBar_.reset();
    return;
  }
  if (!scrollBar_) {
    scrollBar_ = std::make_unique<TScrollBar>(TRect(right, top + 1, right, bottom),
                                              colour(Colour::ReaderWindow));
  }
  scrollBar_->value = top_;
  scrollBar_->maximum = maxTop_;
}

// --- Drawing ---------------------------------------------------------------------

void TMessageReader::setStatusLine() {
  if (const AreaRecord* record = area()) showAreaStatusLine(*record);
}

void TMessageReader::screenResized() {
  setCorners(0, 4, screenWidth() - 1, screenHeight() - 2);
  if (headerPanel_) headerPanel_->setCorners(0, 0, screenWidth() - 1, THeaderPanel::kRows - 1);
  // The scroll limit depends on height, so it is recomputed and the top pulled back; the bar is
  // rebuilt for the new right column.
  maxTop_ = std::max(static_cast<int>(display_.size()) - height + 1, 0);
  top_ = std::min(top_, maxTop_);
  scrollBar_.reset();
  updateScrollBar();
}

void TMessageReader::drawView() {
  // The view, then the header panel (whose rule shares the info row), then
  // what the info row shows on that rule.
  TSavedView::drawView();
  if (headerPanel_) headerPanel_->drawView();
  TCanvas own = canvas();
  drawInfoText(own);
  if (scrollBar_) {
    scrollBar_->value = top_;
    scrollBar_->maximum = maxTop_;
    scrollBar_->draw();
  }
}

void TMessageReader::draw(TCanvas& canvas) {
  drawInfoRow(canvas);
  for (int row = 1; row <= textRows(); ++row) drawTextRow(canvas, row);
  // The filter notice goes on row 2 and so needs at least two text rows.
  if (current_ && current_->readError == 0 && !textVisible_ && textRows() >= 2) {
    canvas.putStr(1, 2, languageText(Text::TextHiddenByFilter), colour(Colour::ReaderWindow));
  }
}

void TMessageReader::drawInfoRow(TCanvas& canvas) {
  canvas.fill(0, 0, width, ruleCharacter(), colour(Colour::ReaderBorder));
  drawInfoText(canvas);
}

void TMessageReader::drawInfoText(TCanvas& canvas) {
  if (!current_) {
    // No message: the info row is a plain rule.
    canvas.fill(0, 0, width, ruleCharacter(), colour(Colour::ReaderBorder));
    return;
  }
  drawStatusCells(canvas);
  const uint8_t title = colour(Colour::ReaderTitle);
  if (!attachedText_.empty()) {
    // Cells 48 to 99 are reset to the rule before the attachment text, at most 52 characters, is
    // written over them.
    canvas.fill(48, 0, 52, ruleCharacter(), colour(Colour::ReaderBorder));
    canvas.putStr(48, 0, attachedText_.substr(0, 52), title);
  }
  if (!areaTag_.empty()) {
    const std::string text = "Area: " + areaTag_;
    // Right-aligned two cells from the edge: with width 80, "Area: NET" (9 characters) starts at
    // column 69.
    canvas.putStr(width - 2 - static_cast<int>(text.size()), 0, text, title);
  }
}

void TMessageReader::drawStatusCells(TCanvas& canvas) {
  if (!current_) return;
  const uint8_t title = colour(Colour::ReaderTitle);
  // The first 11 cells are reset to the rule so a shorter percentage leaves nothing behind.
  canvas.fill(0, 0, 11, ruleCharacter(), colour(Colour::ReaderBorder));
  const int pieces = static_cast<int>(display_.size());
  std::string percent = "100%";
  // With 50 lines, a top of 10 and height 21, shown is 30 and the cell reads 60%. Text that fits
  // shows 100%.
  if (pieces > 0 && pieces > textRows()) {
    const int64_t shown = static_cast<int64_t>(top_) + height - 1;
    percent = std::to_string(std::min<int64_t>(shown * 100 / pieces, 100)) + "%";
  }
  canvas.putStr(2, 0, percent, title);
  std::string marks = "[  ]";
  // K and H show that kludges and hidden lines are displayed; with neither the cells read "[  ]".
  if (profile().showKludges) marks[1] = 'K';
  if (profile().showHiddenLines) marks[2] = 'H';
  canvas.putStr(7, 0, marks, title);
}

void TMessageReader::drawTextRow(TCanvas& canvas, int row) {
  // One row is textWidth cells, so the scroll bar column is never drawn over. Row r shows laid-out
  // line top_+r−1; rows past the end are blank, and so is every row while the text is hidden.
  std::vector<platform::Cell> cells(static_cast<size_t>(std::max(textWidth(), 0)));
  const size_t line = static_cast<size_t>(top_) + static_cast<size_t>(row) - 1;
  if (current_ && textVisible_ && line < display_.size()) {
    TextRowStyle style;
    style.firstTextColumn = profile().textStartColumn;
    style.visibleSpaces = profile().visibleSpaces;
    style.markupMode = settings().markupMode;
    style.highlight = highlightText();
    style.markupCharacters = settings().markupCharacters;
    style.wordDelimiters = settings().wordDelimiters;
    renderTextRow(display_[line], style, cells);
  } else {
    renderBlankRow(cells);
  }
  canvas.writeCells(0, row, cells.data(), static_cast<int>(cells.size()));
}

}  // namespace vt
