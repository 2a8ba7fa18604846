// The editor's console through start-up and shut-down: choosing the console,
// the saved cursor, the main status line, the input histories and the
// start-up screen.
#pragma once

#include <memory>

#include "lang/texts.h"
#include "platform/console/console.h"
#include "shell/program_state.h"

namespace vt {

// The smallest screen the editor draws on.
inline constexpr int kMinimumScreenWidth = 80;
inline constexpr int kMinimumScreenHeight = 24;

// Exit status when the terminal is too small for the editor: the status of
// usage errors, as any small value would read as exit bits (saved mail).
inline constexpr int kExitScreenTooSmall = kExitUsage;

// Start-up steps 1-3: the console title, the console for output and input,
// the screen size (the terminal's unless -sw/-sh gave one) into state, and
// the out-of-memory path that puts the terminal back before it prints.
// With standard output not a terminal, or a terminal too small in write
// mode, the screens go to an invisible console. Answers false, having printed
// why, when the editor cannot run (a terminal smaller than 80 x 24).
bool openConsole(ProgramState& state);
// The same with a console the caller made (tests).
void openConsoleOn(std::unique_ptr<platform::Console> console, ProgramState& state);

// Start-up step 11: shell prompt text, cursor saved and hidden, random
// numbers seeded, the main status line drawn empty, the input histories, the
// idle task, the language texts of the framework's dialogs, the help viewer as
// the handler of F1 in dialogs. From here until endScreens, configuration
// reports appear in message boxes while a terminal shows the screens.
void beginScreens(ProgramState& state);

// Start-up step 12.1-12.2: the start-up screen, Text::ReadingConfiguration in
// the status line.
void showStartupScreen();
// A language text in the main status line (start-up steps 12.5, 12.6).
void showStatusText(Text text);
// After the configuration has been read: the status line's flags follow the
// settings.
void applyStatusLineSettings();
// After the configuration has been read: the help viewer opens veltrm.hlp in
// the home directory, or the shipped one in the data directory.
void applyHelpFileSettings();
// Start-up steps 12.7-12.8: unless no-screen mode, status line empty and the
// message-text size check; the start-up screen closes; started is set.
void closeStartupScreen(ProgramState& state);

// The terminal back to normal at once, before a start-up failure prints its
// message (the screens are not taken down).
void releaseConsole();
// Shut-down step 1 (console part): the main status line goes, the saved
// cursor comes back, the terminal returns to normal; reports are printed
// again.
void endScreens();
// Shut-down step 4: histories, keyboard and screen; the terminal is given
// back.
void closeConsole();

}  // namespace vt
