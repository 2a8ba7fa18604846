// Builds the maps between the IBM PC set and a foreign set from their tables:
// each character goes to the same character of the other set, else to its
// first stand-in that set has (a two-character one only where the map can
// hold it), else to '?'.
#pragma once

#include <string>
#include <vector>

#include "charset/charset_map.h"
#include "tools/charset_maps/charset_tables.h"

namespace vt {

// Foreign set to IBM PC: level 1 for a 7-bit set (characters 0..127, single
// characters only), level 2 for an 8-bit set (128..255).
CharsetMap buildReadMap(const std::string& name, int level, const CodePageTable& foreign,
                        const CodePageTable& ibmPc, const Fallbacks& fallbacks);

// IBM PC to the foreign set: always level 2, since only the IBM PC set's
// upper half needs translating.
CharsetMap buildWriteMap(const std::string& name, const CodePageTable& foreign,
                         const CodePageTable& ibmPc, const Fallbacks& fallbacks);

// The bytes of a whole map file: header, the maps, and the level-4 record with
// the IBM PC set's Unicode form.
std::string mapFileBytes(const std::vector<CharsetMap>& maps, const CodePageTable& ibmPc);

}  // namespace vt
