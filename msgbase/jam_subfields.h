// JAM subfields: walking the stored block that follows a message header,
// building one, and the translation between subfields and the control and
// trailer lines of the message text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vt::jam {

// Where a subfield goes when the text is read.
enum class LinePlace {
  Header,   // a field of the header record (addresses, names, subject)
  Control,  // a control line ahead of the text
  Trailer,  // a line after the text (SEEN-BY, PATH, Via)
};

// The place of a subfield, and for a line its text (ending in a line feed).
// The data is cut at its first NUL byte; carriage returns and line feeds in it
// become blanks, so that a subfield gives exactly one line.
LinePlace lineFromSubfield(uint16_t id, std::string_view data, std::string& line);
LinePlace placeOfSubfield(uint16_t id);

// The subfield that stores a control line: its identifier and data (the text
// after the recognised prefix up to the first line feed). False for a line
// that is no control line (neither beginning with 0x01 nor with "SEEN-BY: ").
bool subfieldFromControlLine(std::string_view line, uint16_t& id, std::string_view& data);

// Data of a header subfield as a field text: cut at the first NUL byte and at
// maxLength bytes.
std::string fieldText(std::string_view data, size_t maxLength);

// Value of a MSGID or REPLY subfield as its CRC sees it: white space removed
// at both ends.
std::string_view trimmedValue(std::string_view data);

// Appends one subfield (identifier, high identifier 0, length, data).
void appendSubfield(std::string& block, uint16_t id, std::string_view data);

// Walks a block of subfields. Every length is checked against the block.
class SubfieldWalker {
 public:
  enum class Step { Field, End, Corrupt };

  explicit SubfieldWalker(std::string_view block) : block_(block) {}
  // The next subfield; End at the end of the block, Corrupt when a subfield
  // header or its data runs past the block.
  Step next(uint16_t& id, std::string_view& data);

 private:
  std::string_view block_;
  size_t position_ = 0;
};

}  // namespace vt::jam
