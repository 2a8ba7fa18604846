/*
 * Edits one line of text through a sideways-scrolling view: first is the index of the first
 * visible character and cursor is the column in the view, so their sum is the edit position.
 * Gaining the focus selects the whole text. Every key handled afterwards drops the selection, so
 * it is replaced only by a typed character that arrives before any other key. Enter can add the
 * text to the history list, and Down passes the line to the history pop-up. Every key this line
 * handles ends with a redraw.
 */
#include "ui/input_line.h"

#include <algorithm>
#include <cstring>

#include "base/colour_table.h"
#include "ui/history_popup.h"
#include "ui/key_codes.h"
#include "ui/screen.h"

namespace vt {
namespace {

constexpr uint8_t kFocusedFill = 0xB0;
constexpr uint8_t kHistoryArrow = 0x19;
constexpr int kMaxShown = 131;

}  // namespace

TInputLine::TInputLine(const TRect& bounds, int maxLength, TStringList* history)
    : TControl(bounds), maxLength_(std::max(maxLength, 0)), history_(history) {
  options = ofSelectable;
  eventMask = evKey;
}

void TInputLine::onFocus() {
  selectionStart = 0;
  selectionEnd = length();
  // Scrolls so the end shows. With length 30 and width 20, first is 11 and cursor is 19, the
  // column just after the last shown character.
  first = std::max(0, length() + 1 - width);
  cursor = length() - first;
}

void TInputLine::setText(std::string_view text) {
  text_.assign(text.substr(0, std::min(text.size(), static_cast<size_t>(maxLength_))));
  first = cursor = selectionStart = selectionEnd = 0;
}

void TInputLine::draw() {
  if (width <= 0) return;
  const bool active = focused();
  fill(0, width, active ? kFocusedFill : ' ', colour(Colour::DialogWindow));
  if (active && history_ && !history_->empty()) {
    fill(width - 1, 1, kHistoryArrow, colour(Colour::DialogSelection));
  }
  // At most width - 1 characters are shown, which leaves the last column free, and never more than
  // kMaxShown.
  const int shown = std::clamp(std::min(width - 1, length() - first), 0, kMaxShown);
  const std::string_view visible = std::string_view(text_).substr(
      static_cast<size_t>(std::min(first, length())), static_cast<size_t>(shown));
  if (!hasSelection()) {
    putStr(0, visible, colour(active ? Colour::DialogHighlight : Colour::DialogWindow));
  } else {
    for (int i = 0; i < shown; ++i) {
      const int index = first + i;
      Colour entry = Colour::DialogWindow;
      if (active) {
        // Indices from selectionStart up to and including selectionEnd take the selection colour.
        const bool selected = index >= selectionStart && index <= selectionEnd;
        entry = selected ? Colour::DialogSelection : Colour::DialogHighlight;
      }
      putStr(i, visible.substr(static_cast<size_t>(i), 1), colour(entry));
    }
  }
  writeLine(0, 0, width, 1);
  // The cursor shape is overwrite + 1, so insert and overwrite modes pass different shapes.
  setCursor(cursor, 0, overwrite + 1);
}

void TInputLine::showCursor() {
  setCursor(cursor, 0, overwrite + 1);
}

void TInputLine::addToHistory() {
  // Empty texts and exact duplicates of an entry are not added.
  if (noHistory || !history_ || text_.empty()) return;
  for (const std::string& entry : *history_) {
    if (entry == text_) return;
  }
  history_->insert(text_);
}

void TInputLine::insertCharacter(uint8_t character) {
  if (!validChar(character)) return;
  if (hasSelection()) {
    // The selected range is clamped to the text and erased, and the edit position moves to its
    // start.
    const int start = std::clamp(selectionStart, 0, length());
    const int end = std::clamp(selectionEnd, start, length());
    text_.erase(static_cast<size_t>(start), static_cast<size_t>(end - start));
    first = start;
    cursor = 0;
    selectionStart = selectionEnd = 0;
  }
  const int at = position();
  // A character at or past the maximum length is refused in either mode.
  if (at > length() || at >= maxLength_) return;
  if (overwrite == 0 || at == length()) {
    text_.insert(static_cast<size_t>(at), 1, static_cast<char>(character));
    // Inserting into a full text drops its last character. Example: max 5, text abcde, position 2
    // and x give abxcde, which is cut to abxcd.
    if (length() > maxLength_) text_.resize(static_cast<size_t>(maxLength_));
  } else {
    text_[static_cast<size_t>(at)] = static_cast<char>(character);
  }
  // The cursor moves right only up to column width - 2. Past that, the view scrolls by one
  // instead.
  if (cursor < width - 2 && at < length()) {
    ++cursor;
  } else if (at < length()) {
    ++first;
  }
}

void TInputLine::handleEvent(TEvent& event) {
  if (!focused() || event.kind != evKey) return;
  const KeyCode key = static_cast<KeyCode>(event.code);
  switch (key) {
    case kbBackspace:
      // Steps left, by cursor or by scrolling, and then deletes the character now under the
      // position. At position 0 nothing happens.
      if (cursor > 0) {
        --cursor;
        if (position() < length()) text_.erase(static_cast<size_t>(position()), 1);
      } else if (first > 0) {
        --first;
        if (position() < length()) text_.erase(static_cast<size_t>(position()), 1);
      }
      break;
    case kbEnter:
      addToHistory();
      if (acceptOnEnter) {
        event.kind = evCommand;
        event.code = cmOK;
      } else {
        // Stays a key event, so the owner handles it as Tab.
        event.code = kbTab;
      }
      break;
    case kbHome:
      first = cursor = 0;
      break;
    case kbLeft:
      if (cursor > 0) {
        --cursor;
      } else if (first > 0) {
        --first;
      }
      // Only Left, Right and Down are consumed here. The other keys stay in the event after the
      // line has acted on them.
      event.clear();
      break;
    case kbRight:
      if (cursor < width - 2 && position() < length()) {
        ++cursor;
      } else if (position() < length()) {
        ++first;
      }
      event.clear();
      break;
    case kbEnd:
      first = std::max(0, length() + 1 - width);
      cursor = length() - first;
      break;
    case kbDown:
      if (history_ && !history_->empty()) {
        selectionStart = selectionEnd = 0;
        runHistoryPopup(*this);
      }
      event.clear();
      break;
    case kbIns:
      overwrite = overwrite != 0 ? 0 : 1;
      showCursor();
      break;
    case kbDel:
      if (position() < length()) text_.erase(static_cast<size_t>(position()), 1);
      break;
    default:
      // Only the low byte is tried as a character, so codes whose low byte is 0, such as Alt keys,
      // are refused by validChar.
      insertCharacter(static_cast<uint8_t>(key & 0xFF));
      break;
  }
  // Every key handled here ends the selection, including keys that only move the cursor.
  selectionStart = selectionEnd = 0;
  draw();
}

bool TInputLine::validChar(uint8_t character) {
  // Refuses control characters below 0x20. Subclasses can override it.
  return character >= 0x20;
}

void TInputLine::getData(void* destination) {
  auto* bytes = static_cast<char*>(destination);
  // Writes size + 1 bytes. The text never exceeds maxLength_, because setText and insertCharacter
  // both cut it there.
  std::memcpy(bytes, text_.data(), text_.size());
  bytes[text_.size()] = '\0';
}

void TInputLine::setData(const void* source) {
  const auto* bytes = static_cast<const char*>(source);
  // strnlen stops after maxLength_ bytes, so a source with no NUL within that range is read only
  // that far.
  setText(std::string_view(bytes, strnlen(bytes, static_cast<size_t>(maxLength_))));
}

}  // namespace vt
