// The copy and crosspost instructions a user types into a message: "CC:"
// lines name further recipients, "XC:" (at the top), "CP:" and "XP:" lines
// name further areas. Entries are separated by commas; an entry "@file" or
// "<file" stands for the lines of that file. Only lines the user typed carry
// instructions: foreign text is neutralised (neutraliseLine) so that its
// keywords lose their colon, and a quoted line starts with its quote prefix.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "fido/address.h"

namespace vt {

struct CopyEntry;

enum class TextInstruction {
  None,
  Copy,            // "CC:"
  CrosspostAtTop,  // "XC:", read only at the top of the text
  Crosspost,       // "CP:" or "XP:"
};

// The instruction a line begins with (ASCII case ignored); the keyword must
// stand in the first column.
TextInstruction instructionOf(std::string_view line);

// Entries are cut to this length; at most this many are read from one line
// (files included), and file lines longer than kMaxEntryLength are cut.
inline constexpr size_t kMaxEntryLength = 127;
inline constexpr size_t kMaxEntries = 256;

// The entries after the keyword of an instruction line: split at commas,
// blanks around them removed, empty ones skipped. An entry beginning with
// "@" or "<" names a file whose lines are entries (text after ";" ignored,
// empty lines skipped; such a file is read once and its own "@" lines are
// not followed); a file that cannot be read gives no entries.
std::vector<std::string> instructionEntries(std::string_view line);

// How a copy entry names its recipient.
enum class CopyEntryForm {
  Empty,        // nothing usable
  Complete,     // a name and an address
  NameOnly,     // a name to look up in the nodelist
  AddressOnly,  // an address to look up in the nodelist
};

// Reads a copy entry: "#" first marks it hidden; then an address alone, or
// "name # address", or a name followed by an address (split at the first
// blank after which the rest looks like an address), or a name alone. The
// address is read relative to `areaAddress`; the name is cut to 35
// characters.
CopyEntryForm readCopyEntry(std::string_view entry, const FidoAddress& areaAddress, CopyEntry& out);

}  // namespace vt
