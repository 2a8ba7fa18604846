/*
 * Entry point of vtbase: parses the arguments, records the program's folder for the charset maps,
 * then runs the tool on the standard streams and returns its status.
 */
#include <iostream>
#include <string>
#include <vector>

#include "base/text_helpers.h"
#include "platform/process.h"
#include "vtbase/base_tool.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  vt::ToolOptions options;
  std::string why;
  if (!vt::parseToolOptions(args, options, why)) {
    std::cerr << "vtbase: " << why << "\nTry 'vtbase --help'.\n";
    return vt::kToolUsage;
  }
  // The charset maps lie beside the program unless told otherwise.
  std::string program = vt::platform::executablePath(argc > 0 ? argv[0] : "vtbase");
  size_t slash = vt::findLastOf(program, "/\\");
  // The folder is everything before the last slash or backslash, e.g. "/opt/vt/vtbase" gives
  // "/opt/vt"; a path with neither yields ".".
  options.programDirectory = slash == vt::kNotFound ? "." : program.substr(0, slash);
  std::ios::sync_with_stdio(false);
  int status = vt::runTool(options, std::cin, std::cout, std::cerr);
  std::cout.flush();
  return status;
}
