// Running other programs from the screens: a command text with start
// options ("-PAUSE -NOCLS edit notes.txt"), the programs a key binding names,
// and the command shell. The terminal is handed over while a program runs and
// the screen comes back as it was.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vt {

class MessageBase;

// Start flags.
inline constexpr uint16_t kStartClearScreen = 0x0001;
inline constexpr uint16_t kStartPause = 0x0002;
inline constexpr uint16_t kStartPauseOnError = 0x0004;
inline constexpr uint16_t kStartSwap = 0x0008;  // kept; it has no effect
// CLS, PAUSEONERROR and SWAP.
inline constexpr uint16_t kDefaultStartFlags = 13;

// Applies one start option by name (letter case ignored): a value with any of
// the bits 0xF000 clears its low bits, any other sets them. False (flags
// unchanged) for a name that is not an option.
bool applyStartOption(std::string_view name, uint16_t& flags);

// The leading options ("-NAME" each followed by blanks) applied to flags;
// answers the rest of the text, the command.
std::string_view takeStartOptions(std::string_view text, uint16_t& flags);

// Turns a command text into the program and its arguments (the tool macros
// of the message base are replaced there). The default one is splitWords.
using ProgramArgumentsHook =
    std::function<std::vector<std::string>(std::string_view command, MessageBase* base)>;
void setProgramArgumentsHook(ProgramArgumentsHook hook);
const ProgramArgumentsHook& programArgumentsHook();

// Words separated by blanks; double quotes group words (and "" is an empty
// word), \" is a literal quote. Nothing else is special.
std::vector<std::string> splitWords(std::string_view command);

// Runs argv to its end: the screen and cursor are saved, CLS clears it, the
// terminal is handed over; a failed start is shown with PAUSEONERROR, PAUSE
// waits for a key after the program ran; then the screen and cursor come
// back. Environment entries (NAME=VALUE) go to the child only.
void startProgram(const std::vector<std::string>& argv, uint16_t flags,
                  const std::vector<std::string>& environment = {});

// The command text with its leading start options (flags start at 13); the
// rest goes through the arguments hook.
void runWithOptions(std::string_view command, MessageBase* base);

// Each text argument of the running key binding through runWithOptions;
// without one the program is asked for (Esc ends).
void runPrograms(MessageBase* base);

// The shell prompt the command shell shows (set at start-up).
void setShellPrompt(std::string prompt);
// $SHELL (else /bin/sh) as an interactive shell, with the shell prompt as the
// child's PS1.
void runShell();

// Shows text on the last screen row in attribute 0x70 and waits for a key,
// after dropping the keys already waiting. Answers the key.
uint16_t bottomMessage(std::string_view text);

}  // namespace vt
