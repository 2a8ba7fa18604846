/*
 * Holds the single ProgramState, passes saved area kinds to the saved-mail notices and builds the
 * shell prompt entry.
 */
#include "shell/program_state.h"

#include <string_view>

namespace vt {

ProgramState& programState() {
  static ProgramState state;
  return state;
}

void noteSavedAreaKind(int areaKind) {
  if (areaKind >= 1) noteSavedMailKind(static_cast<uint32_t>(areaKind));
}

int32_t exitBits() {
  return savedMailExitBits();
}

std::string makeShellPrompt(const char* promptValue) {
  std::string prompt = "PROMPT=[Type 'EXIT' to return to Veltrim]\n\r";
  // A null value leaves the fixed prefix alone; a longer value is cut at 100 characters.
  if (promptValue != nullptr) prompt += std::string_view(promptValue).substr(0, 100);
  return prompt;
}

}  // namespace vt
