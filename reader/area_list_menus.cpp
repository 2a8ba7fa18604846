/*
 * Builds the area list's pop-up menus and acts on the chosen command against the screen's areas.
 * Each menu is a TMenuBox over a chain of TMenuItem entries linked through their last argument. It
 * is run by runMenu inside its own block, so the box is gone before the command changes the
 * screen. Tag commands change the kAreaTagged bit and re-apply the view, and tag-set commands turn
 * a command number back into a set file.
 */
#include "reader/area_list_menus.h"

#include <cstdio>
#include <memory>
#include <optional>

#include "base/text_helpers.h"
#include "config/key_bindings.h"
#include "config/language.h"
#include "config/settings.h"
#include "reader/area_views.h"
#include "reader/tag_files.h"
#include "ui/event.h"
#include "ui/menu_box.h"
#include "ui/message_box.h"
#include "ui/screen.h"

namespace vt {
namespace {

constexpr int kTagMenuX = 4;
constexpr int kTagMenuY = 4;
constexpr int kPromptHelpTopic = 10;
constexpr int kPatternLength = 60;
constexpr int kCommentLength = 56;
constexpr int32_t kTagSetCommand = 1700;
// User-menu commands are this value plus the binding's menuItem; a result below it means no entry
// was chosen.
constexpr int32_t kUserMenuCommand = 2000;

enum TagMenuCommand : int32_t {
  kTagAll = 1001,
  kUntagAll,
  kTagMatching,
  kShowAll,
  kShowTagged,
  kShowUnread,
  kShowTaggedUnread,
};

std::unique_ptr<TMenuItem> item(Text text, Text hint, int32_t command,
                                std::unique_ptr<TMenuItem> next) {
  return std::make_unique<TMenuItem>(languageText(text), languageText(hint), command, 0,
                                     std::move(next));
}

// The three tag entries come first; the four view entries, chained among themselves, follow
// through a last item built from that chain.
std::unique_ptr<TMenuItem> tagMenuItems() {
  auto views = item(Text::TagMenuViewAll, Text::TagMenuViewAllHint, kShowAll,
                    item(Text::TagMenuViewTagged, Text::TagMenuViewTaggedHint, kShowTagged,
                         item(Text::TagMenuViewUnread, Text::TagMenuViewUnreadHint, kShowUnread,
                              item(Text::TagMenuViewTaggedUnread, Text::TagMenuViewTaggedUnreadHint,
                                   kShowTaggedUnread, nullptr))));
  return item(Text::TagMenuTagAll, Text::TagMenuTagAllHint, kTagAll,
              item(Text::TagMenuUntagAll, Text::TagMenuUntagAllHint, kUntagAll,
                   item(Text::TagMenuTagMatching, Text::TagMenuTagMatchingHint, kTagMatching,
                        std::make_unique<TMenuItem>(std::move(views)))));
}

// Works only on the rows of the current view, so a filtered view limits what changes; with a
// pattern, only tags matching it case-insensitively by wildcard change. The view is re-applied
// because tagged views may now show other rows.
void tagShown(TAreaListScreen& screen, bool on, const std::string* pattern) {
  AreaList& areas = screen.areas();
  for (int index : screen.rows()) {
    AreaRecord& area = areas.at(index);
    if (area.isSeparator()) continue;
    if (pattern && !wildMatchNoCase(area.tag, *pattern)) continue;
    area.areaFlags =
        static_cast<uint8_t>(on ? area.areaFlags | kAreaTagged : area.areaFlags & ~kAreaTagged);
  }
  screen.reapplyView();
}

std::string withoutTrailingBlanks(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

}  // namespace

void runTagMenu(TAreaListScreen& screen) {
  int32_t command = 0;
  {
    TMenuBox menu(kTagMenuX, kTagMenuY, "", 0, tagMenuItems());
    command = runMenu(menu);
  }
  switch (command) {
    case kTagAll:
      tagShown(screen, true, nullptr);
      break;
    case kUntagAll:
      tagShown(screen, false, nullptr);
      break;
    case kTagMatching: {
      // The prompt starts at *, so confirming it unchanged tags every shown area; a cancelled
      // prompt tags nothing.
      std::string pattern = "*";
      if (inputBox(languageText(Text::TagMatchingPrompt), pattern, kPatternLength, nullptr,
                   kPromptHelpTopic)) {
        tagShown(screen, true, &pattern);
      }
      break;
    }
    case kShowAll:
      screen.setView(kViewAll);
      break;
    case kShowTagged:
      screen.setView(kViewTagged);
      break;
    case kShowUnread:
      screen.setView(kViewUnread);
      break;
    case kShowTaggedUnread:
      screen.setView(kViewTaggedUnread);
      break;
    default:
      break;
  }
}

void chooseTagSet(TAreaListScreen& screen, bool save) {
  const Settings& s = settings();
  std::unique_ptr<TMenuItem> items;
  // Each item goes in front of the chain, so counting down leaves set 0 at the top.
  for (int number = kTagSetCount - 1; number >= 0; --number) {
    std::optional<std::string> comment = tagFileComment(tagSetFileName(s, number));
    const std::string shown = comment ? *comment : languageText(Text::TagSetEmpty);
    char text[80];
    // The comment is padded or cut to 50 characters so entries line up; a set without a comment
    // shows the empty-set text.
    std::snprintf(text, sizeof text, "\b%d\b, %-50.50s", number, shown.c_str());
    items = std::make_unique<TMenuItem>(text, "", kTagSetCommand + number, 0, std::move(items));
  }
  int32_t command = 0;
  {
    // Centred for a 58 by 12 box: on an 80 by 25 screen, column 11, row 6.
    TMenuBox menu((screenWidth() - 58) / 2, (screenHeight() - 12) / 2,
                  languageText(Text::TagSetsTitle), 0, std::move(items));
    command = runMenu(menu);
  }
  // Command 1703 gives set 3; a closed menu or any other command falls outside the set range and
  // ends here.
  const int number = command - kTagSetCommand;
  if (number < 0 || number >= kTagSetCount) return;
  const std::string path = tagSetFileName(s, number);
  if (!save) {
    loadTagsFrom(screen, path);
    return;
  }
  // The stored comment, trailing blanks removed, is offered for editing; cancelling saves nothing.
  std::string comment = withoutTrailingBlanks(tagFileComment(path).value_or(""));
  if (!inputBox(languageText(Text::TagSetCommentPrompt), comment, kCommentLength, nullptr,
                kPromptHelpTopic)) {
    return;
  }
  saveTagsTo(screen, path, comment);
}

void loadTagsFrom(TAreaListScreen& screen, const std::string& path) {
  if (loadTagFile(screen.areas(), path)) screen.reapplyView();
}

void saveTagsTo(TAreaListScreen& screen, const std::string& path, const std::string& comment) {
  saveTagFile(screen.areas(), path, comment);
}

void runAreaUserMenu(TAreaListScreen& screen) {
  // With no focused area, base type 0 is used in the match below.
  const int focused = screen.focusedArea();
  const int baseType = focused >= 0 ? screen.areas().at(focused).baseType() : 0;
  std::unique_ptr<TMenuItem> items;
  int count = 0;
  const std::vector<BindingEntry>& table = bindingTable();
  // The chain is built backwards so that the entries keep file order.
  for (auto entry = table.rbegin(); entry != table.rend(); ++entry) {
    if (!entry->isMenu || entry->context != kAreaContext) continue;
    // An entry qualifies through kMenuAll or by naming the focused area's base type.
    if (entry->modifier != kMenuAll && entry->modifier != baseType) continue;
    std::string title = entry->title;
    items = std::make_unique<TMenuItem>(title, "", kUserMenuCommand + entry->menuItem, 0,
                                        std::move(items));
    // At most screen height minus 4 entries are kept (21 on 25 rows); since the walk runs
    // backwards, these are the last qualifying entries of the table.
    if (++count >= screenHeight() - 4) break;
  }
  if (!items) {
    messageBox(languageText(Text::NoToolBound));
    return;
  }
  int32_t command = 0;
  {
    TMenuBox menu(kTagMenuX, kTagMenuY, "", 0, std::move(items));
    command = runMenu(menu);
  }
  // Only a chosen user entry reaches the base value; its menuItem goes to playCommandList.
  if (command >= kUserMenuCommand) playCommandList(command - kUserMenuCommand, -1);
}

}  // namespace vt
