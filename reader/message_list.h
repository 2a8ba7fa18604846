// The message list: one row per message of the open area between the area
// list and the reader. Three views (every message, the marked messages, the
// reply threads of a message as a tree), marks, the bookmark, the read
// toggle and the search for personal mail; reader commands typed here are
// handed to the reader for the focused message.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "config/area_record.h"
#include "msgbase/message_base.h"
#include "reader/header_panel.h"
#include "reader/thread_list.h"
#include "ui/scroll_bar.h"
#include "ui/view.h"

namespace vt {

// View modes (the low 3 bits of AreaRecord::listState).
inline constexpr int kViewAll = 1;
inline constexpr int kViewMarked = 2;
inline constexpr int kViewThread = 4;

// The actions of other parts of the program that list commands start; each
// may be empty (the command then does nothing).
struct MessageListActions {
  std::function<void()> runProgram;  // external programs for the area
  std::function<void()> deleteFile;  // delete files
  std::function<void()> shell;       // the command shell
};

class TMessageList : public TSavedView {
 public:
  // Over bounds (the screen above the status line) on an open base whose
  // area record it reads and changes. The area's current message becomes
  // its last-read message (at least the first).
  TMessageList(const TRect& bounds, MessageBase* base);
  ~TMessageList() override;

  // The event loop: answers cmOpenReader (the focused message is the area's
  // current message), cmQuit, or cmLeaveToAreaList. Leaving to the area list
  // or quitting writes the last-read position back (see leave).
  int32_t run();
  // The first steps of run: the view mode on the area's first listing, the
  // focus on the area's current message, the rows read and drawn.
  void open();
  // One command of the list context, as a key bound to it gives it; answers
  // the run's result (cmOpenReader, cmQuit, cmLeaveToAreaList) or 0.
  int32_t executeCommand(int32_t code);

  // Stores the mode in the area record; leaving the thread view frees the
  // thread list, entering it builds the thread of the focused message (or
  // of the marked messages).
  void setViewMode(int mode);
  int viewMode() const;

  // The reader has moved to another base (another area): the list follows.
  void setBase(MessageBase* base);
  MessageBase* base() const { return base_; }

  // Writes the last-read position back (the focused message when it is
  // further than before), recomputes the area's counted and has-unread
  // flags and resets the status line's flags from the settings.
  void leave();
  // The area record's last read, highest and flags from the base (also when
  // the reader, not the list, ended the area).
  void recordCounts();

  void draw(TCanvas& canvas) override;
  void screenResized() override;

  // What the screen shows, for the main flow and tests.
  uint32_t focusedIndex() const;  // the base index of the focused message; 0 for none
  uint32_t focusedPosition() const { return viewCount() == 0 ? 0 : first_ + focus_; }
  uint32_t viewCount() const;
  int threadScroll() const { return threadScroll_; }
  int threadScrollMaximum() const { return threadScrollMax_; }
  const std::vector<ThreadEntry>& threadList() const { return thread_; }
  bool hasThreadScrollBar() const { return scrollBar_ != nullptr; }
  // Header reads since construction: the list reads only what it shows.
  uint64_t headerReads() const { return headerReads_; }

  MessageListActions actions;

 private:
  struct Row;

  AreaRecord& area() const;
  int rowsVisible() const;
  int listTop() const { return panel_ ? THeaderPanel::kRows : 0; }
  int columnWidth() const { return (width - 22) / 3; }

  // Positions of the current view (1 … viewCount) and base indices.
  uint32_t indexAt(uint32_t position) const;
  uint32_t positionOf(uint32_t index) const;  // 0 when not in the view
  std::unique_ptr<MessageHeader> readRow(uint32_t position);
  void fillRows();
  void focusPosition(uint32_t position, bool centre = false);
  void moveBy(int64_t rows);
  void refreshRow(uint32_t position);
  const MessageHeader* focusedHeader() const;

  void redraw();
  void drawRow(TCanvas& canvas, int row);
  void drawTitle(TCanvas& canvas);
  void placeCursor();

  // Returns the run's result, or 0 to go on.
  int32_t command(int32_t code);
  int32_t handKey(uint16_t key);
  void toggleMark();
  void toggleRead();
  void findPersonal(int direction);
  void gotoBookmark();
  void toggleThread();
  void shiftTree(int cells);
  void listMenu();
  void userMenu();
  void markRange();
  void viewMarked();
  void enterThreadView();
  void updateScrollBar();

  MessageBase* base_;
  std::unique_ptr<THeaderPanel> panel_;
  std::vector<std::unique_ptr<MessageHeader>> rows_;
  uint32_t first_ = 1;      // position of the first row
  uint32_t rowsFirst_ = 0;  // position rows_ was read for
  int focus_ = 0;           // focused row
  int lastDirection_ = 1;
  std::vector<ThreadEntry> thread_;
  int threadScroll_ = 0;
  int threadScrollMax_ = 0;
  std::unique_ptr<TScrollBar> scrollBar_;
  uint64_t headerReads_ = 0;
};

// Runs the list (the main flow's entry): see TMessageList::run.
int32_t runMessageList(TMessageList& list);

}  // namespace vt
