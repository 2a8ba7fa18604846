/*
 * Replaces bracketed macros in a file name, or in each word of a command, with values of the
 * current message and area. Each expansion builds one Expander, which copies the message values
 * through toolMacroValues and scans the text left to right, matching kMacros case-insensitively at
 * every '['. Two process-wide slots are shared: the header a ToolMessageScope installs, which
 * macroHeader prefers to the base's own, and the work file the last "[file]" made, which lives
 * until the next "[file]" replaces it. "[param]" asks through a replaceable function pointer.
 */
#include "writer/tool_macros.h"

#include <array>
#include <memory>

#include "base/text_helpers.h"
#include "config/area_record.h"
#include "config/language.h"
#include "fido/address.h"
#include "msgbase/message_base.h"
#include "reader/program_runner.h"
#include "ui/message_box.h"
#include "writer/work_file.h"

namespace vt {

namespace {

constexpr int kParameterLength = 249;
constexpr int kParameterHelpTopic = 10;

bool askParameterInBox(std::string& text) {
  return inputBox(languageText(Text::MacroParameterPrompt), text, kParameterLength, nullptr,
                  kParameterHelpTopic);
}

// setParameterAsker swaps this pointer, and passing null there restores askParameterInBox.
ParameterAsker parameterAsker = askParameterInBox;

// A function-local static, so the pointer exists on first use; ToolMessageScope saves and restores
// it, which lets scopes nest.
const MessageHeader*& scopedHeader() {
  static const MessageHeader* header = nullptr;
  return header;
}

// The message the macros stand for.
const MessageHeader* macroHeader(const MessageBase* base) {
  // A live scope wins even when the base is null, so a header can serve with no base at all.
  if (scopedHeader() != nullptr) return scopedHeader();
  return base != nullptr ? &base->header() : nullptr;
}

// Keeps the last "[file]" work file alive after the expansion that named it, so the program run on
// its path still finds it; toolWorkFile reads it.
std::unique_ptr<WorkFile>& workFileSlot() {
  static std::unique_ptr<WorkFile> slot;
  return slot;
}

enum class Macro {
  Param,
  File,
  FromName,
  ToName,
  OrigAddress,
  DestAddress,
  Subject,
  AreaTag,
  AreaDir
};

struct MacroName {
  std::string_view name;
  Macro macro;
};
// The first match is taken, and since every name ends in ']' none is a prefix of another, so the
// order never changes which macro wins.
constexpr std::array<MacroName, 9> kMacros{{{"[param]", Macro::Param},
                                            {"[file]", Macro::File},
                                            {"[oname]", Macro::FromName},
                                            {"[dname]", Macro::ToName},
                                            {"[oaddr]", Macro::OrigAddress},
                                            {"[daddr]", Macro::DestAddress},
                                            {"[subj]", Macro::Subject},
                                            {"[areatag]", Macro::AreaTag},
                                            {"[areadir]", Macro::AreaDir}}};

// Cuts by byte count: a 300-byte subject keeps its first 255 bytes.
std::string bounded(std::string_view value) {
  return std::string(value.substr(0, std::min(value.size(), kMaxMacroValue)));
}

bool isControlByte(unsigned char c) {
  return c < 0x20 || c == 0x7F;
}

// What one expansion (one file name, or all words of one command) shares:
// "[param]" is asked and "[file]" made at most once.
class Expander {
 public:
  Expander(MessageBase* base, bool forFileName)
      : base_(base), forFileName_(forFileName), values_(toolMacroValues(base)) {}

  // Copies the text up to each '[', then either a macro's value or the macro's own text. For
  // example, "a[SUBJ]b" with subject "hi" gives "ahib". "[x]" matches nothing, so only the '[' is
  // copied and the scan resumes right after it. A value is appended and never scanned again.
  std::string expand(std::string_view text) {
    std::string out;
    size_t at = 0;
    while (at < text.size()) {
      const size_t open = text.find('[', at);
      if (open == std::string_view::npos) break;
      out.append(text, at, open - at);
      at = open;
      const MacroName* found = nullptr;
      for (const MacroName& macro : kMacros) {
        if (startsWithNoCase(text.substr(open), macro.name)) {
          found = &macro;
          break;
        }
      }
      if (found == nullptr) {
        out += '[';
        ++at;
        continue;
      }
      std::string value;
      const bool known = valueOf(found->macro, value);
      // A value that would push the output past kMaxExpandedText is dropped and the macro kept
      // literally; a shorter value later on can still fit.
      if (known && out.size() + value.size() <= kMaxExpandedText) {
        out += value;
      } else {
        out.append(text, open, found->name.size());
      }
      at = open + found->name.size();
    }
    if (at < text.size()) out.append(text, at);
    return out;
  }

 private:
  // False when the macro stays as it is (Esc at the parameter, no work file).
  bool valueOf(Macro macro, std::string& value) {
    switch (macro) {
      case Macro::Param:
        // Only the first "[param]" asks. Later ones reuse the answer, and an Esc keeps every
        // "[param]" of this expansion literal.
        if (!paramAsked_) {
          paramAsked_ = true;
          paramAccepted_ = parameterAsker(param_);
          param_ = withoutControlBytes(bounded(param_));
        }
        value = param_;
        return paramAccepted_;
      case Macro::File:
        if (!fileMade_) {
          fileMade_ = true;
          auto work = std::make_unique<WorkFile>();
          // Because the earlier file is gone before the new one is made, a failed create leaves
          // the slot empty, and "[file]" then stays literal.
          workFileSlot().reset();  // the earlier work file goes first
          const MessageHeader* header = macroHeader(base_);
          // With no header at all, an empty work file is still made.
          if (header != nullptr ? work->create(header->bodyLines) : work->createWithText({})) {
            workFileSlot() = std::move(work);
          }
        }
        if (!workFileSlot()) return false;
        // The path is neither confined nor cut to kMaxMacroValue, in either mode; only control
        // bytes change.
        value = withoutControlBytes(workFileSlot()->path());
        return true;
      case Macro::AreaDir:
        // The area path also skips file-name confinement, so it keeps its slashes.
        value = withoutControlBytes(bounded(values_.areaPath));
        return true;
      default:
        break;
    }
    value = bounded(messageValue(macro));
    // In a file name the value loses separators and leading dots; in a command word only control
    // bytes change, because the value stays within its word.
    value = forFileName_ ? confinedFileNamePart(value) : withoutControlBytes(value);
    return true;
  }

  // The default branch serves AreaTag; Param, File and AreaDir return before reaching here.
  const std::string& messageValue(Macro macro) const {
    switch (macro) {
      case Macro::FromName:
        return values_.fromName;
      case Macro::ToName:
        return values_.toName;
      case Macro::OrigAddress:
        return values_.origAddress;
      case Macro::DestAddress:
        return values_.destAddress;
      case Macro::Subject:
        return values_.subject;
      default:
        return values_.areaTag;
    }
  }

  MessageBase* base_;
  bool forFileName_;
  ToolMacroValues values_;
  bool paramAsked_ = false;
  bool paramAccepted_ = false;
  std::string param_;
  bool fileMade_ = false;
};

}  // namespace

// Header fields come from the scope's header or the base's current one, but area fields come only
// from the base, so a scope with a null base leaves the tag and path empty.
ToolMacroValues toolMacroValues(const MessageBase* base) {
  ToolMacroValues values;
  const MessageHeader* shown = macroHeader(base);
  if (shown != nullptr) {
    const MessageHeader& header = *shown;
    values.fromName = header.fromName;
    values.toName = header.toName;
    values.origAddress = formatAddress5D(header.origAddress);
    values.destAddress = formatAddress5D(header.destAddress);
    values.subject = header.subject;
  }
  if (const AreaRecord* area = base != nullptr ? base->area() : nullptr; area != nullptr) {
    values.areaTag = area->tag;
    values.areaPath = area->path;
  }
  return values;
}

std::string withoutControlBytes(std::string_view value) {
  std::string out(value);
  for (char& c : out) {
    if (isControlByte(static_cast<unsigned char>(c))) c = '_';
  }
  return out;
}

// Leading dots and dashes go first, then separators: "../x" becomes "_x", and "-rf" becomes "rf".
std::string confinedFileNamePart(std::string_view value) {
  size_t start = 0;
  while (start < value.size() && (value[start] == '.' || value[start] == '-')) ++start;
  std::string out = withoutControlBytes(value.substr(start));
  for (char& c : out) {
    if (c == '/' || c == '\\' || c == ':') c = '_';
  }
  return out;
}

std::string expandFileNameMacros(std::string_view text, MessageBase* base) {
  return Expander(base, true).expand(text);
}

std::vector<std::string> expandCommandMacros(std::string_view command, MessageBase* base) {
  // Splitting before expanding means blanks or quotes inside a value can never create new words.
  std::vector<std::string> argv = splitWords(command);
  // One Expander for every word, so "[param]" asks once and "[file]" makes one file per command.
  Expander expander(base, false);
  for (std::string& word : argv) word = expander.expand(word);
  return argv;
}

// The previous header is saved so the destructor puts it back.
ToolMessageScope::ToolMessageScope(const MessageHeader* header) : previous_(scopedHeader()) {
  scopedHeader() = header;
}

ToolMessageScope::~ToolMessageScope() {
  scopedHeader() = previous_;
}

const WorkFile* toolWorkFile() {
  return workFileSlot().get();
}

void setParameterAsker(ParameterAsker asker) {
  parameterAsker = asker != nullptr ? asker : askParameterInBox;
}

}  // namespace vt
