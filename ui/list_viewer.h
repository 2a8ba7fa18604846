// A framed, scrolling list of items with a title row above its frame.
// Row 0 holds the title; the frame runs from row 1 to one row below the
// rectangle, and the items fill rows 2 .. height - 1 inside it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "ui/collection.h"
#include "ui/control.h"

namespace vt {

class TScrollBar;

class TListViewer : public TControl {
 public:
  // items and scrollBar stay the caller's; either may be null.
  TListViewer(const TRect& bounds, std::string_view title, TCollection<std::string>* items,
              TScrollBar* scrollBar);
  ~TListViewer() override;

  void draw() override;
  void handleEvent(TEvent& event) override;
  // The focused index, 32 bits.
  void getData(void* destination) override;
  void setData(const void* source) override;
  int dataSize() override { return 4; }

  virtual void drawTitle();
  // Puts item index into the draw buffer (cell 1 on) in attribute.
  virtual void drawItem(int index, uint8_t attribute);
  // Runs the list on its own until Enter picks an item (its index) or Esc
  // (-1). The screen under it comes back afterwards.
  virtual int runPopup();

  // Items in the list; subclasses that keep other records override it.
  virtual int count() const;
  // Clamps index to the list and scrolls so that it is visible.
  void focusItem(int index);
  // Items that fit inside the frame.
  int visibleRows() const { return height - 2; }

  TCollection<std::string>* items;
  TScrollBar* scrollBar;
  std::string title;
  int focusedItem = 0;
  int topItem = 0;

  // Colour-table entries: title, frame, item, focused item, scroll bar, and
  // the entry that holds the frame style.
  static const uint8_t kPalette[6];

 private:
  std::unique_ptr<TScrollBar> popupScrollBar_;
};

}  // namespace vt
