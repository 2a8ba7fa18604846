// MSGID serial numbers that stay unique across processes and restarts. The
// last serial given out is kept in a small file beside the configuration,
// read and advanced under an exclusive lock, and the next one never falls
// behind the time-based value (seconds since 1970 shifted left by 5, in 32
// bits), so that serials keep rising even when the file is new or lost.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vt {

// The file that keeps the last serial: four bytes, little-endian.
inline constexpr char kSerialFileName[] = "msgid.dat";

// The time-based value for a moment: the seconds shifted left by 5; the
// 32-bit counter keeps the low bits when that overflows.
uint32_t timeSerial(int64_t secondsSince1970);

// The serial after `last` at the moment whose time value is `floor`: last + 1,
// or the floor when last + 1 lies behind it. The comparison runs over the
// 32-bit wrap (a value less than 2^31 ahead counts as later).
uint32_t followingSerial(uint32_t last, uint32_t floor);

// Takes the next serial from "<directory>/msgid.dat" and stores it there,
// creating the file when it is missing. Empty when the file cannot be
// created, locked (after the usual retries), read or written; `why` then
// says which file and what failed.
std::optional<uint32_t> takeMsgIdSerial(const std::string& directory, int64_t secondsSince1970,
                                        std::string* why = nullptr);

}  // namespace vt
