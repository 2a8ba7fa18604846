// Printing the reader's messages, or writing them to a text file: the
// marked messages of the area in ascending order, or the message on show
// when none is marked. Each is written as the reader shows it: a rule, the
// header block and the text's display lines, each line ending in LF.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vt {

class MessageBase;
class TMessageReader;
struct AreaRecord;
struct MessageHeader;

// The numbers of the messages to print: the area's marked set (ascending),
// or the current message alone when none is marked.
std::vector<uint32_t> messagesToPrint(const AreaRecord* area, uint32_t currentNumber);

// One message as printed: a rule of 79 box characters, the header block and
// the display lines wrapped to the width, each cut at its first CR or LF.
// The message's lines must be prepared as the reader shows them.
std::string printedMessageText(MessageBase& base, MessageHeader& message, int wrapWidth);

// Writes the messages to the target: a printer port (PRN, LPTn) or a file
// (asked how to write when it exists). Failures are shown in a box; Esc
// stops after the message being written.
void printMessages(TMessageReader& reader, std::string_view target);

// The reader's print command: the target is the key binding's parameter
// with its tool macros expanded, or a name asked for (the profile's output
// file offered); afterwards the reader shows its message again.
void printCommand(TMessageReader& reader);

}  // namespace vt
