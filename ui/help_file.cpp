/*
 * Reads the help file through byte offsets alone: a header, an index of topic offsets, and topic
 * records, with every field decoded by the functions of ui/help_format. readIndex must succeed
 * before loadTopic can find any topic, because loadTopic only searches index_ and a topic it
 * cannot find counts as a failure. Any failed read or check raises the shared error count, and
 * every later readIndex or loadTopic call then fails at once. A loaded topic becomes a THelpTopic,
 * which splits its text into lines and keeps each cross reference on the line that holds it.
 */
#include "ui/help_file.h"

#include "base/file_access.h"
#include "base/little_endian.h"

namespace vt {

THelpTopic::THelpTopic(uint16_t number, std::string text,
                       const std::vector<help::CrossReference>& references)
    : number_(number), text_(std::move(text)) {
  // Each line runs up to its line feed but leaves the feed out. For example, "ab\ncd\n" gives the
  // lines {0,2} and {3,2}.
  size_t start = 0;
  for (size_t feed = text_.find('\n'); feed != std::string::npos; feed = text_.find('\n', start)) {
    lines_.push_back(Line{start, feed - start});
    start = feed + 1;
  }
  for (const help::CrossReference& reference : references) {
    size_t end = size_t{reference.offset} + reference.length;
    for (size_t i = 0; i < lines_.size(); ++i) {
      const Line& line = lines_[i];
      if (reference.offset >= line.start && end <= line.start + line.length) {
        references_.push_back(
            Reference{reference.target, reference.offset, reference.length, static_cast<int>(i)});
        break;
      }
    }
  }
}

// Out-of-range indexes give an empty view instead of failing. The view points into text_, so it is
// valid only while this topic lives.
std::string_view THelpTopic::line(int index) const {
  if (index < 0 || index >= lineCount()) return {};
  const Line& line = lines_[static_cast<size_t>(index)];
  return std::string_view(text_).substr(line.start, line.length);
}

THelpFile::THelpFile(std::string_view path) : THelpFile(openRegularFile(path, "rb")) {}

THelpFile::THelpFile(std::unique_ptr<platform::File> file) : file_(std::move(file)) {
  if (!file_) {
    errors_ = 1;
    return;
  }
  size_ = file_->length();
  // A negative length from the platform file marks the object unusable from the start.
  if (size_ < 0) failed();
}

bool THelpFile::fits(int64_t position, size_t size) const {
  // Works by subtraction, so position + size is never computed and cannot overflow. For example,
  // with size_ 100 and position 98, a size of 2 fits and a size of 3 does not.
  return position >= 0 && position <= size_ && static_cast<uint64_t>(size_ - position) >= size;
}

bool THelpFile::readExactly(int64_t position, void* buffer, size_t size) {
  return fits(position, size) && file_->readAt(position, buffer, size) == size;
}

bool THelpFile::readIndex() {
  if (errors_ != 0) return false;
  if (indexRead_) return true;
  // Set before the reads, so a later call never repeats them. After a failure, the error check
  // above returns false first.
  indexRead_ = true;
  unsigned char bytes[help::kHeaderSize];
  help::FileHeader header;
  if (!readExactly(0, bytes, sizeof bytes) || !help::decodeHeader(bytes, header)) {
    return failed();
  }
  // The whole index must lie inside the file before it is allocated.
  const size_t indexSize = size_t{header.entryCount} * help::kIndexEntrySize;
  if (!fits(header.indexOffset, indexSize)) return failed();
  std::vector<unsigned char> raw(indexSize);
  if (!readExactly(header.indexOffset, raw.data(), raw.size())) return failed();
  index_.reserve(header.entryCount);
  // index_ keeps file order. loadTopic takes the first entry with a matching number, so later
  // duplicates are never reached.
  for (size_t i = 0; i < header.entryCount; ++i) {
    index_.push_back(help::decodeIndexEntry(&raw[i * help::kIndexEntrySize]));
  }
  return true;
}

std::unique_ptr<THelpTopic> THelpFile::loadTopic(int number) {
  if (errors_ != 0) return nullptr;
  const help::IndexEntry* entry = nullptr;
  for (const help::IndexEntry& candidate : index_) {
    if (candidate.topic == number) {
      entry = &candidate;
      break;
    }
  }
  if (entry == nullptr) {
    failed();
    return nullptr;
  }
  int64_t position = entry->offset;
  // The buffer is sized for the largest fixed field (6 bytes) and is reused for the 2-byte length
  // and the 4-byte trailer.
  unsigned char field[help::kReferenceSize];
  if (!readExactly(position, field, help::kTopicLengthSize)) {
    failed();
    return nullptr;
  }
  position += help::kTopicLengthSize;
  const size_t length = loadLe16(field);
  // Checked against the file before anything is allocated.
  if (!fits(position, length)) {
    failed();
    return nullptr;
  }
  std::string text(length, '\0');
  if (!readExactly(position, text.data(), length)) {
    failed();
    return nullptr;
  }
  position += static_cast<int64_t>(length);
  if (!readExactly(position, field, help::kTopicTrailerSize)) {
    failed();
    return nullptr;
  }
  position += help::kTopicTrailerSize;
  const help::TopicTrailer trailer = help::decodeTrailer(field);
  std::vector<help::CrossReference> references;
  // This 32-bit product is small enough not to overflow, yet it is still checked against the file
  // before the vector is allocated.
  const size_t referenceBytes = size_t{trailer.referenceCount} * help::kReferenceSize;
  if (!fits(position, referenceBytes)) {
    failed();
    return nullptr;
  }
  std::vector<unsigned char> raw(referenceBytes);
  if (!readExactly(position, raw.data(), referenceBytes)) {
    failed();
    return nullptr;
  }
  references.reserve(trailer.referenceCount);
  for (size_t i = 0; i < trailer.referenceCount; ++i) {
    help::CrossReference reference = help::decodeReference(&raw[i * help::kReferenceSize]);
    // References are checked only against the text length. One that crosses a line feed passes
    // here, and THelpTopic leaves it out.
    if (size_t{reference.offset} + reference.length > length) {
      failed();
      return nullptr;
    }
    references.push_back(reference);
  }
  // The topic's number comes from its trailer, which need not equal the number that was asked for.
  return std::make_unique<THelpTopic>(trailer.topic, std::move(text), references);
}

}  // namespace vt
