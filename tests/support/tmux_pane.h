// Small helpers of the end-to-end tests that drive the programs in tmux:
// quoting for the shell, a command's output, a file's bytes, starting a
// session.
#pragma once

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace vt::testing {

// The text as one single-quoted shell word.
inline std::string quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += (c == '\'') ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// What the shell command writes on its standard output.
inline std::string capture(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  std::array<char, 4096> buffer;
  size_t n;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) out.append(buffer.data(), n);
  pclose(pipe);
  return out;
}

// The file's bytes; empty when it cannot be read.
inline std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Starts a detached tmux session ("new-session -d" and the arguments) on
// the tmux command's own server. A server that exits while it starts, as
// tmux now and then does on a loaded machine, is started again; answers
// whether the session runs.
inline bool startTmuxSession(const std::string& tmux, const std::string& arguments) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    if (attempt > 0) {
      std::system((tmux + " kill-server >/dev/null 2>&1").c_str());
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    if (std::system(("LANG=C.UTF-8 " + tmux + " new-session -d " + arguments).c_str()) == 0) {
      return true;
    }
  }
  return false;
}

}  // namespace vt::testing
