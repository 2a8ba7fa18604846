/*
 * Keeps the process-wide binding table and the one running command list. nextCommand either
 * returns the next command of the running list, or finds the first binding of the context that
 * answers to a key, copies its commands into the running list and returns the first one.
 * nextArgument then hands out that command's arguments in order. playCommandList only starts a
 * list, whose first command comes from the next nextCommand call, and clearBindings empties both.
 */
#include "config/key_bindings.h"

#include <utility>

#include "config/command_table.h"

namespace vt {
namespace {

// The command list being played: a copy of a binding's commands, the index
// of the command last returned and the arguments of that command taken so far.
struct RunningList {
  std::vector<BoundCommand> commands;
  // Starts at -1 before the first command, so step + 1 always indexes the command still to come.
  int step = -1;
  size_t argumentCursor = 0;
};

std::vector<BindingEntry>& table() {
  static std::vector<BindingEntry> entries;
  return entries;
}

RunningList& running() {
  static RunningList list;
  return list;
}

void startList(const std::vector<BoundCommand>& commands) {
  RunningList& list = running();
  // The commands are copied, so replacing or clearing bindings later does not disturb a list being
  // played.
  list.commands = commands;
  list.step = -1;
  list.argumentCursor = 0;
}

// It is called only while a command is pending, so step + 1 is in range. The cursor is reset so
// nextArgument starts at the new command's first argument.
int32_t advance() {
  RunningList& list = running();
  ++list.step;
  list.argumentCursor = 0;
  return list.commands[static_cast<size_t>(list.step)].code;
}

bool answersTo(const BindingEntry& entry, KeyCode key) {
  // Besides an exact code match, a binding without a modifier whose low byte is nonzero answers to
  // any key with the same low byte, whatever that key's high byte is.
  if (entry.key == key) return true;
  const uint8_t character = static_cast<uint8_t>(key & 0xFF);
  return entry.modifier == kNoModifier && (entry.key & 0xFF) != 0 &&
         (entry.key & 0xFF) == character;
}

constexpr size_t kKeyNamesLimit = 70;

}  // namespace

std::string keystrokeArgument(KeyCode code) {
  // For example, 0x1234 becomes the bytes 0, 0x34, 0x12. isKeystrokeArgument tells this form from
  // a text by its length of 3 and its leading zero byte.
  std::string argument(3, '\0');
  argument[1] = static_cast<char>(code & 0xFF);
  argument[2] = static_cast<char>(code >> 8);
  return argument;
}

bool isKeystrokeArgument(std::string_view argument, KeyCode* code) {
  if (argument.size() != 3 || argument[0] != '\0') return false;
  if (code) {
    *code = static_cast<KeyCode>(static_cast<uint8_t>(argument[1]) |
                                 static_cast<uint8_t>(argument[2]) << 8);
  }
  return true;
}

std::vector<BindingEntry>& bindingTable() {
  return table();
}

void clearBindings() {
  table().clear();
  startList({});
}

void addBinding(BindingEntry entry) {
  std::vector<BindingEntry>& entries = table();
  if (entry.isMenu) {
    // A menu entry's number is the count of menu entries already held, so the first is 0 and the
    // numbers follow file order.
    int number = 0;
    for (const BindingEntry& existing : entries) {
      if (existing.isMenu) ++number;
    }
    entry.menuItem = number;
    entries.push_back(std::move(entry));
    return;
  }
  // A replaced binding keeps its place in the table, and with it its rank in nextCommand's
  // first-match search.
  for (BindingEntry& existing : entries) {
    if (!existing.isMenu && existing.key == entry.key && existing.context == entry.context &&
        existing.modifier == entry.modifier) {
      existing = std::move(entry);
      return;
    }
  }
  entries.push_back(std::move(entry));
}

bool commandListPending() {
  const RunningList& list = running();
  return static_cast<size_t>(list.step + 1) < list.commands.size();
}

int32_t pendingCommand() {
  if (!commandListPending()) return -1;
  const RunningList& list = running();
  return list.commands[static_cast<size_t>(list.step + 1)].code;
}

int32_t nextCommand(KeyCode key, int context) {
  if (commandListPending()) return advance();
  if (key == 0) return -1;
  for (const BindingEntry& entry : table()) {
    if (entry.isMenu || entry.context != context || entry.commands.empty()) continue;
    if (!answersTo(entry, key)) continue;
    startList(entry.commands);
    return advance();
  }
  return -1;
}

std::optional<std::string> nextArgument() {
  RunningList& list = running();
  if (list.step < 0 || static_cast<size_t>(list.step) >= list.commands.size()) return {};
  const std::vector<std::string>& arguments =
      list.commands[static_cast<size_t>(list.step)].arguments;
  if (list.argumentCursor >= arguments.size()) return {};
  return arguments[list.argumentCursor++];
}

bool playCommandList(int32_t command, int context) {
  for (const BindingEntry& entry : table()) {
    if (entry.commands.empty()) continue;
    // Context -1 selects menu entries by number. Any other context selects key bindings of that
    // context whose first command matches.
    const bool found = context == -1 ? entry.isMenu && entry.menuItem == command
                                     : !entry.isMenu && entry.context == context &&
                                           entry.commands.front().code == command;
    if (found) {
      startList(entry.commands);
      return true;
    }
  }
  return false;
}

std::string keyNamesFor(std::string_view commandName) {
  const CommandEntry* command = findCommand(commandName);
  std::string text;
  if (command) {
    for (const BindingEntry& entry : table()) {
      // The limit is checked before each name is added, so the text can pass 70 characters by one
      // name and its "(*)".
      if (text.size() > kKeyNamesLimit) break;
      if (entry.isMenu || entry.commands.empty() || entry.context != command->letter ||
          entry.commands.front().code != command->crc) {
        continue;
      }
      if (!text.empty()) text += ", ";
      text += keyDisplayName({entry.key, entry.modifier});
      if (entry.commands.size() > 1) text += "(*)";
    }
  }
  return text.empty() ? "n/a" : text;
}

}  // namespace vt
