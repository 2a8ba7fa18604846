// The small dialog that edits one entry of a file request: the name (or file
// mask) and its password. The password is never shown in the clear.
#pragma once

#include <cstdint>
#include <string_view>

#include "ui/input_line.h"
#include "writer/compose_files.h"

namespace vt {

// An input line whose text is drawn as asterisks, one for each character.
class TSecretInputLine : public TInputLine {
 public:
  using TInputLine::TInputLine;
  void draw() override;
};

// A password as the lists show it: one asterisk for each character.
std::string maskedSecret(std::string_view secret);

// Edits the entry; true when accepted (the entry then holds the typed
// values), false on Esc (the entry is left alone). Enter in the name line
// moves on to the password; Enter there accepts.
bool requestEntryDialog(RequestEntry& entry);

}  // namespace vt
