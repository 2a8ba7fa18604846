// The editor's commands: every command that a key binding can name, known by
// its context letter, the keywordCrc of its name and the name's length. A
// command's code is that CRC.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vt {

struct CommandEntry {
  char letter;       // context: A area list, E editor, L message list, R reader
  uint16_t crc;      // the command code
  uint8_t length;    // length of the name the code was made from
  const char* name;  // the name this program documents
  // True when `name` is only a readable stand-in: its own CRC differs from
  // the entry's. Such a name is accepted as well (compared without case).
  bool standIn;
};

// Every command, grouped by context letter.
const CommandEntry* commandTable(size_t* count);

// The entry a command text names: a text whose first letter (without case),
// keywordCrc and length match an entry, or a documented stand-in name; null
// when none does.
const CommandEntry* findCommand(std::string_view text);

// The entry of a command code in a context letter (upper case); null when none.
const CommandEntry* commandEntry(char letter, uint16_t code);

// Command codes the binding layer itself needs.
namespace command {
// The four type commands: they type their arguments as keys.
inline constexpr uint16_t kAreaMacro = 0xDE80, kEditMacro = 0xF4FE, kListMacro = 0xA473,
                          kReadMacro = 0xD851;
// Reader: go to the message number typed next (the digit keys start it).
inline constexpr uint16_t kReadGotoMsgno = 0xEAFE;
}  // namespace command

// True for the type command of any context.
bool isTypeCommand(int32_t code);

}  // namespace vt
