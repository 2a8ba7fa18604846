// Builds the binary language file, and the headers that name its entries,
// from the readable source.
//
//   make_language <source.txt> <veltrm.lng>
//   make_language --names <source.txt> <directory>
//
// The second form writes <directory>/texts.h (enum class Text) and
// <directory>/colours.h (enum class Colour); a header whose contents would
// not change is left alone, so that editing a text rebuilds nothing.
//
// Source lines:
//   # comment                               (also empty lines)
//   colour <index> <Name> <fg> on <bg>      a colour-table entry (colour names or 0..15)
//   frame <index> <Name> none|single|double  a frame-style entry
//   <number> <Name>: <text>                 text number N; escapes \b \t \n \r \\ \xHH,
//                                           and \s for a space at either end
// A name is a capitalised identifier of letters and digits, once per kind.
// Every colour index 1..128 must be given once; texts may have gaps.
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/crc32.h"

namespace {

constexpr int kRevision = 9;
constexpr size_t kMaxText = 249;
constexpr int kColourCount = 128;

const char* const kColourNames[] = {"black", "blue",     "green",  "cyan",  "red",    "magenta",
                                    "brown", "lgrey",    "dgrey",  "lblue", "lgreen", "lcyan",
                                    "lred",  "lmagenta", "yellow", "white"};

struct TextEntry {
  std::string name;
  std::string text;
};

struct ColourEntry {
  std::string name;
  int value = -1;  // attribute byte, or frame style 0..2
  bool frame = false;
};

struct LanguageSource {
  std::map<int, TextEntry> texts;
  std::array<ColourEntry, kColourCount + 1> colours;  // entry 0 unused
};

int colourNumber(const std::string& word) {
  for (int i = 0; i < 16; ++i) {
    if (word == kColourNames[i]) return i;
  }
  if (!word.empty() && word.find_first_not_of("0123456789") == std::string::npos &&
      word.size() < 3) {
    int n = std::stoi(word);
    if (n < 16) return n;
  }
  return -1;
}

bool isName(const std::string& word) {
  if (word.empty() || word.size() > 64 || word[0] < 'A' || word[0] > 'Z') return false;
  for (char c : word) {
    bool letterOrDigit = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    if (!letterOrDigit) return false;
  }
  return true;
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
      case 'b':
        out += '\b';
        break;
      case 't':
        out += '\t';
        break;
      case 'n':
        out += '\n';
        break;
      case 'r':
        out += '\r';
        break;
      case 's':
        out += ' ';
        break;
      case '\\':
        out += '\\';
        break;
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

// Reads and checks the whole source; answers false, having printed every
// problem with its line, when it cannot be used.
bool readSource(const char* path, LanguageSource& source) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "make_language: cannot open %s\n", path);
    return false;
  }
  std::set<std::string> textNames, colourNames;
  std::string line;
  int lineNumber = 0;
  int errors = 0;
  auto fail = [&](const std::string& message) {
    std::fprintf(stderr, "%s:%d: %s\n", path, lineNumber, message.c_str());
    ++errors;
  };
  while (std::getline(in, line)) {
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    if (line.rfind("colour ", 0) == 0 || line.rfind("frame ", 0) == 0) {
      std::istringstream words(line);
      std::string kind, name, a, on, c;
      int index = 0;
      words >> kind >> index >> name >> a;
      if (index < 1 || index > kColourCount) {
        fail("colour index outside 1..128");
        continue;
      }
      ColourEntry& entry = source.colours[static_cast<size_t>(index)];
      if (entry.value >= 0) {
        fail("colour index " + std::to_string(index) + " given twice");
        continue;
      }
      if (!isName(name)) {
        fail("colour " + std::to_string(index) + " needs a name (a capitalised identifier)");
        continue;
      }
      if (!colourNames.insert(name).second) {
        fail("colour name " + name + " given twice");
        continue;
      }
      if (kind == "frame") {
        int style = a == "none" ? 0 : a == "single" ? 1 : a == "double" ? 2 : -1;
        if (style < 0) {
          fail("frame style must be none, single or double");
          continue;
        }
        entry = {name, style, true};
      } else {
        words >> on >> c;
        int fg = colourNumber(a), bg = colourNumber(c);
        if (fg < 0 || bg < 0 || on != "on") {
          fail("colour line must read: colour <index> <Name> <fg> on <bg>");
          continue;
        }
        entry = {name, fg + 16 * bg, false};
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
    size_t colon = space == std::string::npos ? space : line.find(':', space + 1);
    std::string name =
        colon == std::string::npos ? std::string() : line.substr(space + 1, colon - space - 1);
    if (!isName(name)) {
      fail("text " + number + " needs a name: <number> <Name>: <text>");
      continue;
    }
    size_t start = line.find_first_not_of(' ', colon + 1);
    std::string text, error;
    if (!unescape(start == std::string::npos ? "" : line.substr(start), text, error)) {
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
    if (!source.texts.emplace(n, TextEntry{name, text}).second) {
      fail("text " + number + " given twice");
      continue;
    }
    if (!textNames.insert(name).second) fail("text name " + name + " given twice");
  }
  for (int i = 1; i <= kColourCount; ++i) {
    if (source.colours[static_cast<size_t>(i)].value < 0) {
      std::fprintf(stderr, "%s: colour index %d is missing\n", path, i);
      ++errors;
    }
  }
  return errors == 0;
}

// Writes the file under a temporary name and renames it into place.
bool writeFile(const std::string& path, const std::string& contents) {
  std::string temporary = path + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    if (!out) {
      std::fprintf(stderr, "make_language: cannot write %s\n", temporary.c_str());
      return false;
    }
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::fprintf(stderr, "make_language: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

std::string languageFile(const LanguageSource& source) {
  std::string file(146, '\0');
  const char signature[8] = {'V', 'T', 'L', 'N', 'G', '\r', '\n', 0x1A};
  file.replace(0, 8, signature, 8);
  file[8] = static_cast<char>(kRevision & 0xFF);
  file[9] = 0;
  for (int i = 1; i <= kColourCount; ++i) {
    file[static_cast<size_t>(9 + i)] =
        static_cast<char>(source.colours[static_cast<size_t>(i)].value);
  }
  // Stamp 0: the editor stamps the file when it first loads it.
  uint32_t crc = vt::crc32Update(vt::kCrc32Start, &file[138], 4);
  int last = source.texts.empty() ? -1 : source.texts.rbegin()->first;
  for (int n = 0; n <= last; ++n) {
    auto it = source.texts.find(n);
    std::string text = it == source.texts.end() ? std::string() : it->second.text;
    file += static_cast<char>(text.size());
    file += text;
    crc = vt::crc32Update(crc, text.data(), text.size());
  }
  for (int i = 0; i < 4; ++i)
    file[142 + static_cast<size_t>(i)] = static_cast<char>(crc >> (8 * i));
  return file;
}

std::string baseName(const std::string& path) {
  size_t cut = path.find_last_of("/\\");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::string textsHeader(const LanguageSource& source, const std::string& sourceName) {
  std::string h = "// Generated by make_language from " + sourceName + "; do not edit.\n";
  h += "// The language texts by name; each value is the text's number in veltrm.lng.\n";
  h += "#pragma once\n\n#include <cstdint>\n\nnamespace vt {\n\n";
  h += "enum class Text : uint16_t {\n";
  for (const auto& [number, entry] : source.texts) {
    h += "  " + entry.name + " = " + std::to_string(number) + ",\n";
  }
  h += "};\n\n}  // namespace vt\n";
  return h;
}

std::string coloursHeader(const LanguageSource& source, const std::string& sourceName) {
  std::string h = "// Generated by make_language from " + sourceName + "; do not edit.\n";
  h += "// The colour-table entries by name; each value is the entry's index (1..128).\n";
  h += "// Entries marked as frame styles hold a style (0 none, 1 single, 2 double)\n";
  h += "// instead of an attribute.\n";
  h += "#pragma once\n\n#include <cstdint>\n\nnamespace vt {\n\n";
  h += "enum class Colour : uint8_t {\n";
  for (int i = 1; i <= kColourCount; ++i) {
    const ColourEntry& entry = source.colours[static_cast<size_t>(i)];
    h += "  " + entry.name + " = " + std::to_string(i) + ",";
    if (entry.frame) h += "  // frame style";
    h += "\n";
  }
  h += "};\n\n}  // namespace vt\n";
  return h;
}

// Leaves a file that already holds the contents untouched (its time too).
bool writeIfChanged(const std::string& path, const std::string& contents) {
  std::ifstream in(path, std::ios::binary);
  if (in) {
    std::ostringstream current;
    current << in.rdbuf();
    if (current.str() == contents) return true;
  }
  return writeFile(path, contents);
}

}  // namespace

int main(int argc, char** argv) {
  const bool names = argc == 4 && std::string(argv[1]) == "--names";
  if (argc != 3 && !names) {
    std::fprintf(stderr,
                 "usage: make_language <source.txt> <veltrm.lng>\n"
                 "       make_language --names <source.txt> <directory>\n");
    return 2;
  }
  const char* sourcePath = names ? argv[2] : argv[1];
  LanguageSource source;
  if (!readSource(sourcePath, source)) return 1;
  if (names) {
    std::string directory = argv[3];
    std::string sourceName = baseName(sourcePath);
    bool written = writeIfChanged(directory + "/texts.h", textsHeader(source, sourceName)) &&
                   writeIfChanged(directory + "/colours.h", coloursHeader(source, sourceName));
    return written ? 0 : 1;
  }
  return writeFile(argv[2], languageFile(source)) ? 0 : 1;
}
