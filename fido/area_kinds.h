// The kinds of message base and of area: what an area's messages are stored in
// and what kind of mail they are. Shared by the bases, the configuration and
// the screens.
#pragma once

#include <cstdint>

namespace vt {

// Base types: the low 4 bits of an area record's base-and-kind byte.
inline constexpr uint8_t kBaseMsg = 1;  // one file per message
inline constexpr uint8_t kBaseHudson = 2;
inline constexpr uint8_t kBaseJam = 3;
inline constexpr uint8_t kBaseSquish = 4;
inline constexpr uint8_t kBaseWildcat = 5;  // name only
inline constexpr uint8_t kBasePcBoard = 6;  // name only

// Area kinds: the high 4 bits of the same byte.
inline constexpr uint8_t kKindEchomail = 1;
inline constexpr uint8_t kKindNetmail = 2;
inline constexpr uint8_t kKindLocal = 3;
inline constexpr uint8_t kKindEmail = 4;
inline constexpr uint8_t kKindNews = 5;

}  // namespace vt
