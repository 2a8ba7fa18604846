// Process-wide state of the editor, set once at start-up and read everywhere.
#pragma once

#include <cstdint>
#include <string>

#include "areas/saved_mail_notices.h"

namespace vt {

// Every failure end: -1 as the shell sees it, a value that no combination of
// exit bits gives, so that a batch file never reads a failure as saved mail.
// The usage text ends with it too.
inline constexpr int kExitFailure = 255;
inline constexpr int kExitUsage = kExitFailure;
// Running out of memory and an unusable language file at start-up end the
// same way (status 1 would read as the netmail bit).
inline constexpr int kExitOutOfMemory = kExitFailure;
inline constexpr int kExitLanguageFile = kExitFailure;

inline constexpr size_t kMaxProgramDirectory = 250;
inline constexpr size_t kMaxConfigFileName = 250;

struct ProgramState {
  std::string programDirectory;  // executable's directory, no trailing separator
  std::string configFileName;    // "veltrm.cfg" or "<program directory>/veltrm.cfg"
  int32_t screenWidth = 0;       // 0: take the console's size
  int32_t screenHeight = 0;
  bool writeMode = false;                // -w: write the area file
  bool configurationIncomplete = false;  // do not run the main screen flow
  std::string versionString;             // kVersionString, for tear lines
  std::string pidString;                 // kPidString, for the PID kludge
  std::string shellPrompt;               // environment entry for the command shell
  uint32_t started = 0;                  // non-zero once the start-up screen has gone
};

ProgramState& programState();

// Records that a message was saved in an area of the given kind (1..5).
void noteSavedAreaKind(int areaKind);
// The exit status of a normal end: the bits of every area kind in which a
// message was saved, by this code or by the copies and moves of the screens.
int32_t exitBits();

// The shell prompt entry for the command interpreter, from the PROMPT value at
// start-up (at most 100 characters of it).
std::string makeShellPrompt(const char* promptValue);

}  // namespace vt
