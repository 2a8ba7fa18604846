// The target printed messages are written to: a file, or a printer port.
// A port is never a file of that name: its bytes go to the print spooler's
// `lp` program (started without a shell) for the port's queue of the
// configuration (PRINTQUEUE), or for the system's default queue when the
// port has none.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file.h"
#include "platform/program_input.h"

namespace vt {

class PrintOutput {
 public:
  // The file opened for writing (emptied) or for appending at its end; a
  // symbolic link as the last part of the name is refused. Null when it
  // does not open.
  static std::unique_ptr<PrintOutput> openFile(const std::string& name, bool append);
  // The port's queue (0..7) opened. Null when the spooler cannot be started.
  static std::unique_ptr<PrintOutput> openPrinter(int port);

  // The spooler's command line for the port.
  static std::vector<std::string> spoolerCommand(int port);

  ~PrintOutput();
  PrintOutput(const PrintOutput&) = delete;
  PrintOutput& operator=(const PrintOutput&) = delete;

  bool isPrinter() const { return printer_ != nullptr; }
  // Writes the bytes; false once a write failed (later writes do nothing).
  bool write(std::string_view bytes);
  // Flushes and closes the file, or ends the spooler's input and waits for
  // it; false when anything written was lost.
  bool close();

 private:
  PrintOutput() = default;

  std::unique_ptr<platform::File> file_;
  std::unique_ptr<platform::ProgramInput> printer_;
  bool failed_ = false;
};

}  // namespace vt
