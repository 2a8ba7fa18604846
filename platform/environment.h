// Environment variables, looked up by their exact (case-sensitive) name.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vt::platform {

std::optional<std::string> environmentVariable(std::string_view name);
bool setEnvironmentVariable(std::string_view name, std::string_view value);

}  // namespace vt::platform
