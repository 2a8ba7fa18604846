// Test helper: a terminal console whose output the test reads back. The
// console draws on a pseudo-terminal of the given size (so it takes the
// terminal and learns its size as on a real one); a thread drains what it
// sends, and takeOutput answers the bytes sent since the last call.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/console/terminal_console.h"

namespace vt::testing {

class TerminalCapture {
 public:
  TerminalCapture(int width, int height) : width_(width), height_(height) {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
    slave_ = open(ptsname(master_), O_RDWR | O_NOCTTY);
    winsize size{};
    size.ws_col = static_cast<unsigned short>(width);
    size.ws_row = static_cast<unsigned short>(height);
    ioctl(master_, TIOCSWINSZ, &size);
    drain_ = std::thread([this] { drain(); });
  }
  ~TerminalCapture() {
    stop_ = true;
    if (drain_.joinable()) drain_.join();
    if (slave_ >= 0) close(slave_);
    if (master_ >= 0) close(master_);
  }
  TerminalCapture(const TerminalCapture&) = delete;
  TerminalCapture& operator=(const TerminalCapture&) = delete;

  bool ok() const { return master_ >= 0 && slave_ >= 0; }

  // A console of the terminal's size drawing on it, without a keyboard.
  std::unique_ptr<platform::TerminalConsole> makeConsole() const {
    platform::TerminalConsole::Options options;
    options.inputFd = slave_;
    options.outputFd = slave_;
    options.width = width_;
    options.height = height_;
    return std::make_unique<platform::TerminalConsole>(options);
  }

  // What the console sent since the last call. A mark written after it
  // tells when everything before it has been read.
  std::string takeOutput() {
    static const std::string mark = "\x01\x02sent\x02\x01";
    ssize_t written = ::write(slave_, mark.data(), mark.size());
    std::unique_lock<std::mutex> lock(mutex_);
    if (written != static_cast<ssize_t>(mark.size())) return {};
    arrived_.wait_for(lock, std::chrono::seconds(5),
                      [&] { return received_.find(mark) != std::string::npos; });
    const size_t at = received_.find(mark);
    std::string output = received_.substr(0, at);
    received_.erase(0, at == std::string::npos ? std::string::npos : at + mark.size());
    return output;
  }

 private:
  void drain() {
    char buffer[4096];
    while (!stop_) {
      pollfd p{master_, POLLIN, 0};
      if (poll(&p, 1, 20) <= 0 || !(p.revents & POLLIN)) continue;
      ssize_t n = ::read(master_, buffer, sizeof buffer);
      if (n <= 0) continue;
      std::lock_guard<std::mutex> lock(mutex_);
      received_.append(buffer, static_cast<size_t>(n));
      arrived_.notify_all();
    }
  }

  int width_;
  int height_;
  int master_ = -1;
  int slave_ = -1;
  std::atomic<bool> stop_{false};
  std::thread drain_;
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::string received_;
};

}  // namespace vt::testing
