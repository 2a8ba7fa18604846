// Nothing typed is lost: while an editor holds text that is not saved, an
// abnormal end of the program (SIGTERM, a terminal that hung up, a crash,
// memory running out) first writes that text to a new file that only the
// user can read, and the next start of the editor names the file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vt {

// Where the text comes from when it must be rescued: the text being edited
// right now, or an empty text when there is none.
using RescueTextSource = std::string (*)();

// While one exists, an abnormal end writes source() into `folder`. Scopes
// nest: the innermost one is in force.
class TextRescue {
 public:
  TextRescue(std::string folder, RescueTextSource source);
  ~TextRescue();
  TextRescue(const TextRescue&) = delete;
  TextRescue& operator=(const TextRescue&) = delete;

 private:
  std::string previousFolder_;
  RescueTextSource previousSource_;
};

// Writes the text to a new file "veltrm-rescued-<pid>-<n>.txt" in the folder
// (created exclusively, mode 0600; the next free n). Answers its path, or an
// empty text when no file could be written.
std::string writeRescueFile(const std::string& folder, std::string_view text);

// The rescue files in the folder, oldest name first.
std::vector<std::string> rescueFiles(const std::string& folder);

}  // namespace vt
