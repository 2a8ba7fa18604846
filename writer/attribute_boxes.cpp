/*
 * Lays out the check boxes of the editable attributes and runs the dialog that edits those
 * attributes alone. addAttributeBoxes and addAttributeHint only place controls, so other dialogs
 * can reuse them at their own rows. attributeDialog places the boxes at row 3 and the hint at row
 * 11. It copies the flags into the boxes, runs the dialog again after each help request, and
 * copies the box states back only when the dialog ends with OK.
 */
#include "writer/attribute_boxes.h"

#include <memory>

#include "base/colour_table.h"
#include "config/language.h"
#include "ui/dialog.h"
#include "ui/frame.h"
#include "ui/help_request.h"
#include "ui/hot_key.h"
#include "ui/key_codes.h"
#include "ui/static_text.h"

namespace vt {
namespace {

constexpr int kLeftColumnCount = 13;
// Label texts follow one another from AttributePrivate, so box i takes text kFirstLabel + i.
constexpr int kFirstLabel = static_cast<int>(Text::AttributePrivate);

// Rows 0-19 of the dialog lie below the four rows a message header takes on
// the screen, so the header of the message changed stays in view.
constexpr int kAttributeDialogTop = 4;

class AttributeDialog : public TDialog {
 public:
  AttributeDialog()
      : TDialog(TRect(0, kAttributeDialogTop, 79, kAttributeDialogTop + 19),
                colour(Colour::DialogWindow), colour(Colour::DialogBorder),
                colour(Colour::DialogFrameStyle), 0) {}

  void draw(TCanvas& canvas) override {
    // The whole dialog is cleared first; then the rule goes on row 0 and the frame on rows 1 to
    // 19.
    canvas.fillRect(0, 0, width, height, ' ', background);
    drawRuleAndFrame(canvas, 0, 1, 19);
  }
};

}  // namespace

AttributeBoxes addAttributeBoxes(TGroup& dialog, int top) {
  AttributeBoxes boxes{};
  for (int i = 0; i < kEditableAttributes; ++i) {
    const bool left = i < kLeftColumnCount;
    // A right-column box counts its row from the first right index; box 15 lands on row top + 2.
    const int row = top + (left ? i : i - kLeftColumnCount);
    const TRect bounds = left ? TRect(3, row, 34, row) : TRect(37, row, 75, row);
    boxes[static_cast<size_t>(i)] = dialog.add(
        std::make_unique<TCheckBox>(bounds, languageText(static_cast<Text>(kFirstLabel + i))));
  }
  return boxes;
}

void addAttributeHint(TGroup& dialog, int top) {
  dialog.add(std::make_unique<TStaticText>(
      TRect(38, top, 75, top + 4), languageText(Text::AttributeDialogHint),
      colourPairOf(Colour::DialogWindow, Colour::DialogHighlight)));
}

void drawRuleAndFrame(TCanvas& canvas, int ruleRow, int frameTop, int frameBottom) {
  const int ruleStyle = colour(Colour::ReaderFrameStyle);
  canvas.fill(0, ruleRow, canvas.width(), frameChar(kHorizontal, ruleStyle),
              colour(Colour::ReaderBorder));
  canvas.frame(0, frameTop, canvas.width(), frameBottom - frameTop + 1,
               colour(Colour::DialogBorder), colour(Colour::DialogFrameStyle));
}

int32_t attributeDialog(AttributeFlags& flags) {
  auto dialog = std::make_unique<AttributeDialog>();
  const AttributeBoxes boxes = addAttributeBoxes(*dialog, 3);
  addAttributeHint(*dialog, 11);
  dialog->add(std::make_unique<THotKey>(kbF1, cmHelp));
  // Any nonzero flag shows as a checked box.
  for (size_t i = 0; i < boxes.size(); ++i) boxes[i]->state16 = flags[i] != 0 ? 1 : 0;
  dialog->current = boxes[0];
  dialog->drawWindow();
  int32_t result = dialog->execute();
  // F1 ends execute with cmHelp through the hot key. Help is shown, the window redrawn and the
  // dialog run again, and the box states survive in between.
  while (result == cmHelp) {
    requestHelp(0);
    dialog->drawWindow();
    result = dialog->execute();
  }
  // Esc and every result other than OK leave the flags untouched.
  if (result != cmOK) return cmCancel;
  for (size_t i = 0; i < boxes.size(); ++i) flags[i] = boxes[i]->state16;
  return cmOK;
}

}  // namespace vt
