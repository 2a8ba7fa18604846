// The origin, tagline and tear line of a message: the area's fixed choice or
// a random entry of the profile's list; a file entry gives a random line of
// the file.
#include "areas/line_choices.h"

#include <optional>
#include <string>
#include <vector>

#include "areas/random_line.h"
#include "base/text_helpers.h"
#include "base/version.h"
#include "config/area_record.h"

namespace vt {
namespace {

// Longest origin, tagline or tear line chosen.
constexpr size_t kMaxChosenLine = 249;

using EntryList = std::optional<std::vector<TextEntry>> SettingsProfile::*;

// The area's profile's list, or the default profile's when it has none.
const std::vector<TextEntry>& entriesOf(const AreaRecord& area, EntryList list) {
  static const std::vector<TextEntry> none;
  const SettingsProfile& profile = area.profile != nullptr ? *area.profile : defaultProfile();
  if ((profile.*list).has_value()) return *(profile.*list);
  if ((defaultProfile().*list).has_value()) return *(defaultProfile().*list);
  return none;
}

// Entry `choice` (from 1), or a random one for 0 or a choice beyond the list.
const TextEntry* chosenEntry(const std::vector<TextEntry>& entries, uint16_t choice) {
  if (entries.empty()) return nullptr;
  if (choice > 0 && choice <= entries.size()) return &entries[choice - 1];
  return &entries[randomIndex(entries.size())];
}

// The text of an entry: the literal text, or a random line of its file (empty
// when the file is empty or cannot be read).
std::string textOf(const std::string& text, uint8_t kind) {
  if (kind != kTextEntryFile) return text;
  return randomLineOf(text).value_or(std::string());
}

std::string cut(std::string text) {
  if (text.size() > kMaxChosenLine) text.resize(kMaxChosenLine);
  return text;
}

// The program identifiers in a tear line; "@@" stays as it is.
std::string withProgramIds(std::string_view text) {
  static constexpr struct {
    std::string_view name;
    const char* value;
  } kIds[] = {{"@longpid", kVersionString}, {"@pid", kPidString}, {"@version", kVersionNumber}};
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] != '@') {
      out.push_back(text[i++]);
      continue;
    }
    if (i + 1 < text.size() && text[i + 1] == '@') {
      out.append("@@");
      i += 2;
      continue;
    }
    bool replaced = false;
    for (const auto& id : kIds) {
      if (startsWithNoCase(text.substr(i), id.name)) {
        out.append(id.value);
        i += id.name.size();
        replaced = true;
        break;
      }
    }
    if (!replaced) out.push_back(text[i++]);
  }
  return out;
}

}  // namespace

std::string chooseOrigin(const AreaRecord& area) {
  if (!area.origin.empty()) return cut(textOf(area.origin, area.originKind));
  const TextEntry* entry = chosenEntry(entriesOf(area, &SettingsProfile::origins), 0);
  return entry != nullptr ? cut(textOf(entry->text, entry->kind)) : std::string();
}

std::string chooseTagline(const AreaRecord& area) {
  const TextEntry* entry =
      chosenEntry(entriesOf(area, &SettingsProfile::taglines), area.taglineChoice);
  if (entry == nullptr) return {};
  const std::string text = textOf(entry->text, entry->kind);
  // An empty entry leaves no tagline, so that the template drops its line.
  return text.empty() ? std::string() : cut("... " + text);
}

std::string chooseTearline(const AreaRecord& area) {
  const TextEntry* entry =
      chosenEntry(entriesOf(area, &SettingsProfile::tearLines), area.tearLineChoice);
  if (entry == nullptr) return kVersionString;
  return cut(withProgramIds(textOf(entry->text, entry->kind)));
}

}  // namespace vt
