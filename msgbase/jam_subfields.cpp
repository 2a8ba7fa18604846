/*
 * Translates between JAM subfields and the lines a reader sees, and walks and builds the stored
 * subfield block. Reading goes through SubfieldWalker, which hands out each subfield's identifier
 * and data in turn; lineFromSubfield then uses placeOfSubfield to decide whether the subfield
 * feeds a header field or becomes a control or trailer line. Writing goes the other way:
 * subfieldFromControlLine matches a line to an identifier, and appendSubfield writes the 8-byte
 * subfield header followed by the data. The walker's position is the only state kept between
 * calls.
 */
#include "msgbase/jam_subfields.h"

#include "msgbase/jam_format.h"

namespace vt::jam {

namespace {

// Control lines with a subfield of their own, by the prefix that begins them.
struct Prefix {
  std::string_view text;
  uint16_t id;
};

// Checked in order, and the first match wins. Each prefix is the exact text lineFromSubfield
// writes for the same identifier, so a line read from one of these subfields maps back to it.
constexpr Prefix kPrefixes[] = {
    {"\x01MSGID: ", field::kMsgId},
    {"\x01REPLY: ", field::kReply},
    {"\x01PID: ", field::kPid},
    {"\x01Via ", field::kTrace},
    {"SEEN-BY: ", field::kSeenBy},
    {"\x01PATH: ", field::kPath},
    {"\x01"
     "FLAGS ",
     field::kFlags},
};

// The data as line text: up to its first NUL, without line breaks.
void appendLineData(std::string& line, std::string_view data) {
  // Only the bytes appended here are blanked, never the prefix already in line. Example: data
  // "a\rb\0c" appends "a b".
  size_t end = data.find('\0');
  if (end != std::string_view::npos) data = data.substr(0, end);
  size_t start = line.size();
  line.append(data);
  for (size_t i = start; i < line.size(); ++i) {
    if (line[i] == '\r' || line[i] == '\n') line[i] = ' ';
  }
}

// Enclosure subfields become quoted JAM-subfield lines; any other identifier gives nullptr, and
// its data then follows a bare 0x01.
const char* enclosureName(uint16_t id) {
  switch (id) {
    case field::kEnclosedFile:
      return "attach";
    case field::kEnclosedFileAlias:
      return "alias";
    case field::kEnclosedFreq:
      return "request";
    case field::kEnclosedFileWildcard:
      return "wildcard";
    case field::kEnclosedIndirectFile:
      return "indfile";
    case field::kEmbeddedData:
      return "bin";
    default:
      return nullptr;
  }
}

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

}  // namespace

// Every identifier not listed here, including FTS kludges, flags, MSGID, REPLY, PID, enclosures
// and unknown ones, is a control line.
LinePlace placeOfSubfield(uint16_t id) {
  switch (id) {
    case field::kOrigAddress:
    case field::kDestAddress:
    case field::kSender:
    case field::kReceiver:
    case field::kSubject:
      return LinePlace::Header;
    case field::kTrace:
    case field::kSeenBy:
    case field::kPath:
      return LinePlace::Trailer;
    default:
      return LinePlace::Control;
  }
}

// For a header subfield, line is left empty. Example: identifier 2000 with data "TZUTC: 0100"
// gives "\x01TZUTC: 0100\n".
LinePlace lineFromSubfield(uint16_t id, std::string_view data, std::string& line) {
  line.clear();
  LinePlace place = placeOfSubfield(id);
  if (place == LinePlace::Header) return place;
  switch (id) {
    case field::kMsgId:
      line = "\x01MSGID: ";
      break;
    case field::kReply:
      line = "\x01REPLY: ";
      break;
    case field::kPid:
      line = "\x01PID: ";
      break;
    case field::kTrace:
      line = "\x01Via ";
      break;
    case field::kSeenBy:
      line = "SEEN-BY: ";
      break;
    case field::kPath:
      line = "\x01PATH: ";
      break;
    case field::kFlags:
      // The literal is split so that the F is not read as part of the hex escape.
      line =
          "\x01"
          "FLAGS ";
      break;
    default:
      line = "\x01";
      // Enclosure data is quoted, and the line is finished here instead of by the common ending
      // below.
      if (const char* name = enclosureName(id)) {
        line += "JAM-subfield [";
        line += name;
        line += "]: \"";
        appendLineData(line, data);
        line += "\"\n";
        return place;
      }
      break;
  }
  appendLineData(line, data);
  line += '\n';
  return place;
}

// data is a view into line and is valid only while the caller's text lives. Example: "\x01INTL
// 1:2/3" matches no prefix and gives identifier 2000 with data "INTL 1:2/3".
bool subfieldFromControlLine(std::string_view line, uint16_t& id, std::string_view& data) {
  size_t end = line.find('\n');
  if (end != std::string_view::npos) line = line.substr(0, end);
  for (const Prefix& prefix : kPrefixes) {
    if (line.substr(0, prefix.text.size()) == prefix.text) {
      id = prefix.id;
      data = line.substr(prefix.text.size());
      return true;
    }
  }
  // SEEN-BY is the only line taken without a leading 0x01.
  if (line.empty() || line[0] != '\x01') return false;
  id = field::kFtsKludge;
  data = line.substr(1);
  return true;
}

// Example: "Bob\0xx" with maxLength 2 gives "Bo".
std::string fieldText(std::string_view data, size_t maxLength) {
  size_t end = data.find('\0');
  if (end != std::string_view::npos) data = data.substr(0, end);
  if (data.size() > maxLength) data = data.substr(0, maxLength);
  return std::string(data);
}

std::string_view trimmedValue(std::string_view data) {
  while (!data.empty() && isBlank(data.front())) data.remove_prefix(1);
  while (!data.empty() && isBlank(data.back())) data.remove_suffix(1);
  return data;
}

// The header layout is identifier, high identifier 0, then a 32-bit length, which is exactly what
// SubfieldWalker::next reads back.
void appendSubfield(std::string& block, uint16_t id, std::string_view data) {
  unsigned char head[kSubfieldHeaderSize];
  put16(head, id);
  put16(head + 2, 0);
  put32(head + 4, static_cast<uint32_t>(data.size()));
  block.append(reinterpret_cast<const char*>(head), sizeof head);
  block.append(data);
}

SubfieldWalker::Step SubfieldWalker::next(uint16_t& id, std::string_view& data) {
  if (position_ >= block_.size()) return Step::End;
  // Example: 5 bytes left gives Corrupt. position_ is not advanced on Corrupt, so later calls
  // report Corrupt again.
  if (block_.size() - position_ < kSubfieldHeaderSize) return Step::Corrupt;
  const auto* head = reinterpret_cast<const unsigned char*>(block_.data() + position_);
  id = get16(head);
  uint32_t length = get32(head + 4);
  size_t start = position_ + kSubfieldHeaderSize;
  // Compared against the space left rather than as start + length, so a huge stored length cannot
  // wrap around size_t.
  if (length > block_.size() - start) return Step::Corrupt;
  data = block_.substr(start, length);
  position_ = start + length;
  return Step::Field;
}

}  // namespace vt::jam
