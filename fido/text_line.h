// Message text as a doubly-linked list of lines. Each line owns its text,
// which ends in a line feed; the list owns its lines. Lines the list lets go
// of are kept (a bounded number, with their text's room) for the next ones:
// reading message after message then allocates next to nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace vt {

struct TextLine {
  std::string text;     // the line's bytes followed by a line feed
  bool hidden = false;  // the reader hides kludge and mail header lines
  uint8_t mark = 0;     // free for the reader and the editor
  TextLine* prev = nullptr;
  TextLine* next = nullptr;
};

class TextLineList {
 public:
  TextLineList() = default;
  ~TextLineList() {
    clear();
    while (spare_ != nullptr) delete std::exchange(spare_, spare_->next);
  }
  TextLineList(const TextLineList&) = delete;
  TextLineList& operator=(const TextLineList&) = delete;
  TextLineList(TextLineList&& other) noexcept { take(other); }
  TextLineList& operator=(TextLineList&& other) noexcept {
    if (this != &other) {
      clear();
      take(other);
    }
    return *this;
  }

  TextLine* first() const { return first_; }
  TextLine* last() const { return last_; }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

  // Adds a line at the end; the text is taken as given (callers add the line
  // feed).
  TextLine* append(std::string text) { return insertAfter(last_, std::move(text)); }
  // Adds a line of these bytes followed by a line feed, in the room of a
  // line let go of before when there is one.
  TextLine* appendLine(std::string_view bytes) {
    TextLine* line = newLine();
    line->text.reserve(bytes.size() + 1);
    line->text.append(bytes);
    line->text += '\n';
    link(last_, line);
    return line;
  }

  // Inserts a line after `where`; at the front when `where` is null.
  TextLine* insertAfter(TextLine* where, std::string text) {
    TextLine* line = newLine();
    line->text = std::move(text);
    link(where, line);
    return line;
  }

  // Unlinks and frees one line of this list.
  void remove(TextLine* line) {
    if (line == nullptr) return;
    (line->prev != nullptr ? line->prev->next : first_) = line->next;
    (line->next != nullptr ? line->next->prev : last_) = line->prev;
    release(line);
    --size_;
  }

  void clear() {
    TextLine* line = first_;
    while (line != nullptr) {
      TextLine* next = line->next;
      release(line);
      line = next;
    }
    first_ = last_ = nullptr;
    size_ = 0;
  }

  // Range-for over the lines.
  class Iterator {
   public:
    explicit Iterator(TextLine* line) : line_(line) {}
    TextLine& operator*() const { return *line_; }
    TextLine* operator->() const { return line_; }
    Iterator& operator++() {
      line_ = line_->next;
      return *this;
    }
    bool operator==(const Iterator& other) const { return line_ == other.line_; }
    bool operator!=(const Iterator& other) const { return line_ != other.line_; }

   private:
    TextLine* line_;
  };
  Iterator begin() const { return Iterator(first_); }
  Iterator end() const { return Iterator(nullptr); }

 private:
  // At most this many lines are kept for reuse, and only those whose text
  // takes little room.
  static constexpr size_t kMaxSpares = 4096;
  static constexpr size_t kMaxSpareText = 1024;

  TextLine* newLine() {
    if (spare_ == nullptr) return new TextLine;
    TextLine* line = std::exchange(spare_, spare_->next);
    --spares_;
    line->hidden = false;
    line->mark = 0;
    return line;
  }

  void release(TextLine* line) {
    if (spares_ >= kMaxSpares || line->text.capacity() > kMaxSpareText) {
      delete line;
      return;
    }
    line->text.clear();
    line->prev = nullptr;
    line->next = spare_;
    spare_ = line;
    ++spares_;
  }

  // Links a new line in after `where`; at the front when `where` is null.
  void link(TextLine* where, TextLine* line) {
    line->prev = where;
    line->next = where != nullptr ? where->next : first_;
    if (line->next != nullptr) {
      line->next->prev = line;
    } else {
      last_ = line;
    }
    if (where != nullptr) {
      where->next = line;
    } else {
      first_ = line;
    }
    ++size_;
  }

  void take(TextLineList& other) {
    first_ = std::exchange(other.first_, nullptr);
    last_ = std::exchange(other.last_, nullptr);
    size_ = std::exchange(other.size_, 0);
  }

  TextLine* first_ = nullptr;
  TextLine* last_ = nullptr;
  size_t size_ = 0;
  TextLine* spare_ = nullptr;  // lines kept for reuse, linked by next
  size_t spares_ = 0;
};

}  // namespace vt
