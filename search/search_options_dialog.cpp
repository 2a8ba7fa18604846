/*
 * Runs the dialog that edits the search options as five choice rows and, for copy and move, the
 * area picker that chooses the target. Each row is a TChoiceField of label-and-value pairs. load
 * writes the option values into the fields and store reads them back; targetArea and reserved are
 * never touched by the dialog itself. editSearchOptions stores whatever the fields hold however
 * the dialog ends, and only then asks for a target area.
 */
#include "search/search_options_dialog.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "base/colour_table.h"
#include "config/language.h"
#include "reader/area_list.h"
#include "search/choice_field.h"
#include "ui/dialog.h"
#include "ui/help_request.h"
#include "ui/key_codes.h"
#include "ui/screen.h"

namespace vt {
namespace {

constexpr int kDialogWidth = 46;
constexpr int kDialogHeight = 9;
constexpr int kFieldLeft = 3;
constexpr int kFirstFieldRow = 2;
constexpr int kHelpTopic = 1008;

// Pads or cuts the label to exactly 15 characters, so the choices line up: "Scope" gets ten
// trailing spaces and a 20-character label loses its last 5. The 32-byte buffer holds the 15
// characters and the NUL.
std::string label(Text text) {
  char formatted[32];
  std::snprintf(formatted, sizeof formatted, "%-15.15s", languageText(text).c_str());
  return formatted;
}

TChoiceField::Choice choice(Text text, int16_t value) {
  return {languageText(text), value};
}

class SearchOptionsDialog : public TDialog {
 public:
  // On an 80 × 25 screen the dialog spans columns 17 to 62 and rows 8 to 16.
  SearchOptionsDialog()
      : TDialog(TRect((screenWidth() - 45) / 2, (screenHeight() - 8) / 2,
                      (screenWidth() - 45) / 2 + kDialogWidth - 1,
                      (screenHeight() - 8) / 2 + kDialogHeight - 1),
                colour(Colour::DialogWindow), colour(Colour::DialogBorder),
                colour(Colour::DialogFrameStyle), wfCentreX | wfCentreY) {
    scope_ = field(0, Text::SearchScopeLabel,
                   {choice(Text::SearchScopeCurrentArea, search_scope::kCurrentArea),
                    choice(Text::SearchScopeAllAreas, search_scope::kAllAreas),
                    choice(Text::SearchScopeTaggedAreas, search_scope::kTaggedAreas)});
    // Start and direction use the values 0 and 1, which store writes straight into fromStart and
    // backward.
    start_ = field(
        1, Text::SearchStartLabel,
        {choice(Text::SearchStartCurrentMessage, 0), choice(Text::SearchStartFirstMessage, 1)});
    direction_ =
        field(2, Text::SearchDirectionLabel,
              {choice(Text::SearchDirectionForward, 0), choice(Text::SearchDirectionBackward, 1)});
    action_ = field(3, Text::SearchActionLabel,
                    {choice(Text::SearchActionShow, search_action::kShow),
                     choice(Text::SearchActionMark, search_action::kMark),
                     choice(Text::SearchActionDelete, search_action::kDelete),
                     choice(Text::SearchActionCopy, search_action::kCopy),
                     choice(Text::SearchActionMove, search_action::kMove)});
    matchMode_ = field(4, Text::SearchMatchModeLabel,
                       {choice(Text::SearchMatchWildcard, match_mode::kWildcard),
                        choice(Text::SearchMatchPlain, match_mode::kPlain)});
    resetCurrent(0);
  }

  void load(const SearchOptions& options) {
    scope_->setValue(options.scope);
    start_->setValue(options.fromStart);
    direction_->setValue(options.backward);
    action_->setValue(options.action);
    matchMode_->setValue(options.matchMode);
  }

  void store(SearchOptions& options) const {
    options.scope = scope_->value();
    options.fromStart = start_->value();
    options.backward = direction_->value();
    options.action = action_->value();
    options.matchMode = matchMode_->value();
  }

  void handleEvent(TEvent& event) override {
    if (event.kind == evKey && event.code == kbF1) {
      requestHelp(kHelpTopic);
      drawWindow();
      event.clear();
      return;
    }
    TDialog::handleEvent(event);
  }

 private:
  // Field index 0 lands on row 2 and index 4 on row 6. Each field spans columns 3 to 42, ending
  // three cells inside the right edge.
  TChoiceField* field(int index, Text labelText, std::vector<TChoiceField::Choice> choices) {
    const int row = kFirstFieldRow + index;
    return add(std::make_unique<TChoiceField>(TRect(kFieldLeft, row, kDialogWidth - 4, row),
                                              label(labelText), std::move(choices)));
  }

  TChoiceField* scope_ = nullptr;
  TChoiceField* start_ = nullptr;
  TChoiceField* direction_ = nullptr;
  TChoiceField* action_ = nullptr;
  TChoiceField* matchMode_ = nullptr;
};

}  // namespace

void editSearchOptions(SearchOptions& options, AreaPicker pick) {
  {
    SearchOptionsDialog dialog;
    dialog.load(options);
    dialog.drawWindow();
    dialog.execute();  // Esc takes the values as F10 does
    dialog.store(options);
  }
  // Every other action keeps its previous targetArea untouched.
  if (options.action != search_action::kCopy && options.action != search_action::kMove) return;
  if (pick == nullptr) pick = pickArea;
  // When there is no target yet (-1), the picker opens at area index 0.
  const int start = options.targetArea < 0 ? 0 : options.targetArea;
  const int chosen = pick(start, TRect(1, 3, screenWidth() - 2, screenHeight() - 8));
  // A negative answer, or one too large for 16 bits, is stored as -1. A picker answer of 40000,
  // for example, becomes -1, so targetArea only ever holds -1 or an index the picker returned.
  options.targetArea = static_cast<int16_t>(chosen < 0 || chosen > INT16_MAX ? -1 : chosen);
}

}  // namespace vt
