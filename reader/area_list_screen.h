// The area list screen: a title row, a frame whose top edge carries the
// column headings, one row per shown area (group separators included), and an
// optional scroll bar. It keeps its view (the rows shown), the focused row,
// the typed search text and the number and view modes; runAreaList
// (reader/area_list.h) drives it with the area commands.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "config/area_list.h"
#include "reader/column_format.h"
#include "ui/rect.h"
#include "ui/view.h"

namespace vt {

class TScrollBar;

class TAreaListScreen : public TSavedView {
 public:
  // The home screen covers rows 0 .. screen height - 2 and follows the
  // screen's size; a picker keeps the rectangle it is given. The list shows
  // `areas`, which must outlive the screen.
  TAreaListScreen(AreaList& areas, const TRect& bounds, bool mainList, uint16_t options,
                  const std::string& layout);
  ~TAreaListScreen() override;

  void draw(TCanvas& canvas) override;
  void screenResized() override;

  // Rows of areas the screen has room for.
  int visibleRows() const { return std::max(height - 3, 0); }
  int rowCount() const { return static_cast<int>(rows_.size()); }
  const std::vector<int>& rows() const { return rows_; }
  // The area index of the focused row, or -1 when nothing is shown.
  int focusedArea() const;
  int focusedRow() const { return focused_; }
  int topRow() const { return top_; }

  // Focuses the row that shows the area (the first row when none does), off
  // a separator.
  void focusArea(int areaIndex);
  void focusRow(int row);

  // Moving; every move skips separators. Answers false when nothing moved.
  bool moveUp();
  bool moveDown();
  void pageUp();
  void pageDown();
  void moveFirst();
  void moveLast();
  void nextUnread();
  void nextGroup();

  // Shows the areas of a view mode (1, 2, 4, 6). When none qualifies the
  // message for the mode is shown and mode 1 is used. The focus stays on its
  // area when that is still shown, else goes to the first row.
  void setView(int mode);
  // setView with the current mode unless it is 1 (after tagging, loading
  // tags, scans); with mode 1 the rows are only taken again.
  void reapplyView();
  int viewMode() const { return viewMode_; }

  void toggleNumberMode() { numberMode_ ^= 1; }
  int numberMode() const { return numberMode_; }
  // Toggles the focused area's tag; in view mode 1 moves one row on in the
  // last direction of movement, otherwise re-applies the view.
  void toggleTag();

  // Typed search text: a character appended (upper-cased) with its search, a
  // character removed, or the text forgotten.
  void typeSearchCharacter(char c);
  void eraseSearchCharacter();
  void clearSearch() { search_.clear(); }
  const std::string& searchText() const { return search_; }

  bool isMainList() const { return mainList_; }
  AreaList& areas() { return areas_; }
  // Shows the focused area's numbers in the main status line.
  void showFocusStatus();

 private:
  int firstSelectable(int from, int step) const;
  void keepFocusVisible();
  void placeScrollBar();
  void drawRow(TCanvas& canvas, int screenRow);

  AreaList& areas_;
  bool mainList_;
  uint16_t options_;
  std::string layout_;
  std::vector<AreaColumn> columns_;
  std::vector<int> rows_;
  int top_ = 0;
  int focused_ = 0;
  int numberMode_ = 0;
  int viewMode_ = 1;
  int lastStep_ = 1;
  std::string search_;
  std::unique_ptr<TScrollBar> scrollBar_;
};

// Area-list options: the bits of the settings' options word.
inline constexpr uint16_t kAreaListKeepStates = 0x100;
inline constexpr uint16_t kAreaListScrollBar = 0x200;
inline constexpr uint16_t kAreaListWrap = 0x400;
inline constexpr int kSearchModeSort = 5;

}  // namespace vt
