/*
 * Finds a profile's text-entry list through a pointer to member, falling back to the default
 * profile. It then builds the choice menu, whose item 0 is the random choice.
 */
#include "reader/text_entry_choice.h"

#include <string>

#include "config/language.h"
#include "reader/choice_menu.h"

namespace vt {

const std::vector<TextEntry>& textEntryList(
    const std::optional<std::vector<TextEntry>> SettingsProfile::*list,
    const SettingsProfile& profile) {
  // A static empty list keeps the returned reference valid when neither profile has a list.
  static const std::vector<TextEntry> none;
  if ((profile.*list).has_value()) return *(profile.*list);
  if ((defaultProfile().*list).has_value()) return *(defaultProfile().*list);
  return none;
}

int chooseTextEntry(const std::vector<TextEntry>& entries, Text randomText, int current) {
  std::vector<std::string> texts{languageText(randomText)};
  for (const TextEntry& entry : entries) {
    texts.push_back(entry.kind == kTextEntryFile ? "<" + entry.text + ">" : entry.text);
  }
  return runChoiceMenu("", texts, current);
}

}  // namespace vt
