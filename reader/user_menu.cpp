/*
 * Offers the key-binding menu entries of one context and area type in a centred menu, and plays
 * the commands of the chosen entry. Entries are gathered as pointers into the binding table, which
 * must stay unchanged until the chosen entry's command list has been handed to playCommandList.
 */
#include "reader/user_menu.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "config/key_bindings.h"
#include "config/language.h"
#include "ui/menu_box.h"
#include "ui/menu_item.h"
#include "ui/message_box.h"
#include "ui/screen.h"

namespace vt {

void runUserMenu(int context, int baseType) {
  std::vector<const BindingEntry*> entries;
  // At least one entry is always allowed. With a screen height of 25 the limit is 21; with a
  // height of 3 it is still 1.
  const size_t most = static_cast<size_t>(std::max(screenHeight() - 4, 1));
  const std::vector<BindingEntry>& table = bindingTable();
  for (auto it = table.rbegin(); it != table.rend() && entries.size() < most; ++it) {
    if (!it->isMenu || it->context != context) continue;
    // kMenuAll entries serve every base type; any other modifier must equal the given base type.
    if (it->modifier != kMenuAll && it->modifier != baseType) continue;
    entries.push_back(&*it);
  }
  if (entries.empty()) {
    messageBox(languageText(Text::NoToolBound));
    return;
  }
  // The chain is built from its end; item i + 1 is entries[i].
  std::unique_ptr<TMenuItem> items;
  // The count runs down with i-- > 0 so that the unsigned index stops after 0 instead of wrapping.
  // Each new item takes the chain built so far as its next item.
  for (size_t i = entries.size(); i-- > 0;) {
    // The item's code is its place plus one, so that a code of 1 selects entries[0].
    items = std::make_unique<TMenuItem>(entries[i]->title, "", static_cast<int32_t>(i) + 1, 0,
                                        std::move(items));
  }
  const int width = menuBoxWidth("", items.get());
  const int height = static_cast<int>(entries.size()) + 2;
  int32_t choice = 0;
  {
    // The menu is centred. With a screen width of 80 and a menu width of 30 its left edge is at
    // 25. Its inner scope ends the menu before the chosen commands run.
    TMenuBox menu((screenWidth() - width) / 2, (screenHeight() - height) / 2, "", 0,
                  std::move(items));
    menu.draw();
    choice = runMenu(menu);
  }
  // Any code outside 1..entries.size(), such as 0, plays nothing.
  if (choice >= 1 && static_cast<size_t>(choice) <= entries.size()) {
    playCommandList(entries[static_cast<size_t>(choice) - 1]->menuItem, -1);
  }
}

}  // namespace vt
