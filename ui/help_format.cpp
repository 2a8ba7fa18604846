/*
 * Converts the help file's fixed-size fields to and from little-endian bytes, and builds a whole
 * file in memory from a list of topic records. Each encode function writes into a buffer the
 * caller provides, and each decode function reads one, with offsets as laid out in help_format.h.
 * encodeHelpFile writes a zeroed header first, then each topic record while collecting index
 * entries, then the index, and finally writes the real header over the zeros once the index offset
 * is known.
 */
#include "ui/help_format.h"

#include <cstring>

#include "base/little_endian.h"

namespace vt::help {

void encodeHeader(const FileHeader& header, unsigned char* out) {
  std::memcpy(out, kMagic, 4);
  storeLe32(out + 4, header.indexOffset);
  storeLe16(out + 8, header.topicCount);
  storeLe16(out + 10, header.entryCount);
}

bool decodeHeader(const unsigned char* in, FileHeader& header) {
  // Only the magic is checked here. Offsets and counts are left for the reader to check against
  // the file size.
  if (std::memcmp(in, kMagic, 4) != 0) return false;
  header.indexOffset = loadLe32(in + 4);
  header.topicCount = loadLe16(in + 8);
  header.entryCount = loadLe16(in + 10);
  return true;
}

void encodeIndexEntry(const IndexEntry& entry, unsigned char* out) {
  storeLe32(out, entry.offset);
  storeLe16(out + 4, entry.topic);
}

IndexEntry decodeIndexEntry(const unsigned char* in) {
  return IndexEntry{loadLe32(in), loadLe16(in + 4)};
}

void encodeReference(const CrossReference& reference, unsigned char* out) {
  storeLe16(out, reference.target);
  storeLe16(out + 2, reference.offset);
  storeLe16(out + 4, reference.length);
}

CrossReference decodeReference(const unsigned char* in) {
  return CrossReference{loadLe16(in), loadLe16(in + 2), loadLe16(in + 4)};
}

void encodeTrailer(const TopicTrailer& trailer, unsigned char* out) {
  storeLe16(out, trailer.topic);
  storeLe16(out + 2, trailer.referenceCount);
}

TopicTrailer decodeTrailer(const unsigned char* in) {
  return TopicTrailer{loadLe16(in), loadLe16(in + 2)};
}

namespace {

void appendBytes(std::string& file, const unsigned char* bytes, size_t count) {
  file.append(reinterpret_cast<const char*>(bytes), count);
}

}  // namespace

bool encodeHelpFile(const std::vector<TopicRecord>& topics, std::string& file, std::string& error) {
  // Cleared first, so on a false return the file holds a partial image and must not be used.
  file.clear();
  if (topics.size() > kMaxTopics) {
    error = "more than " + std::to_string(kMaxTopics) + " topics";
    return false;
  }
  // A placeholder so that the first record starts at offset 12. The real header is written at the
  // end.
  file.assign(kHeaderSize, '\0');
  std::vector<IndexEntry> index;
  for (const TopicRecord& topic : topics) {
    const std::string name = "topic " + std::to_string(topic.number);
    if (topic.text.size() > kMaxTextLength) {
      error = name + ": the text is " + std::to_string(topic.text.size()) +
              " bytes long, more than " + std::to_string(kMaxTextLength);
      return false;
    }
    if (topic.references.size() > kMaxReferences) {
      error = name + ": more than " + std::to_string(kMaxReferences) + " references";
      return false;
    }
    for (const CrossReference& reference : topic.references) {
      if (size_t{reference.offset} + reference.length > topic.text.size()) {
        error = name + ": a reference lies outside the text";
        return false;
      }
    }
    // Checked before this record's offset is stored, so every index offset fits the 32-bit field.
    // A record itself adds at most about 390 KiB, and the final check covers the last one.
    if (file.size() > UINT32_MAX) {
      error = "the file grows beyond 4 GiB";
      return false;
    }
    // The index entry records where this topic's length field starts. For example, one topic with
    // a 5-byte text and one reference starts at 12 and takes 2 + 5 + 4 + 6 = 17 bytes, so the
    // index starts at 29 and the file is 35 bytes.
    index.push_back(IndexEntry{static_cast<uint32_t>(file.size()), topic.number});

    unsigned char field[kReferenceSize];
    storeLe16(field, static_cast<uint16_t>(topic.text.size()));
    appendBytes(file, field, kTopicLengthSize);
    file += topic.text;
    encodeTrailer(TopicTrailer{topic.number, static_cast<uint16_t>(topic.references.size())},
                  field);
    appendBytes(file, field, kTopicTrailerSize);
    for (const CrossReference& reference : topic.references) {
      encodeReference(reference, field);
      appendBytes(file, field, kReferenceSize);
    }
  }
  // Written as a subtraction so that the index's end offset cannot wrap around 32 bits.
  if (file.size() > UINT32_MAX - index.size() * kIndexEntrySize) {
    error = "the file grows beyond 4 GiB";
    return false;
  }
  FileHeader header;
  header.indexOffset = static_cast<uint32_t>(file.size());
  // Both counts equal topics.size(), which was limited to 0xFFFF above, so neither cast truncates.
  header.topicCount = static_cast<uint16_t>(topics.size());
  header.entryCount = static_cast<uint16_t>(index.size());
  for (const IndexEntry& entry : index) {
    unsigned char bytes[kIndexEntrySize];
    encodeIndexEntry(entry, bytes);
    appendBytes(file, bytes, kIndexEntrySize);
  }
  // Overwrites the 12 zero bytes reserved at the start.
  encodeHeader(header, reinterpret_cast<unsigned char*>(file.data()));
  return true;
}

}  // namespace vt::help
