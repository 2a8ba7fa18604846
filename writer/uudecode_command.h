// The reader command that writes the uuencoded files of the message shown
// into the download folder. Each block is confirmed first; a file is always
// made new (an exclusive create that never follows a symbolic link), so
// nothing already there is replaced: for a name that is taken the user is
// offered another one. Only the last path component of a begin line's name
// is used, so a name such as "../../x" or "C:\x\y" cannot leave the folder.
#pragma once

#include <functional>
#include <string>

#include "fido/text_line.h"

namespace vt {

// What the command asks and tells. The stock prompts are the yes/no box,
// the message box and the input box; tests record them instead.
struct UudecodePrompts {
  std::function<bool(const std::string& question)> confirm;
  std::function<void(const std::string& message)> tell;
  // Offers `name` for editing; false when the user leaves with Esc.
  std::function<bool(const std::string& prompt, std::string& name)> askName;
};
UudecodePrompts stockUudecodePrompts();

// The folder decoded files go to: the home directory ("." when none is set).
std::string uudecodeDirectory();

struct UudecodeSummary {
  int blocks = 0;   // begin lines with a name
  int written = 0;  // files made
};

// Decodes every block of the text into new files in `directory`, asking as
// it goes; when the text holds no block at all, says so.
UudecodeSummary uudecodeText(const TextLineList& text, const std::string& directory,
                             const UudecodePrompts& prompts);

// The command on a message's text with the stock prompts into the download
// folder. `rot13Shown`: the reader shows the text turned by ROT13, which is
// undone on a copy first, so that the lines are decoded as they were sent.
UudecodeSummary uudecodeMessageText(const TextLineList& text, bool rot13Shown);

}  // namespace vt
