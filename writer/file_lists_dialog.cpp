/*
 * Lays out and drives the two-list dialog that subclasses fill in. The bounds methods place the
 * lists and their scroll bars relative to the screen size. draw() paints the title, rule and hint.
 * handleEvent() passes keys for the focused list to listKey() and picked items to listPick(). The
 * hint follows the focus because selectView() redraws it.
 */
#include "writer/file_lists_dialog.h"

#include <algorithm>
#include <utility>

#include "base/colour_table.h"
#include "ui/frame.h"
#include "ui/help_request.h"
#include "ui/screen.h"

namespace vt {
namespace {

constexpr uint8_t kRuleCharacter = 0xC4;
constexpr int kTitleRow = 1;
constexpr int kRuleRow = 2;
constexpr int kListTop = 3;
constexpr int kLeftListLeft = 3;
constexpr int kLeftListRight = 30;
constexpr int kRightListLeft = 34;
constexpr int kHintLeft = 4;

}  // namespace

FileListsDialog::FileListsDialog(std::string title)
    : TDialog(TRect(0, 0, screenWidth() - 1, screenHeight() - 2), colour(Colour::DialogWindow),
              colour(Colour::DialogBorder), colour(Colour::DialogFrameStyle), 0),
      title_(std::move(title)) {}

TRect FileListsDialog::leftListBounds() const {
  return TRect(kLeftListLeft, kListTop, kLeftListRight, screenHeight() - 5);
}

TRect FileListsDialog::rightListBounds() const {
  return TRect(kRightListLeft, kListTop, screenWidth() - 4, screenHeight() - 5);
}

TRect FileListsDialog::leftBarBounds() const {
  // Each bar stands on its list's right column, running from two rows below the list's top to one
  // row above its bottom. The right bar does the same at screenWidth() - 4.
  return TRect(kLeftListRight, kListTop + 2, kLeftListRight, screenHeight() - 6);
}

TRect FileListsDialog::rightBarBounds() const {
  return TRect(screenWidth() - 4, kListTop + 2, screenWidth() - 4, screenHeight() - 6);
}

TScrollBar* FileListsDialog::addScrollBar(const TRect& bounds) {
  const uint8_t attribute =
      static_cast<uint8_t>(colourPair(TListViewer::kPalette[4]));  // the lists' frame colour
  return add(std::make_unique<TScrollBar>(bounds, attribute));
}

void FileListsDialog::draw(TCanvas& canvas) {
  TDialog::draw(canvas);
  // The title is centred on the dialog's width. The rule then spans the whole row, and its two end
  // cells are replaced with junction characters in the dialog's frame style.
  canvas.putCStr((width - visibleLength(title_)) / 2, kTitleRow, title_,
                 colourPair(colourPairOf(Colour::DialogTitle, Colour::DialogHighlight)));
  canvas.fill(0, kRuleRow, width, kRuleCharacter, frameAttribute);
  canvas.fill(0, kRuleRow, 1, frameChar(kHorizontalMeetsLeft, frameStyle), frameAttribute);
  canvas.fill(width - 1, kRuleRow, 1, frameChar(kHorizontalMeetsRight, frameStyle), frameAttribute);
  drawHint(canvas);
}

void FileListsDialog::drawHint(TCanvas& canvas) {
  // Two rows below the lists' lower edge, which is the frame's last inner row.
  const int row = height - 2;
  // The row is blanked first, so a shorter hint leaves nothing of the previous one; the part
  // canvas then clips the hint to these cells.
  const int cells = std::max(width - 8, 0);
  canvas.fill(kHintLeft, row, cells, ' ', colour(Colour::DialogWindow));
  const std::string hint = current != nullptr ? hintOf(current) : std::string();
  canvas.part(kHintLeft, row, cells, 1)
      .putCStr(0, 0, hint, colourPair(colourPairOf(Colour::DialogWindow, Colour::DialogHighlight)));
}

void FileListsDialog::selectView(TControl* control) {
  // The hint depends on which list has the focus, so it is redrawn after every change of
  // selection.
  TDialog::selectView(control);
  TCanvas whole = canvas();
  drawHint(whole);
}

void FileListsDialog::handleEvent(TEvent& event) {
  if (event.kind == evKey) {
    const KeyCode key = static_cast<KeyCode>(event.code);
    if (key == kbF1) {
      requestHelp(kHelpTopic);
      drawWindow();
      event.clear();
      return;
    }
    // Only a current list that has the focus sees the key, and keys it uses never reach TDialog.
    if (current != nullptr && current->focused() && listKey(current, key)) {
      event.clear();
      return;
    }
  }
  TDialog::handleEvent(event);
  // Enter in a list comes back as cmListPick; the event is cleared even when there is no current
  // list.
  if (event.kind == evCommand && event.code == cmListPick) {
    if (current != nullptr) listPick(current);
    event.clear();
  }
}

int32_t FileListsDialog::run(TControl* start) {
  // current is set before drawing, so the first hint shown belongs to start.
  current = start;
  drawWindow();
  return execute();
}

}  // namespace vt
