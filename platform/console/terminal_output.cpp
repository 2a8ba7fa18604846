/*
 * Turns a cell buffer into the escape output that makes a terminal show it. render compares each
 * cell with shadow_, the copy of what the terminal is believed to show, and only for cells that
 * differ does it move the cursor, change colours and write the glyph. It tracks the cursor
 * position, colours and cursor state so that nothing unchanged is sent again. invalidate makes the
 * next render clear the screen and forget all tracked state, and scrollRows shifts the shadow
 * along with the terminal's rows.
 */
#include "platform/console/terminal_output.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>

namespace vt::platform {
namespace {

// Shadow value for a cell whose on-screen content is not known.
constexpr uint32_t kUnknown = 0xFFFFFFFF;

// PC colour order (blue 1, green 2, red 4) to ANSI order (red 1, green 2,
// blue 4).
int ansiColour(int pc) {
  // Swaps bits 0 and 2. For example, PC 1 becomes 4, and PC 6 gives 0 | 2 | 1 = 3.
  return ((pc & 1) << 2) | (pc & 2) | ((pc & 4) >> 2);
}

int foregroundCode(uint8_t attribute) {
  int fg = attribute & 0x0F;
  // For example, attribute 0x1E has foreground 0xE, which is bright, giving 90 + ansiColour(6) =
  // 93; its background 1 gives 40 + 4 = 44.
  return (fg & 8 ? 90 : 30) + ansiColour(fg & 7);
}

int backgroundCode(uint8_t attribute) {
  int bg = attribute >> 4 & 0x0F;
  return (bg & 8 ? 100 : 40) + ansiColour(bg & 7);
}

void appendNumber(std::string& out, int value) {
  out += std::to_string(value);
}

}  // namespace

std::string sgrFor(uint8_t attribute) {
  std::string out = "\x1b[";
  appendNumber(out, foregroundCode(attribute));
  out += ';';
  appendNumber(out, backgroundCode(attribute));
  out += 'm';
  return out;
}

std::string titleSequence(std::string_view title, CodePage page) {
  std::string out = "\x1b]2;";
  int characters = 0;
  for (char c : title) {
    uint8_t byte = static_cast<uint8_t>(c);
    if (byte < 0x20 || byte == 0x7F) continue;
    // Only kept bytes are counted, so dropped control bytes do not count toward the 200.
    if (++characters > 200) break;
    appendUtf8(out, glyphOf(byte, page));
  }
  out += '\x07';
  return out;
}

TerminalScreenWriter::TerminalScreenWriter(CodePage page) : page_(page) {}

void TerminalScreenWriter::setTerminalSize(int width, int height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  // An unchanged size keeps the shadow valid; any change forces a full redraw.
  if (width == termWidth_ && height == termHeight_) return;
  termWidth_ = width;
  termHeight_ = height;
  invalidate();
}

void TerminalScreenWriter::invalidate() {
  invalid_ = true;
}

void TerminalScreenWriter::moveTo(int x, int y, std::string& out) {
  if (x == cursorX_ && y == cursorY_) return;
  // Moving right on the same row from a known column uses cursor-forward, with the count left out
  // for a single step. Every other move uses an absolute 1-based position.
  if (y == cursorY_ && cursorX_ >= 0 && x > cursorX_) {
    out += "\x1b[";
    if (x - cursorX_ > 1) appendNumber(out, x - cursorX_);
    out += 'C';
  } else {
    out += "\x1b[";
    appendNumber(out, y + 1);
    out += ';';
    appendNumber(out, x + 1);
    out += 'H';
  }
  cursorX_ = x;
  cursorY_ = y;
}

void TerminalScreenWriter::setAttribute(uint8_t attribute, std::string& out) {
  // attribute_ starts at -1, which equals no byte, so the first call sends both colours.
  if (attribute_ == attribute) return;
  bool fgSame = attribute_ >= 0 &&
                foregroundCode(static_cast<uint8_t>(attribute_)) == foregroundCode(attribute);
  bool bgSame = attribute_ >= 0 &&
                backgroundCode(static_cast<uint8_t>(attribute_)) == backgroundCode(attribute);
  out += "\x1b[";
  if (!fgSame) appendNumber(out, foregroundCode(attribute));
  // For example, going from 0x1E to 0x1F changes only the foreground and sends "ESC [ 97 m".
  if (!fgSame && !bgSame) out += ';';
  if (!bgSame) appendNumber(out, backgroundCode(attribute));
  out += 'm';
  attribute_ = attribute;
}

bool TerminalScreenWriter::scrollRows(int top, int bottom, int lines, std::string& out) {
  // Nothing is sent when the shadow is not known or the region lies off the terminal.
  if (invalid_ || lines == 0 || top < 0 || top >= bottom || bottom >= termHeight_) return false;
  const int span = bottom - top + 1;
  // A count larger than the region is capped at its height, which scrolls the whole region away.
  const int by = std::min(std::abs(lines), span);
  out += "\x1b[";
  appendNumber(out, top + 1);
  out += ';';
  appendNumber(out, bottom + 1);
  out += 'r';
  // Index (ESC D) at the bottom margin scrolls the region up, reverse index
  // (ESC M) at the top margin down: VT100 controls every terminal has.
  out += "\x1b[";
  appendNumber(out, (lines > 0 ? bottom : top) + 1);
  out += ";1H";
  for (int i = 0; i < by; ++i) {
    out += '\x1b';
    out += lines > 0 ? 'D' : 'M';
  }
  out += "\x1b[r";
  // Setting the region homes the cursor.
  cursorX_ = cursorY_ = -1;

  const size_t rowCells = static_cast<size_t>(termWidth_);
  auto rowAt = [this, rowCells](int y) {
    return shadow_.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y) * rowCells);
  };
  if (lines > 0) {
    std::copy(rowAt(top + by), rowAt(bottom + 1), rowAt(top));
    std::fill(rowAt(bottom + 1 - by), rowAt(bottom + 1), kUnknown);
  } else {
    std::copy_backward(rowAt(top), rowAt(bottom + 1 - by), rowAt(bottom + 1));
    std::fill(rowAt(top), rowAt(top + by), kUnknown);
  }
  return true;
}

void TerminalScreenWriter::render(const std::vector<Cell>& cells, int width, int height,
                                  int firstRow, int lastRow, const CursorState& cursor,
                                  std::string& out) {
  if (invalid_) {
    // Clear in the default colours, then everything is unknown.
    out += "\x1b[0m\x1b[2J";
    shadow_.assign(static_cast<size_t>(termWidth_) * static_cast<size_t>(termHeight_), kUnknown);
    attribute_ = -1;
    cursorX_ = cursorY_ = -1;
    cursorVisible_ = cursorShape_ = -1;
    invalid_ = false;
    firstRow = 0;
    // After invalidation the whole buffer is drawn, whatever rows were asked for.
    lastRow = height - 1;
  }
  const int rows = std::min({height, termHeight_, lastRow + 1});
  const int columns = std::min(width, termWidth_);
  for (int y = std::max(firstRow, 0); y < rows; ++y) {
    // The buffer is indexed with its own width and the shadow with the terminal's width.
    const Cell* row = cells.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
    uint32_t* shadowRow = shadow_.data() + static_cast<size_t>(y) * static_cast<size_t>(termWidth_);
    for (int x = 0; x < columns; ++x) {
      if (shadowRow[x] == row[x]) continue;
      moveTo(x, y, out);
      setAttribute(static_cast<uint8_t>(row[x] >> 8), out);
      appendUtf8(out, glyphOf(static_cast<uint8_t>(row[x] & 0xFF), page_));
      shadowRow[x] = row[x];
      // Autowrap is off: at the last column the cursor stays put.
      if (x + 1 < termWidth_) {
        cursorX_ = x + 1;
      } else {
        // The next move then uses an absolute position.
        cursorX_ = cursorY_ = -1;
      }
    }
  }

  const bool onScreen = cursor.x >= 0 && cursor.y >= 0 && cursor.x < std::min(width, termWidth_) &&
                        cursor.y < std::min(height, termHeight_);
  const bool visible = cursor.visible && onScreen;
  if (visible) {
    moveTo(cursor.x, cursor.y, out);
    // DECSCUSR: steady underline for a thin cursor, steady block for a
    // half-cell (overwrite) one.
    int shape = cursor.size > 25 ? 2 : 4;
    if (cursorShape_ != shape) {
      out += "\x1b[";
      appendNumber(out, shape);
      out += " q";
      cursorShape_ = shape;
    }
    if (cursorVisible_ != 1) {
      out += "\x1b[?25h";
      cursorVisible_ = 1;
    }
  } else if (cursorVisible_ != 0) {
    out += "\x1b[?25l";
    cursorVisible_ = 0;
  }
}

}  // namespace vt::platform
