/*
 * The file prompts, built on TFileList and the message and menu boxes. pickFile normalises the
 * buffer's path and runs a popup list. askFileName alternates between an input box and the picker
 * until the text names an existing file. askWriteMode asks through a menu how an existing file is
 * to be written. The history of file names is a shared, non-owning pointer that is set from
 * outside.
 */
#include "ui/file_prompt.h"

#include <algorithm>

#include "base/colour_table.h"
#include "platform/directory.h"
#include "ui/file_list.h"
#include "ui/file_path.h"
#include "ui/menu_box.h"
#include "ui/menu_item.h"
#include "ui/message_box.h"
#include "ui/screen.h"
#include "ui/ui_texts.h"

namespace vt {
namespace {

// The picker writes its path into the top line of its frame.
class TPickFileList : public TFileList {
 public:
  using TFileList::TFileList;

  // The title goes into the frame's top line with a space on each side. A path of width-5
  // characters or more keeps only its last width-9 characters after " ...". For example, with
  // width 30 a 40-character path keeps 21 characters, which is 26 cells.
  void drawTitle() override {
    std::string shown;
    if (static_cast<int>(path().size()) < width - 5) {
      shown = " " + path() + " ";
    } else {
      const size_t keep = std::min(path().size(), static_cast<size_t>(std::max(width - 9, 0)));
      shown = " ..." + path().substr(path().size() - keep) + " ";
    }
    const int cells = std::min(static_cast<int>(shown.size()), std::max(width - 4, 0));
    putStr(0, shown, colourAt(palette[0]));
    writeLine(2, 1, cells, 1);
  }
};

// Masks with wildcards and directories do not count as an existing file, and neither does a path
// whose status cannot be read.
bool namesExistingFile(const std::string& text) {
  if (text.empty() || text.find_first_of("*?") != std::string::npos) return false;
  auto status = platform::fileStatus(text);
  return status && !status->isDirectory;
}

}  // namespace

bool pickFile(std::string& buffer) {
  std::string path = buffer;
  normalisePath(path);
  const int bottom = std::max(screenHeight() - 4, 3);
  TPickFileList list(TRect(2, 0, 40, bottom), path, nullptr);
  // A negative result from the popup leaves the buffer unchanged.
  if (list.runPopup() < 0) return false;
  buffer = list.pickedPath();
  return true;
}

bool askFileName(std::string& buffer, Text prompt, int helpTopic, TStringList* history) {
  while (true) {
    if (!inputBox(uiText(prompt), buffer, kMaxPathLength - 1, history, helpTopic)) return false;
    if (namesExistingFile(buffer)) return true;
    // The picker's result is ignored: the prompt comes back either way with the picked path or the
    // old text, so the user confirms the name or leaves with Esc.
    pickFile(buffer);
  }
}

namespace {
TStringList* sharedFileNames = nullptr;
}  // namespace

void setFileNameHistory(TStringList* history) {
  sharedFileNames = history;
}

TStringList* fileNameHistory() {
  return sharedFileNames;
}

WriteMode askWriteMode(const std::string& name) {
  // A name whose status cannot be read counts as new and is overwritten without asking.
  if (!platform::fileStatus(name)) return WriteMode::Overwrite;
  constexpr int32_t kAppend = 1002, kOverwrite = 1001, kCancel = 0x7FF0;
  // Each item links to the next, so the menu reads append, overwrite, cancel; Esc or any other
  // result falls to the default case, Cancel.
  auto item = [](Text text, Text hint, int32_t command, std::unique_ptr<TMenuItem> next) {
    return std::make_unique<TMenuItem>(uiText(text), uiText(hint), command, 0, std::move(next));
  };
  TMenuBox menu(
      4, 7, uiText(Text::FileExistsMenuTitle), 0,
      item(Text::FileExistsAppend, Text::FileExistsAppendHint, kAppend,
           item(Text::FileExistsOverwrite, Text::FileExistsOverwriteHint, kOverwrite,
                item(Text::FileExistsCancel, Text::FileExistsCancelHint, kCancel, nullptr))));
  switch (runMenu(menu)) {
    case kAppend:
      return WriteMode::Append;
    case kOverwrite:
      return WriteMode::Overwrite;
    default:
      return WriteMode::Cancel;
  }
}

}  // namespace vt
