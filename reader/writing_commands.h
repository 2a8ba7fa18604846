// The reader's writing commands (new message, replies, forward, changes) are
// carried out by the writing screens, which sit above the reader: they
// install a handler here. Without one the commands do nothing.
#pragma once

#include <cstdint>
#include <functional>

namespace vt {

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
// Not a key command: the forward item of the copy, move and forward menu.
inline constexpr int32_t kForward = -2;
}  // namespace writing_command

// Carries out one writing command for the reader; answers whether it did.
using WritingCommandHandler = std::function<bool(TMessageReader& reader, int32_t command)>;
void setWritingCommandHandler(WritingCommandHandler handler);
// The installed handler, or an empty one.
const WritingCommandHandler& writingCommandHandler();

}  // namespace vt
