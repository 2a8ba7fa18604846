/*
 * Converts attribute bit sets to text and back. Three tables drive the conversion: kFlagNames from
 * the header for reading and writing names, kControlFlags for the FLAGS control line, and
 * kDisplayMarks for the attribute column. Each text function walks one table in order and appends
 * the entry of every set bit, so the output follows table order, not bit order. Reading works the
 * other way, testing each name as a case-folded substring of the text.
 */
#include "fido/attributes.h"

namespace vt {

namespace {

struct MarkText {
  const char* text;
  AttributeSet bit;
};

// Only these twelve bits go into the FLAGS line, and each entry ends in a space, so a non-empty
// text ends in a blank.
constexpr MarkText kControlFlags[] = {
    {"HLD ", attr::kHold},          {"A/S ", attr::kArchiveSent}, {"DIR ", attr::kDirect},
    {"ZON ", attr::kZoneGate},      {"HUB ", attr::kHub},         {"FRQ ", attr::kFileRequest},
    {"IMM ", attr::kImmediate},     {"XMA ", attr::kXmail},       {"KFS ", attr::kKillFileSent},
    {"TFS ", attr::kTruncFileSent}, {"LOK ", attr::kLocked},      {"CFM ", attr::kConfirmReq},
};

// Capitals mark what needs attention: deleted, locked, unsent, crash,
// immediate, direct, return receipt requested.
constexpr MarkText kDisplayMarks[] = {
    {"DEL ", attr::kDeleted},       {"LOK ", attr::kLocked},
    {"UNS ", attr::kUnsent},        {"pvt ", attr::kPrivate},
    {"CRA ", attr::kCrash},         {"rcv ", attr::kReceived},
    {"snt ", attr::kSent},          {"scn ", attr::kScanned},
    {"fil ", attr::kFileAttach},    {"frq ", attr::kFileRequest},
    {"urq ", attr::kUpdateRequest}, {"fwd ", attr::kForward},
    {"orp ", attr::kOrphan},        {"k/s ", attr::kKillSent},
    {"loc ", attr::kLocal},         {"hld ", attr::kHold},
    {"a/s ", attr::kArchiveSent},   {"IMM ", attr::kImmediate},
    {"DIR ", attr::kDirect},        {"RRQ ", attr::kReturnReceiptReq},
    {"rrc ", attr::kReturnReceipt}, {"cfm ", attr::kConfirmReq},
    {"arq ", attr::kAuditRequest},  {"tfs ", attr::kTruncFileSent},
    {"kfs ", attr::kKillFileSent},  {"xma ", attr::kXmail},
    {"hub ", attr::kHub},           {"zon ", attr::kZoneGate},
    {"trs ", attr::kTransit},
};

char foldCase(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Whether the three-letter name occurs in text, ASCII letters folded.
bool containsName(std::string_view text, std::string_view name) {
  if (text.size() < name.size()) return false;
  for (size_t start = 0; start + name.size() <= text.size(); ++start) {
    size_t i = 0;
    while (i < name.size() && foldCase(text[start + i]) == name[i]) ++i;
    if (i == name.size()) return true;
  }
  return false;
}

template <size_t N>
std::string joinMarks(const MarkText (&marks)[N], AttributeSet set) {
  std::string text;
  for (const MarkText& mark : marks) {
    if (set & mark.bit) text += mark.text;
  }
  return text;
}

}  // namespace

AttributeSet parseFlagNames(std::string_view text) {
  AttributeSet set = 0;
  // Every entry is searched on its own, so one word can add several bits when names overlap inside
  // it.
  for (const FlagName& entry : kFlagNames) {
    if (containsName(text, entry.name)) set |= entry.bit;
  }
  return set;
}

std::string formatFlagNames(AttributeSet set) {
  std::string text;
  for (const FlagName& entry : kFlagNames) {
    if (set & entry.bit) {
      text += entry.name;
      text += ' ';
    }
  }
  return text;
}

std::string controlFlagsText(AttributeSet set) {
  return joinMarks(kControlFlags, set);
}

std::string attributeDisplayText(AttributeSet set) {
  return joinMarks(kDisplayMarks, set);
}

const char* flagName(AttributeSet bit) {
  for (const FlagName& entry : kFlagNames) {
    // Whole values are compared, so a mask with two bits, or kScanned, finds no entry and gives
    // null.
    if (entry.bit == bit) return entry.name;
  }
  return nullptr;
}

}  // namespace vt
