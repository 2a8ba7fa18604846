/*
 * Formats the compiler's messages and sends them to write, and implements the standard-output
 * sink.
 */
#include "compiler/compiler_output.h"

#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <vector>

#include "base/terminal_text.h"

namespace vt {

void CompilerOutput::print(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list copy;
  va_copy(copy, args);
  // The first vsnprintf only measures, and works on a copy because it consumes its va_list; a zero
  // or negative length writes nothing.
  int length = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (length > 0) {
    std::vector<char> buffer(static_cast<size_t>(length) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    // The terminating NUL is left out.
    write(std::string_view(buffer.data(), static_cast<size_t>(length)));
  }
  va_end(args);
}

void ConsoleOutput::write(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
}

void ConsoleOutput::flush() {
  std::fflush(stdout);
}

bool ConsoleOutput::interactive() const {
  // Asked for every entry: the terminal is looked at once.
  static const bool terminal = ::isatty(STDOUT_FILENO) != 0;
  return terminal;
}

std::string printable(std::string_view text) {
  return terminalText(text);
}

}  // namespace vt
