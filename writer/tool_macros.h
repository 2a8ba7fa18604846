// The tool macros: "[param]", "[file]", "[oname]", "[dname]", "[oaddr]",
// "[daddr]", "[subj]", "[areatag]" and "[areadir]" in a file name or a
// command line of a key binding stand for values of the current message and
// area of a message base (letter case ignored, every occurrence replaced).
//
// Message texts are hostile, so the values go in confined:
// - in a file name, names, subject, addresses and tag lose every `/`, `\`,
//   `:`, NUL and control byte (each becomes `_`) and a leading `.` or `-`,
//   so "[subj].txt" never names a file outside the directory it stands in;
// - a command line is split into arguments first and the macros are
//   replaced inside each argument afterwards: a value stays within the one
//   argument its macro stood in, whatever blanks, quotes or shell characters
//   it holds, and no shell ever sees it.
// A value is never searched for macros again.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vt {

class MessageBase;
class WorkFile;
struct MessageHeader;

// The values of the base's current message and area; empty for a null base.
struct ToolMacroValues {
  std::string fromName;
  std::string toName;
  std::string origAddress;  // 5D
  std::string destAddress;  // 5D
  std::string subject;
  std::string areaTag;
  std::string areaPath;
};
ToolMacroValues toolMacroValues(const MessageBase* base);

// A value fit for a file name: `/`, `\`, `:`, NUL and control bytes become
// `_`, leading dots and dashes are dropped.
std::string confinedFileNamePart(std::string_view value);
// NUL and control bytes become `_`.
std::string withoutControlBytes(std::string_view value);

// The file name with the macros replaced. "[param]" asks once (Esc leaves
// the macro in the name); "[file]" writes the base's current message text to
// a new work file and stands for its path.
std::string expandFileNameMacros(std::string_view text, MessageBase* base);

// The command line as an argument vector: split into words by splitWords
// (reader/program_runner.h: blanks separate, double quotes group, `\"` a
// literal quote); then the macros
// replaced inside each word. A null base gives empty values.
std::vector<std::string> expandCommandMacros(std::string_view command, MessageBase* base);

// While one lives, the macros take the message values (and the "[file]"
// text) from this header instead of the base's current one: the reader shows
// a message of its own, the editor writes one.
class ToolMessageScope {
 public:
  explicit ToolMessageScope(const MessageHeader* header);
  ~ToolMessageScope();
  ToolMessageScope(const ToolMessageScope&) = delete;
  ToolMessageScope& operator=(const ToolMessageScope&) = delete;

 private:
  const MessageHeader* previous_;
};

// The work file the last "[file]" made (null when none). It stays until the
// next "[file]" replaces it or the program ends, so the program run on the
// name finds it.
const WorkFile* toolWorkFile();

// How "[param]" asks (the input box by default); tests put their own here.
// True with the text when accepted.
using ParameterAsker = bool (*)(std::string& text);
void setParameterAsker(ParameterAsker asker);

// At most this many bytes of one value, and of one expanded text.
inline constexpr size_t kMaxMacroValue = 255;
inline constexpr size_t kMaxExpandedText = 4096;

}  // namespace vt
