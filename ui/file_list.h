// A list of the files and directories of a path, from which the user picks
// a file: Enter on a directory enters it, Enter on a file picks it, typed
// characters find a name, Alt+C or Ctrl+C asks for another path.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "ui/collection.h"
#include "ui/list_viewer.h"

namespace vt {

struct FileEntry {
  std::string name;   // a directory's name ends with '/'
  uint32_t size = 0;  // files only
  bool isDirectory = false;
};

// Directories before files, the parent entry first of all; otherwise the
// names in byte order (upper case before lower case).
class FileEntryCollection : public TSortedCollection<FileEntry> {
 public:
  FileEntryCollection() : TSortedCollection(1, 10, true) {}
  int compare(const FileEntry& a, const FileEntry& b) const override;
  const FileEntry& keyOf(const FileEntry& item) const override { return item; }
};

class TFileList : public TListViewer {
 public:
  // Lists path (directory and mask) at once; scrollBar stays the caller's.
  TFileList(const TRect& bounds, std::string_view path, TScrollBar* scrollBar);

  void handleEvent(TEvent& event) override;
  void drawTitle() override;
  void drawItem(int index, uint8_t attribute) override;
  int count() const override { return entries.count(); }

  const std::string& path() const { return path_; }
  void setPath(std::string_view path) { path_ = path; }
  const std::string& typeAhead() const { return typeAhead_; }
  // The absolute path of the file picked last (valid after cmListPick).
  const std::string& pickedPath() const { return picked_; }

  FileEntryCollection entries;

  static constexpr size_t kMaxTypeAhead = 40;

 private:
  friend void readDirectory(TFileList& list);
  void drawTypeAhead();

  std::string path_;
  std::string typeAhead_;
  std::string picked_;
};

// Lists the list's path again: its directories (with the parent entry
// unless the directory is the root), then the files its mask matches.
// Hidden names (a leading dot) only when the mask starts with a dot;
// unreadable entries and names holding a backslash are left out.
void readDirectory(TFileList& list);

}  // namespace vt
