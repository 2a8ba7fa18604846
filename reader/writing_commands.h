// The reader's writing commands (new message, replies, forward, changes,
// decoding files out of the text, a file request for the files a message
// names) are carried out by the writing screens, which sit above the reader:
// they install a handler here, and one for the message list, which runs them
// without opening the reader. Without one the commands do nothing.
#pragma once

#include <cstdint>
#include <functional>

namespace vt {

class MessageBase;
struct AreaRecord;
class TMessageReader;

// Reader commands that write (the codes of their names).
namespace writing_command {
inline constexpr int32_t kNewMessage = 0x9CAA;
inline constexpr int32_t kReply = 0xCB90;
inline constexpr int32_t kQuoteReply = 0xB9FB;
inline constexpr int32_t kQuoteReplyElsewhere = 0xED66;
inline constexpr int32_t kReplyToRecipient = 0x847B;
inline constexpr int32_t kReplyToRecipientElsewhere = 0x1414;
inline constexpr int32_t kEditHeader = 0x0BF5;
inline constexpr int32_t kChangeMessage = 0xF303;
inline constexpr int32_t kChangeAttributes = 0x3734;
// Decodes the uuencoded files in the message's text into new files.
inline constexpr int32_t kUudecode = 0x1F38;
// A file request for the files the message mentions.
inline constexpr int32_t kReadFileRequest = 0xD1EF;
// The tool commands on files: the text or header block written to a file,
// a text file shown or saved in place of the text, files deleted.
inline constexpr int32_t kWriteText = 0x8D24;
inline constexpr int32_t kWriteTextPlain = 0xACF2;
inline constexpr int32_t kWriteHeader = 0xFC77;
inline constexpr int32_t kShowFile = 0x34FB;
inline constexpr int32_t kShowEditedFile = 0xE7F1;
inline constexpr int32_t kSaveFile = 0x945A;
inline constexpr int32_t kSaveEditedFile = 0x872B;
inline constexpr int32_t kDeleteFile = 0xEFB2;
// The marked messages, or the one on show, printed or written to a file.
inline constexpr int32_t kPrint = 0xAD95;
// Not a key command: the forward item of the copy, move and forward menu.
inline constexpr int32_t kForward = -2;
}  // namespace writing_command

// Carries out one writing command for the reader; answers whether it did.
using WritingCommandHandler = std::function<bool(TMessageReader& reader, int32_t command)>;
void setWritingCommandHandler(WritingCommandHandler handler);
// The installed handler, or an empty one.
const WritingCommandHandler& writingCommandHandler();

// Whether the command is one of the writing commands above.
bool isWritingCommand(int32_t command);

// Carries out one writing command for the message list on its open base,
// for the message at the index (0: none, only a new message can be written);
// answers whether it did. The base may have been closed and opened again.
using ListWritingHandler = std::function<bool(MessageBase& base, uint32_t index, int32_t command)>;
void setListWritingHandler(ListWritingHandler handler);
const ListWritingHandler& listWritingHandler();

// Deletes the files the running key binding names (or one asked for), with
// the area given to the tool macros; from the area list and the message
// list. Empty: the command does nothing.
using AreaFileDeletion = std::function<void(const AreaRecord* area)>;
void setAreaFileDeletion(AreaFileDeletion deletion);
const AreaFileDeletion& areaFileDeletion();

}  // namespace vt
