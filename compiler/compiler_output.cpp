#include "compiler/compiler_output.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace vt {

void CompilerOutput::print(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list copy;
  va_copy(copy, args);
  int length = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (length > 0) {
    std::vector<char> buffer(static_cast<size_t>(length) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    write(std::string_view(buffer.data(), static_cast<size_t>(length)));
  }
  va_end(args);
}

void ConsoleOutput::write(std::string_view text) { std::fwrite(text.data(), 1, text.size(), stdout); }

void ConsoleOutput::flush() { std::fflush(stdout); }

std::string printable(std::string_view text) {
  std::string result(text);
  for (char& c : result) {
    auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) c = '?';
  }
  return result;
}

}  // namespace vt
