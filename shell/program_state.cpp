#include "shell/program_state.h"

#include <string_view>

namespace vt {

ProgramState& programState() {
  static ProgramState state;
  return state;
}

void noteSavedAreaKind(int areaKind) {
  static constexpr int32_t bits[] = {0,          kExitEchomail, kExitNetmail,
                                     kExitLocal, kExitEmail,    kExitNews};
  if (areaKind >= 1 && areaKind <= 5) programState().exitBits |= bits[areaKind];
}

std::string makeShellPrompt(const char* promptValue) {
  std::string prompt = "PROMPT=[Type 'EXIT' to return to Veltrim]\n\r";
  if (promptValue != nullptr) prompt += std::string_view(promptValue).substr(0, 100);
  return prompt;
}

}  // namespace vt
