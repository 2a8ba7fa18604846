// The menus of the writing flows: the one after the header dialog (which
// editor, tagline, tear line, origin, template), the one after each edit
// (save, cancel, header, origin, editor), and the choices of origin, tagline
// and tear line for the message being written.
#pragma once

#include <cstdint>
#include <string>

namespace vt {

struct AreaRecord;
struct ComposeRecord;

// Answers of the menus.
namespace compose_menu {
inline constexpr int32_t kInternalEditor = 100;
inline constexpr int32_t kExternalEditor = 101;
inline constexpr int32_t kHeader = 102;
inline constexpr int32_t kTagline = 103;
inline constexpr int32_t kTearLine = 104;
inline constexpr int32_t kOrigin = 105;
inline constexpr int32_t kTemplate = 106;
inline constexpr int32_t kSave = 107;
inline constexpr int32_t kCancel = 108;
inline constexpr int32_t kBackToHeader = 109;
}  // namespace compose_menu

// The variants of the post-edit menu.
inline constexpr int kNewMessageMenu = 0;
inline constexpr int kChangedMessageMenu = 1;

// Whether an external editor is configured.
bool externalEditorConfigured();

// The menu after the header dialog at column 4, row 7: kInternalEditor,
// kExternalEditor, kCancel, or kBackToHeader (also for Esc). The tagline,
// tear line, origin and template items choose into the record and show the
// menu again. `changed` offers only the editors, the template and cancel.
int32_t postHeaderMenu(ComposeRecord& record, AreaRecord& area, bool changed);

// The menu after an edit at column 4, row 3 (the edit step's hook): kSave,
// 0 for cancel, kHeader, kOrigin, or an editor to edit again with; Esc goes
// back to the editor in use.
int postEditMenu(int variant);

// The origin chosen from the area profile's list (the random item gives a
// random entry) into origin; false for Esc.
bool chooseOriginText(AreaRecord& area, std::string& origin);

// Puts the post-edit menu into the edit step.
void installPostEditMenu();

}  // namespace vt
