/*
 * Gives a print job one sink, a file or a spooler program fed on its standard input, and sends
 * each write to whichever the factory set. The first failed write sets failed_, after which writes
 * do nothing. close answers false for that, or for a failed flush or spooler end. The destructor
 * calls close, so an output never closed still ends its sink.
 */
#include "writer/print_output.h"

#include "base/file_access.h"
#include "config/config_text.h"
#include "config/settings.h"
#include "writer/print_target.h"

namespace vt {

namespace {

// The program that takes a print job on its standard input.
constexpr const char* kSpooler = "lp";

}  // namespace

std::unique_ptr<PrintOutput> PrintOutput::openFile(const std::string& name, bool append) {
  std::unique_ptr<platform::File> file = openShared(name, append ? "abn" : "wbn");
  if (!file) return nullptr;
  std::unique_ptr<PrintOutput> output(new PrintOutput());
  output->file_ = std::move(file);
  return output;
}

std::vector<std::string> PrintOutput::spoolerCommand(int port) {
  std::vector<std::string> command{kSpooler};
  // A port outside 0..7 uses the first queue, so -1 or 8 act as port 0.
  if (port < 0 || port >= kPrinterPorts) port = 0;
  const std::string queue(trimView(settings().printQueues[static_cast<size_t>(port)]));
  if (!queue.empty()) {
    command.push_back("-d");
    command.push_back(queue);
  }
  return command;
}

std::unique_ptr<PrintOutput> PrintOutput::openPrinter(int port) {
  auto spooler = std::make_unique<platform::ProgramInput>();
  if (spooler->start(spoolerCommand(port)) != platform::ProgramOutcome::Done) return nullptr;
  std::unique_ptr<PrintOutput> output(new PrintOutput());
  output->printer_ = std::move(spooler);
  return output;
}

PrintOutput::~PrintOutput() {
  close();
}

bool PrintOutput::write(std::string_view bytes) {
  if (failed_ || bytes.empty()) return !failed_;
  bool written = false;
  if (file_) {
    written = file_->write(bytes);
  } else if (printer_) {
    written = printer_->write(bytes);
  }
  failed_ = !written;
  return written;
}

bool PrintOutput::close() {
  bool closed = true;
  if (file_) {
    closed = file_->flush();
    file_.reset();
  }
  if (printer_) {
    closed = printer_->finish() == platform::ProgramOutcome::Done;
    printer_.reset();
  }
  const bool ok = closed && !failed_;
  // A failed close is kept too, so a second close, as from the destructor, still answers false.
  failed_ = failed_ || !closed;
  return ok;
}

}  // namespace vt
