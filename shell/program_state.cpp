#include "shell/program_state.h"

#include <string_view>

namespace vt {

namespace {
uint32_t serialCounter = 0;
}  // namespace

ProgramState& programState() {
  static ProgramState state;
  return state;
}

void seedSerialCounter(int64_t secondsSince1970) {
  serialCounter = static_cast<uint32_t>(static_cast<uint64_t>(secondsSince1970) << 5);
}

uint32_t nextSerial() { return ++serialCounter; }

void noteSavedAreaKind(int areaKind) {
  static constexpr int32_t bits[] = {0, kExitEchomail, kExitNetmail, kExitLocal, kExitEmail,
                                     kExitNews};
  if (areaKind >= 1 && areaKind <= 5) programState().exitBits |= bits[areaKind];
}

std::string makeShellPrompt(const char* promptValue) {
  std::string prompt = "PROMPT=[Type 'EXIT' to return to Veltrim]\n\r";
  if (promptValue != nullptr) prompt += std::string_view(promptValue).substr(0, 100);
  return prompt;
}

}  // namespace vt
