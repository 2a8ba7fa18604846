// Making a line of foreign text (forwarded, quoted or inserted) harmless in a
// message being written.
#include <string>
#include <string_view>

#include "config/settings.h"
#include "writer/copy_lines.h"
#include "writer/message_saving.h"

namespace vt {
namespace {

// Replaces every occurrence of `what` (case as given), continuing behind
// each replacement.
void replaceEvery(std::string& text, std::string_view what, std::string_view replacement) {
  size_t at = 0;
  while ((at = text.find(what, at)) != std::string::npos) {
    text.replace(at, what.size(), replacement);
    at += replacement.size();
  }
}

}  // namespace

void neutraliseLine(std::string& line) {
  const Settings& s = settings();
  if (!line.empty() && line[0] == '\x01') line[0] = '@';
  replaceEvery(line, " * Origin:", s.invalidatedOrigin);
  if (line == "---" || line == "---\n") {
    line = s.invalidatedTearLine + "\n";
  } else if (line.starts_with("--- ")) {
    line.replace(0, 4, s.invalidatedTearLine);
  }
  replaceEvery(line, "SEEN-BY", s.invalidatedSeenBy);
  // "CC: x" becomes "CC+ x": still readable, no longer an instruction.
  if (instructionOf(line) != TextInstruction::None) line[2] = '+';
}

}  // namespace vt
