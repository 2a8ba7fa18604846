/*
 * Reads the clipboard by running helper programs in order (wl-paste, xclip, xsel, then tmux inside
 * a tmux session) and keeping the output of the first run that ends as Done; when none does, the
 * text is emptied and false answered.
 */
#include "platform/clipboard.h"

#include <cstdlib>
#include <vector>

#include "platform/program_output.h"

namespace vt::platform {

namespace {

constexpr int kHelperTimeoutMs = 3000;
constexpr size_t kMostClipboardBytes = 4 * 1024 * 1024;

}  // namespace

bool readClipboardText(std::string& text) {
  std::vector<std::vector<std::string>> helpers = {
      {"wl-paste", "--no-newline"},
      {"xclip", "-o", "-selection", "clipboard"},
      {"xsel", "-ob"},
  };
  // Inside tmux its own paste buffer stands for the clipboard.
  const char* tmux = std::getenv("TMUX");
  if (tmux != nullptr && *tmux != '\0') helpers.push_back({"tmux", "save-buffer", "-"});
  for (const auto& helper : helpers) {
    if (runForOutput(helper, kHelperTimeoutMs, kMostClipboardBytes, text) == ProgramOutcome::Done) {
      return true;
    }
  }
  text.clear();
  return false;
}

}  // namespace vt::platform
