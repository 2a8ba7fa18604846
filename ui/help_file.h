// The help file as the viewer reads it: its index, and one topic at a time
// with its text cut into display lines and its cross references placed on
// them. The file is never written. Every length and offset read from it is
// checked against the file's size before anything is allocated or read, so
// a damaged file only makes the object unusable.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file.h"
#include "ui/help_format.h"

namespace vt {

// One topic in memory.
class THelpTopic {
 public:
  struct Reference {
    uint16_t target = 0;
    uint16_t offset = 0;  // in the text
    uint16_t length = 0;
    int line = 0;  // the display line that holds all of it
  };
  struct Line {
    size_t start = 0;  // offset in the text
    size_t length = 0;
  };

  // The text is cut at each line feed; text after the last one is not shown.
  // References are placed on the first line that holds all of them; one that
  // no line holds (it crosses a line feed or lies after the last) is left out.
  THelpTopic(uint16_t number, std::string text,
             const std::vector<help::CrossReference>& references);

  uint16_t number() const { return number_; }
  const std::string& text() const { return text_; }
  const std::vector<Reference>& references() const { return references_; }
  const std::vector<Line>& lines() const { return lines_; }
  int lineCount() const { return static_cast<int>(lines_.size()); }
  std::string_view line(int index) const;

 private:
  uint16_t number_;
  std::string text_;
  std::vector<Line> lines_;
  std::vector<Reference> references_;
};

class THelpFile {
 public:
  // Opens the file for reading as raw bytes. When it cannot be opened, the
  // error count is 1.
  explicit THelpFile(std::string_view path);
  // Over an open file (null counts as a file that cannot be opened).
  explicit THelpFile(std::unique_ptr<platform::File> file);

  // 0 while the file is usable. Every failed read or check adds 1 and the
  // count is never reset: a file that failed once stays unusable.
  int errorCount() const { return errors_; }

  // Reads the header and the index once; true when the error count is 0
  // afterwards. A wrong magic, a short read, or an index that does not lie
  // inside the file adds 1.
  bool readIndex();
  int entryCount() const { return static_cast<int>(index_.size()); }
  const std::vector<help::IndexEntry>& index() const { return index_; }

  // The topic of the first index entry with that number. Null when the error
  // count is not 0 afterwards: it grows by 1 when the topic is not in the
  // index, or its record is short, lies outside the file or has a reference
  // outside its text.
  std::unique_ptr<THelpTopic> loadTopic(int number);

 private:
  // True when size bytes at position lie inside the file.
  bool fits(int64_t position, size_t size) const;
  // size bytes at position, all inside the file; false otherwise.
  bool readExactly(int64_t position, void* buffer, size_t size);
  bool failed() {
    ++errors_;
    return false;
  }

  std::unique_ptr<platform::File> file_;
  int64_t size_ = 0;
  int errors_ = 0;
  bool indexRead_ = false;
  std::vector<help::IndexEntry> index_;
};

}  // namespace vt
