/*
 * Draws and drives one area list over a shared AreaList. rows_ holds the area indices of the
 * current view in list order, and focused_ and top_ are positions in rows_, not area indices.
 * Moves go through firstSelectable to step past separators and end in keepFocusVisible, which
 * fixes top_. setView rebuilds rows_ while keeping the focused area, and the sort search mode
 * reorders the area records themselves before rows_ is taken again. draw paints the title row, the
 * frame with headings on its top edge, the visible rows from top_, the scroll bar and the cursor.
 */
#include "reader/area_list_screen.h"

#include "base/colour_table.h"
#include "base/text_helpers.h"
#include "config/language.h"
#include "reader/area_views.h"
#include "ui/message_box.h"
#include "ui/screen.h"
#include "ui/scroll_bar.h"
#include "ui/status_line.h"

namespace vt {
namespace {

constexpr uint8_t kSeparatorLine = 0xC4;
constexpr uint16_t kFocusedPair = 0x4747;
constexpr uint16_t kRowPair = 0x4A49;

// A and B share one heading; any other letter gets an empty one.
std::string headingOf(char letter) {
  switch (letter) {
    case 'A':
    case 'B':
      return languageText(Text::AreaListColumnArea);
    case 'D':
      return languageText(Text::AreaListColumnDescription);
    case 'E':
      return languageText(Text::AreaListColumnEchoTag);
    case 'G':
      return languageText(Text::AreaListColumnGroup);
    case 'L':
      return languageText(Text::AreaListColumnUnread);
    case 'N':
      return languageText(Text::AreaListColumnMessages);
    default:
      return {};
  }
}

// Leaves out the bottom screen row.
TRect homeBounds() {
  return TRect(0, 0, screenWidth() - 1, screenHeight() - 2);
}

// Every mode other than tagged and unread gets the tagged-with-unread text.
Text emptyViewText(int mode) {
  switch (mode) {
    case kViewTagged:
      return Text::NoAreasTagged;
    case kViewUnread:
      return Text::NoAreaHasUnreadMail;
    default:
      return Text::NoTaggedAreaHasUnreadMail;
  }
}

}  // namespace

TAreaListScreen::TAreaListScreen(AreaList& areas, const TRect& bounds, bool mainList,
                                 uint16_t options, const std::string& layout)
    : TSavedView(bounds),
      areas_(areas),
      mainList_(mainList),
      options_(options),
      layout_(layout),
      columns_(parseColumnLayout(layout, screenWidth())),
      rows_(areasInView(areas, kViewAll)) {
  // The bar is made with an empty rectangle and then placed on the right frame column.
  if (options_ & kAreaListScrollBar) {
    scrollBar_ = std::make_unique<TScrollBar>(TRect(0, 0, 0, 0), colour(Colour::AreaListBorder));
    placeScrollBar();
  }
  focusRow(0);
}

TAreaListScreen::~TAreaListScreen() = default;

void TAreaListScreen::placeScrollBar() {
  if (!scrollBar_) return;
  const int x = left + width - 1;
  // From the first row under the headings to the row above the bottom frame, kept at least one
  // cell on a very low screen.
  scrollBar_->setCorners(x, top + 2, x, std::max(top + height - 2, top + 2));
}

void TAreaListScreen::screenResized() {
  // A picker is fitted by fitOnScreen; columns are parsed again because their widths follow the
  // screen width.
  if (mainList_) {
    TRect bounds = homeBounds();
    setCorners(bounds.left, bounds.top, bounds.right, bounds.bottom);
  } else {
    TRect bounds = fitOnScreen(*this);
    setCorners(bounds.left, bounds.top, bounds.right, bounds.bottom);
  }
  columns_ = parseColumnLayout(layout_, screenWidth());
  placeScrollBar();
  keepFocusVisible();
}

int TAreaListScreen::focusedArea() const {
  if (focused_ < 0 || focused_ >= rowCount()) return -1;
  return rows_[static_cast<size_t>(focused_)];
}

// Walks by step (1 or -1) to the first non-separator row, -1 on leaving the rows; with rows
// separator, A, B, firstSelectable(0, 1) is 1.
int TAreaListScreen::firstSelectable(int from, int step) const {
  for (int row = from; row >= 0 && row < rowCount(); row += step) {
    if (!areas_.at(rows_[static_cast<size_t>(row)]).isSeparator()) return row;
  }
  return -1;
}

void TAreaListScreen::keepFocusVisible() {
  // With 10 visible rows, top 0 and focus 15, top becomes 6, making the focus the last row shown.
  const int shown = std::max(visibleRows(), 1);
  if (focused_ < top_) top_ = focused_;
  if (focused_ > top_ + shown - 1) top_ = focused_ - shown + 1;
  // The rows above a focused first area (its separator) stay in sight.
  if (firstSelectable(0, 1) == focused_ && focused_ < shown) top_ = 0;
  top_ = std::clamp(top_, 0, std::max(rowCount() - 1, 0));
}

void TAreaListScreen::focusRow(int row) {
  // An empty view leaves both at 0, so focusedArea answers -1.
  if (rowCount() == 0) {
    focused_ = top_ = 0;
    return;
  }
  row = std::clamp(row, 0, rowCount() - 1);
  int selectable = firstSelectable(row, 1);
  // Looks forward first, then back; when only separators remain the clamped row is kept.
  if (selectable < 0) selectable = firstSelectable(row, -1);
  focused_ = selectable < 0 ? row : selectable;
  keepFocusVisible();
}

void TAreaListScreen::focusArea(int areaIndex) {
  for (int row = 0; row < rowCount(); ++row) {
    if (rows_[static_cast<size_t>(row)] == areaIndex) {
      focusRow(row);
      return;
    }
  }
  focusRow(0);
}

bool TAreaListScreen::moveUp() {
  // The direction is recorded even when nothing moves, for toggleTag.
  lastStep_ = -1;
  int row = firstSelectable(focused_ - 1, -1);
  // A single area wraps onto itself, which counts as no move.
  if (row < 0 && (options_ & kAreaListWrap)) row = firstSelectable(rowCount() - 1, -1);
  if (row < 0 || row == focused_) return false;
  focused_ = row;
  keepFocusVisible();
  return true;
}

bool TAreaListScreen::moveDown() {
  lastStep_ = 1;
  int row = firstSelectable(focused_ + 1, 1);
  if (row < 0 && (options_ & kAreaListWrap)) row = firstSelectable(0, 1);
  if (row < 0 || row == focused_) return false;
  focused_ = row;
  keepFocusVisible();
  return true;
}

void TAreaListScreen::pageUp() {
  lastStep_ = -1;
  // A page is height minus 4 rows, at least 1: height 24 gives 20. Backwards first, forwards when
  // only separators lie above.
  const int target = std::max(focused_ - std::max(height - 4, 1), 0);
  int row = firstSelectable(target, -1);
  if (row < 0) row = firstSelectable(target, 1);
  if (row >= 0) focused_ = row;
  keepFocusVisible();
}

void TAreaListScreen::pageDown() {
  lastStep_ = 1;
  const int target = std::min(focused_ + std::max(height - 4, 1), std::max(rowCount() - 1, 0));
  int row = firstSelectable(target, 1);
  if (row < 0) row = firstSelectable(target, -1);
  if (row >= 0) focused_ = row;
  keepFocusVisible();
}

void TAreaListScreen::moveFirst() {
  lastStep_ = 1;
  const int row = firstSelectable(0, 1);
  if (row >= 0) focused_ = row;
  // Reset so a separator above the first area stays shown.
  top_ = 0;
  keepFocusVisible();
}

void TAreaListScreen::moveLast() {
  lastStep_ = -1;
  const int row = firstSelectable(rowCount() - 1, -1);
  if (row >= 0) focused_ = row;
  keepFocusVisible();
}

void TAreaListScreen::nextUnread() {
  const int count = rowCount();
  // Starts after the focus and wraps, the focused row last: with 5 rows and focus 3 the order is
  // 4, 0, 1, 2, 3. It reads the kAreaHasUnread flag; nothing moves when no area has it.
  for (int step = 1; step <= count; ++step) {
    const int row = (focused_ + step) % count;
    const AreaRecord& area = areas_.at(rows_[static_cast<size_t>(row)]);
    if (!area.isSeparator() && (area.areaFlags & kAreaHasUnread)) {
      focused_ = row;
      keepFocusVisible();
      return;
    }
  }
}

void TAreaListScreen::nextGroup() {
  const int current = focusedArea();
  if (current < 0) return;
  const AreaRecord& here = areas_.at(current);
  const int count = rowCount();
  for (int step = 1; step <= count; ++step) {
    const int row = (focused_ + step) % count;
    const AreaRecord& area = areas_.at(rows_[static_cast<size_t>(row)]);
    if (area.isSeparator()) continue;
    // Equal group values of different groupIsNumber kinds count as separate groups.
    if (area.group != here.group || area.groupIsNumber() != here.groupIsNumber()) {
      focused_ = row;
      keepFocusVisible();
      return;
    }
  }
}

void TAreaListScreen::setView(int mode) {
  // Taken before rows_ changes, since the same row may then show another area.
  const int focusedIndex = focusedArea();
  std::vector<int> shown = areasInView(areas_, mode);
  // An empty view is refused with its message and the whole list shown instead.
  if (shown.empty()) {
    messageBox(languageText(emptyViewText(mode)));
    mode = kViewAll;
    shown = areasInView(areas_, kViewAll);
  }
  viewMode_ = mode;
  rows_ = std::move(shown);
  // Resetting first lets focusArea fall back to row 0 when the area is gone.
  top_ = 0;
  focused_ = 0;
  focusArea(focusedIndex);
}

void TAreaListScreen::reapplyView() {
  setView(viewMode_);
}

void TAreaListScreen::toggleTag() {
  const int index = focusedArea();
  if (index < 0) return;
  areas_.at(index).areaFlags ^= kAreaTagged;
  // In the all view the row stays, so focus moves on as the last move did; elsewhere the tag
  // change can add or drop rows.
  if (viewMode_ == kViewAll) {
    if (lastStep_ < 0) {
      moveUp();
    } else {
      moveDown();
    }
  } else {
    reapplyView();
  }
}

void TAreaListScreen::typeSearchCharacter(char c) {
  if (search_.size() >= kMaxSearchText) return;
  search_ += asciiUpper(c);
  // A leading number from 1 to the row count selects by area number and never sorts.
  const bool isNumber = searchedNumber(search_, rows_.size()) > 0;
  // Sort mode is the low four bits of options. Every rank is cleared, searchRow ranks the shown
  // records, the records are reordered, and rows_ is rebuilt because area indices have moved.
  if (!isNumber && (options_ & 0x0F) == kSearchModeSort) {
    for (auto& record : areas_.records) record->matchRank = static_cast<int16_t>(kMatchRankNone);
    searchRow(areas_, rows_, search_);
    sortAreasByMatchRank(areas_);
    rows_ = areasInView(areas_, viewMode_);
    if (rows_.empty()) rows_ = areasInView(areas_, kViewAll);
  }
  // Searches the new rows; no match leaves the focus.
  const int row = searchRow(areas_, rows_, search_);
  if (row >= 0) focusRow(row);
}

void TAreaListScreen::eraseSearchCharacter() {
  if (!search_.empty()) search_.pop_back();
}

void TAreaListScreen::showFocusStatus() {
  TMainStatusLine* line = mainStatusLine();
  const int index = focusedArea();
  if (!line || index < 0) return;
  const AreaRecord& area = areas_.at(index);
  // An area with no messages shows last read 0 whatever is stored.
  const uint32_t lastRead = area.highest == 0 ? 0 : static_cast<uint32_t>(area.lastRead);
  line->setText(
      languageFormat(Text::AreaListStatus, {area.tag, lastRead, static_cast<uint32_t>(area.highest),
                                            static_cast<uint32_t>(area.personal)}));
}

void TAreaListScreen::drawRow(TCanvas& canvas, int screenRow) {
  // Row 0 is the title and row 1 the frame top with headings; inner leaves out the two frame
  // columns.
  const int y = 2 + screenRow;
  const int inner = std::max(width - 2, 0);
  TCanvas line = canvas.part(1, y, inner, 1);
  const int row = top_ + screenRow;
  if (row >= rowCount()) {
    line.fill(0, 0, inner, ' ', colour(Colour::AreaListWindow));
    return;
  }
  const AreaRecord& area = areas_.at(rows_[static_cast<size_t>(row)]);
  if (area.isSeparator()) {
    // A line across the row with the blank-padded description from column 5.
    line.fill(0, 0, inner, kSeparatorLine, colour(Colour::AreaListBorder));
    line.putStr(5, 0, " " + area.description + " ", colour(Colour::AreaListSeparator));
    return;
  }
  const uint16_t pair = colourPair(row == focused_ ? kFocusedPair : kRowPair);
  const uint8_t normal = static_cast<uint8_t>(pair & 0xFF);
  // Low byte normal, high byte highlight; a zero high byte draws highlighted cells in the normal
  // colour.
  const uint8_t highlight = (pair >> 8) != 0 ? static_cast<uint8_t>(pair >> 8) : normal;
  line.fill(0, 0, inner, ' ', normal);
  AreaRowText text = formatAreaRow(area, columns_, numberMode_, inner);
  for (size_t cell = 0; cell < text.cells.size(); ++cell) {
    line.putStr(static_cast<int>(cell), 0, std::string_view(&text.cells[cell], 1),
                text.highlight[cell] ? highlight : normal);
  }
}

void TAreaListScreen::draw(TCanvas& canvas) {
  const uint8_t heading = colour(Colour::AreaListHeading);
  canvas.fill(0, 0, width, ' ', heading);
  canvas.putStr(1, 0, languageText(Text::AreaListTitle), heading);
  canvas.frame(0, 1, width, height - 1, colour(Colour::AreaListBorder),
               colour(Colour::AreaListFrameStyle));
  const int inner = std::max(width - 2, 0);
  for (const ColumnHeading& h : columnHeadings(columns_, inner, headingOf)) {
    canvas.part(1, 1, inner, 1).putStr(h.start, 0, h.text, colour(Colour::AreaListColumnTitles));
  }
  for (int row = 0; row < visibleRows(); ++row) drawRow(canvas, row);
  if (scrollBar_) {
    scrollBar_->value = focused_;
    scrollBar_->maximum = std::max(rowCount() - 1, 0);
    scrollBar_->draw();
  }
  // The focused row's first inner column, offset by top_.
  if (focusedArea() >= 0) setCursorPos(left + 1, top + 2 + focused_ - top_);
}

}  // namespace vt
