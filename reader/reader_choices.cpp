// The reader's choices: own address, user, charset, origin, tagline, tear line, template name,
// markup mode, highlight, filter action and the user menu.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "base/text_helpers.h"
#include "charset/charset_maps.h"
#include "config/area_record.h"
#include "config/key_bindings.h"
#include "config/language.h"
#include "fido/address.h"
#include "reader/choice_menu.h"
#include "reader/highlight_text.h"
#include "reader/message_filter.h"
#include "reader/message_reader.h"
#include "reader/text_entry_choice.h"
#include "reader/user_menu.h"
#include "ui/message_box.h"

namespace vt {
namespace {

// The help topic of file and text prompts.
constexpr int kPromptHelpTopic = 10;
// Serves both as the input limit and as the length the stored name is cut to.
constexpr int kTemplateNameLength = 250;

}  // namespace

void TMessageReader::selectAka() {
  AreaRecord* record = area();
  const std::vector<FidoAddress>& akas = settings().akaList;
  if (record == nullptr || akas.empty()) return;
  std::vector<std::string> texts;
  int current = 0;
  for (const FidoAddress& aka : akas) {
    // When no AKA matches the area's address the menu opens on the first one; when several match,
    // it opens on the last.
    if (sameAddress5D(aka, record->address)) current = static_cast<int>(texts.size());
    texts.push_back(formatAddress5D(aka));
  }
  const int choice = runChoiceMenu("", texts, current);
  if (choice < 0) return;
  record->address = akas[static_cast<size_t>(choice)];
  // The status line shows the area's address, so it is redrawn after the change.
  setStatusLine();
}

void TMessageReader::selectUser() {
  const std::vector<Identity>& identities = settings().identities;
  if (identities.empty()) return;
  SettingsProfile& own = profile();
  std::vector<std::string> texts;
  int current = 0;
  for (const Identity& identity : identities) {
    // Both the name (with exact case) and the 5D address must match for the menu to open on the
    // current identity.
    if (own.identity && own.identity->name == identity.name &&
        sameAddress5D(own.identity->address, identity.address)) {
      current = static_cast<int>(texts.size());
    }
    std::string text = identity.name;
    // Names are padded to at least kMaxNameLength characters plus one blank, so the addresses line
    // up in a column. A name longer than that still gets one blank before its address.
    text.resize(std::max<size_t>(text.size(), kMaxNameLength) + 1, ' ');
    texts.push_back(text + formatAddress5D(identity.address));
  }
  const int choice = runChoiceMenu("", texts, current);
  if (choice >= 0) own.identity = identities[static_cast<size_t>(choice)];
}

void TMessageReader::selectCharset() {
  std::vector<std::string> texts = charsetMaps().writableCharsets();
  // IBMPC is always the last choice and is also where the menu opens when the profile's charset
  // matches no entry; matching ignores case.
  texts.emplace_back("IBMPC");
  SettingsProfile& own = profile();
  int current = static_cast<int>(texts.size()) - 1;
  for (size_t i = 0; i < texts.size(); ++i) {
    if (equalsNoCase(texts[i], own.charset)) {
      current = static_cast<int>(i);
      break;
    }
  }
  const int choice = runChoiceMenu("", texts, current);
  // The spelling from the list is stored, not the profile's old spelling.
  if (choice >= 0) own.charset = texts[static_cast<size_t>(choice)];
}

void TMessageReader::selectOrigin() {
  AreaRecord* record = area();
  if (record == nullptr) return;
  const std::vector<TextEntry>& entries = textEntryList(&SettingsProfile::origins, profile());
  // Choice 0 is the random entry, so the text entries follow at 1 and up.
  const int choice = chooseTextEntry(entries, Text::RandomOrigin, record->originChoice);
  if (choice < 0) return;
  record->originChoice = static_cast<uint16_t>(choice);
  if (choice == 0) {
    // Random again: the area no longer has an origin of its own.
    record->origin.clear();
    record->originKind = kTextEntryLiteral;
  } else {
    // For example, choice 3 takes entries[2]; the text and its kind are copied into the area.
    const TextEntry& entry = entries[static_cast<size_t>(choice) - 1];
    record->origin = entry.text;
    record->originKind = entry.kind;
  }
}

void TMessageReader::selectTagline() {
  AreaRecord* record = area();
  if (record == nullptr) return;
  const int choice = chooseTextEntry(textEntryList(&SettingsProfile::taglines, profile()),
                                     Text::RandomTagline, record->taglineChoice);
  // Only the choice number is stored for taglines and tear lines, not the text itself as for
  // origins.
  if (choice >= 0) record->taglineChoice = static_cast<uint16_t>(choice);
}

void TMessageReader::selectTearline() {
  AreaRecord* record = area();
  if (record == nullptr) return;
  const int choice = chooseTextEntry(textEntryList(&SettingsProfile::tearLines, profile()),
                                     Text::RandomTearLine, record->tearLineChoice);
  if (choice >= 0) record->tearLineChoice = static_cast<uint16_t>(choice);
}

void TMessageReader::editTemplateName() {
  std::string name = profile().templateFile;
  if (inputBox(languageText(Text::TemplateFilePrompt), name, kTemplateNameLength, nullptr,
               kPromptHelpTopic)) {
    profile().templateFile = name.substr(0, kTemplateNameLength);
  }
}

void TMessageReader::markupModeMenu() {
  const std::vector<std::string> texts{
      languageText(Text::MarkupOff), languageText(Text::MarkupInColour),
      languageText(Text::MarkupHideCharacters), languageText(Text::MarkupCharactersAsBlanks)};
  // The menu index is cast straight to MarkupMode, so the texts must stay in the enum's order.
  const int choice = runChoiceMenu("", texts, static_cast<int>(settings().markupMode));
  if (choice < 0) return;
  settings().markupMode = static_cast<MarkupMode>(choice);
  drawView();
}

void TMessageReader::askHighlight() {
  std::string text = highlightText();
  if (!inputBox(languageText(Text::HighlightTextPrompt), text, static_cast<int>(kMaxHighlightText),
                searchTextHistory(), kPromptHelpTopic)) {
    return;
  }
  highlightText() = text.substr(0, kMaxHighlightText);
  drawView();
}

void TMessageReader::filterActionMenu() {
  const std::vector<std::string> texts{
      languageText(Text::FilterActionShow), languageText(Text::FilterActionHideText),
      languageText(Text::FilterActionSkipUnlessPersonal), languageText(Text::FilterActionSkip),
      languageText(Text::FilterActionNone)};
  SettingsProfile& own = profile();
  const int choice =
      runChoiceMenu(languageText(Text::FilterActionMenuTitle), texts, own.highlightMode);
  if (choice < 0) return;
  // The index into the five texts is stored as the profile's highlightMode.
  own.highlightMode = static_cast<uint8_t>(choice);
  // The filter is recomputed only for a message that was read without error; textVisible_ is false
  // only for HideText.
  if (current_ && current_->readError == 0) {
    filter_ = filterAction(*current_, own, areaKind());
    textVisible_ = filter_ != FilterAction::HideText;
    // The top line is clamped to maxTop_ after the filter change.
    top_ = std::min(top_, maxTop_);
  }
  updateScrollBar();
  drawView();
}

void TMessageReader::userMenu() {
  const AreaRecord* record = area();
  // With no area, the menu is run for base type 0.
  runUserMenu(kReaderContext, record != nullptr ? record->baseType() : 0);
}

}  // namespace vt
