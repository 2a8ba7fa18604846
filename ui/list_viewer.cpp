/*
 * Shows a window onto a string collection. topItem is the first visible item and focusedItem the
 * highlighted one, and focusItem keeps the focus both inside the list and inside the visible rows.
 * handleEvent moves the focus with the cursor and page keys and turns Enter into a cmListPick
 * command that carries the index. runPopup runs the same list in its own event loop, with its own
 * scroll bar swapped in for that time.
 */
#include "ui/list_viewer.h"

#include <algorithm>
#include <cstring>

#include "base/colour_table.h"
#include "ui/event.h"
#include "ui/key_codes.h"
#include "ui/screen.h"
#include "ui/screen_place.h"
#include "ui/scroll_bar.h"

namespace vt {

const uint8_t TListViewer::kPalette[6] = {18, 17, 16, 128, 17, 19};

TListViewer::TListViewer(const TRect& bounds, std::string_view titleText,
                         TCollection<std::string>* listItems, TScrollBar* bar)
    : TControl(bounds), items(listItems), scrollBar(bar), title(titleText) {
  palette = kPalette;
  options = ofSelectable;
  eventMask = evKey;
}

TListViewer::~TListViewer() = default;

int TListViewer::count() const {
  return items ? items->count() : 0;
}

void TListViewer::focusItem(int index) {
  const int total = count();
  // An empty list keeps index 0.
  index = total == 0 ? 0 : std::clamp(index, 0, total - 1);
  focusedItem = index;
  if (index < topItem) topItem = index;
  // Rows topItem .. topItem + height - 3 are visible. With height 10, index 12 and topItem 0,
  // topItem becomes 5, so rows 5..12 show.
  if (index > topItem + height - 3) topItem = std::max(index - height + 3, 0);
}

void TListViewer::draw() {
  // The frame is drawn every time, so the list can be drawn again whole
  // (after a resize) from its state alone.
  frame(0, 1, width, height, static_cast<uint8_t>(colourPair(palette[1])), colourAt(palette[5]));
  if (scrollBar) {
    scrollBar->value = focusedItem;
    // An empty list gives the scroll bar a maximum of -1.
    scrollBar->maximum = count() - 1;
    scrollBar->draw();
  }
  // Item rows start at row 2, under the title and the top of the frame.
  if (focused()) setCursor(2, focusedItem - topItem + 2, 1);
  const int total = count();
  for (int row = 0; row < visibleRows(); ++row) {
    const int item = topItem + row;
    const uint16_t pair =
        (focused() && item == focusedItem) ? colourPair(palette[3]) : colourPair(palette[2]);
    const uint8_t attribute = static_cast<uint8_t>(pair);
    fill(0, std::max(width - 2, 0), ' ', attribute);
    if (item < total) drawItem(item, attribute);
    // Each row is written from column 1, inside the left edge of the frame.
    writeLine(1, row + 2, width - 2, 1);
  }
  drawTitle();
}

void TListViewer::drawTitle() {
  if (!title.empty()) writeCStr(2, 0, title, colourPair(palette[0]));
}

void TListViewer::drawItem(int index, uint8_t attribute) {
  if (items && index >= 0 && index < items->count()) putStr(1, items->at(index), attribute);
}

void TListViewer::handleEvent(TEvent& event) {
  if (!focused() || event.kind != evKey) return;
  const int page = visibleRows();
  int target = focusedItem;
  // PgUp and PgDn move by visibleRows. focusItem clamps any overshoot past either end.
  switch (static_cast<KeyCode>(event.code)) {
    case kbEnter:
      event.kind = evCommand;
      event.code = cmListPick;
      event.info = focusedItem;
      // Returns before focusItem and draw, so the focus and the event stay as they are apart from
      // the rewrite.
      return;
    case kbHome:
    case kbCtrlPgUp:
      target = 0;
      break;
    case kbUp:
      target = focusedItem - 1;
      break;
    case kbPgUp:
      target = focusedItem - page;
      break;
    case kbEnd:
    case kbCtrlPgDn:
      target = count() - 1;
      break;
    case kbDown:
      target = focusedItem + 1;
      break;
    case kbPgDn:
      target = focusedItem + page;
      break;
    default:
      // Keys the list does not use return untouched, for the owner.
      return;
  }
  focusItem(target);
  draw();
  event.clear();
}

void TListViewer::getData(void* destination) {
  const int32_t value = focusedItem;
  std::memcpy(destination, &value, sizeof value);
}

void TListViewer::setData(const void* source) {
  int32_t value = 0;
  std::memcpy(&value, source, sizeof value);
  focusItem(value);
}

int TListViewer::runPopup() {
  SavedCursor cursor;
  saveCursor(cursor);
  // A list that would reach past the screen moves onto it (its frame lies
  // one row below its rectangle); what still does not fit is clipped.
  const int dx = std::max(std::min(0, screenWidth() - 1 - right), -left);
  // Uses screenHeight - 2 because the frame ends one row below bottom. Example: screen width 80,
  // left 60 and right 85 give dx -6. A list wider than the screen stops at column 0.
  const int dy = std::max(std::min(0, screenHeight() - 2 - bottom), -top);
  if (dx != 0 || dy != 0) moveBy(dx, dy);

  int result = -1;
  {
    TScreenPlace place;
    // The saved area includes the extra frame row below the rectangle.
    place.open(*this, TRect(left, top, right, bottom + 1));
    // The list is marked focused only for the length of the loop.
    state |= sfFocused;
    // The pop-up's own bar sits in the right column beside the item rows. It replaces the given
    // bar until the loop ends, and the given bar is put back afterwards.
    popupScrollBar_ = std::make_unique<TScrollBar>(TRect(right, top + 2, right, bottom),
                                                   static_cast<uint8_t>(colourPair(palette[4])));
    popupScrollBar_->container = container;
    TScrollBar* givenBar = scrollBar;
    scrollBar = popupScrollBar_.get();
    draw();
    TEvent event;
    while (true) {
      // The modal flag is held only around the wait for an event.
      setModalFlag(true);
      getEvent(event, kDialogContext);
      setModalFlag(false);
      handleEvent(event);
      // Esc reaches this test because handleEvent leaves keys it does not use unchanged.
      if (event.kind == evKey && event.code == kbEsc) break;
      if (event.kind == evCommand && event.code == cmListPick) {
        result = focusedItem;
        break;
      }
    }
    state &= ~sfFocused;
    scrollBar = givenBar;
    popupScrollBar_.reset();
  }
  // The block above ends the lifetime of place before the cursor comes back.
  restoreCursor(cursor);
  return result;
}

}  // namespace vt
