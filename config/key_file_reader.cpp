/*
 * Parses the key-binding file into the binding table. buildKeyBindings clears the table, adds the
 * defaults when asked, then reads the file line by line. Each line is a comment, or an optional
 * platform word (the line counts only where that word is true) followed by a menu name with a
 * quoted title or by a key, and then commands with their quoted-text and keystroke arguments. Each
 * accepted line becomes one BindingEntry, whose context is the letter of its first command, and
 * goes to addBinding; bad lines are reported with their file and line number and skipped.
 */
#include "config/key_file_reader.h"

#include <memory>
#include <optional>
#include <vector>

#include "base/file_access.h"
#include "base/keyword_crc.h"
#include "base/text_helpers.h"
#include "config/command_table.h"
#include "config/config_text.h"
#include "config/key_bindings.h"
#include "config/key_names.h"
#include "config/platform_words.h"
#include "config/report.h"

namespace vt {
namespace {

constexpr size_t kMaxCommandTokens = 128;
constexpr char kHighlightMarker = 0x08;

struct MenuName {
  const char* name;
  int menu;
};
constexpr MenuName kMenuNames[] = {
    {"MenuAll", kMenuAll}, {"MenuOpus", kMenuOpus},     {"MenuHudson", kMenuHudson},
    {"MenuJAM", kMenuJam}, {"MenuSquish", kMenuSquish},
};

std::optional<int> menuNumber(std::string_view text) {
  for (const MenuName& menu : kMenuNames) {
    if (equalsNoCase(text, menu.name)) return menu.menu;
  }
  return std::nullopt;
}

// Comment lines of the key-binding file: they start with `%`, `;` or `//`.
// (`#` and the other signs start keys here.)
bool isKeyFileComment(std::string_view line) {
  // The test looks at the first character of the raw line, before cutComment runs.
  return !line.empty() && (line.front() == '%' || line.front() == ';' || line.substr(0, 2) == "//");
}

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Splits off the first token (up to a blank); `rest` is what follows it.
std::string_view firstToken(std::string_view line, std::string_view& rest) {
  size_t start = 0;
  while (start < line.size() && isBlank(line[start])) ++start;
  size_t end = start;
  while (end < line.size() && !isBlank(line[end])) ++end;
  rest = line.substr(end);
  return line.substr(start, end - start);
}

// A token that is a keystroke argument: a sign followed by a key, or a key name.
bool isKeyArgument(const Token& token, KeySpec& key) {
  if (token.quoted || token.text.empty()) return false;
  const char first = token.text.front();
  // A token starting with #, ^ or @ is tried as a key even if it is not a key name. When parseKey
  // rejects it, readCommands looks it up as a command instead.
  const bool signed_ = first == '#' || first == '^' || first == '@';
  if (!signed_ && !isKeyName(token.text)) return false;
  return parseKey(token.text, key);
}

// Reads the command part into commands; answers false when it holds no token.
bool readCommands(const LineContext& where, std::string_view part,
                  std::vector<BoundCommand>& commands) {
  std::vector<Token> tokens = splitTokens(part, kMaxCommandTokens);
  if (tokens.empty()) return false;
  // Arguments attach to the last known command. Before the first command, and after an unknown
  // one, every token is looked up as a command, so a quoted token there is reported as unknown.
  bool inCommand = false;
  for (const Token& token : tokens) {
    if (inCommand) {
      if (token.quoted) {
        // An empty quoted text adds no argument.
        if (!token.text.empty()) commands.back().arguments.push_back(token.text);
        continue;
      }
      KeySpec key;
      if (isKeyArgument(token, key)) {
        commands.back().arguments.push_back(keystrokeArgument(key.code));
        continue;
      }
    }
    const CommandEntry* command = token.quoted ? nullptr : findCommand(token.text);
    if (!command) {
      report(Text::KeyFileUnknownCommand, where.file, where.line,
             {where.file, where.line, token.text});
      // The result can end up holding no command at all; both callers check for that.
      inCommand = false;
      continue;
    }
    commands.push_back({command->crc, {}});
    inCommand = true;
  }
  return true;
}

// Finds the letter of the first command by its code in the command table, or 0 when no entry has
// that code. Both callers make sure commands is not empty.
char contextOf(const std::vector<BoundCommand>& commands) {
  size_t count = 0;
  const CommandEntry* table = commandTable(&count);
  for (size_t i = 0; i < count; ++i) {
    if (table[i].crc == commands.front().code) return table[i].letter;
  }
  return 0;
}

void readMenuLine(const LineContext& where, int menu, std::string_view rest, int screenWidth) {
  const size_t open = rest.find('"');
  // The title is the text between the first two quotes; a line without both quotes is bad.
  const size_t close = open == std::string_view::npos ? open : rest.find('"', open + 1);
  if (close == std::string_view::npos) {
    badCount(where);
    return;
  }
  std::string title(rest.substr(open + 1, close - open - 1));
  for (char& c : title) {
    // Control bytes of the file never reach the screen; `~` marks the
    // highlighted letter.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
    if (c == '~') c = kHighlightMarker;
  }
  // The title is cut to the screen width less 10, giving 70 characters on an 80-column screen. A
  // width of 10 or less cuts it to nothing, and an empty title makes the line bad.
  const size_t width = screenWidth > 10 ? static_cast<size_t>(screenWidth - 10) : 0;
  if (title.size() > width) title.resize(width);
  std::string_view part = rest.substr(close + 1);
  BindingEntry entry;
  entry.isMenu = true;
  entry.title = std::move(title);
  // For a menu entry the modifier field carries the menu number.
  entry.modifier = menu;
  // Commands are read before the title is judged, so unknown commands are reported even on a line
  // rejected for its empty title.
  if (!readCommands(where, part, entry.commands) || entry.title.empty()) {
    badCount(where);
    return;
  }
  if (entry.commands.empty()) return;  // every command was unknown (reported)
  entry.context = contextOf(entry.commands);
  addBinding(std::move(entry));
}

}  // namespace

void readKeyBindingLine(const std::string& file, int lineNumber, std::string_view raw,
                        int screenWidth) {
  if (isKeyFileComment(raw)) return;
  const LineContext where{file, lineNumber, {}};
  std::string_view line = cutComment(raw);
  std::string_view rest;
  std::string_view first = firstToken(line, rest);
  if (first.empty()) return;
  const uint16_t firstCrc = keywordCrc(first);
  // A platform word that is not true here drops the whole line. A true one is followed by the real
  // first token, and a line with nothing after it is bad.
  if (isPlatformWord(firstCrc)) {
    if (!platformWordTrue(firstCrc)) return;
    first = firstToken(rest, rest);
    if (first.empty()) {
      badCount(where);
      return;
    }
  }
  // Menu names are matched without regard to case, before the token is tried as a key.
  if (std::optional<int> menu = menuNumber(first)) {
    readMenuLine(where, *menu, rest, screenWidth);
    return;
  }
  KeySpec key;
  if (!parseKey(first, key)) {
    badValue(where, std::string(first));
    return;
  }
  BindingEntry entry;
  entry.key = key.code;
  entry.modifier = key.modifier;
  if (!readCommands(where, rest, entry.commands)) {
    badCount(where);
    return;
  }
  if (entry.commands.empty()) return;  // every command was unknown (reported)
  entry.context = contextOf(entry.commands);
  addBinding(std::move(entry));
}

void readKeyBindingFile(const std::string& path, int screenWidth) {
  FileOpenFailure failure;
  std::unique_ptr<File> file = openRegularFile(path, "rb", &failure);
  if (!file) {
    if (!failure.missing()) report(Text::CannotOpenFile, path, 0, {failure.describe(path)});
    return;
  }
  std::string raw;
  int lineNumber = 0;
  while (file->readLine(raw, kMaxKeyFileLine)) {
    ++lineNumber;
    readKeyBindingLine(path, lineNumber, raw, screenWidth);
  }
}

bool buildKeyBindings(const std::string& path, bool defaults, int screenWidth) {
  clearBindings();
  if (defaults) addDefaultBindings();
  readKeyBindingFile(path, screenWidth);
  // The report and false come only when neither the defaults nor the file left a binding in the
  // table.
  if (!bindingTable().empty()) return true;
  report(Text::KeyFileHoldsNoBindings, path, 0, {path});
  return false;
}

}  // namespace vt
