// make_version7 NODELIST DIRECTORY NAME SYSOP-INDEX-NAME: writes NAME.dat,
// NAME.ndx, NAME.dtp and the sysop index (".ndx" added when the name has no
// extension) in DIRECTORY from a St. Louis nodelist.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "tools/version7_writer.h"

int main(int argc, char** argv) {
  // Exactly four arguments are required; a wrong count prints the usage and exits with 2, which is
  // kept apart from the 1 used for read, build and write failures.
  if (argc != 5) {
    std::fprintf(stderr, "usage: make_version7 NODELIST DIRECTORY NAME SYSOP-INDEX-NAME\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "make_version7: %s cannot be read\n", argv[1]);
    return 1;
  }
  // The whole nodelist is read into memory; binary mode keeps carriage returns, which
  // buildVersion7 strips itself.
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  vt::Version7Files files;
  std::string problem;
  if (!vt::buildVersion7(text, files, problem)) {
    std::fprintf(stderr, "make_version7: %s\n", problem.c_str());
    return 1;
  }
  const std::string base = std::string(argv[2]) + "/" + argv[3];
  std::string sysops = std::string(argv[2]) + "/" + argv[4];
  // Any dot counts as an extension, so "sysop.idx" is used as given while "sysop" becomes
  // "sysop.ndx".
  if (std::string(argv[4]).find('.') == std::string::npos) sysops += ".ndx";
  for (auto [path, bytes] : {std::pair{base + ".dat", &files.data},
                             {base + ".ndx", &files.addresses},
                             {base + ".dtp", &files.rawLines},
                             {sysops, &files.sysops}}) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes->data(), static_cast<std::streamsize>(bytes->size()));
    // Open and write failures both leave the stream failed, so one check covers them; files
    // written before the failing one stay on disk.
    if (!out) {
      std::fprintf(stderr, "make_version7: %s cannot be written\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
