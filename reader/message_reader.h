// The message reader: one message of the open area on the whole screen. The
// header panel stands over rows 0-3, the reader over rows 4 to H-2 (its first
// row is the info row, the others show the text) and the main status line
// on the last row shows the area.
//
// The main screen flow hands the reader the open base, runs it and takes the
// base back afterwards (the reader may have moved to another area):
//
//   TMessageReader reader(std::move(base));
//   int result = reader.run();
//   base = reader.takeBase();
//
// The reader starts on the area's current message (AreaRecord::
// currentMessage; the base's last-read message when it is 0) and leaves the
// message it ended on there.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "config/settings.h"
#include "fido/message_header.h"
#include "msgbase/message_base.h"
#include "reader/display_line.h"
#include "reader/header_panel.h"
#include "reader/message_filter.h"
#include "reader/text_layout.h"
#include "ui/key_codes.h"
#include "ui/scroll_bar.h"
#include "ui/view.h"

namespace vt {

struct AreaRecord;

// The help topic of the reader.
inline constexpr int kReaderHelpTopic = 1003;

class TMessageReader : public TSavedView {
 public:
  // A reader on an open base over the whole screen but its last row. `index`
  // is the message to show first; 0 means the area's current message.
  explicit TMessageReader(std::unique_ptr<MessageBase> base, uint32_t index = 0);
  ~TMessageReader() override;

  // Shows the message, then carries out the reader's commands until one of
  // them leaves; answers the exit value: cmOpenList, cmOpenListFiltered,
  // cmLeaveToAreaList or cmQuit. The lines are freed on return.
  int run();
  // The base the reader ended on; the reader holds none afterwards.
  std::unique_ptr<MessageBase> takeBase();

  // Carries out one command of the reader context; false for a command the
  // reader does not know (it does nothing then).
  virtual bool handleCommand(int32_t code);
  // A key that no binding turned into a command: F1 opens the help.
  virtual void handleKey(KeyCode key);

  // Loading a message by index (clamped to 1 .. count): reads it, applies the
  // filter, prepares and lays out the text, counts it as read; then draws.
  void loadMessage(uint32_t index);
  // Prepares the lines again and lays them out after a change of what is
  // shown (the message is read again; it is not counted as read).
  void showAgain();
  // Shows these lines as the message's text from its top, without storing
  // them (a text file shown in its place).
  void showText(TextLineList lines);

  // Moving through the area under the message filter: the first candidate
  // that can be read and is not skipped is loaded. False when none qualifies.
  bool moveToNext();
  bool moveToPrevious();
  bool moveToFirst();
  bool moveToLast();

  // Scrolling the text (only while it is visible).
  void lineDown();
  void lineUp();
  void pageDown();
  void pageUp();
  void textHome();
  void textEnd();

  // The ROT13 toggle.
  void toggleRot13();

  // --- Moving (reader_moves.cpp) ---
  // The unread moves (times-read 0), under the wait box; nothing happens
  // when none qualifies.
  bool moveToNextUnread();
  bool moveToPreviousUnread();
  // The end-of-area prompt after a move found nothing; forward for next and
  // last, backward for previous and first.
  void endOfArea(bool forward);
  // Asks for a number ("#" in front: a UID) and goes there.
  void gotoNumber();
  // Goes to a message by index, or shows the out-of-range text.
  void gotoIndex(uint32_t index);
  void gotoLastRead();
  void gotoParent();
  void gotoReplies();
  void toggleBookmark();
  void gotoBookmark();

  // --- Areas (reader_areas.cpp) ---
  // Switches the reader to the area at index of the area list and shows its
  // last-read message, or the message at `index` when it is not 0; false
  // when its base does not open (the reader stays).
  bool switchToArea(int areaIndex, uint32_t index = 0);
  // Next (step 1) or previous (step -1) area, wrapping, skipping separators
  // and areas with the skip bit.
  void cycleArea(int step);
  // The same, stopping at the first area with new messages.
  void cycleToAreaWithNew(int step);

  // --- Marks and read status (reader_marks.cpp) ---
  void toggleMark();
  void marksMenu();
  void toggleRead();
  // Reads the count again after a change of the base and shows the current
  // message (clamped), keeping the text position where it can.
  void reload();

  // --- The information and hex view (reader_info_view.cpp) ---
  void toggleHexView();
  bool hexView() const { return hexView_; }

  // --- Choices and settings (reader_choices.cpp) ---
  void selectAka();
  void selectUser();
  void selectCharset();
  void selectOrigin();
  void selectTagline();
  void selectTearline();
  void editTemplateName();
  void markupModeMenu();
  void askHighlight();
  void filterActionMenu();
  void userMenu();

  // --- Area tools (reader_area_tools.cpp) ---
  void rebuildLinks();
  // The nodelist browser on the sender or the recipient of the message.
  void nodeInfo(bool sender);
  void renumber();

  // --- Copy, move and delete (reader_transfer.cpp) ---
  // Copy, move or forward (forwarding is the composer's; nothing yet).
  void copyMoveForwardMenu();
  // Copy (move false) or move the marked messages or the current one into
  // the copy target or an area chosen in the area picker.
  void copyOrMove(bool move);
  // Deletes the marked messages or the current one, closing reply chains.
  void deleteMessages();

  void setStatusLine();

  // The view: info row, text rows. drawView adds the header panel and the
  // scroll bar.
  void draw(TCanvas& canvas) override;
  void drawView() override;
  // The reader covers the new screen but its last row; the text keeps its
  // layout and the scroll range follows the new height.
  void screenResized() override;

  // What the reader holds, for the commands built on it and for tests.
  MessageBase* base() { return base_.get(); }
  const MessageHeader* current() const { return current_.get(); }
  uint32_t currentIndex() const { return currentIndex_; }
  // Names the message the next load shows (the search's match); nothing is
  // read or drawn.
  void setCurrentIndex(uint32_t index) { currentIndex_ = index; }
  const std::string& areaTag() const { return areaTag_; }
  const std::vector<DisplayLine>& display() const { return display_; }
  int topLine() const { return top_; }
  int maxTop() const { return maxTop_; }
  bool textVisible() const { return textVisible_; }
  bool rot13() const { return rot13_; }
  int quotePercent() const { return totals_.quotePercent(); }
  // The width the text is wrapped to (the profile's, else the view's).
  int wrapWidth() const;
  bool hasScrollBar() const { return scrollBar_ != nullptr; }
  int exitValue() const { return exitValue_; }
  void setExitValue(int value) { exitValue_ = value; }
  // Counting a message as read when it is loaded (off for one reload).
  bool markWhenShown = true;
  // Next and previous ask the search for its next match while set.
  bool searchMode = false;

 protected:
  AreaRecord* area() const;
  SettingsProfile& profile() const;
  uint32_t areaKind() const;
  int textWidth() const;
  int textRows() const { return height - 1; }

 private:
  // Reads the message with its text into current_; false when it cannot be
  // selected (nothing is shown then).
  bool readCurrent(uint32_t index, bool countAsRead);
  void prepareAndLayout();
  // The information lines and hex rows of the current message in display_
  // (while hexView_ is on).
  void layoutInfoView();
  void countAsRead();
  bool addressedToUser(const MessageHeader& header) const;
  // Whether the moves pass over the message at index (read, header only).
  bool skippedAt(uint32_t index);
  bool moveThrough(uint32_t from, int step);
  void updateScrollBar();
  void drawInfoRow(TCanvas& canvas);
  // The status cells, the attached files and the area on the info row's rule.
  void drawInfoText(TCanvas& canvas);
  void drawStatusCells(TCanvas& canvas);
  void drawTextRow(TCanvas& canvas, int row);
  void setTop(int top);
  void freeText();

  // --- Copy, move and delete (reader_transfer.cpp) ---
  // The area copies and moves go to (an index of the area list); -1 when
  // none was chosen.
  int chooseTargetArea();
  // After messages were removed from the base: the current message stays
  // when it was kept, else the one after the last removed number becomes
  // current.
  void placeCurrentAfterRemoval(uint32_t currentNumber, uint32_t lastRemoved, bool currentRemoved);

  std::unique_ptr<MessageBase> base_;
  std::unique_ptr<MessageHeader> current_;
  uint32_t currentIndex_ = 0;
  std::string areaTag_;
  std::string attachedText_;  // the info row's text about attached files
  std::vector<DisplayLine> display_;
  LayoutTotals totals_;
  int top_ = 0;
  int maxTop_ = 0;
  int exitValue_ = 0;
  bool rot13_ = false;
  bool hexView_ = false;
  bool textVisible_ = false;
  FilterAction filter_ = FilterAction::Show;
  // The cells under the header panel's first four rows, put back when the
  // reader closes (the panel itself is a plain view).
  std::unique_ptr<TSavedView> panelCells_;
  std::unique_ptr<THeaderPanel> headerPanel_;
  std::unique_ptr<TScrollBar> scrollBar_;
};

}  // namespace vt
