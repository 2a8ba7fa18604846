/*
 * Pop-up menu control over a chain of items that it owns. The constructor sizes the box from the
 * title and the visible item texts, clamps it onto the screen and makes the first non-separator
 * item current. draw paints the frame, the centred title and one row per item through drawItem.
 * handleEvent turns keys into moves of currentItem, toggles of checkFlags or evCommand events.
 * runMenu focuses the menu and feeds it events until one becomes a command, whose code it returns.
 */
#include "ui/menu_box.h"

#include <algorithm>
#include <cstring>

#include "base/colour_table.h"
#include "ui/event.h"
#include "ui/screen.h"

namespace vt {
namespace {

constexpr uint8_t kCheckMark = 0xFB;
constexpr uint8_t kSeparatorLine = 0xC4;

// Visible widths leave out 0x08 bytes, and an item with right text needs one more cell of gap.
// Example: title "File" gives 10, and an item "\bOpen" with right text "F3" needs 4 + 2 + 7 = 13,
// so the width is 14.
int menuWidth(std::string_view title, const TMenuItem* items) {
  int widest = title.empty() ? 6 : visibleLength(title) + 6;
  for (const TMenuItem* item = items; item; item = item->next.get()) {
    int need = visibleLength(item->text) + visibleLength(item->rightText) +
               (item->rightText.empty() ? 6 : 7);
    widest = std::max(widest, need);
  }
  return widest + 1;
}

int itemCount(const TMenuItem* items) {
  int count = 0;
  for (const TMenuItem* item = items; item; item = item->next.get()) ++count;
  return count;
}

// One row per item, separators included, plus the top and bottom frame rows. The corner is pulled
// left or up until the box fits, and a box larger than the screen starts at 0. Example: width 14
// at x 75 on 80 columns moves to x 66.
TRect menuBounds(int x, int y, std::string_view title, const TMenuItem* items) {
  const int w = menuWidth(title, items);
  const int h = itemCount(items) + 2;
  x = std::max(0, std::min(x, screenWidth() - w));
  y = std::max(0, std::min(y, screenHeight() - h));
  return TRect(x, y, x + w - 1, y + h - 1);
}

uint8_t upperAscii(uint8_t c) {
  return c >= 'a' && c <= 'z' ? static_cast<uint8_t>(c - 32) : c;
}

}  // namespace

int menuBoxWidth(std::string_view title, const TMenuItem* items) {
  return menuWidth(title, items);
}

TMenuBox::TMenuBox(int x, int y, std::string_view titleText, uint32_t menuOptions,
                   std::unique_ptr<TMenuItem> items)
    : TControl(menuBounds(x, y, titleText, items.get())),
      title(titleText),
      items_(std::move(items)) {
  options = menuOptions | ofSelectable;
  eventMask = evKey;
  // Leading separators are skipped; a menu of separators only starts with no current item.
  currentItem = items_.get();
  while (currentItem && currentItem->separator) currentItem = currentItem->next.get();
  place_.open(*this, *this);
}

TMenuBox::~TMenuBox() {
  place_.close();
}

void TMenuBox::draw() {
  const uint8_t border = colour(Colour::MenuBorder);
  // Columns 0 and width-1 are written as blanks in the border colour, and the frame is drawn
  // between them.
  fill(0, 1, ' ', border);
  writeLine(0, 0, 1, height);
  writeLine(width - 1, 0, 1, height);
  frame(1, 0, width - 2, height, border, colour(Colour::MenuFrameStyle));
  if (!title.empty()) {
    const int x = std::max((width - visibleLength(title)) / 2, 0);
    writeCStr(x, 0, title, colourPair(static_cast<uint16_t>(Colour::MenuTitle)));
  }
  int row = 1;
  for (const TMenuItem* item = items_.get(); item; item = item->next.get()) drawItem(*item, row++);
}

void TMenuBox::drawItem(const TMenuItem& item, int row) {
  // The item row spans columns 2 .. width-3; buffer index 0 is kept for the check mark and the
  // text starts at 1.
  const int cells = width - 4;
  if (cells <= 0) return;
  uint16_t pair;
  if (focused() && &item == currentItem) {
    const uint8_t selector = colour(Colour::MenuSelector);
    const uint8_t highlight = colour(Colour::MenuHighlight);
    // The high byte, used for the hot letter, takes the selector's background nibble and the
    // highlight's foreground nibble; the low byte is the selector itself.
    pair = static_cast<uint16_t>(((selector & 0xF0) | (highlight & 0x0F)) << 8 | selector);
    setCursor(1, row, 0);
  } else {
    pair = item.separator ? colourPair(0x2D2D) : colourPair(0x2E29);
  }
  const uint8_t normal = static_cast<uint8_t>(pair);
  if (item.separator) {
    fill(0, cells, kSeparatorLine, normal);
  } else {
    fill(0, cells, ' ', normal);
    putCStr(1, item.text, pair);
    // The mark shows only when every bit the item toggles is set: bits 0x6 with flags 0x2 show
    // none.
    if (item.checkBits != 0 && (checkFlags & item.checkBits) == item.checkBits) {
      fill(0, 1, kCheckMark, normal);
    }
    if (!item.rightText.empty()) {
      // The right text ends one cell before the row's end: width 14 with "F3" puts it at index 7.
      const int x = width - 5 - visibleLength(item.rightText);
      putCStr(std::max(x, 0), item.rightText, pair);
    }
  }
  writeLine(2, row, cells, 1);
}

void TMenuBox::drawItemOf(const TMenuItem* wanted) {
  int row = 1;
  for (const TMenuItem* item = items_.get(); item; item = item->next.get(), ++row) {
    if (item == wanted) {
      drawItem(*item, row);
      return;
    }
  }
}

TMenuItem* TMenuBox::findByShortcut(KeyCode key) {
  for (TMenuItem* item = items_.get(); item; item = item->next.get()) {
    if (!item->separator && item->shortcut == key) return item;
  }
  return nullptr;
}

TMenuItem* TMenuBox::findByHotLetter(uint8_t letter) {
  // hotLetter gives 0 for a text without one, so letter 0 must match nothing.
  if (letter == 0) return nullptr;
  for (TMenuItem* item = items_.get(); item; item = item->next.get()) {
    if (item->separator) continue;
    uint8_t hot = hotLetter(item->text);
    if (hot == 0) hot = hotLetter(item->rightText);
    if (hot == letter) return item;
  }
  return nullptr;
}

void TMenuBox::nextItem() {
  if (!currentItem) {
    currentItem = items_.get();
    return;
  }
  currentItem = currentItem->next ? currentItem->next.get() : items_.get();
}

// Finds the item whose next is the current one. For the first item, or with no current item, none
// matches, so the loop ends on the last item, which becomes current.
void TMenuBox::prevItem() {
  TMenuItem* last = nullptr;
  for (TMenuItem* item = items_.get(); item; item = item->next.get()) {
    if (currentItem && item->next.get() == currentItem) {
      currentItem = item;
      return;
    }
    last = item;
  }
  currentItem = last;  // before the first comes the last
}

void TMenuBox::moveTo(TMenuItem* item) {
  TMenuItem* old = currentItem;
  currentItem = item;
  drawItemOf(old);
  drawItemOf(currentItem);
}

void TMenuBox::handleEvent(TEvent& event) {
  if (!focused() || event.kind != evKey) return;
  const KeyCode key = static_cast<KeyCode>(event.code);
  // Esc and F10 become commands in place, which ends runMenu's loop.
  if (key == kbEsc || key == kbF10) {
    event.kind = evCommand;
    event.code = key == kbEsc ? cmCancel : cmOK;
    return;
  }
  if (key == kbEnter || key == kbSpace) {
    if (!currentItem) return;
    // A check item flips its bits and leaves the event a key event, so the menu stays open; a
    // command item closes the menu with its command.
    if (currentItem->checkBits != 0) {
      checkFlags ^= currentItem->checkBits;
      drawItemOf(currentItem);
    } else {
      event.kind = evCommand;
      event.code = currentItem->command;
    }
    return;
  }
  if (key == kbUp || key == kbDown) {
    TMenuItem* old = currentItem;
    // At most one round: a menu of separators only has no current item.
    int steps = 0;
    const int total = itemCount(items_.get());
    // Example: with items A, separator, B and A current, Down passes the separator and stops on B.
    do {
      key == kbUp ? prevItem() : nextItem();
    } while (currentItem && currentItem->separator && ++steps <= total);
    if (currentItem && currentItem->separator) currentItem = nullptr;
    TMenuItem* now = currentItem;
    // The old item is put back so that moveTo redraws its row as well.
    currentItem = old;
    moveTo(now);
    event.clear();
    return;
  }
  // The shortcut is tried first. A key whose low byte is 0 is then tried as an Alt letter, and a
  // printable one as its upper-cased letter. A found item gives its command, whether it is a check
  // item or not.
  TMenuItem* found = findByShortcut(key);
  const uint8_t character = static_cast<uint8_t>(key & 0xFF);
  if (!found && character == 0) found = findByHotLetter(getAltChar(key));
  if (!found && character >= 0x20) found = findByHotLetter(upperAscii(character));
  if (found) {
    moveTo(found);
    event.kind = evCommand;
    event.code = found->command;
  }
}

void TMenuBox::getData(void* destination) {
  // A raw copy of the four bytes of checkFlags; the buffer must hold dataSize() bytes.
  std::memcpy(destination, &checkFlags, sizeof checkFlags);
}

void TMenuBox::setData(const void* source) {
  std::memcpy(&checkFlags, source, sizeof checkFlags);
}

int32_t runMenu(TMenuBox& menu) {
  // Focusing the menu lets draw highlight the current item and lets handleEvent react to keys. Any
  // evCommand ends the loop, including one that does not come from the menu.
  menu.state |= sfFocused;
  menu.draw();
  TEvent event;
  do {
    setModalFlag(true);
    getEvent(event, kDialogContext);
    setModalFlag(false);
    menu.handleEvent(event);
  } while (event.kind != evCommand);
  return event.code;
}

}  // namespace vt
