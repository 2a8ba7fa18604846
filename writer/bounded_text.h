// A text field of a fixed-size record: it holds at most Size - 1 characters
// (the room a NUL-terminated buffer of Size bytes has), and whatever is put
// into it is cut to that length, so no value can outgrow its field.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

namespace vt {

template <size_t Size>
class BoundedText {
  static_assert(Size >= 1, "a field holds at least its terminator");

 public:
  static constexpr size_t kMaxLength = Size - 1;

  BoundedText() = default;
  BoundedText(std::string_view text) { assign(text); }  // NOLINT(google-explicit-constructor)
  BoundedText& operator=(std::string_view text) {
    assign(text);
    return *this;
  }

  // Keeps the first kMaxLength characters of text.
  void assign(std::string_view text) {
    text_.assign(text.substr(0, std::min(text.size(), kMaxLength)));
  }
  void clear() { text_.clear(); }

  const std::string& str() const { return text_; }
  operator std::string_view() const { return text_; }  // NOLINT(google-explicit-constructor)
  const char* c_str() const { return text_.c_str(); }
  bool empty() const { return text_.empty(); }
  size_t size() const { return text_.size(); }

  friend bool operator==(const BoundedText& a, std::string_view b) { return a.text_ == b; }

 private:
  std::string text_;
};

}  // namespace vt
