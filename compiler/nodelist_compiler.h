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
  uint32_t entries = 0;       // entries added to both indexes
  uint32_t longLines = 0;     // lines longer than 254 characters, skipped
  uint32_t indexFull = 0;     // entries the indexes could not take
  uint32_t missingLists = 0;  // configured nodelists that could not be read
  uint32_t emptyLists = 0;    // nodelists that gave no entry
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

  // Writes the three files under new names and puts them in place of the old
  // ones only when the set is complete: every list read and giving entries,
  // no I/O error. Otherwise the old files stay as they were. The first I/O
  // error stops the compilation and is answered in the totals.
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
  // Where a file is written before it takes its place.
  std::string newPath(const char* name) const;
  // Puts the new files in place (true), or removes them.
  bool installNewFiles(bool keep);

  const CompilerConfig& config_;
  CompilerOutput& output_;
  std::unique_ptr<platform::File> names_;
  IndexHandle nodeIndex_;
  IndexHandle userIndex_;
  CompileTotals totals_;
};

// The whole program: banner, configuration (the file named by the one
// argument, else "vtnc.cfg"; -h or --help print the usage), compilation.
// Answers the exit status: 0; 1 when a configured nodelist is missing or
// empty, or none is configured (the old index files are kept); -1 after
// configuration errors or an I/O error on the output files (shown as
// "\nFATAL ERROR!\n<index error message>\n\n").
int runNodelistCompiler(int argc, const char* const* argv, CompilerOutput& output, int yearDay);

}  // namespace vt
