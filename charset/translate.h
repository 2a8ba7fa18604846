// Applying the translation maps: one text, and a whole message when it is
// read (from the set its CHRS or CHARSET kludge names to IBM PC) or written
// (from IBM PC to the profile's set, with the kludge value to write).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "charset/charset_maps.h"
#include "fido/message_header.h"

namespace vt {

// Translates one text with a map. Level 1 replaces every character below 128
// by the second byte of its pair. Level 2 leaves those alone and replaces a
// character c from 128 up by its pair (first, second): first 0 or 1, by
// second (the pair (1, '?') means no translation: c stays); first 32 or
// more, by the two characters first and second; first 2..31 leave c alone.
// With a non-zero limit the translation stops, the rest left as it is, at the
// first two-character replacement the text's length has already reached the
// limit for; a limit of 0 lets the text grow.
void translateText(const CharsetMap& map, std::string& text, size_t limit);

// The CHRS level of a well-known set name (ASCII case ignored): ASCII 1,
// GERMAN 1, LATIN-1 2, MAC 2, SWEDISH 1, VT100 1; 0 for other names.
int knownCharsetLevel(std::string_view name);

// True for a set name that means UTF-8 ("UTF-8" or "UTF8", case ignored).
bool isUtf8Charset(std::string_view name);

// The name the maps know a long set name by: ISO-8859-1 is LATIN-1 and
// ISO-8859-5 is CYRILLIC (map names hold 8 characters); other names as given.
std::string_view mapNameOf(std::string_view name);

// Reading: header.charset is the message's kludge value, "NAME [LEVEL]".
// Names beginning with IBMPC need nothing; UTF-8 is decoded into the IBM PC
// set; otherwise the read map is chosen (level 1: level-1 map, else level-2;
// level 2 or none: level 2 first, then level 1; other levels: none) and the
// sender (limit 35), the recipient (35), the subject (71) and every body line
// that does not begin with 0x01 are translated.
//
// Writing: header.charset is the profile's charset. IBMPC becomes "IBMPC 2"
// and needs nothing; UTF-8 encodes the texts and becomes "UTF-8 4";
// otherwise a write map is chosen by target name (level 2, then level 1),
// the texts are translated and header.charset becomes the map's target name
// and the level ("LATIN-1 2"; the level of a well-known name wins over the
// map's).
//
// True when a map was applied or none was needed; false when no map fits
// (nothing is changed then; the writer drops the CHRS kludge).
bool translateMessage(const CharsetMaps& maps, MessageHeader& header, CharsetDirection direction);
// The same with the process-wide maps.
bool translateMessage(MessageHeader& header, CharsetDirection direction);

// Lines in the local character set put into a message's character set (its
// CHRS value, "CP866 2"), as a text file read in must be before it stands as
// the message's text. Only body lines change; nothing changes for an empty
// value or when no map fits.
void toMessageCharset(std::string_view charset, TextLineList& lines);

}  // namespace vt
