// UTF-8 beside the maps: a map file cannot express a set of up to three bytes
// a character, so messages marked UTF-8 are converted here, between UTF-8 and
// the IBM PC set that a UnicodeTable describes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "charset/unicode_table.h"

namespace vt {

// Reads one well-formed UTF-8 character at position; on success advances
// position past it. Overlong forms, surrogates, code points above U+10FFFF,
// stray continuation bytes and sequences cut short are refused (position
// unchanged).
bool nextUtf8(std::string_view text, size_t& position, char32_t& codePoint);

void appendUtf8(std::string& out, char32_t codePoint);

// UTF-8 text to the IBM PC set: a character the set cannot show becomes '?'.
// Bytes that do not start a well-formed character are taken one by one as IBM
// PC bytes, so nothing is lost and nothing fails.
std::string decodeUtf8(std::string_view text, const UnicodeTable& table);

// IBM PC text to UTF-8; bytes without a character become '?'. With a non-zero
// limit the conversion stops before a character whose bytes would take the
// text past the limit; the rest stays as it was.
void encodeUtf8(std::string& text, const UnicodeTable& table, size_t limit);

}  // namespace vt
