// Builds the binary language file from its readable source.
//
//   make_language <source.txt> <veltrm.lng>
//
// Source lines:
//   # comment                       (also empty lines)
//   colour <index> <fg> on <bg>     a colour-table entry (colour names or 0..15)
//   frame <index> none|single|double  a frame-style entry
//   <number> <text>                 text number N; escapes \b \t \n \r \\ \xHH,
//                                   and \s for a space at either end
// Every colour index 1..128 must be given once; texts may have gaps.
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "base/crc32.h"

namespace {

constexpr int kRevision = 9;
constexpr size_t kMaxText = 249;

const char* const kColourNames[] = {"black", "blue",  "green", "cyan",   "red",    "magenta",
                                    "brown", "lgrey", "dgrey", "lblue",  "lgreen", "lcyan",
                                    "lred",  "lmagenta", "yellow", "white"};

int colourNumber(const std::string& word) {
  for (int i = 0; i < 16; ++i) {
    if (word == kColourNames[i]) return i;
  }
  if (!word.empty() && word.find_first_not_of("0123456789") == std::string::npos && word.size() < 3) {
    int n = std::stoi(word);
    if (n < 16) return n;
  }
  return -1;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool unescape(const std::string& in, std::string& out, std::string& error) {
  out.clear();
  for (size_t i = 0; i < in.size(); ++i) {
    if (in[i] != '\\') {
      out += in[i];
      continue;
    }
    if (++i >= in.size()) {
      error = "backslash at the end of the text";
      return false;
    }
    switch (in[i]) {
      case 'b': out += '\b'; break;
      case 't': out += '\t'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 's': out += ' '; break;
      case '\\': out += '\\'; break;
      case 'x': {
        int hi = i + 1 < in.size() ? hexDigit(in[i + 1]) : -1;
        int lo = i + 2 < in.size() ? hexDigit(in[i + 2]) : -1;
        if (hi < 0 || lo < 0) {
          error = "\\x needs two hex digits";
          return false;
        }
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
        break;
      }
      default:
        error = std::string("unknown escape \\") + in[i];
        return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_language <source.txt> <veltrm.lng>\n");
    return 2;
  }
  std::ifstream source(argv[1], std::ios::binary);
  if (!source) {
    std::fprintf(stderr, "make_language: cannot open %s\n", argv[1]);
    return 1;
  }
  std::map<int, std::string> texts;
  std::array<int, 129> colours;
  colours.fill(-1);
  std::string line;
  int lineNumber = 0;
  int errors = 0;
  auto fail = [&](const std::string& message) {
    std::fprintf(stderr, "%s:%d: %s\n", argv[1], lineNumber, message.c_str());
    ++errors;
  };
  while (std::getline(source, line)) {
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    if (line.rfind("colour ", 0) == 0 || line.rfind("frame ", 0) == 0) {
      std::istringstream words(line);
      std::string kind, a, b, on, c;
      int index = 0;
      words >> kind >> index >> a;
      if (index < 1 || index > 128) {
        fail("colour index outside 1..128");
        continue;
      }
      if (colours[static_cast<size_t>(index)] >= 0) {
        fail("colour index " + std::to_string(index) + " given twice");
        continue;
      }
      if (kind == "frame") {
        int style = a == "none" ? 0 : a == "single" ? 1 : a == "double" ? 2 : -1;
        if (style < 0) {
          fail("frame style must be none, single or double");
          continue;
        }
        colours[static_cast<size_t>(index)] = style;
      } else {
        words >> on >> c;
        int fg = colourNumber(a), bg = colourNumber(c);
        if (fg < 0 || bg < 0 || on != "on") {
          fail("colour line must read: colour <index> <fg> on <bg>");
          continue;
        }
        colours[static_cast<size_t>(index)] = fg + 16 * bg;
      }
      continue;
    }
    size_t space = line.find(' ');
    std::string number = line.substr(0, space);
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos ||
        number.size() > 5) {
      fail("a line must start with a text number, 'colour' or 'frame'");
      continue;
    }
    int n = std::stoi(number);
    std::string text, error;
    if (!unescape(space == std::string::npos ? "" : line.substr(space + 1), text, error)) {
      fail(error);
      continue;
    }
    if (text.empty()) {
      fail("text " + number + " is empty");
      continue;
    }
    if (text.size() > kMaxText) {
      fail("text " + number + " is longer than 249 bytes");
      continue;
    }
    if (!texts.emplace(n, text).second) fail("text " + number + " given twice");
  }
  for (int i = 1; i <= 128; ++i) {
    if (colours[static_cast<size_t>(i)] < 0) {
      std::fprintf(stderr, "%s: colour index %d is missing\n", argv[1], i);
      ++errors;
    }
  }
  if (errors > 0) return 1;

  std::vector<uint8_t> file(146, 0);
  const char signature[8] = {'V', 'T', 'L', 'N', 'G', '\r', '\n', 0x1A};
  std::copy(signature, signature + 8, file.begin());
  file[8] = kRevision & 0xFF;
  file[9] = 0;
  for (int i = 1; i <= 128; ++i) file[static_cast<size_t>(9 + i)] = static_cast<uint8_t>(colours[static_cast<size_t>(i)]);
  // Stamp 0: the editor stamps the file when it first loads it.
  uint32_t crc = vt::crc32Update(vt::kCrc32Start, &file[138], 4);
  int last = texts.empty() ? -1 : texts.rbegin()->first;
  for (int n = 0; n <= last; ++n) {
    auto it = texts.find(n);
    std::string text = it == texts.end() ? std::string() : it->second;
    file.push_back(static_cast<uint8_t>(text.size()));
    file.insert(file.end(), text.begin(), text.end());
    crc = vt::crc32Update(crc, text.data(), text.size());
  }
  for (int i = 0; i < 4; ++i) file[142 + static_cast<size_t>(i)] = static_cast<uint8_t>(crc >> (8 * i));

  std::string temporary = std::string(argv[2]) + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    if (!out) {
      std::fprintf(stderr, "make_language: cannot write %s\n", temporary.c_str());
      return 1;
    }
  }
  if (std::rename(temporary.c_str(), argv[2]) != 0) {
    std::fprintf(stderr, "make_language: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
