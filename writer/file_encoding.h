// The two ways a binary file travels in a message text: uuencoded lines and
// MIME base64 lines. Both take at most 45 bytes a line: a uuencoded line is
// the count character and 60 characters, a base64 line 60 characters.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vt {

// Bytes a full line of either encoding carries.
inline constexpr size_t kEncodedLineBytes = 45;

// One uuencoded line (with its LF) of up to 45 bytes: the count character
// 32 + n, then four characters for each group of three bytes (the last
// group filled with zero bytes), a 6-bit value 0 written as the grave
// accent and any other value v as 32 + v.
std::string uuencodeLine(std::string_view bytes);

// One base64 line (with its LF) of up to 45 bytes, in the RFC 2045 alphabet;
// a last group of one byte ends in "==", of two bytes in "=".
std::string base64Line(std::string_view bytes);

}  // namespace vt
