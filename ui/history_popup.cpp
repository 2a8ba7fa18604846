/*
 * Shows an input line's history in a small framed box below the line, and lets the user pick an
 * entry with the cursor keys. The selection and scroll position live in the input line's
 * historySelection and historyTop fields, so they persist between calls. runHistoryPopup keeps the
 * selection in range and in view, redraws the box after each key, and copies the chosen entry into
 * the line on Enter. THistoryBox only paints from those fields and places the cursor.
 */
#include "ui/history_popup.h"

#include <algorithm>

#include "base/colour_table.h"
#include "ui/event.h"
#include "ui/input_line.h"
#include "ui/key_codes.h"
#include "ui/screen.h"
#include "ui/view.h"

namespace vt {
namespace {

constexpr int kRows = 5;
// One less than the number of rows, so paging keeps one entry in view.
constexpr int kPage = 4;
constexpr uint8_t kUpArrow = 0x18;
constexpr uint8_t kDownArrow = 0x19;
constexpr uint8_t kThumb = 0xFE;
constexpr uint8_t kTrack = 0xB0;

// One column wider than the line on each side; its top border lies on the
// line's row. Moved onto the screen where it would not fit.
TRect boxFor(const TInputLine& line) {
  // For example, a line at column 10 that is 20 wide gets a box from column 9, 22 wide and 7 rows
  // tall.
  const int boxWidth = line.width + 2;
  const int boxHeight = kRows + 2;
  int x = line.left - 1;
  int y = line.top;
  x = std::max(0, std::min(x, screenWidth() - boxWidth));
  y = std::max(0, std::min(y, screenHeight() - boxHeight));
  return TRect(x, y, x + boxWidth - 1, y + boxHeight - 1);
}

class THistoryBox : public TSavedView {
 public:
  explicit THistoryBox(TInputLine& line) : TSavedView(boxFor(line)), line_(line) {}

  void draw(TCanvas& canvas) override {
    const TStringList& history = *line_.history();
    const uint8_t normal = colour(Colour::DialogWindow);
    const uint8_t selected = colour(Colour::DialogSelection);
    canvas.fillRect(0, 0, width, height, ' ', normal);
    canvas.frame(0, 0, width, height, normal, 1);
    const int inner = width - 2;
    for (int row = 0; row < kRows; ++row) {
      const int index = line_.historyTop + row;
      if (index >= history.count()) break;
      const uint8_t attribute = index == line_.historySelection ? selected : normal;
      canvas.fill(1, row + 1, inner, ' ', attribute);
      canvas.part(1, row + 1, inner, 1).putStr(0, 0, history.at(index), attribute);
    }
    // The right edge shows where the selection lies in the whole list.
    const int count = history.count();
    canvas.fill(width - 1, 1, 1, kUpArrow, selected);
    canvas.fill(width - 1, kRows, 1, kDownArrow, selected);
    // Maps the selection onto rows 2 to 4, between the arrows. With 10 entries, selection 0 gives
    // row 2 and selection 9 gives 27 / 10 + 2 = 4.
    const int thumbRow = line_.historySelection * 3 / std::max(count, 1) + 2;
    for (int row = 2; row < kRows; ++row) {
      canvas.fill(width - 1, row, 1, row == thumbRow ? kThumb : kTrack,
                  row == thumbRow ? selected : normal);
    }
  }

  void showCursor() const {
    // Puts the cursor on the selected row, inside the frame.
    setCursorPos(left + 1, top + 1 + line_.historySelection - line_.historyTop);
    setCursorShape(1);
  }

 private:
  TInputLine& line_;
};

}  // namespace

void runHistoryPopup(TInputLine& line) {
  TStringList* history = line.history();
  // Does nothing, and draws nothing, when there is no history or it is empty.
  if (!history || history->empty()) return;
  const int count = history->count();
  line.historySelection = std::clamp(line.historySelection, 0, count - 1);
  // Clamped before the box is built, because draw indexes the history from these values.
  line.historyTop = std::clamp(line.historyTop, 0, line.historySelection);
  {
    THistoryBox box(line);
    while (true) {
      // Scrolls the list just enough to keep the selection within the 5 rows.
      if (line.historySelection < line.historyTop) line.historyTop = line.historySelection;
      if (line.historySelection >= line.historyTop + kRows) {
        line.historyTop = line.historySelection - kRows + 1;
      }
      box.drawView();
      box.showCursor();

      TEvent event;
      event.read();
      // Events other than keys are dropped, and the idle task runs while the box waits.
      while (event.kind != evKey) {
        runIdleTask();
        event.read();
      }
      int target = line.historySelection;
      const KeyCode key = static_cast<KeyCode>(event.code);
      if (key == kbEnter) {
        line.setText(history->at(line.historySelection));
        break;
      }
      // Esc leaves the line's text unchanged, but keeps the moved selection.
      if (key == kbEsc) break;
      switch (key) {
        case kbHome:
        case kbCtrlPgUp:
          target = 0;
          break;
        case kbUp:
          target -= 1;
          break;
        case kbPgUp:
          target -= kPage;
          break;
        case kbEnd:
        case kbCtrlPgDn:
          target = count - 1;
          break;
        case kbDown:
          target += 1;
          break;
        case kbPgDn:
          target += kPage;
          break;
        default:
          break;
      }
      // Clamped, so paging past either end stops at the first or last entry.
      line.historySelection = std::clamp(target, 0, count - 1);
    }
  }
  // The box is destroyed at the end of the block above, before the line is redrawn.
  line.draw();
}

}  // namespace vt
