// Where the compiler's console texts go: the console in the program, a text
// in the tests.
#pragma once

#include <string>
#include <string_view>

namespace vt {

class CompilerOutput {
 public:
  virtual ~CompilerOutput() = default;
  virtual void write(std::string_view text) = 0;
  virtual void flush() {}
  // Whether a person watches (a terminal): progress figures are shown only then.
  virtual bool interactive() const { return false; }
  // printf-style formatting into write().
  void print(const char* format, ...) __attribute__((format(printf, 2, 3)));
};

// Standard output, flushed on request.
class ConsoleOutput : public CompilerOutput {
 public:
  void write(std::string_view text) override;
  void flush() override;
  bool interactive() const override;
};

// Collects everything written (for the tests).
class TextOutput : public CompilerOutput {
 public:
  explicit TextOutput(bool interactive = false) : interactive_(interactive) {}
  void write(std::string_view text) override { text_ += text; }
  bool interactive() const override { return interactive_; }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
  bool interactive_;
};

// Text from files as the terminal shows it: OEM characters in the user's
// locale (UTF-8 on a UTF-8 terminal), control bytes (C0 and C1) never raw.
std::string printable(std::string_view text);

}  // namespace vt
