// JSON output that keeps every byte: each byte of a text is written as the
// code point U+0000-U+00FF of the same value, escaped, so the output is plain
// ASCII and a reader gets the stored bytes back by taking each code point as
// one byte.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vt {

// The text as a JSON string literal, quotes included.
std::string jsonString(std::string_view bytes);

// Builds one JSON object, keys in the order they are added.
class JsonObject {
 public:
  JsonObject& text(std::string_view key, std::string_view value);
  JsonObject& number(std::string_view key, int64_t value);
  JsonObject& null(std::string_view key);
  JsonObject& texts(std::string_view key, const std::vector<std::string>& values);
  JsonObject& numbers(std::string_view key, const std::vector<uint32_t>& values);
  std::string str() const { return body_ + "}"; }

 private:
  void key(std::string_view name);
  std::string body_ = "{";
};

}  // namespace vt
