// The help file veltrm.hlp on disk (all fields little-endian):
//
//   offset 0   4 bytes  magic "VTHF"
//          4   4        offset of the topic index
//          8   2        number of topics
//         10   2        number of index entries
//         12   ...      topic records, one after another
//   index offset        index entries, 6 bytes each
//
// Index entry: 4-byte offset of a topic record, 2-byte topic number.
// Topic record: 2-byte text length L, L bytes of text (lines ended by a line
// feed, no terminating zero), 2-byte topic number, 2-byte reference count N,
// then N cross references of 6 bytes: target topic (2), offset of the
// reference in the text (2), its length (2).
//
// A help text names an editor command between two bytes 0x80; the viewer
// shows the keys bound to it there instead.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vt::help {

inline constexpr char kMagic[4] = {'V', 'T', 'H', 'F'};
inline constexpr size_t kHeaderSize = 12;
inline constexpr size_t kIndexEntrySize = 6;
inline constexpr size_t kReferenceSize = 6;
// The length field before a topic's text, and the number and reference count
// after it.
inline constexpr size_t kTopicLengthSize = 2;
inline constexpr size_t kTopicTrailerSize = 4;
inline constexpr uint8_t kCommandMarker = 0x80;
// Every count and length of the format is a 16-bit field.
inline constexpr size_t kMaxTextLength = 0xFFFF;
inline constexpr size_t kMaxReferences = 0xFFFF;
inline constexpr size_t kMaxTopics = 0xFFFF;

struct FileHeader {
  uint32_t indexOffset = 0;
  uint16_t topicCount = 0;
  uint16_t entryCount = 0;
};

struct IndexEntry {
  uint32_t offset = 0;
  uint16_t topic = 0;
};

struct CrossReference {
  uint16_t target = 0;  // topic the reference leads to
  uint16_t offset = 0;  // of its first character in the topic text
  uint16_t length = 0;  // in characters
};

// The fixed fields of a topic record that follow its text.
struct TopicTrailer {
  uint16_t topic = 0;
  uint16_t referenceCount = 0;
};

void encodeHeader(const FileHeader& header, unsigned char* out);
// False when the magic is not "VTHF".
bool decodeHeader(const unsigned char* in, FileHeader& header);

void encodeIndexEntry(const IndexEntry& entry, unsigned char* out);
IndexEntry decodeIndexEntry(const unsigned char* in);

void encodeReference(const CrossReference& reference, unsigned char* out);
CrossReference decodeReference(const unsigned char* in);

void encodeTrailer(const TopicTrailer& trailer, unsigned char* out);
TopicTrailer decodeTrailer(const unsigned char* in);

// One topic as the producer writes it.
struct TopicRecord {
  uint16_t number = 0;
  std::string text;
  std::vector<CrossReference> references;
};

// The whole file for the topics, in their order, with an index entry for
// each. False (and a reason) when a topic's text or reference count does not
// fit its 16-bit field, there are too many topics, or a reference lies
// outside its text.
bool encodeHelpFile(const std::vector<TopicRecord>& topics, std::string& file, std::string& error);

}  // namespace vt::help
