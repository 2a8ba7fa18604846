/*
 * Runs the attach dialog over the caller's vector of paths, changed in place. AttachList holds a
 * reference to that vector and reads it on every draw, so each change AttachDialog makes to paths_
 * shows once both lists are redrawn. FileListsDialog drives the dialog and calls back hintOf,
 * listKey and listPick. Picking a file in the directory list appends its path if it is not already
 * there. In the attach list, Ins, Enter and Del add, edit or remove a path through the same
 * prompt.
 */
#include "writer/attach_dialog.h"

#include <algorithm>
#include <memory>

#include "config/language.h"
#include "ui/file_list.h"
#include "ui/file_path.h"
#include "ui/message_box.h"
#include "writer/file_lists_dialog.h"

namespace vt {
namespace {

// The longest path the attach prompt takes.
constexpr int kMaxAttachPath = kMaxPathLength - 1;

// The paths to attach. A path too long for the list shows its end while it
// is the item under the focus.
class AttachList : public TListViewer {
 public:
  AttachList(const TRect& bounds, std::vector<std::string>& paths, TScrollBar* bar)
      : TListViewer(bounds, languageText(Text::SelectedFilesTitle), nullptr, bar), paths_(paths) {}

  int count() const override { return static_cast<int>(paths_.size()); }

  void drawItem(int index, uint8_t attribute) override {
    if (index < 0 || index >= count()) return;
    const std::string& path = paths_[static_cast<size_t>(index)];
    // The room for a path is the list width less 4, never below 0; a list 40 wide has room for 36
    // characters.
    const size_t room = static_cast<size_t>(std::max(width - 4, 0));
    // Only the focused item of a focused list is shortened to its end; every other item is drawn
    // from its start.
    if (focused() && index == focusedItem && path.size() > room) {
      // Three dots plus width - 7 tail characters fill the room exactly. At width 40, a
      // 50-character path shows "..." and its last 33 characters.
      const size_t tail = std::min(static_cast<size_t>(std::max(width - 7, 0)), path.size());
      putStr(1, "..." + path.substr(path.size() - tail), attribute);
    } else {
      putStr(1, path, attribute);
    }
  }

 private:
  // A reference to the caller's vector, which must outlive the list; count() and drawItem read it
  // directly.
  std::vector<std::string>& paths_;
};

class AttachDialog : public FileListsDialog {
 public:
  explicit AttachDialog(std::vector<std::string>& paths)
      : FileListsDialog(languageText(Text::FileAttachTitle)), paths_(paths) {
    TScrollBar* leftBar = addScrollBar(leftBarBounds());
    directory_ = add(std::make_unique<TFileList>(leftListBounds(), kAllFiles, leftBar));
    TScrollBar* rightBar = addScrollBar(rightBarBounds());
    attached_ = add(std::make_unique<AttachList>(rightListBounds(), paths, rightBar));
  }

  // The dialog opens with the focus on the directory list.
  int32_t run() { return FileListsDialog::run(directory_); }

 protected:
  std::string hintOf(const TControl* control) const override {
    if (control == directory_) return languageText(Text::DirectoryListKeys);
    if (control == attached_) return languageText(Text::AttachListKeys);
    return std::string();
  }

  bool listKey(TControl* list, KeyCode key) override {
    // Keys in the directory list go back to FileListsDialog by answering false.
    if (list != attached_) return false;
    const int focused = attached_->focusedItem;
    const bool any = !paths_.empty();
    switch (key) {
      case kbIns: {
        std::string path;
        // A path is added only when the prompt is confirmed; cancelling leaves the list as it was.
        if (askPath(path)) paths_.push_back(path);
        break;
      }
      case kbDel:
        // On an empty list Del and Enter are consumed but do nothing, so focused is used as an
        // index only when an item exists.
        if (!any) return true;
        paths_.erase(paths_.begin() + focused);
        break;
      case kbEnter: {
        if (!any) return true;
        std::string path = paths_[static_cast<size_t>(focused)];
        if (askPath(path)) paths_[static_cast<size_t>(focused)] = path;
        break;
      }
      default:
        return false;
    }
    // The focus is set again at the same index after the count may have changed, and then both
    // lists are redrawn.
    attached_->focusItem(attached_->focusedItem);
    attached_->draw();
    directory_->draw();
    return true;
  }

  void listPick(TControl* list) override {
    if (list != directory_) return;
    const std::string& path = directory_->pickedPath();
    // An exact string match keeps a path from being added twice; picking it again adds nothing.
    if (std::find(paths_.begin(), paths_.end(), path) == paths_.end()) paths_.push_back(path);
    // The focus moves on to the next file, so repeated picks walk down the directory.
    directory_->focusItem(directory_->focusedItem + 1);
    attached_->draw();
    directory_->draw();
  }

 private:
  static bool askPath(std::string& path) {
    return inputBox(languageText(Text::FileToAttachPrompt), path, kMaxAttachPath, nullptr,
                    kHelpTopic);
  }

  std::vector<std::string>& paths_;
  TFileList* directory_ = nullptr;
  AttachList* attached_ = nullptr;
};

}  // namespace

int32_t attachDialog(std::vector<std::string>& paths) {
  AttachDialog dialog(paths);
  return dialog.run();
}

}  // namespace vt
