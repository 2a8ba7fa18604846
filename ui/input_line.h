// A one-line text field that scrolls sideways, with an optional history of
// earlier entries (Down opens it in a pop-up below the line). The last
// column is kept for the history arrow.
#pragma once

#include <cstdint>
#include <string>

#include "ui/collection.h"
#include "ui/control.h"

namespace vt {

class TInputLine : public TControl {
 public:
  // history stays the caller's and may be null.
  TInputLine(const TRect& bounds, int maxLength, TStringList* history);

  // Selects the whole text and shows its end.
  void onFocus() override;
  void draw() override;
  void handleEvent(TEvent& event) override;
  // The text as max length + 1 bytes, NUL-terminated.
  void getData(void* destination) override;
  // Takes a NUL-terminated text; at most max length characters of it.
  void setData(const void* source) override;
  int dataSize() override { return maxLength_; }
  virtual bool validChar(uint8_t character);

  const std::string& text() const { return text_; }
  // Replaces the text (cut at max length) and shows its start.
  void setText(std::string_view text);
  int maxLength() const { return maxLength_; }
  TStringList* history() const { return history_; }
  bool hasSelection() const { return selectionStart != 0 || selectionEnd != 0; }

  int first = 0;   // index of the first visible character
  int cursor = 0;  // cursor column in the view
  int selectionStart = 0;
  int selectionEnd = 0;
  bool acceptOnEnter = false;  // Enter ends the dialog with cmOK, else acts as Tab
  int overwrite = 0;           // 0 insert mode, 1 overwrite mode
  bool noHistory = false;      // Enter does not add to the history
  int historySelection = 0;
  int historyTop = 0;

 private:
  int position() const { return first + cursor; }
  int length() const { return static_cast<int>(text_.size()); }
  void insertCharacter(uint8_t character);
  void addToHistory();
  void showCursor();

  std::string text_;
  int maxLength_;
  TStringList* history_;
};

}  // namespace vt
