/*
 * Starts external programs and the shell, and manages the start-option flags. A command's leading
 * "-NAME" options are folded into flags starting at kDefaultStartFlags. The rest goes through the
 * installed arguments hook, which splits words by default. startProgram then saves the screen,
 * hands the console to the child, and restores the screen afterwards. The hook and the shell
 * prompt are process-wide statics, set through their setters.
 */
#include "reader/program_runner.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <utility>

#include "config/key_bindings.h"
#include "config/language.h"
#include "platform/environment.h"
#include "platform/terminal_program.h"
#include "ui/keyboard.h"
#include "ui/message_box.h"
#include "ui/screen.h"

namespace vt {
namespace {

struct StartOption {
  std::string_view name;
  uint16_t value;
};

// Each negative option carries its positive option's low bits plus 0xF000; applyStartOption uses
// the high bits to choose between clearing and setting.
constexpr std::array<StartOption, 8> kStartOptions = {{
    {"CLS", 0x0001},
    {"PAUSE", 0x0002},
    {"PAUSEONERROR", 0x0004},
    {"SWAP", 0x0008},
    {"NOCLS", 0xF001},
    {"NOPAUSE", 0xF002},
    {"NOPAUSEONERROR", 0xF004},
    {"NOSWAP", 0xF008},
}};

constexpr int kProgramTextLength = 249;

bool sameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // Only ASCII letters are folded, which is enough for the option names.
    auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
    if (upper(a[i]) != upper(b[i])) return false;
  }
  return true;
}

bool isBlank(char c) {
  return c == ' ' || c == '\t';
}

ProgramArgumentsHook& installedHook() {
  // A function-local static means the default hook exists before any setter runs. The default
  // ignores the base.
  static ProgramArgumentsHook hook = [](std::string_view command, MessageBase*) {
    return splitWords(command);
  };
  return hook;
}

std::string& shellPrompt() {
  static std::string prompt;
  return prompt;
}

}  // namespace

bool applyStartOption(std::string_view name, uint16_t& flags) {
  for (const StartOption& option : kStartOptions) {
    if (!sameLetters(option.name, name)) continue;
    // For example, "NOPAUSE" (0xF002) clears bit 0x0002, while "PAUSE" (0x0002) sets it: flags 13
    // become 15.
    const uint16_t low = option.value & 0x0FFF;
    if (option.value & 0xF000)
      flags = static_cast<uint16_t>(flags & ~low);
    else
      flags = static_cast<uint16_t>(flags | low);
    return true;
  }
  return false;
}

std::string_view takeStartOptions(std::string_view text, uint16_t& flags) {
  size_t at = 0;
  while (true) {
    while (at < text.size() && isBlank(text[at])) ++at;
    if (at >= text.size() || text[at] != '-') break;
    size_t end = at + 1;
    while (end < text.size() && !isBlank(text[end])) ++end;
    // An option is always ended by a blank; "-x" at the very end is the
    // program's name.
    if (end >= text.size()) break;
    // An unknown name is passed over without effect. For "-PAUSE -NOCLS edit notes.txt" with flags
    // 13, flags go to 15 and then 14, and "edit notes.txt" is answered.
    applyStartOption(text.substr(at + 1, end - at - 1), flags);
    at = end;
  }
  return text.substr(at);
}

void setProgramArgumentsHook(ProgramArgumentsHook hook) {
  installedHook() = std::move(hook);
}

const ProgramArgumentsHook& programArgumentsHook() {
  return installedHook();
}

std::vector<std::string> splitWords(std::string_view command) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false;
  bool quoted = false;
  for (size_t i = 0; i < command.size(); ++i) {
    const char c = command[i];
    // A backslash counts only before a quote; otherwise it is kept as an ordinary character.
    if (c == '\\' && i + 1 < command.size() && command[i + 1] == '"') {
      word += '"';
      inWord = true;
      ++i;
    } else if (c == '"') {
      // Setting inWord makes "" give an empty word. An unclosed quote keeps the blanks up to the
      // end in the last word. For example, a "b c" \"d gives a, then b c, then "d.
      quoted = !quoted;
      inWord = true;
    } else if (isBlank(c) && !quoted) {
      if (inWord) words.push_back(std::move(word));
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (inWord) words.push_back(std::move(word));
  return words;
}

uint16_t bottomMessage(std::string_view text) {
  const int width = screenWidth();
  const int last = screenHeight() - 1;
  fillCells(0, width, ' ', 0x70);
  // The text starts at column 1, so it is cut to width - 1 characters to fit the row.
  putStr(1, text.substr(0, static_cast<size_t>(std::max(width - 1, 0))), 0x70);
  writeRows(0, last, width, 1);
  setCursorPos(1, last);
  flushScreen();
  while (keyPressed()) readKey();
  while (true) {
    flushScreen();
    // A key code of 0 means no key yet; the loop keeps flushing and polling until a real key
    // arrives.
    if (const KeyCode key = readKey(); key != 0) return static_cast<uint16_t>(key);
  }
}

void startProgram(const std::vector<std::string>& argv, uint16_t flags,
                  const std::vector<std::string>& environment) {
  platform::Console* console = screenConsole();
  // Without a console nothing is run and the screen is left untouched.
  if (console == nullptr) return;
  const int width = screenWidth();
  const int height = screenHeight();
  // The whole screen, width × height cells, is copied so it can be written back after the child
  // ends.
  std::vector<Cell> saved(static_cast<size_t>(width) * static_cast<size_t>(height));
  readCells(0, 0, width, height, saved.data());
  SavedCursor cursor;
  saveCursor(cursor);
  setCursorShape(1);
  if (flags & kStartClearScreen)
    clearScreen();
  else
    setCursorPos(0, 0);
  flushScreen();

  static constexpr char kPauseText[] = "press any key to continue....";
  platform::ProgramRequest request;
  request.argv = argv;
  request.environment = environment;
  request.clearScreen = (flags & kStartClearScreen) != 0;
  if (flags & kStartPause) request.pauseText = kPauseText;
  const platform::ProgramRun run = console->runProgram(request);

  if (!run.started && (flags & kStartPauseOnError)) {
    char text[96];
    // The error text is padded or cut to 52 characters, which keeps the line at a fixed width
    // inside the 96-byte buffer.
    std::snprintf(text, sizeof text, "spawnlp: %-52.52s press any key...",
                  platform::startErrorText(run.startError).c_str());
    bottomMessage(text);
  } else if (run.started && (flags & kStartPause) && !run.paused) {
    bottomMessage(kPauseText);
  }
  // A terminal resized meanwhile makes the saved cells meaningless: the
  // screen then draws its views again at the new size.
  if (console->width() == width && console->height() == height) {
    writeCells(0, 0, width, height, saved.data());
  } else if (TScreen* screen = currentScreen()) {
    screen->resized();
  }
  restoreCursor(cursor);
  flushScreen();
}

void runWithOptions(std::string_view command, MessageBase* base) {
  uint16_t flags = kDefaultStartFlags;
  const std::string_view rest = takeStartOptions(command, flags);
  std::vector<std::string> argv;
  // A hook set to an empty function leaves argv empty, the same as an empty command.
  if (!rest.empty() && programArgumentsHook()) argv = programArgumentsHook()(rest, base);
  startProgram(argv, flags);
}

void runPrograms(MessageBase* base) {
  bool ranAny = false;
  while (std::optional<std::string> argument = nextArgument()) {
    // Keystroke arguments belong to the binding's key replay and are not programs.
    if (isKeystrokeArgument(*argument)) continue;
    runWithOptions(*argument, base);
    ranAny = true;
  }
  // The prompt appears only when the binding named no program.
  if (ranAny) return;
  std::string command;
  // An answer of false from the input box (Esc) ends without running anything.
  if (!inputBox(languageText(Text::ProgramToRunPrompt), command, kProgramTextLength, nullptr, 0))
    return;
  runWithOptions(command, base);
}

void setShellPrompt(std::string prompt) {
  shellPrompt() = std::move(prompt);
}

void runShell() {
  std::optional<std::string> shell = platform::environmentVariable("SHELL");
  // An empty SHELL is treated the same as an unset one.
  if (!shell || shell->empty()) shell = "/bin/sh";
  std::vector<std::string> environment;
  // With an empty prompt no PS1 is passed, so the shell keeps its own.
  if (!shellPrompt().empty()) environment.push_back("PS1=" + shellPrompt());
  startProgram({*shell}, kDefaultStartFlags, environment);
}

}  // namespace vt
