// The header dialog's list of files to attach or request (Ctrl+A).
#include <bit>
#include <memory>

#include "config/language.h"
#include "ui/menu_box.h"
#include "ui/menu_item.h"
#include "ui/message_box.h"
#include "writer/header_dialog.h"

namespace vt {
namespace {

// Command codes private to the file list menu; any other answer from runMenu, such as a cancelled
// menu, makes askFilesKind return 0.
constexpr int32_t kChooseRequest = 3201;
constexpr int32_t kChooseAttach = 3202;

// Asks which kind of list to work on; 0 when the menu is cancelled.
uint32_t askFilesKind() {
  // Two items chained through the last constructor argument: the request item on Ctrl+R first,
  // then the attach item on the same key that opens this menu.
  auto items = std::make_unique<TMenuItem>(
      languageText(Text::FilesMenuRequest), languageText(Text::FilesMenuRequestHint),
      kChooseRequest, kFilesMenuRequestKey,
      std::make_unique<TMenuItem>(languageText(Text::FilesMenuAttach),
                                  languageText(Text::FilesMenuAttachHint), kChooseAttach,
                                  kHeaderFilesKey));
  TMenuBox menu(10, 9, languageText(Text::FilesMenuTitle), 0, std::move(items));
  switch (runMenu(menu)) {
    case kChooseRequest:
      return kFilesRequested;
    case kChooseAttach:
      return kFilesAttached;
    default:
      return 0;
  }
}

}  // namespace

void HeaderDialog::fileListCommand() {
  if (!record_.files) return;
  ComposeFiles& files = *record_.files;
  uint32_t kind = 0;
  // A checked attribute box fixes the kind without asking, and File attach wins when both are
  // checked; the box index is the position of the attribute's bit, so each attribute constant must
  // be a single bit.
  if (boxes_[std::countr_zero(attr::kFileAttach)]->checked()) {
    kind = kFilesAttached;
  } else if (boxes_[std::countr_zero(attr::kFileRequest)]->checked()) {
    kind = kFilesRequested;
  } else {
    kind = askFilesKind();
  }
  // A cancelled menu changes nothing.
  if (kind == 0) return;

  // Files of the other kind are dropped only when the user agrees.
  if (kind == kFilesAttached && !files.requested.empty()) {
    if (!confirmBox(languageText(Text::SwitchToAttachFiles))) return;
    files.requested.clear();
  } else if (kind == kFilesRequested && !files.attached.empty()) {
    if (!confirmBox(languageText(Text::SwitchToRequestFiles))) return;
    files.attached.clear();
  }

  // With a hook left empty the list stays as it was, and the checks below decide from what is
  // already there.
  const HeaderHooks& hooks = headerHooks();
  if (kind == kFilesAttached) {
    if (hooks.attachFiles) hooks.attachFiles(files.attached);
  } else {
    // The request dialog always gets an empty candidate list; only the request list is kept.
    TStringList noCandidates;
    if (hooks.requestFiles) hooks.requestFiles(noCandidates, files.requested);
  }

  // When no files remain, the subject becomes enterable again, and the boxes and filesKind keep
  // their old values.
  if (files.empty()) {
    setSubjectEnterable(true);
    return;
  }
  // With files listed, the subject is locked, exactly one of the two boxes is checked, and the
  // record remembers the kind.
  setSubjectEnterable(false);
  setBox(attr::kFileAttach, kind == kFilesAttached);
  setBox(attr::kFileRequest, kind == kFilesRequested);
  record_.filesKind = kind;
}

}  // namespace vt
