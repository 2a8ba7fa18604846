/*
 * Builds and drives a list for picking a file. readDirectory fills the sorted entries collection
 * from the directory part of path_, listing directories first and then the files that match the
 * mask, and TFileList draws the list and handles its keys. Typed characters collect in a
 * type-ahead buffer, which moves the focus to the first name that starts with it. Enter on a
 * directory rewrites path_ with changeDir and lists again. Enter on a file records its absolute
 * path and turns the key into a cmListPick command for the modal loop. Other keys clear the buffer
 * and go on to TListViewer.
 */
#include "ui/file_list.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "base/colour_table.h"
#include "platform/directory.h"
#include "ui/file_path.h"
#include "ui/key_codes.h"
#include "ui/message_box.h"
#include "ui/screen.h"
#include "ui/ui_texts.h"

namespace vt {
namespace {

// Only ASCII lower-case letters are folded; for example 'a' (97) becomes 'A' (65), and bytes above
// 0x7F pass unchanged.
uint8_t foldAscii(uint8_t c) {
  return c >= 'a' && c <= 'z' ? static_cast<uint8_t>(c - 32) : c;
}

// The prefix test for type-ahead ignores ASCII case, and an empty prefix matches every name.
bool startsWithNoCase(std::string_view name, std::string_view prefix) {
  if (name.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (foldAscii(static_cast<uint8_t>(name[i])) != foldAscii(static_cast<uint8_t>(prefix[i]))) {
      return false;
    }
  }
  return true;
}

// A name with a backslash is dropped because the path helpers turn backslashes into separators. A
// leading dot hides the name unless showHidden is set.
bool listable(std::string_view name, bool showHidden) {
  if (name.find('\\') != std::string_view::npos) return false;
  return showHidden || name.front() != '.';
}

}  // namespace

// Directories sort before files, and the parent entry comes first among the directories. Other
// names compare bytewise over their common length, and the shorter name wins a tie. For example,
// "ab/" sorts before "abc/" because '/' (0x2F) is less than 'c'.
int FileEntryCollection::compare(const FileEntry& a, const FileEntry& b) const {
  if (a.isDirectory != b.isDirectory) return a.isDirectory ? -1 : 1;
  const bool aParent = a.name == kParentEntry;
  const bool bParent = b.name == kParentEntry;
  if (aParent != bParent) return aParent ? -1 : 1;
  int c = std::memcmp(a.name.data(), b.name.data(), std::min(a.name.size(), b.name.size()));
  if (c != 0) return c < 0 ? -1 : 1;
  return a.name.size() < b.name.size() ? -1 : (a.name.size() > b.name.size() ? 1 : 0);
}

TFileList::TFileList(const TRect& bounds, std::string_view path, TScrollBar* bar)
    : TListViewer(bounds, "", nullptr, bar), path_(path) {
  readDirectory(*this);
}

void readDirectory(TFileList& list) {
  // The focus and the top row go back to 0 first, so that neither points past the end of a shorter
  // new list.
  list.focusedItem = 0;
  list.topItem = 0;
  list.entries.freeAll();
  const PathParts parts = splitPath(list.path_);
  const std::string directory = parts.directory.empty() ? "." : parts.directory;
  const bool showHidden = !parts.mask.empty() && parts.mask.front() == '.';
  // Only the exact root "/" lacks a parent entry; a relative "." directory gets one.
  if (directory != "/") list.entries.insert(FileEntry{std::string(kParentEntry), 0, true});
  // Directories are listed with "*" whatever the mask is, so navigation stays possible. The '/'
  // that is appended matches kParentEntry and the form that changeDir expects.
  for (const platform::DirectoryEntry& entry : platform::listDirectory(directory, "*")) {
    if (!entry.status.isDirectory || !listable(entry.name, showHidden)) continue;
    list.entries.insert(FileEntry{entry.name + "/", 0, true});
  }
  const std::string mask = parts.mask.empty() ? std::string(kAllFiles) : parts.mask;
  for (const platform::DirectoryEntry& entry : platform::listDirectory(directory, mask)) {
    // Devices, pipes and links that lead nowhere are not offered.
    if (!entry.status.isRegular || !listable(entry.name, showHidden)) continue;
    // The size is clamped into the uint32_t range: a negative size becomes 0, and anything above
    // 4294967295 becomes 4294967295.
    const int64_t size =
        std::clamp<int64_t>(entry.status.size, 0, std::numeric_limits<uint32_t>::max());
    list.entries.insert(FileEntry{entry.name, static_cast<uint32_t>(size), false});
  }
}

void TFileList::drawTitle() {
  const int cells = width - 4;
  if (cells <= 0) return;
  const uint8_t attribute = colourAt(palette[0]);
  fill(0, cells, ' ', attribute);
  std::string shown = path_;
  // A long path keeps only its last width-7 characters after "...". For example, with width 20 a
  // 30-character path shows "..." plus its last 13 characters, which is 16 cells.
  if (static_cast<int>(shown.size()) >= width - 2) {
    const size_t keep = static_cast<size_t>(std::max(width - 7, 0));
    shown = "..." + shown.substr(shown.size() - std::min(keep, shown.size()));
  }
  putStr(0, shown, attribute);
  writeLine(2, 0, cells, 1);
}

void TFileList::drawItem(int index, uint8_t attribute) {
  if (index >= 0 && index < entries.count()) putStr(1, entries.at(index).name, attribute);
}

// With an empty buffer, a full redraw restores the normal title. Otherwise the title row shows the
// text in brackets, padded to width-6. With width 20 that is "[" + 14 characters + "]", exactly
// the 16 title cells.
void TFileList::drawTypeAhead() {
  if (typeAhead_.empty()) {
    draw();
    return;
  }
  const int cells = width - 4;
  if (cells <= 0) return;
  const int field = std::max(width - 6, 0);
  std::string shown = typeAhead_.substr(0, std::min(typeAhead_.size(), static_cast<size_t>(field)));
  shown.resize(static_cast<size_t>(field), ' ');
  const uint8_t attribute = colourAt(palette[0]);
  fill(0, cells, ' ', attribute);
  putStr(0, "[" + shown + "]", attribute);
  writeLine(2, 0, cells, 1);
}

void TFileList::handleEvent(TEvent& event) {
  if (focused() && event.kind == evKey) {
    const KeyCode key = static_cast<KeyCode>(event.code);
    const uint8_t character = static_cast<uint8_t>(key & 0xFF);
    // Backspace is always consumed, even when the buffer is already empty.
    if (key == kbBackspace) {
      if (!typeAhead_.empty()) typeAhead_.pop_back();
      drawTypeAhead();
      event.clear();
      return;
    }
    // This is recorded before the buffer is cleared, so that the title can be redrawn once a
    // non-typing key ends the type-ahead.
    const bool hadTypeAhead = !typeAhead_.empty();
    // Any key whose low byte is 0x20 or more, other than Enter, Alt+C and Ctrl+C, extends the
    // buffer. Once the buffer holds 40 characters, further characters fall through and clear it.
    if (key != kbEnter && key != kbAltC && key != kbCtrlC && character >= 0x20 &&
        typeAhead_.size() < kMaxTypeAhead) {
      typeAhead_ += static_cast<char>(character);
      // The first match in sorted order takes the focus; when nothing matches, the focus stays
      // where it was.
      for (int i = 0; i < entries.count(); ++i) {
        if (startsWithNoCase(entries.at(i).name, typeAhead_)) {
          focusItem(i);
          break;
        }
      }
      draw();
      drawTypeAhead();
      event.clear();
      return;
    }
    typeAhead_.clear();
    if (key == kbEnter) {
      if (entries.count() > 0) {
        const FileEntry& entry = entries.at(focusedItem);
        if (entry.isDirectory) {
          changeDir(path_, entry.name);
          readDirectory(*this);
          draw();
          event.clear();
        } else {
          // The event is not cleared: it becomes a command that carries the focused index, so the
          // enclosing modal loop ends with cmListPick.
          picked_ = absoluteDirectory(splitPath(path_).directory) + entry.name;
          event.kind = evCommand;
          event.code = cmListPick;
          event.info = focusedItem;
        }
      } else {
        event.clear();
      }
      return;
    }
    if (key == kbAltC || key == kbCtrlC) {
      std::string newPath = path_;
      // The prompt edits a copy, so Esc leaves path_ and the listing untouched.
      if (inputBox(uiText(Text::ChangeDirectoryPrompt), newPath, kMaxPathLength, nullptr, 0)) {
        normalisePath(newPath);
        path_ = newPath;
        readDirectory(*this);
      }
      draw();
      event.clear();
      return;
    }
    if (hadTypeAhead) drawTitle();
  }
  TListViewer::handleEvent(event);
}

}  // namespace vt
