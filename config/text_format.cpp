#include "config/text_format.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace vt {

namespace {

// One piece of a parsed format: literal text, or one conversion with the
// position of its arguments.
struct Conversion {
  size_t begin = 0;  // offset of '%'
  size_t end = 0;    // one past the conversion letter
  std::string flags;
  bool starWidth = false;
  bool starPrecision = false;
  int width = -1;      // a written width, capped; -1 when none
  int precision = -1;  // a written precision, capped; -1 when none
  char letter = 0;
};

constexpr const char* kFlags = "-+ #0'";

// Widths and precisions, written or passed for a `*`, are capped: a text from
// a file must not make every message it formats allocate a huge string.
constexpr int kMaxWidth = 1000;

// A run of digits as a number that stops growing at kMaxWidth.
int cappedNumber(std::string_view format, size_t& i) {
  int number = 0;
  while (i < format.size() && format[i] >= '0' && format[i] <= '9') {
    number = std::min(number * 10 + (format[i] - '0'), kMaxWidth);
    ++i;
  }
  return number;
}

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
    while (i < format.size() &&
           std::string_view(kFlags).find(format[i]) != std::string_view::npos) {
      c.flags += format[i++];
    }
    if (i < format.size() && format[i] == '*') {
      c.starWidth = true;
      ++i;
    } else if (i < format.size() && format[i] >= '0' && format[i] <= '9') {
      c.width = cappedNumber(format, i);
    }
    if (i < format.size() && format[i] == '.') {
      ++i;
      if (i < format.size() && format[i] == '*') {
        c.starPrecision = true;
        ++i;
      } else {
        c.precision = cappedNumber(format, i);  // "." alone is precision 0
      }
    }
    // Length modifiers are accepted and ignored: every integer is formatted
    // from 64 bits.
    while (i < format.size() &&
           std::string_view("hlLqjzt").find(format[i]) != std::string_view::npos) {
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
    case 'f':
    case 'F':
    case 'e':
    case 'E':
    case 'g':
    case 'G':
    case 'a':
    case 'A':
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

// The conversion rebuilt from its parts: flags, the capped width and
// precision (a negative width is the `-` flag; a negative precision is
// none), no length modifiers but the letter's own one for 64-bit values.
std::string singleConversion(const Conversion& c, int width, int precision) {
  std::string conversion = "%" + c.flags;
  if (c.starWidth || c.width >= 0) {
    if (width < 0) {
      conversion += '-';
      width = -width;
    }
    conversion += std::to_string(width);
  }
  if ((c.starPrecision || c.precision >= 0) && precision >= 0) {
    conversion += '.' + std::to_string(precision);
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
    int64_t width = c.width, precision = c.precision;
    if (c.starWidth) width = (arg++)->integer();
    if (c.starPrecision) precision = (arg++)->integer();
    width = std::clamp<int64_t>(width, -kMaxWidth, kMaxWidth);
    precision = std::clamp<int64_t>(precision, -1, kMaxWidth);
    std::string conversion =
        singleConversion(c, static_cast<int>(width), static_cast<int>(precision));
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
