// Turns the bytes a terminal sends (UTF-8 text, control bytes, ESC-prefixed
// Alt keys, CSI and SS3 sequences of xterm, tmux, screen, rxvt and the Linux
// console) into keyboard input records.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "platform/console/code_page.h"
#include "platform/console/console.h"

namespace vt::platform {

class TerminalInputDecoder {
 public:
  // eraseByte: the byte the terminal's Backspace key sends (the terminal
  // settings' erase character); 0x7F is always Backspace as well.
  explicit TerminalInputDecoder(CodePage page = CodePage::Cp437, uint8_t eraseByte = 0x7F);

  void feed(std::string_view bytes);
  // True while bytes are held back because they may start a longer sequence
  // (a lone ESC, a sequence or UTF-8 character cut short).
  bool holdingBytes() const { return !buffer_.empty(); }
  // The input stayed quiet for the escape timeout: the held bytes are taken
  // as they are (a lone ESC is the Esc key).
  void timeout();

  bool next(InputRecord& record);
  size_t available() const { return records_.size(); }

 private:
  // Decodes from the front of the buffer; false when more bytes are needed.
  bool decodeOne(bool final);
  // Parses a CSI or SS3 sequence starting at buffer_[start] ('[' or 'O').
  // Answers the bytes used (0: incomplete, -1: not a sequence it knows).
  int sequence(size_t start, uint32_t extraModifiers, bool final);
  int utf8Character(size_t start, char32_t& codePoint, bool final) const;
  // Inside a bracketed paste: text only; line ends are Enter, tab is Tab,
  // other control bytes (an ESC among them) are dropped, so pasted text can
  // never become a command key.
  bool decodePasted(bool final);
  void character(char32_t codePoint, uint32_t modifiers);
  void push(const InputRecord& record) { records_.push_back(record); }

  CodePage page_;
  uint8_t eraseByte_;
  std::string buffer_;
  bool pasting_ = false;  // between ESC [ 200 ~ and ESC [ 201 ~
  std::deque<InputRecord> records_;
};

}  // namespace vt::platform
