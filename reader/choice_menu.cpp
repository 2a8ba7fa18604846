/*
 * Builds a menu box from the texts, runs it modally, and turns the chosen item's command back into
 * an index into the texts.
 */
#include "reader/choice_menu.h"

#include <algorithm>
#include <memory>

#include "ui/event.h"
#include "ui/menu_box.h"
#include "ui/menu_item.h"
#include "ui/screen.h"

namespace vt {

int runChoiceMenu(std::string_view title, const std::vector<std::string>& texts, int current, int x,
                  int y) {
  const size_t count = std::min(texts.size(), static_cast<size_t>(std::max(screenHeight() - 4, 1)));
  if (count == 0) return -1;
  const size_t widest = static_cast<size_t>(std::max(screenWidth() - 10, 1));
  std::unique_ptr<TMenuItem> items;
  // The list is built back to front, so each new item takes the items already built as its
  // successor. Item i gets command i + 1, which means any result below 1 stands for no choice.
  for (size_t i = count; i-- > 0;) {
    items = std::make_unique<TMenuItem>(std::string_view(texts[i]).substr(0, widest), "",
                                        static_cast<int32_t>(i) + 1, 0, std::move(items));
  }
  TMenuBox menu(x, y, title, 0, std::move(items));
  if (current > 0 && static_cast<size_t>(current) < count) {
    TMenuItem* item = menu.firstItem();
    // The loop follows `current` links from the first item. For example, current 2 focuses the
    // third text.
    for (int i = 0; i < current && item != nullptr; ++i) item = item->next.get();
    menu.currentItem = item;
  }
  menu.draw();
  int32_t choice = runMenu(menu);
  // F10 takes the focused item.
  if (choice == cmOK && menu.currentItem != nullptr) choice = menu.currentItem->command;
  return choice >= 1 && static_cast<size_t>(choice) <= count ? choice - 1 : -1;
}

}  // namespace vt
