// vtbase: a command-line tool over one message area, through the same
// message base code the editor uses.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace vt {

inline constexpr int kToolOk = 0;
inline constexpr int kToolBaseError = 1;
inline constexpr int kToolUsage = 2;

struct ToolOptions {
  std::string command;
  std::vector<std::string> operands;
  // The area: by type and path, or by tag from a configuration.
  std::string type;
  std::string path;
  int32_t board = 0;
  std::string kind;
  std::optional<uint32_t> user;
  std::optional<std::string> userName;  // JAM: the name whose CRC keys the last-read record
  std::string configFile;
  std::string areaTag;
  // Fields of a new message.
  std::optional<std::string> from, to, subject, orig, dest, attr, date, replyId, charset;
  std::optional<uint32_t> replyTo;
  // Charset maps: the folder given with --maps, else the configuration's home
  // directory with -c when it holds them, else the shipped ones in the data
  // directory of programDirectory (base/data_directory.h).
  std::string mapsDirectory;
  std::string programDirectory;
  bool raw = false;      // show the stored bytes, untranslated
  bool rawText = false;  // post: the text is complete (no tear or origin line added)
  bool help = false;
};

// Reads the arguments (without the program name); false with the reason in
// `why` on a usage error.
bool parseToolOptions(const std::vector<std::string>& args, ToolOptions& options, std::string& why);

// Runs the command; the answer is the exit status. `in` is the text of a new
// message.
int runTool(const ToolOptions& options, std::istream& in, std::ostream& out, std::ostream& err);

const char* toolHelpText();

}  // namespace vt
