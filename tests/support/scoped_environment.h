// Test helper: sets environment variables for the time of a scope and puts
// the previous values (or their absence) back at its end.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vt::testing {

class ScopedEnvironment {
 public:
  ScopedEnvironment() = default;
  ~ScopedEnvironment() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) apply(it->first, it->second);
  }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

  // Sets (or, with none, removes) a variable; the first change of each name
  // remembers the value to restore.
  ScopedEnvironment& set(const std::string& name, const std::optional<std::string>& value) {
    bool known = false;
    for (const auto& entry : saved_) known = known || entry.first == name;
    if (!known) {
      const char* old = std::getenv(name.c_str());
      saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    }
    apply(name, value);
    return *this;
  }

  // The locale variables and the code page of the plain-text output: a UTF-8
  // terminal or not, code page 437.
  ScopedEnvironment& terminal(bool utf8) {
    set("LC_ALL", utf8 ? "C.UTF-8" : "C");
    set("LC_CTYPE", std::nullopt);
    set("LANG", std::nullopt);
    return set("VELTRM_CODEPAGE", "437");
  }

 private:
  static void apply(const std::string& name, const std::optional<std::string>& value) {
    if (value) {
      ::setenv(name.c_str(), value->c_str(), 1);
    } else {
      ::unsetenv(name.c_str());
    }
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

}  // namespace vt::testing
