// A pop-up menu: a framed column of items with hot letters, shortcut keys
// and check marks. It keeps the screen block under it while it exists.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "ui/control.h"
#include "ui/menu_item.h"
#include "ui/screen_place.h"

namespace vt {

class TMenuBox : public TControl {
 public:
  // At (x, y), moved onto the screen where it would not fit; takes the
  // item chain.
  TMenuBox(int x, int y, std::string_view title, uint32_t options,
           std::unique_ptr<TMenuItem> items);
  ~TMenuBox() override;

  void draw() override;
  void handleEvent(TEvent& event) override;
  // The check flags, 32 bits.
  void getData(void* destination) override;
  void setData(const void* source) override;
  int dataSize() override { return 4; }

  // The first item with text whose shortcut is key, or null.
  virtual TMenuItem* findByShortcut(KeyCode key);
  // The first item with text whose hot letter (or, for a text without one,
  // the right text's) is letter, or null.
  virtual TMenuItem* findByHotLetter(uint8_t letter);
  virtual void nextItem();
  virtual void prevItem();

  TMenuItem* firstItem() const { return items_.get(); }
  TMenuItem* currentItem = nullptr;
  uint32_t checkFlags = 0;
  std::string title;

 private:
  void drawItem(const TMenuItem& item, int row);
  void drawItemOf(const TMenuItem* item);
  void moveTo(TMenuItem* item);

  std::unique_ptr<TMenuItem> items_;
  TScreenPlace place_;
};

// The width a menu takes for the title and items (frame and margins
// included), before it is moved onto the screen; callers that centre a menu
// place it with this.
int menuBoxWidth(std::string_view title, const TMenuItem* items);

// Runs the menu until one of its keys gives a command (cmCancel for Esc,
// cmOK for F10) and answers it. The caller deletes the menu.
int32_t runMenu(TMenuBox& menu);

}  // namespace vt
