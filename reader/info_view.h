// The texts of the reader's information and hex view: what the header, the
// base and the area say about a message, then its text as a hex dump. The
// lines are raw bytes for cells: whatever control bytes a message carries
// stay in them and are drawn as the glyphs of their cells, never sent on.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "config/area_record.h"
#include "config/settings.h"
#include "fido/message_header.h"
#include "fido/text_line.h"

namespace vt {

// The most bytes of a text the hex dump covers (64 Ki rows); the rest of a
// longer text is left out.
inline constexpr size_t kMaxHexDumpBytes = size_t{1} << 20;

// One row of the dump: " %4.4X   %-50.50s   %-16.16s" with the offset, the
// bytes as upper-case hex pairs each followed by a blank (one more blank
// after every fourth byte), and the bytes themselves. `bytes` holds at most
// 16 bytes.
std::string hexDumpRow(uint32_t offset, std::string_view bytes);

// The rows of the lines' bytes in order, line ends included, 16 a row.
std::vector<std::string> hexDumpRows(const TextLineList& lines);

// What the view tells about the message, its base and area, each line a
// language text: written and received dates, text size, cost, attributes,
// UID, for JAM bases the stored and computed MSGID and REPLY checksums; an
// empty line; base type and area kind, path (or Hudson board and path),
// area tag, description, own address, and the message's and the profile's
// charsets. `area` may be null (no area lines then but the charsets).
std::vector<std::string> messageInfoLines(const MessageHeader& header, const AreaRecord* area,
                                          uint8_t baseType, const SettingsProfile& profile);

// The whole view: an empty line, the title, an empty line, the information
// lines, an empty line, the title of the text, an empty line, the hex rows
// and an empty line.
std::vector<std::string> infoViewLines(const MessageHeader& header, const AreaRecord* area,
                                       uint8_t baseType, const SettingsProfile& profile);

}  // namespace vt
