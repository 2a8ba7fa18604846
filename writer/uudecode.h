// Decoding the uuencoded files found in a message text. A line that begins
// with "begin " and names a file starts a block; the lines after it are
// decoded until a line that begins with "end", the end of the text, or a line
// that cannot be decoded. A "begin-base64 " line (what uuencode -m writes)
// starts a block of base64 lines that ends at a line "====". Only bytes are produced here: asking
// the user and writing the files is the command's (writer/uudecode_command.h).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vt {

// The longest output file name, in bytes.
inline constexpr size_t kMaxDecodedNameLength = 255;
// Of a begin line only this many characters are looked at for the name.
inline constexpr size_t kBeginLineScanLength = 79;

struct UudecodedBlock {
  std::string name;      // the begin line's file name as written there
  bool base64 = false;   // a "begin-base64" block
  size_t beginLine = 0;  // index of the begin line
  std::string bytes;     // what was decoded, up to a bad line when there is one
  bool badLine = false;  // decoding stopped at a line that is not uuencoded
  size_t stopLine = 0;   // index of the end line, the bad line, or the line count
};

// The file name of a begin line: its third word (words split at blanks, the
// third one ended by a blank, tab, CR or LF) within its first 79 characters.
// Empty when the line does not begin with "begin " (or "begin-base64 ") or
// has no third word.
std::string beginLineName(std::string_view line);

// The name a decoded file is written under: the last path component of the
// begin line's name (after the last slash or backslash, a drive prefix such
// as "C:" dropped). Empty when that is refused: empty, "." or "..", longer
// than kMaxDecodedNameLength, or holding a control byte (below 32, 127, or
// 128-159).
std::string decodedFileName(std::string_view name);

// Decodes one line of a block into `out` (appending). A line whose first
// character (the count) is not a blank or grave accent gives count - 32
// bytes, which must be 0 to 63; the four characters of every three bytes
// follow it, and characters missing at the line's end (trailing blanks that
// were dropped) count as blanks. False for a bad count or an empty line.
// Lines that begin with a blank or grave accent give nothing and are true.
bool decodeUuencodedLine(std::string_view line, std::string& out);

// Decodes one line of a base64 block into `out` (appending): groups of four
// characters of the RFC 2045 alphabet, "=" padding only at a group's end;
// trailing white space is ignored. False for anything else.
bool decodeBase64Line(std::string_view line, std::string& out);

// Finds the next begin line with a name at or after line `from` and decodes
// its block. False when there is none. The scan goes on at `next`: after the
// end line, at the bad line (which may begin the next block), or at the end.
// Lines may carry their line feed.
bool nextUudecodedBlock(const std::vector<std::string_view>& lines, size_t from,
                        UudecodedBlock& block, size_t& next);

}  // namespace vt
