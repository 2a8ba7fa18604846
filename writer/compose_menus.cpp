/*
 * Builds and runs the two compose menus: the one after the header dialog and the one after the
 * editor. Each menu is a chain of TMenuItem objects, each owning the next, and externalItem leaves
 * the external-editor entry out when no program is configured. postHeaderMenu loops while the
 * tagline, tear line, origin and template choices change the record or the area. It returns once
 * an editor, Cancel or back-to-header is chosen. The choices get their text through
 * pickWithChoice, which sets the area's choice field only for the moment of the pick.
 * installPostEditMenu puts postEditMenu into editStepHooks so the edit step can call it.
 */
#include "writer/compose_menus.h"

#include <memory>
#include <optional>
#include <vector>

#include "areas/line_choices.h"
#include "config/area_record.h"
#include "config/language.h"
#include "config/settings.h"
#include "reader/choice_menu.h"
#include "reader/text_entry_choice.h"
#include "ui/event.h"
#include "ui/menu_box.h"
#include "ui/menu_item.h"
#include "ui/message_box.h"
#include "writer/compose_record.h"
#include "writer/edit_step.h"
#include "writer/message_template.h"

namespace vt {
namespace {

using namespace compose_menu;

// F2 chooses Save directly in the post-edit menu.
constexpr KeyCode kSaveKey = 0x3C00;  // F2
constexpr int kTemplateNameLength = 250;
constexpr int kPromptHelpTopic = 10;

using Items = std::unique_ptr<TMenuItem>;

Items item(Text text, Text hint, int32_t command, Items next, KeyCode key = 0) {
  return std::make_unique<TMenuItem>(languageText(text), languageText(hint), command, key,
                                     std::move(next));
}
Items separator(Items next) {
  return std::make_unique<TMenuItem>(std::move(next));
}
Items externalItem(Items next) {
  // With no external editor configured, the chain goes straight on to the next item.
  if (!externalEditorConfigured()) return next;
  return item(Text::ComposeExternalEditor, Text::ComposeExternalEditorHint, kExternalEditor,
              std::move(next));
}

int32_t runAt(int x, int y, Items items) {
  TMenuBox menu(x, y, "", 0, std::move(items));
  menu.draw();
  return runMenu(menu);
}

const SettingsProfile& profileOf(const AreaRecord& area) {
  // An area without a profile of its own uses the default profile's lists.
  return area.profile != nullptr ? *area.profile : defaultProfile();
}

// The text for one choice of a list: the area's choice is set for the
// moment so that the template part picks the line (a random one of a file,
// or of the list for the random item) exactly as for the area itself.
template <typename Pick>
std::string pickWithChoice(AreaRecord& area, uint16_t AreaRecord::*choiceField, uint16_t choice,
                           Pick pick) {
  // The area's stored choice is put back after the pick. With taglineChoice 3 and a pick of 5, the
  // text comes from 5 and the field reads 3 again.
  const uint16_t before = area.*choiceField;
  area.*choiceField = choice;
  std::string text = pick(area);
  area.*choiceField = before;
  return text;
}

void chooseTagline(ComposeRecord& record, AreaRecord& area) {
  const int choice = chooseTextEntry(textEntryList(&SettingsProfile::taglines, profileOf(area)),
                                     Text::RandomTagline, area.taglineChoice);
  // A negative choice means the list was left; the record keeps its text.
  if (choice < 0) return;
  record.taglineText =
      pickWithChoice(area, &AreaRecord::taglineChoice, static_cast<uint16_t>(choice),
                     [](AreaRecord& a) { return vt::chooseTagline(a); });
}

void chooseTearline(ComposeRecord& record, AreaRecord& area) {
  const int choice = chooseTextEntry(textEntryList(&SettingsProfile::tearLines, profileOf(area)),
                                     Text::RandomTearLine, area.tearLineChoice);
  if (choice < 0) return;
  record.tearlineText =
      pickWithChoice(area, &AreaRecord::tearLineChoice, static_cast<uint16_t>(choice),
                     [](AreaRecord& a) { return vt::chooseTearline(a); });
}

void editTemplateName(AreaRecord& area) {
  // The template name lives in the profile, so an area without one has nothing to edit.
  if (area.profile == nullptr) return;
  std::string name = area.profile->templateFile;
  if (inputBox(languageText(Text::TemplateFilePrompt), name, kTemplateNameLength, nullptr,
               kPromptHelpTopic)) {
    // The name is cut to 250 characters even if the prompt returned more.
    area.profile->templateFile = name.substr(0, kTemplateNameLength);
  }
}

}  // namespace

bool externalEditorConfigured() {
  return !settings().externalEditorProgram.empty();
}

bool chooseOriginText(AreaRecord& area, std::string& origin) {
  const std::vector<TextEntry>& entries = textEntryList(&SettingsProfile::origins, profileOf(area));
  const int choice = chooseTextEntry(entries, Text::RandomOrigin, area.originChoice);
  // A negative choice means the list was left; origin is untouched and false is returned.
  if (choice < 0) return false;
  // The area's own origin stands for its choice; both are put back after.
  const std::string oldOrigin = area.origin;
  const uint8_t oldKind = area.originKind;
  // Choice 0 is the item before the list entries, and choice n takes entries[n-1]: choice 2 uses
  // the second entry's text and kind.
  if (choice == 0) {
    area.origin.clear();
    area.originKind = kTextEntryLiteral;
  } else {
    area.origin = entries[static_cast<size_t>(choice) - 1].text;
    area.originKind = entries[static_cast<size_t>(choice) - 1].kind;
  }
  origin = pickWithChoice(area, &AreaRecord::originChoice, static_cast<uint16_t>(choice),
                          [](AreaRecord& a) { return vt::chooseOrigin(a); });
  area.origin = oldOrigin;
  area.originKind = oldKind;
  return true;
}

int32_t postHeaderMenu(ComposeRecord& record, AreaRecord& area, bool changed) {
  for (;;) {
    // A changed message gets the shorter menu, without tagline, tear line, origin or
    // back-to-header.
    Items items =
        changed
            ? item(Text::ComposeInternalEditor, Text::ComposeInternalEditorHint, kInternalEditor,
                   externalItem(item(Text::ComposeTemplate, Text::ComposeTemplateHint, kTemplate,
                                     separator(item(Text::ComposeCancel, Text::ComposeCancelHint,
                                                    kCancel, nullptr)))))
            : item(Text::ComposeInternalEditor, Text::ComposeInternalEditorHint, kInternalEditor,
                   externalItem(separator(item(
                       Text::SaveMenuTagline, Text::SaveMenuTaglineHint, kTagline,
                       item(Text::SaveMenuTearLine, Text::SaveMenuTearLineHint, kTearLine,
                            item(Text::SaveMenuOrigin, Text::SaveMenuOriginHint, kOrigin,
                                 item(Text::ComposeTemplate, Text::ComposeTemplateHint, kTemplate,
                                      separator(item(Text::ComposeCancel, Text::ComposeCancelHint,
                                                     kCancel,
                                                     item(Text::SaveMenuBackToHeader,
                                                          Text::SaveMenuBackToHeaderHint,
                                                          kBackToHeader, nullptr))))))))));
    // The menu opens at column 4, row 7.
    const int32_t choice = runAt(4, 7, std::move(items));
    switch (choice) {
      case kInternalEditor:
      case kExternalEditor:
      case kCancel:
        return choice;
      case kTagline:
        chooseTagline(record, area);
        break;
      case kTearLine:
        chooseTearline(record, area);
        break;
      case kOrigin: {
        std::string origin;
        if (chooseOriginText(area, origin)) record.originText = origin;
        break;
      }
      case kTemplate:
        editTemplateName(area);
        break;
      default:
        // Esc and back-to-header both return kBackToHeader, so the caller reopens the header
        // dialog.
        return kBackToHeader;
    }
  }
}

int postEditMenu(int variant) {
  Items editors = separator(item(Text::ComposeInternalEditor, Text::ComposeInternalEditorHint,
                                 kInternalEditor, externalItem(nullptr)));
  // The changed-message variant leaves out the header and origin items.
  Items rest =
      variant == kChangedMessageMenu
          ? std::move(editors)
          : item(Text::SaveMenuHeader, Text::SaveMenuHeaderHint, kHeader,
                 item(Text::SaveMenuOrigin, Text::SaveMenuOriginHint, kOrigin, std::move(editors)));
  Items items = item(Text::SaveMenuSave, Text::SaveMenuSaveHint, kSave,
                     item(Text::SaveMenuCancel, Text::SaveMenuCancelHint, kCancel, std::move(rest)),
                     kSaveKey);
  const int32_t choice = runAt(4, 3, std::move(items));
  switch (choice) {
    case kSave:
    case kHeader:
    case kOrigin:
    case kInternalEditor:
    case kExternalEditor:
      return choice;
    case kCancel:
      // Cancel aborts the edit, while Esc below goes back to the text.
      return kEditAborted;
    default:
      // Esc: back to the text.
      return kEditAgain;
  }
}

void installPostEditMenu() {
  editStepHooks().postEditMenu = postEditMenu;
}

}  // namespace vt
