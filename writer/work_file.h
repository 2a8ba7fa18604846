// The work file: the text of a message written to a file of its own for
// another program (a tool run on "[file]", the external editor) to read and
// change.
//
//   WorkFile work;
//   if (work.create(lines)) run(editor, work.path()); ... work.readBack(text);
//
// It lives in a directory only the user can enter: $XDG_RUNTIME_DIR/veltrm
// when the runtime directory is set and usable, else ".veltrm-work" under
// the home directory of the settings (the current directory when that is
// empty), each made with mode 0700 and refused when it is a link, belongs
// to someone else or is open to others. Every work file gets a fresh
// subdirectory of its own there (made by mkdtemp, so the name is new each
// time and nobody can put anything in its place), and in it the file is
// created exclusively, never through a link, with mode 0600, under the base
// name of settings().externalEditorFile ("veltrm.msg"). The destructor
// removes the file and its subdirectory.
#pragma once

#include <string>
#include <string_view>

#include "fido/text_line.h"

namespace vt {

class WorkFile {
 public:
  WorkFile() = default;
  ~WorkFile();
  WorkFile(const WorkFile&) = delete;
  WorkFile& operator=(const WorkFile&) = delete;

  // Creates a new work file (removing one this object made before) holding
  // the lines as writeText writes them. False when no private place or file
  // could be made, or the text could not be written.
  bool create(const TextLineList& lines);
  // The same with the bytes as given.
  bool createWithText(std::string_view text);
  // The file's whole contents now, at most maxBytes of them; false when it
  // cannot be read (or there is no file).
  bool readBack(std::string& text, size_t maxBytes = 16 * 1024 * 1024) const;
  // Removes the file and its subdirectory now.
  void remove();

  // Empty when there is no file.
  const std::string& path() const { return path_; }

 private:
  std::string directory_;
  std::string path_;
};

// The bytes a text file of the lines holds: kludge lines (starting with
// 0x01) are left out; each other line is written up to and including its
// first LF, and a line without one (a soft break) without one, so that a
// wrapped paragraph becomes one line of the file.
std::string fileTextOf(const TextLineList& lines);

// The private directory the work files are made in (created when missing);
// empty when none can be had.
std::string privateWorkDirectory();

}  // namespace vt
