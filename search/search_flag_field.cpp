/*
 * Shows an entry's flags as a one-row dialog control and edits them through a check-bit menu.
 * press hands the control's own flags to editSearchFlags, which rebuilds the menu on every pass
 * and asks again until a field bit is set. getData and setData copy the 32 flag bits raw, so a
 * dialog can move the value in and out.
 */
#include "search/search_flag_field.h"

#include <cstring>
#include <memory>

#include "base/colour_table.h"
#include "config/language.h"
#include "search/search_entry.h"
#include "ui/menu_box.h"
#include "ui/message_box.h"
#include "ui/screen.h"

namespace vt {
namespace {

constexpr int kMenuColumn = 55;
constexpr int kMenuRow = 7;
constexpr uint16_t kFocusedPair = 0x8080;
constexpr uint16_t kNormalPair = 0x1410;

// Each item carries its flag bits as its check value. The items are linked through next, so the
// chain is built from its last item back to its first.
std::unique_ptr<TMenuItem> flagItem(Text text, Text hint, uint32_t bits,
                                    std::unique_ptr<TMenuItem> next) {
  return std::make_unique<TMenuItem>(languageText(text), languageText(hint), bits, 0, 0,
                                     std::move(next));
}

std::unique_ptr<TMenuItem> flagMenuItems() {
  using namespace search_flag;
  // The three way items are chained first; the whole chain is then handed to the item that follows
  // the field items.
  auto ways =
      flagItem(Text::SearchWholeWords, Text::SearchWholeWordsHint, kWholeWord,
               flagItem(Text::SearchCaseSensitive, Text::SearchCaseSensitiveHint, kCase,
                        flagItem(Text::SearchNegate, Text::SearchNegateHint, kNegate, nullptr)));
  return flagItem(
      Text::SearchFieldBody, Text::SearchFieldBodyHint, kBody,
      flagItem(
          Text::SearchFieldKludges, Text::SearchFieldKludgesHint, kKludges,
          flagItem(
              Text::SearchFieldFrom, Text::SearchFieldFromHint, kFrom,
              flagItem(Text::SearchFieldTo, Text::SearchFieldToHint, kTo,
                       flagItem(Text::SearchFieldSubject, Text::SearchFieldSubjectHint, kSubject,
                                flagItem(Text::SearchFieldAll, Text::SearchFieldAllHint, kFields,
                                         std::make_unique<TMenuItem>(std::move(ways))))))));
}

}  // namespace

void editSearchFlags(uint32_t& flags) {
  while (true) {
    // chosen starts from the current flags, so the menu opens with them ticked. The menu's data is
    // read back only on cmOK, so Esc leaves chosen unchanged.
    uint32_t chosen = flags;
    {
      TMenuBox menu(kMenuColumn, kMenuRow, languageText(Text::SearchFieldsMenuTitle), 0,
                    flagMenuItems());
      menu.setData(&chosen);
      if (runMenu(menu) == cmOK) menu.getData(&chosen);
    }
    // Bits outside kUsed are dropped. Flags of 0x20 (whole word only) give 0x20 & 0x1F = 0, so the
    // message shows and the menu opens again.
    flags = chosen & search_flag::kUsed;
    if ((flags & search_flag::kFields) != 0) return;
    messageBox(languageText(Text::SearchNeedsAField));
  }
}

TSearchFlagField::TSearchFlagField(const TRect& bounds) : TActionView(bounds) {}

void TSearchFlagField::draw() {
  // The whole width is filled in the window colour before the flag text is drawn, so no old cells
  // are left behind. The cursor is placed at cell 0 only while the control is focused.
  if (width <= 0) return;
  fill(0, width, ' ', colour(Colour::DialogWindow));
  putCStr(0, flagField(flags), colourPair(focused() ? kFocusedPair : kNormalPair));
  writeLine(0, 0, width, 1);
  if (focused()) setCursor(0, 0, 0);
}

// The flags are edited in place, then the control is redrawn and the event consumed.
void TSearchFlagField::press(TEvent& event) {
  editSearchFlags(flags);
  draw();
  event.clear();
}

void TSearchFlagField::getData(void* destination) {
  std::memcpy(destination, &flags, sizeof flags);
}

void TSearchFlagField::setData(const void* source) {
  std::memcpy(&flags, source, sizeof flags);
}

}  // namespace vt
