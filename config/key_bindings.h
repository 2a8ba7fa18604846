// The binding table: key bindings and user-menu entries, each with a list of
// commands and their arguments, and the command list being played. Built at
// start-up (defaults, then the key-binding file) and process-wide.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/key_names.h"

namespace vt {

// One command of a binding with its arguments. An argument is a text, or a
// keystroke stored as three bytes: a zero byte, then the key code (low byte
// first).
struct BoundCommand {
  int32_t code = 0;
  std::vector<std::string> arguments;
};

struct BindingEntry {
  bool isMenu = false;  // a user-menu entry rather than a key binding
  int menuItem = 0;     // a menu entry's running number (from 0, in file order)
  KeyCode key = 0;      // a binding's key code
  std::string title;    // a menu entry's title (0x08 before the highlighted letter)
  char context = 0;     // A, E, L or R: the letter of the first command
  int modifier = 0;     // a binding's modifier (kNoModifier..); a menu entry's menu number
  std::vector<BoundCommand> commands;
};

// The user menus a menu entry belongs to (by the base type of the area).
inline constexpr int kMenuAll = 0, kMenuOpus = 1, kMenuHudson = 2, kMenuJam = 3, kMenuSquish = 4;

// The key contexts of getEvent.
inline constexpr int kAreaContext = 'A', kListContext = 'L', kReaderContext = 'R',
                     kEditorContext = 'E';

// The three-byte form of a keystroke argument, and back (false for a text).
std::string keystrokeArgument(KeyCode code);
bool isKeystrokeArgument(std::string_view argument, KeyCode* code = nullptr);

std::vector<BindingEntry>& bindingTable();
// Empties the table and forgets the running list.
void clearBindings();

// Adds a key binding: it replaces the binding with the same key code,
// context and modifier, else it is appended. Menu entries are appended and
// numbered.
void addBinding(BindingEntry entry);

// The built-in default bindings, each with one command, then the nine digit
// bindings of the reader. Where a terminal cannot tell a default's key from
// another key, an alternative key that it can send is added too.
void addDefaultBindings();
// How many default bindings the built-in list holds (without the digit
// bindings and the terminal alternatives).
size_t defaultBindingCount();

// The next command for a key in a context: the next command of the running
// list when it has one (the key is not looked at), else the first command of
// the first binding of the context that answers to the key, which becomes the
// running list. -1 when nothing answers.
int32_t nextCommand(KeyCode key, int context);

// The next argument of the command last returned; none when they are used up.
std::optional<std::string> nextArgument();

// Makes a command list the running one: that of the first key binding of
// `context` whose first command is `command`, or with context -1 that of the
// menu entry numbered `command`. False when there is none.
bool playCommandList(int32_t command, int context);

// True while the running list has a command that has not been returned.
bool commandListPending();
// The code of the running list's next command; -1 when there is none.
int32_t pendingCommand();

// The keys bound to a command (named as in the key-binding file), for help
// texts: e.g. "@N, F9(*)"; "n/a" when nothing is bound.
std::string keyNamesFor(std::string_view commandName);

}  // namespace vt
