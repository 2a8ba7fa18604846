// Test helper: reads the JSON that vtbase writes. Strings come back as bytes:
// each code point U+0000-U+00FF is one byte (larger ones make the read fail).
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vt::testing {

// Only the fields that match kind are filled. number holds integers only, and a Bool value records
// just its kind, not true or false.
struct JsonValue {
  enum class Kind { Null, Number, String, Array, Object, Bool };
  Kind kind = Kind::Null;
  int64_t number = 0;
  std::string text;
  std::vector<JsonValue> items;
  std::map<std::string, JsonValue> members;
  // Keys in text order. A repeated key appears here twice, while members keeps its last value.
  std::vector<std::string> keyOrder;

  // Unknown keys, and lookups on a non-object, return one shared Null value, so chained lookups
  // such as v["a"]["b"] need no checks.
  const JsonValue& operator[](const std::string& key) const {
    static const JsonValue missing;
    auto found = members.find(key);
    return found == members.end() ? missing : found->second;
  }
  // Items that are not strings give empty strings; numbers() likewise gives 0 for items that are
  // not numbers.
  std::vector<std::string> texts() const {
    std::vector<std::string> out;
    for (const JsonValue& v : items) out.push_back(v.text);
    return out;
  }
  std::vector<int64_t> numbers() const {
    std::vector<int64_t> out;
    for (const JsonValue& v : items) out.push_back(v.number);
    return out;
  }
};

class JsonReader {
 public:
  // text_ is a view, so the caller's buffer must outlive the reader.
  explicit JsonReader(std::string_view text) : text_(text) {}

  // The whole text as one value; none when it is not valid.
  std::optional<JsonValue> read() {
    // Blanks after the value are allowed; any other trailing byte makes the read fail.
    JsonValue value;
    if (!readValue(value)) return std::nullopt;
    skipBlanks();
    if (pos_ != text_.size()) return std::nullopt;
    return value;
  }

 private:
  void skipBlanks() {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\n' ||
                                   text_[pos_] == '\r' || text_[pos_] == '\t')) {
      ++pos_;
    }
  }
  // Skips blanks first, so take() doubles as the separator and bracket matcher around values.
  bool take(char c) {
    skipBlanks();
    if (pos_ < text_.size() && text_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }
  // Does not skip blanks; readValue has already done so. substr stops at the end, so a short tail
  // simply fails to match.
  bool word(std::string_view w) {
    if (text_.substr(pos_, w.size()) != w) return false;
    pos_ += w.size();
    return true;
  }
  static int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }
  bool readString(std::string& out) {
    if (!take('"')) return false;
    while (pos_ < text_.size()) {
      char c = text_[pos_++];
      if (c == '"') return true;
      if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x80) {
        return false;  // vtbase writes plain ASCII
      }
      if (c != '\\') {
        out += c;
        continue;
      }
      if (pos_ >= text_.size()) return false;
      char e = text_[pos_++];
      switch (e) {
        case '"':
          out += '"';
          break;
        case '\\':
          out += '\\';
          break;
        case '/':
          out += '/';
          break;
        case 'n':
          out += '\n';
          break;
        case 'r':
          out += '\r';
          break;
        case 't':
          out += '\t';
          break;
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        case 'u': {
          if (pos_ + 4 > text_.size()) return false;
          int value = 0;
          for (int i = 0; i < 4; ++i) {
            int h = hexValue(text_[pos_++]);
            if (h < 0) return false;
            value = value * 16 + h;
          }
          if (value > 0xFF) return false;
          out += static_cast<char>(value);
          break;
        }
        default:
          return false;
      }
    }
    return false;
  }
  // Dispatches on the first non-blank character. Empty arrays and objects are accepted, and a
  // trailing comma fails because the next value then starts with a closing bracket.
  bool readValue(JsonValue& value) {
    skipBlanks();
    if (pos_ >= text_.size()) return false;
    char c = text_[pos_];
    if (c == '"') {
      value.kind = JsonValue::Kind::String;
      return readString(value.text);
    }
    if (c == '[') {
      ++pos_;
      value.kind = JsonValue::Kind::Array;
      if (take(']')) return true;
      do {
        JsonValue item;
        if (!readValue(item)) return false;
        value.items.push_back(std::move(item));
      } while (take(','));
      return take(']');
    }
    if (c == '{') {
      ++pos_;
      value.kind = JsonValue::Kind::Object;
      if (take('}')) return true;
      do {
        std::string key;
        skipBlanks();
        if (!readString(key) || !take(':')) return false;
        JsonValue member;
        if (!readValue(member)) return false;
        value.keyOrder.push_back(key);
        value.members[key] = std::move(member);
      } while (take(','));
      return take('}');
    }
    // null leaves kind as Null.
    if (word("null")) return true;
    if (word("true") || word("false")) {
      value.kind = JsonValue::Kind::Bool;
      return true;
    }
    // Anything else is read as an integer: an optional minus, then at least one digit. "-12" gives
    // -12, and "-" alone fails. A fraction or exponent is left unread, so read() fails on it.
    value.kind = JsonValue::Kind::Number;
    bool negative = c == '-';
    if (negative) ++pos_;
    size_t start = pos_;
    while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') {
      value.number = value.number * 10 + (text_[pos_++] - '0');
    }
    if (negative) value.number = -value.number;
    return pos_ > start;
  }

  std::string_view text_;
  size_t pos_ = 0;
};

inline std::optional<JsonValue> parseJson(std::string_view text) {
  return JsonReader(text).read();
}

}  // namespace vt::testing
