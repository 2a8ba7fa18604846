// Environment variables of the process.
#include "platform/environment.h"

#include <cstdlib>

namespace vt::platform {

std::optional<std::string> environmentVariable(std::string_view name) {
  // Names that are empty or contain '=' cannot be looked up or set through the environment, so
  // they are refused before calling the C library.
  if (name.empty() || name.find('=') != std::string_view::npos) return std::nullopt;
  std::string key(name);
  const char* value = std::getenv(key.c_str());
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

bool setEnvironmentVariable(std::string_view name, std::string_view value) {
  if (name.empty() || name.find('=') != std::string_view::npos) return false;
  std::string key(name);
  std::string text(value);
  // The last argument 1 replaces an existing value instead of keeping it.
  return ::setenv(key.c_str(), text.c_str(), 1) == 0;
}

}  // namespace vt::platform
