/*
 * Runs a two-list file request dialog over containers the caller owns: the left viewer shows the
 * candidate names, the right a RequestList drawing the shared RequestEntry vector. Picking a
 * candidate moves its name into a new entry, and Del moves an entry's name back among the
 * candidates. Each change edits the caller's lists in place and then redraws both viewers through
 * redrawLists. The dialog holds only references, so both containers must outlive it.
 */
#include "writer/request_dialog.h"

#include <memory>

#include "config/language.h"
#include "writer/file_lists_dialog.h"
#include "writer/request_entry_dialog.h"

namespace vt {
namespace {

// Where a request entry shows its password mark and its (masked) password.
constexpr int kPasswordMarkCell = 19;
constexpr int kPasswordCell = 20;

class RequestList : public TListViewer {
 public:
  RequestList(const TRect& bounds, std::vector<RequestEntry>& requests, TScrollBar* bar)
      : TListViewer(bounds, languageText(Text::SelectedFilesTitle), nullptr, bar),
        requests_(requests) {}

  int count() const override { return static_cast<int>(requests_.size()); }

  // An entry with a password shows '!' before its masked password; one without shows only its
  // name.
  void drawItem(int index, uint8_t attribute) override {
    if (index < 0 || index >= count()) return;
    const RequestEntry& entry = requests_[static_cast<size_t>(index)];
    putStr(1, entry.name, attribute);
    if (entry.password.empty()) return;
    fill(kPasswordMarkCell, 1, '!', attribute);
    putStr(kPasswordCell, maskedSecret(entry.password), attribute);
  }

 private:
  std::vector<RequestEntry>& requests_;
};

class RequestDialog : public FileListsDialog {
 public:
  RequestDialog(TStringList& candidates, std::vector<RequestEntry>& requests)
      : FileListsDialog(languageText(Text::FileRequestTitle)),
        candidateNames_(candidates),
        requests_(requests) {
    TScrollBar* leftBar = addScrollBar(leftBarBounds());
    candidates_ = add(std::make_unique<TListViewer>(
        leftListBounds(), languageText(Text::FilesToRequestTitle), &candidates, leftBar));
    TScrollBar* rightBar = addScrollBar(rightBarBounds());
    requested_ = add(std::make_unique<RequestList>(rightListBounds(), requests, rightBar));
  }

  // Focus starts in the request list when no candidate is left to pick.
  int32_t run() {
    return FileListsDialog::run(candidateNames_.empty() ? static_cast<TControl*>(requested_)
                                                        : candidates_);
  }

 protected:
  std::string hintOf(const TControl* control) const override {
    if (control == candidates_) return languageText(Text::CandidateListKeys);
    if (control == requested_) return languageText(Text::RequestListKeys);
    return std::string();
  }

  // Only the request list's keys are handled, and false passes any other key on. Del on an empty
  // list is swallowed without change.
  bool listKey(TControl* list, KeyCode key) override {
    if (list != requested_) return false;
    const int focused = requested_->focusedItem;
    const bool any = !requests_.empty();
    switch (key) {
      case kbIns: {
        RequestEntry entry;
        // A cancelled entry dialog adds nothing.
        if (requestEntryDialog(entry)) requests_.push_back(entry);
        break;
      }
      case kbDel:
        if (!any) return true;
        // The name goes back among the candidates before the entry is erased, since the reference
        // into requests_ dies with it.
        candidateNames_.insert(requests_[static_cast<size_t>(focused)].name.str());
        requests_.erase(requests_.begin() + focused);
        break;
      case kbEnter:
        if (any) requestEntryDialog(requests_[static_cast<size_t>(focused)]);
        break;
      default:
        return false;
    }
    redrawLists();
    return true;
  }

  void listPick(TControl* list) override {
    if (list != candidates_ || candidateNames_.empty()) return;
    const int focused = candidates_->focusedItem;
    RequestEntry entry;
    entry.name = candidateNames_.at(focused);  // cut to what the entry holds
    requests_.push_back(entry);
    // The candidate leaves its list only after its name was copied into the entry.
    candidateNames_.atFree(focused);
    redrawLists();
  }

 private:
  void redrawLists() {
    // Re-applies each viewer's focus after a list changed size, then redraws both.
    candidates_->focusItem(candidates_->focusedItem);
    requested_->focusItem(requested_->focusedItem);
    candidates_->draw();
    requested_->draw();
  }

  TStringList& candidateNames_;
  std::vector<RequestEntry>& requests_;
  TListViewer* candidates_ = nullptr;
  RequestList* requested_ = nullptr;
};

}  // namespace

int32_t requestDialog(TStringList& candidates, std::vector<RequestEntry>& requests) {
  RequestDialog dialog(candidates, requests);
  return dialog.run();
}

}  // namespace vt
