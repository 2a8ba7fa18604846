// Compiles the configured nodelists into nodelist.vtn (the nodelists' file
// names), nodelist.vti (entries by address) and userlist.vti (entries by
// sysop name).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "compiler/compiler_config.h"
#include "compiler/compiler_output.h"
#include "nodelist/btree_file.h"
#include "platform/file.h"

namespace vt {

struct CompileTotals {
  uint32_t entries = 0;    // entries added to both indexes
  uint32_t longLines = 0;  // lines longer than 254 characters, skipped
  uint32_t indexFull = 0;  // entries the indexes could not take
  // The first I/O error on an output file (an index error code and its file
  // position); the compilation stopped there.
  int error = kIndexNoError;
  long errorPosition = 0;
  std::string errorDetail;  // the file concerned, and why for a failed open
  bool failed() const { return error != kIndexNoError; }
};

class NodelistCompiler {
 public:
  NodelistCompiler(const CompilerConfig& config, CompilerOutput& output);

  // Writes the three files. The first I/O error on one of them stops the
  // compilation and is answered in the totals.
  CompileTotals run();

 private:
  // False when an output file failed.
  bool compileList(uint16_t listNumber, const NodelistSource& source);
  // Records the first error; answers false.
  bool fail(int code, long position, std::string detail);
  // Takes over an index's error; false when it has one.
  bool checkIndex(const IndexHandle& index);
  // Creates one of the indexes; false (the error taken over) when it fails.
  bool createOutputIndex(const char* name, IndexHandle& index);
  std::string outputPath(const char* name) const;

  const CompilerConfig& config_;
  CompilerOutput& output_;
  std::unique_ptr<platform::File> names_;
  IndexHandle nodeIndex_;
  IndexHandle userIndex_;
  CompileTotals totals_;
};

// The whole program: banner, configuration (the file named by the one
// argument, else "vtnc.cfg"), compilation. Answers the exit status: 0, or -1
// after configuration errors or an I/O error on the output files (shown as
// "\nFATAL ERROR!\n<index error message>\n\n").
int runNodelistCompiler(int argc, const char* const* argv, CompilerOutput& output, int yearDay);

}  // namespace vt
