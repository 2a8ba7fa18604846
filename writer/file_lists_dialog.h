// The frame the attach dialog and the request dialog share: a dialog over the
// whole screen but its last row, with a centred title, a rule under it and
// two framed lists side by side, each with its scroll bar. The key hint of
// the list that has the focus stands under the lists. Esc ends it with
// cmCancel, F10 or Ctrl+Enter with cmOK; Tab, Shift+Tab, Left and Right move
// between the lists; F1 shows the help on the file lists.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "ui/dialog.h"
#include "ui/key_codes.h"
#include "ui/list_viewer.h"
#include "ui/scroll_bar.h"

namespace vt {

class FileListsDialog : public TDialog {
 public:
  // Help topic of both dialogs and their prompts.
  static constexpr int kHelpTopic = 10;

  explicit FileListsDialog(std::string title);

  // Background, frame, title, rule and the focused list's key hint.
  void draw(TCanvas& canvas) override;
  void selectView(TControl* control) override;
  void handleEvent(TEvent& event) override;

  // Shows the dialog with the focus on `start` and runs it; answers the
  // command that ended it.
  int32_t run(TControl* start);

 protected:
  // Where the lists go (left list, right list) and their scroll bars.
  TRect leftListBounds() const;
  TRect rightListBounds() const;
  TRect leftBarBounds() const;
  TRect rightBarBounds() const;
  // A scroll bar in the lists' colours, placed in the dialog.
  TScrollBar* addScrollBar(const TRect& bounds);

  // The key hint of a list (empty: none).
  virtual std::string hintOf(const TControl* control) const = 0;
  // A key for the focused list; true when it was used.
  virtual bool listKey(TControl* list, KeyCode key) = 0;
  // Enter picked an item of the focused list.
  virtual void listPick(TControl* list) = 0;

 private:
  void drawHint(TCanvas& canvas);

  std::string title_;
};

}  // namespace vt
