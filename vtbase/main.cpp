#include <iostream>
#include <string>
#include <vector>

#include "vtbase/base_tool.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  vt::ToolOptions options;
  std::string why;
  if (!vt::parseToolOptions(args, options, why)) {
    std::cerr << "vtbase: " << why << "\nTry 'vtbase --help'.\n";
    return vt::kToolUsage;
  }
  std::ios::sync_with_stdio(false);
  int status = vt::runTool(options, std::cin, std::cout, std::cerr);
  std::cout.flush();
  return status;
}
