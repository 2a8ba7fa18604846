// The writing flags: the kind of writing a flow does and the kind of its
// target area. Templates select their lines by them.
#pragma once

#include <cstdint>

namespace vt::writing {

inline constexpr uint32_t kChanged = 0x0001;
inline constexpr uint32_t kForward = 0x0002;
inline constexpr uint32_t kMoved = 0x0004;  // written into an area the user chose
inline constexpr uint32_t kComment = 0x0008;
inline constexpr uint32_t kReply = 0x0010;
inline constexpr uint32_t kQuoted = 0x0020;
inline constexpr uint32_t kNew = 0x0040;
inline constexpr uint32_t kEchomail = 0x0080;
inline constexpr uint32_t kLocal = 0x0100;
inline constexpr uint32_t kNetmail = 0x0200;
inline constexpr uint32_t kNews = 0x0400;
inline constexpr uint32_t kEmail = 0x0800;

// The reader's writing commands.
inline constexpr uint32_t kQuotedElsewhere = kQuoted | kMoved;    // 0x0024
inline constexpr uint32_t kCommentElsewhere = kComment | kMoved;  // 0x000C
inline constexpr uint32_t kFileRequest = kReply | kMoved;         // 0x0014

// The area-kind bit of an area kind (1 echomail … 5 news); 0 for others.
constexpr uint32_t areaKindFlag(uint32_t kind) {
  switch (kind) {
    case 1:
      return kEchomail;
    case 2:
      return kNetmail;
    case 3:
      return kLocal;
    case 4:
      return kEmail;
    case 5:
      return kNews;
    default:
      return 0;
  }
}

}  // namespace vt::writing
