/*
 * Turns the argument list into ProgramState settings and builds the usage text. parseCommandLine
 * drops the leading '-' or '/' of each option, optionOf matches the rest against a table of short
 * and long names, and each option that takes a value uses up the next argument, whose leading
 * digits leadingNumber reads for the screen size. The first unknown option, help request or
 * missing value ends parsing at once, and the options before it stay applied to state.
 */
#include "shell/command_line.h"

#include <cstdint>
#include <limits>

#include "base/text_helpers.h"
#include "base/version.h"

namespace vt {

namespace {

enum class Option { Help, Write, Config, ScreenWidth, ScreenHeight, Unknown };

Option optionOf(const std::string& name) {
  struct Entry {
    const char* shortName;
    const char* longName;
    Option option;
  };
  // Long names carry one dash because the caller strips only the first character: "--help" arrives
  // here as "-help", and "-h" as "h".
  static constexpr Entry table[] = {
      {"h", "-help", Option::Help},
      {"w", "-write", Option::Write},
      {"c", "-config", Option::Config},
      {"sw", "-screenwidth", Option::ScreenWidth},
      {"sh", "-screenheight", Option::ScreenHeight},
  };
  for (const Entry& entry : table) {
    if (equalsNoCase(name, entry.shortName) || equalsNoCase(name, entry.longName)) {
      return entry.option;
    }
  }
  return Option::Unknown;
}

}  // namespace

int32_t leadingNumber(const std::string& text) {
  int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    value = value * 10 + (c - '0');
    // Checking after each digit keeps value inside int64, since it is at most INT32_MAX * 10 + 9;
    // "99999999999" answers 2147483647.
    if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  }
  return static_cast<int32_t>(value);
}

CommandLineResult parseCommandLine(const std::vector<std::string>& arguments, ProgramState& state) {
  CommandLineResult result;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (argument.empty() || (argument[0] != '-' && argument[0] != '/')) continue;
    Option option = optionOf(argument.substr(1));
    bool takesValue =
        option == Option::Config || option == Option::ScreenWidth || option == Option::ScreenHeight;
    if (option == Option::Unknown || option == Option::Help ||
        (takesValue && i + 1 >= arguments.size())) {
      result.status = CommandLineStatus::ShowUsage;
      return result;
    }
    switch (option) {
      case Option::Write:
        state.writeMode = true;
        // Write mode also marks the configuration incomplete, which keeps the main screen flow
        // from running.
        state.configurationIncomplete = true;
        break;
      case Option::Config: {
        // The takesValue check above guarantees that this next argument exists.
        const std::string& name = arguments[++i];
        if (name.size() > kMaxConfigFileName) {
          result.status = CommandLineStatus::Refused;
          result.error = "configuration file name longer than " +
                         std::to_string(kMaxConfigFileName) + " characters";
          return result;
        }
        state.configFileName = name;
        break;
      }
      case Option::ScreenWidth:
        // A value with no leading digits gives 0, which means the console's own size is taken.
        state.screenWidth = leadingNumber(arguments[++i]);
        break;
      case Option::ScreenHeight:
        state.screenHeight = leadingNumber(arguments[++i]);
        break;
      default:
        break;
    }
  }
  return result;
}

std::string usageText(const std::string& configFileName) {
  std::string text;
  text += "\n";
  text += kProgramTitle;
  text += "\n";
  text += kMakerNotice;
  text += "\n\n";
  text += "Usage: veltrm <options>\n\n";
  text += "       -h, --help             show this help\n";
  text += "       -w, --write            write areafile\n";
  text += "       -c <file>, --config    read config file [" + configFileName + "]\n";
  text += "       -sw, --screenwidth     set screen width\n";
  text += "       -sh, --screenheight    set screen height\n";
  return text;
}

}  // namespace vt
