#include "config/text_format.h"

#include <cstdio>
#include <vector>

namespace vt {

namespace {

// One piece of a parsed format: literal text, or one conversion with the
// position of its arguments.
struct Conversion {
  size_t begin = 0;  // offset of '%'
  size_t end = 0;    // one past the conversion letter
  bool starWidth = false;
  bool starPrecision = false;
  char letter = 0;
};

constexpr const char* kFlags = "-+ #0'";

// Parses format into its conversions; false on a forbidden or broken one.
bool parseFormat(std::string_view format, std::vector<Conversion>& out) {
  size_t i = 0;
  while (i < format.size()) {
    if (format[i] != '%') {
      ++i;
      continue;
    }
    Conversion c;
    c.begin = i++;
    if (i < format.size() && format[i] == '%') {
      ++i;
      continue;  // a literal percent sign
    }
    while (i < format.size() && std::string_view(kFlags).find(format[i]) != std::string_view::npos) ++i;
    if (i < format.size() && format[i] == '*') {
      c.starWidth = true;
      ++i;
    } else {
      while (i < format.size() && format[i] >= '0' && format[i] <= '9') ++i;
    }
    if (i < format.size() && format[i] == '.') {
      ++i;
      if (i < format.size() && format[i] == '*') {
        c.starPrecision = true;
        ++i;
      } else {
        while (i < format.size() && format[i] >= '0' && format[i] <= '9') ++i;
      }
    }
    // Length modifiers are accepted and ignored: every integer is formatted
    // from 64 bits.
    while (i < format.size() && std::string_view("hlLqjzt").find(format[i]) != std::string_view::npos) {
      ++i;
    }
    if (i >= format.size()) return false;
    c.letter = format[i++];
    if (std::string_view("diuoxXcsfFeEgGaA").find(c.letter) == std::string_view::npos) return false;
    c.end = i;
    out.push_back(c);
  }
  return true;
}

char kindOf(char letter) {
  switch (letter) {
    case 's':
      return 's';
    case 'f': case 'F': case 'e': case 'E': case 'g': case 'G': case 'a': case 'A':
      return 'f';
    default:
      return 'i';
  }
}

bool argumentFits(char kind, const FormatArg& arg) {
  switch (kind) {
    case 's':
      return arg.kind() == FormatArg::Kind::Text;
    case 'f':
      return arg.kind() == FormatArg::Kind::Number;
    default:
      return arg.kind() == FormatArg::Kind::Integer;
  }
}

// The conversion's text without its length modifiers, the `*`s replaced by
// the given numbers, and the letter's own modifier for 64-bit values.
std::string singleConversion(std::string_view format, const Conversion& c, int width, int precision) {
  std::string conversion;
  for (size_t i = c.begin; i + 1 < c.end; ++i) {
    char ch = format[i];
    if (std::string_view("hlLqjzt").find(ch) != std::string_view::npos) continue;
    if (ch == '*') {
      bool isPrecision = i > c.begin && format[i - 1] == '.';
      conversion += std::to_string(isPrecision ? precision : width);
      continue;
    }
    conversion += ch;
  }
  if (kindOf(c.letter) == 'i' && c.letter != 'c') conversion += "ll";
  conversion += c.letter;
  return conversion;
}

}  // namespace

bool formatConversions(std::string_view format, std::string* kinds) {
  std::vector<Conversion> conversions;
  if (!parseFormat(format, conversions)) return false;
  if (kinds) {
    kinds->clear();
    for (const Conversion& c : conversions) {
      if (c.starWidth) *kinds += 'i';
      if (c.starPrecision) *kinds += 'i';
      *kinds += kindOf(c.letter);
    }
  }
  return true;
}

bool formatMatches(std::string_view format, std::initializer_list<FormatArg> args) {
  std::string kinds;
  if (!formatConversions(format, &kinds) || kinds.size() != args.size()) return false;
  size_t i = 0;
  for (const FormatArg& arg : args) {
    if (!argumentFits(kinds[i++], arg)) return false;
  }
  return true;
}

std::string formatChecked(std::string_view format, std::initializer_list<FormatArg> args) {
  if (!formatMatches(format, args)) return std::string(format);
  std::vector<Conversion> conversions;
  parseFormat(format, conversions);
  const FormatArg* arg = args.begin();
  std::string out;
  size_t pos = 0;
  for (const Conversion& c : conversions) {
    // Literal text before the conversion, with %% turned into %.
    for (size_t i = pos; i < c.begin; ++i) {
      out += format[i];
      if (format[i] == '%') ++i;
    }
    pos = c.end;
    int width = 0, precision = 0;
    if (c.starWidth) width = static_cast<int>((arg++)->integer());
    if (c.starPrecision) precision = static_cast<int>((arg++)->integer());
    // Keep absurd widths from a file from allocating huge strings.
    if (width > 1000) width = 1000;
    if (width < -1000) width = -1000;
    if (precision > 1000) precision = 1000;
    std::string conversion = singleConversion(format, c, width, precision);
    const FormatArg& value = *arg++;
    std::vector<char> buffer(64);
    for (;;) {
      int n = 0;
      switch (kindOf(c.letter)) {
        case 's': {
          std::string text(value.text());
          n = std::snprintf(buffer.data(), buffer.size(), conversion.c_str(), text.c_str());
          break;
        }
        case 'f':
          n = std::snprintf(buffer.data(), buffer.size(), conversion.c_str(), value.number());
          break;
        default:
          if (c.letter == 'c') {
            n = std::snprintf(buffer.data(), buffer.size(), conversion.c_str(),
                              static_cast<int>(value.integer()));
          } else if (c.letter == 'd' || c.letter == 'i') {
            n = std::snprintf(buffer.data(), buffer.size(), conversion.c_str(),
                              static_cast<long long>(value.integer()));
          } else {
            // Unsigned conversions of a signed 32-bit value show its 32-bit
            // pattern, as a C printf of an int would.
            unsigned long long u = static_cast<unsigned long long>(value.integer());
            if (!value.isUnsigned() && value.integer() < 0 && value.integer() >= INT32_MIN) {
              u = static_cast<uint32_t>(value.integer());
            }
            n = std::snprintf(buffer.data(), buffer.size(), conversion.c_str(), u);
          }
          break;
      }
      if (n < 0) return std::string(format);
      if (static_cast<size_t>(n) < buffer.size()) {
        out.append(buffer.data(), static_cast<size_t>(n));
        break;
      }
      buffer.resize(static_cast<size_t>(n) + 1);
    }
  }
  for (size_t i = pos; i < format.size(); ++i) {
    out += format[i];
    if (format[i] == '%') ++i;
  }
  return out;
}

}  // namespace vt
