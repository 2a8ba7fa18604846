// printf-style formatting of texts that come from a file (the language file):
// each conversion is checked against the argument the caller passes, so a
// translated text with a wrong conversion can never read a missing or wrongly
// typed argument.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>

namespace vt {

// One argument of a checked format: an integer, a floating-point number or a
// text. Integers match d i u o x X c; numbers match e f g a (any case); texts
// match s.
class FormatArg {
 public:
  enum class Kind : uint8_t { Integer, Number, Text };

  template <class T, std::enable_if_t<std::is_integral_v<T>, int> = 0>
  FormatArg(T value)  // NOLINT(google-explicit-constructor)
      : kind_(Kind::Integer),
        integer_(static_cast<int64_t>(value)),
        isUnsigned_(std::is_unsigned_v<T>) {}
  FormatArg(double value) : kind_(Kind::Number), number_(value) {}             // NOLINT
  FormatArg(const char* text) : kind_(Kind::Text), text_(text ? text : "") {}  // NOLINT
  FormatArg(std::string_view text) : kind_(Kind::Text), text_(text) {}         // NOLINT
  FormatArg(const std::string& text) : kind_(Kind::Text), text_(text) {}       // NOLINT

  Kind kind() const { return kind_; }
  int64_t integer() const { return integer_; }
  bool isUnsigned() const { return isUnsigned_; }
  double number() const { return number_; }
  std::string_view text() const { return text_; }

 private:
  Kind kind_;
  int64_t integer_ = 0;
  bool isUnsigned_ = false;
  double number_ = 0;
  std::string_view text_;
};

// The kind of argument each conversion of a format asks for, in order (a `*`
// width or precision asks for an Integer). False when the format holds a
// conversion that is never allowed (%n, %p, an unknown letter, a cut-off
// conversion at the end).
bool formatConversions(std::string_view format, std::string* kinds);

// True when the arguments match the conversions in count and kind.
bool formatMatches(std::string_view format, std::initializer_list<FormatArg> args);

// The formatted text; on any mismatch the format itself, unformatted.
std::string formatChecked(std::string_view format, std::initializer_list<FormatArg> args);

}  // namespace vt
