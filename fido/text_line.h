// Message text as a doubly-linked list of lines. Each line owns its text,
// which ends in a line feed; the list owns its lines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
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
  ~TextLineList() { clear(); }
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

  // Inserts a line after `where`; at the front when `where` is null.
  TextLine* insertAfter(TextLine* where, std::string text) {
    auto* line = new TextLine;
    line->text = std::move(text);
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
    return line;
  }

  // Unlinks and frees one line of this list.
  void remove(TextLine* line) {
    if (line == nullptr) return;
    (line->prev != nullptr ? line->prev->next : first_) = line->next;
    (line->next != nullptr ? line->next->prev : last_) = line->prev;
    delete line;
    --size_;
  }

  void clear() {
    TextLine* line = first_;
    while (line != nullptr) {
      TextLine* next = line->next;
      delete line;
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
  void take(TextLineList& other) {
    first_ = std::exchange(other.first_, nullptr);
    last_ = std::exchange(other.last_, nullptr);
    size_ = std::exchange(other.size_, 0);
  }

  TextLine* first_ = nullptr;
  TextLine* last_ = nullptr;
  size_t size_ = 0;
};

}  // namespace vt
