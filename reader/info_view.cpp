/*
 * Builds the text lines of a message's information view: labelled header and area facts, followed
 * by a hex dump of the body. infoViewLines frames the output of messageInfoLines and hexDumpRows
 * with titles and blank lines. hexDumpRows cuts the body into 16-byte rows that run across line
 * boundaries, and hexDumpRow formats each row. The language texts supply the labels and the layout
 * of every fact line.
 */
#include "reader/info_view.h"

#include <algorithm>
#include <cstdio>

#include "config/config_text.h"
#include "config/language.h"
#include "fido/address.h"
#include "fido/area_kinds.h"
#include "msgbase/jam_format.h"
#include "msgbase/jam_subfields.h"
#include "reader/header_panel.h"

namespace vt {
namespace {

constexpr size_t kRowBytes = 16;
constexpr size_t kHexColumn = 50;

// The attribute word as 32 characters "0" and "1", bit 31 first.
std::string attributeBits(uint32_t word) {
  std::string bits(32, '0');
  for (int bit = 0; bit < 32; ++bit) {
    // Bit 0 lands in the last character. For example, word 5 ends in "101".
    if ((word >> bit) & 1u) bits[static_cast<size_t>(31 - bit)] = '1';
  }
  return bits;
}

bool hasReceivedDate(const MessageHeader& header) {
  // An arrival date equal to a default-constructed time counts as absent.
  return header.hasArrivalDate && header.dateArrived != BrokenDownTime{};
}

}  // namespace

std::string hexDumpRow(uint32_t offset, std::string_view bytes) {
  // A row takes at most 16 bytes, and any further bytes are ignored.
  bytes = bytes.substr(0, kRowBytes);
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  for (size_t i = 0; i < bytes.size(); ++i) {
    const auto byte = static_cast<uint8_t>(bytes[i]);
    hex += kDigits[byte >> 4];
    hex += kDigits[byte & 0x0F];
    hex += ' ';
    // An extra space after every fourth byte groups the bytes in fours. A full row then takes 52
    // characters, and the resize below drops its two trailing spaces, leaving exactly 50.
    if (i % 4 == 3) hex += ' ';
  }
  hex.resize(kHexColumn, ' ');
  char head[16];
  // "%4.4X" writes at least four hex digits, so offset 32 prints as "0020".
  std::snprintf(head, sizeof head, " %4.4X   ", static_cast<unsigned>(offset));
  std::string row = head;
  row += hex;
  row += "   ";
  // The bytes go in as they are; the screen shows each as its cell glyph.
  row.append(bytes);
  // Short rows are padded so that every row has the same length.
  row.append(kRowBytes - bytes.size(), ' ');
  return row;
}

std::vector<std::string> hexDumpRows(const TextLineList& lines) {
  std::vector<std::string> rows;
  std::string pending;
  uint32_t offset = 0;
  size_t total = 0;
  // total caps the dump at kMaxHexDumpBytes across all lines, so the last counted line may be cut
  // part-way.
  for (const TextLine* line = lines.first(); line != nullptr && total < kMaxHexDumpBytes;
       line = line->next) {
    std::string_view text = line->text;
    text = text.substr(0, kMaxHexDumpBytes - total);
    total += text.size();
    while (!text.empty()) {
      // Rows fill across line ends. For example, two 10-byte lines give one full row at 0000 and a
      // 4-byte row at 0010.
      const size_t take = std::min(kRowBytes - pending.size(), text.size());
      pending.append(text.substr(0, take));
      text.remove_prefix(take);
      if (pending.size() == kRowBytes) {
        rows.push_back(hexDumpRow(offset, pending));
        offset += kRowBytes;
        pending.clear();
      }
    }
  }
  if (!pending.empty()) rows.push_back(hexDumpRow(offset, pending));
  return rows;
}

std::vector<std::string> messageInfoLines(const MessageHeader& header, const AreaRecord* area,
                                          uint8_t baseType, const SettingsProfile& profile) {
  std::vector<std::string> lines;
  lines.push_back(languageFormat(
      Text::InfoWritten, {headerDateText(header.dateWritten), headerTimeText(header.dateWritten)}));
  if (hasReceivedDate(header)) {
    lines.push_back(languageFormat(Text::InfoReceived, {headerDateText(header.dateArrived), ", ",
                                                        headerTimeText(header.dateArrived)}));
  } else {
    // "-" stands for a missing date, and the empty values keep the template's three arguments
    // filled.
    lines.push_back(languageFormat(Text::InfoReceived, {"-", "", ""}));
  }
  lines.push_back(
      languageFormat(Text::InfoTextSize, {static_cast<unsigned long>(header.textSize)}));
  lines.push_back(
      languageFormat(Text::InfoCost, {static_cast<unsigned>(static_cast<uint16_t>(header.cost))}));
  lines.push_back(languageFormat(
      Text::InfoAttributes,
      {static_cast<unsigned long>(header.attributes), attributeBits(header.attributes)}));
  lines.push_back(languageFormat(Text::InfoUid, {static_cast<unsigned long>(header.number)}));
  // JAM only: each stored CRC is shown beside one computed from the trimmed ID text, so the two
  // can be compared.
  if (baseType == kBaseJam) {
    lines.push_back(languageFormat(
        Text::InfoMsgidCrc,
        {static_cast<unsigned long>(header.msgIdCrc),
         static_cast<unsigned long>(jam::valueCrc(jam::trimmedValue(header.msgId)))}));
    lines.push_back(languageFormat(
        Text::InfoReplyCrc,
        {static_cast<unsigned long>(header.replyIdCrc),
         static_cast<unsigned long>(jam::valueCrc(jam::trimmedValue(header.replyId)))}));
  }
  lines.emplace_back();
  if (area != nullptr) {
    lines.push_back(
        languageFormat(Text::InfoBase, {baseTypeName(baseType), areaKindName(area->kind())}));
    std::string path = area->path;
    // Hudson areas show the board number and the path unchanged, while other bases show the path
    // after the path replacements.
    if (baseType == kBaseHudson) {
      lines.push_back(languageFormat(
          Text::InfoBoard, {static_cast<unsigned>(static_cast<uint16_t>(area->board)), path}));
    } else {
      replaceInPath(path, settings().pathReplacements);
      lines.push_back(languageFormat(Text::InfoPath, {path}));
    }
    lines.push_back(languageFormat(Text::InfoArea, {area->tag}));
    lines.push_back(languageFormat(Text::InfoTitle, {area->description}));
    lines.push_back(languageFormat(Text::InfoAddress, {formatAddress5D(area->address)}));
  }
  // A header without a charset is shown as IBMPC.
  const std::string charset = header.charset.empty() ? std::string("IBMPC") : header.charset;
  lines.push_back(languageFormat(Text::InfoCharset, {charset, profile.charset}));
  return lines;
}

std::vector<std::string> infoViewLines(const MessageHeader& header, const AreaRecord* area,
                                       uint8_t baseType, const SettingsProfile& profile) {
  std::vector<std::string> lines;
  lines.emplace_back();
  lines.push_back(languageText(Text::MessageInfoTitle));
  lines.emplace_back();
  for (std::string& line : messageInfoLines(header, area, baseType, profile))
    lines.push_back(std::move(line));
  lines.emplace_back();
  lines.push_back(languageText(Text::InfoMessageText));
  lines.emplace_back();
  // The dump follows the fact lines and its title, separated from them by blank lines.
  for (std::string& row : hexDumpRows(header.bodyLines)) lines.push_back(std::move(row));
  lines.emplace_back();
  return lines;
}

}  // namespace vt
