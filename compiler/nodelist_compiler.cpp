/*
 * Compiles the configured nodelists into three output files and holds the program's entry point.
 * runNodelistCompiler reads the arguments and the configuration, then either runs a look-up or
 * calls NodelistCompiler::run. run opens the names file and the two indexes under ".new" names and
 * calls compileList for each list in order. compileList writes the list's name, then parses each
 * line and inserts one entry keyed by sysop name and one keyed by record. fail keeps only the
 * first output error in totals_, and that error stops further lists; installNewFiles then renames
 * the new files into place or removes them.
 */
#include "compiler/nodelist_compiler.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "base/file_access.h"
#include "compiler/nodelist_find.h"
#include "compiler/nodelist_parser.h"
#include "compiler/nodelist_reader.h"
#include "nodelist/node_record.h"

namespace vt {

namespace {

constexpr const char* kNamesFile = "nodelist.vtn";
constexpr const char* kNodeIndexFile = "nodelist.vti";
constexpr const char* kUserIndexFile = "userlist.vti";
// Names are stored after a one-byte length, so longer ones are cut to 255 bytes.
constexpr size_t kMaxStoredName = 255;
constexpr int kFoundEntriesShown = 10;  // vtnc --find
// Nodes the compiler keeps in memory (1 KiB each, made as needed): the two
// indexes of about 150,000 entries.
constexpr size_t kCompileCacheNodes = 16384;

// vtnc --find TEXT --userlist FILE, or --version7 DIRECTORY DATA INDEX.
int findInOtherKind(int argc, const char* const* argv, CompilerOutput& output) {
  NodelistFiles files;
  // Argument layout: argv[1] is --find, argv[2] the text, argv[3] the kind, then the files; the
  // caller has already checked argv[3].
  const bool version7 = std::strcmp(argv[3], "--version7") == 0;
  // Counting argv[0], --userlist needs five arguments and --version7 needs seven.
  const int needed = version7 ? 7 : 5;
  if (argc < needed) {
    output.print(version7 ? "--version7 needs a directory, the data name and the sysop index.\n"
                          : "--userlist needs the user list file.\n");
    return -1;
  }
  files.kind = version7 ? NodelistFiles::Kind::Version7 : NodelistFiles::Kind::UserList;
  files.path = argv[4];
  if (version7) {
    files.dataName = argv[5];
    files.indexName = argv[6];
    // The editor's default names of the node-type bits.
    files.nodeTypeNames = {"Hub", "Host", "Region", "Zone", "CM"};
  }
  return findInNodelist(files, argv[2], kFoundEntriesShown, output);
}

}  // namespace

NodelistCompiler::NodelistCompiler(const CompilerConfig& config, CompilerOutput& output)
    : config_(config), output_(output) {}

std::string NodelistCompiler::outputPath(const char* name) const {
  if (config_.nodePath.empty()) return name;
  return config_.nodePath + "/" + name;
}

std::string NodelistCompiler::newPath(const char* name) const {
  return outputPath(name) + ".new";
}

bool NodelistCompiler::installNewFiles(bool keep) {
  // Locks are taken only when installing; a names file that is missing or cannot be locked is
  // simply left unguarded.
  bool installed = keep;
  // An editor opens the three files under the install lock of nodelist.vtn;
  // holding it in the old and the new names file while renaming lets the
  // editor see the old set or the new one, never a mix. When an editor
  // holds it longer than the retries wait, the files are renamed all the same.
  std::vector<std::unique_ptr<platform::File>> guards;
  if (installed) {
    for (const std::string& path : {outputPath(kNamesFile), newPath(kNamesFile)}) {
      std::unique_ptr<platform::File> guard = openShared(path, "r+b");
      if (guard && lockStreamRegion(*guard, kNodelistInstallLock, 1))
        guards.push_back(std::move(guard));
    }
  }
  // After the first failed rename, that file's .new copy and those of all later files are removed;
  // files renamed before it stay in place.
  for (const char* name : {kNamesFile, kNodeIndexFile, kUserIndexFile}) {
    const std::string from = newPath(name);
    if (installed) {
      installed = std::rename(from.c_str(), outputPath(name).c_str()) == 0;
      if (!installed) fail(kIndexWriteError, 0, outputPath(name));
    }
    if (!installed) std::remove(from.c_str());
  }
  // Each lock taken is released only after all renames.
  for (const auto& guard : guards) unlockStreamRegion(*guard, kNodelistInstallLock, 1);
  return installed;
}

// Only the first error is kept; answering false lets callers write return fail(...) or chain it
// with && and ||.
bool NodelistCompiler::fail(int code, long position, std::string detail) {
  if (!totals_.failed()) {
    totals_.error = code;
    totals_.errorPosition = position;
    totals_.errorDetail = std::move(detail);
  }
  return false;
}

bool NodelistCompiler::checkIndex(const IndexHandle& index) {
  return index.failed() ? fail(index.error, index.errorPosition, index.errorDetail) : true;
}

bool NodelistCompiler::createOutputIndex(const char* name, IndexHandle& index) {
  if (createIndex(newPath(name), index, true)) return true;
  // Without a node cache the handle holds no error of its own.
  return index.failed() ? checkIndex(index) : fail(kIndexOpenError, 0, newPath(name));
}

CompileTotals NodelistCompiler::run() {
  // Totals are reset so that nothing from an earlier run carries over.
  totals_ = {};
  // The indexes are built in memory: the nodes of a large nodelist's two
  // indexes fit the cache.
  setIndexCacheSize(kCompileCacheNodes);
  const std::string namesPath = newPath(kNamesFile);
  names_ = openShared(namesPath, "wb");
  // fail answers false, so a names-file failure skips creating the indexes and compiling every
  // list.
  bool going = names_ != nullptr || fail(kIndexOpenError, 0, indexOpenFailure(namesPath));
  going = going && createOutputIndex(kNodeIndexFile, nodeIndex_) &&
          createOutputIndex(kUserIndexFile, userIndex_);
  nodeIndex_.compare = compareNodeAddress;
  userIndex_.compare = compareUserNames;

  uint16_t listNumber = 0;
  // listNumber advances only for lists passed to compileList, which writes each name first, so the
  // numbers match positions in nodelist.vtn.
  for (const NodelistSource& source : config_.nodelists) {
    if (!going) break;
    going = compileList(listNumber++, source);
  }

  // Indexes are closed even after a failure; a close error is recorded only if none came before.
  if (!closeIndex(nodeIndex_)) checkIndex(nodeIndex_);
  if (!closeIndex(userIndex_)) checkIndex(userIndex_);
  if (names_ && !names_->flush()) fail(kIndexWriteError, 0, names_->path());
  names_.reset();
  releaseIndexCache();
  setIndexCacheSize(0);
  // The new files are installed only as a complete set: no error, no missing list and no empty
  // list.
  installNewFiles(!totals_.failed() && totals_.missingLists == 0 && totals_.emptyLists == 0);
  return totals_;
}

bool NodelistCompiler::compileList(uint16_t listNumber, const NodelistSource& source) {
  // The name is listed even when the file cannot be read, so that list
  // numbers stay equal to positions in nodelist.vtn.
  uint8_t length = static_cast<uint8_t>(std::min(source.fileName.size(), kMaxStoredName));
  if (names_->write(&length, 1) != 1 || names_->write(source.fileName.data(), length) != length)
    return fail(kIndexWriteError, 0, names_->path());

  output_.print("Compiling %s... ",
                printable(source.fileName.empty() ? source.configured : source.fileName).c_str());
  output_.flush();
  FileOpenFailure failure;
  std::unique_ptr<File> file =
      source.fileName.empty() ? nullptr : openRegularFile(source.fileName, "rb", &failure);
  if (!file) {
    if (source.fileName.empty() || failure.missing()) {
      output_.print("Error opening nodelist.\n");
    } else {
      output_.print("Error opening nodelist: %s.\n", failure.reason().c_str());
    }
    ++totals_.missingLists;
    // A missing list lets the other lists compile, but the counter keeps the new files from being
    // installed.
    return true;
  }
  int64_t size = file->length();
  NodelistParser parser(source.listFormat, source.defaultZone);
  NodelistReader reader(*file);
  std::string_view line;
  int64_t offset = 0;
  bool tooLong = false;
  uint32_t lineNumber = 0;
  uint32_t firstLongLine = 0;
  uint32_t longLines = 0;
  uint32_t indexFull = 0;
  int lastPercent = -1;
  const uint32_t entriesBefore = totals_.entries;
  ParsedEntry parsed;
  IndexEntry userEntry;
  IndexEntry nodeEntry;
  while (reader.next(line, offset, tooLong)) {
    ++lineNumber;
    // The size check avoids division by zero. The format prints three digits and a percent sign,
    // such as "007%", then four backspaces so the next figure overwrites it.
    if (size > 0 && output_.interactive()) {
      int percent = static_cast<int>(reader.position() * 100 / size);
      if (percent != lastPercent) {
        output_.print("%3.3u%%\b\b\b\b", static_cast<unsigned>(percent));
        output_.flush();
        lastPercent = percent;
      }
    }
    if (tooLong) {
      // Only the first long line's number is kept for the message.
      if (longLines++ == 0) firstLongLine = lineNumber;
      continue;
    }
    size_t start = line.find_first_not_of(" \t");
    if (start == std::string_view::npos || line[start] == ';') continue;
    if (!parser.parse(line, parsed)) continue;
    if (!passesFilters(entryAddressText(parsed), config_.includePatterns, config_.excludePatterns))
      continue;
    // offset is where the line starts in the file. The record keeps the system name's file offset
    // in 32 bits, so entries beyond that range are skipped without a message.
    int64_t fieldOffset = offset + static_cast<int64_t>(parsed.systemNamePosition);
    if (fieldOffset > INT64_C(0xFFFFFFFF)) continue;

    NodeRecord record{parsed.zone,  parsed.net, parsed.node,
                      parsed.point, listNumber, static_cast<uint32_t>(fieldOffset)};
    uint8_t recordBytes[NodeRecord::kSize];
    encodeNodeRecord(record, recordBytes);
    // The user index maps the turned sysop name to the encoded record; the node index uses the
    // record itself as key, ordered by compareNodeAddress.
    setKey(userEntry, turnName(parsed.sysopName));
    setData(userEntry, recordBytes, sizeof recordBytes);
    setKey(nodeEntry, recordBytes, sizeof recordBytes);
    // The node entry is tried only when the user entry went in. A failure with no index error is
    // taken as a full index, so it is counted and skipped; a failure with an error ends the
    // compilation.
    if (!insertEntry(userEntry, userIndex_) || !insertEntry(nodeEntry, nodeIndex_)) {
      if (!checkIndex(userIndex_) || !checkIndex(nodeIndex_)) return false;
      ++indexFull;
      continue;
    }
    ++totals_.entries;
  }
  output_.print("done.\n");
  // Comparing with the count from before this list detects a list that added no entries.
  if (totals_.entries == entriesBefore) {
    output_.print("No entries in this nodelist.\n");
    ++totals_.emptyLists;
  }
  if (longLines > 0)
    output_.print("Skipped %u line%s longer than 254 characters, the first is line %u.\n",
                  longLines, longLines == 1 ? "" : "s", firstLongLine);
  if (indexFull > 0)
    output_.print("Skipped %u entr%s: the index is full.\n", indexFull,
                  indexFull == 1 ? "y" : "ies");
  totals_.longLines += longLines;
  totals_.indexFull += indexFull;
  return true;
}

int runNodelistCompiler(int argc, const char* const* argv, CompilerOutput& output, int yearDay) {
  output.print("\nVeltrim Nodelistcompiler 1.51\n");
  output.print("Compiles St. Louis nodelists and point lists for the Veltrim nodelist lookup.\n\n");
  // Help is checked before anything else and exits 0 without reading the configuration.
  if (argc > 1 && argv[1] != nullptr &&
      (std::strcmp(argv[1], "-h") == 0 || std::strcmp(argv[1], "--help") == 0)) {
    output.print(
        "Usage: vtnc [configuration file]\n"
        "       vtnc --find NAME-OR-ADDRESS [configuration file]\n"
        "       vtnc --find NAME-OR-ADDRESS --userlist FILE\n"
        "       vtnc --find NAME-OR-ADDRESS --version7 DIRECTORY DATA-NAME SYSOP-INDEX\n\n"
        "Reads the configuration (vtnc.cfg when none is named), compiles the nodelists it\n"
        "names and writes nodelist.vtn, nodelist.vti and userlist.vti to its NODEPATH.\n"
        "The old files are replaced only when every nodelist was read and gave entries.\n"
        "Exit status: 0 done; 1 a nodelist missing or empty, or none configured (old\n"
        "files kept); 255 configuration or output errors.\n\n"
        "--find looks a sysop name (\"John Smith\", or the start of \"Smith, John\") or an\n"
        "address up in the compiled files of NODEPATH, as the editor does, and prints the\n"
        "entries from the best match on; --userlist reads a sorted user list and\n"
        "--version7 a Version 7 nodelist instead. Exit status: 0 found; 1 no entries;\n"
        "255 the files are missing or broken.\n");
    return 0;
  }
  const bool finding = argc > 1 && argv[1] != nullptr && std::strcmp(argv[1], "--find") == 0;
  if (finding && (argc < 3 || argv[2] == nullptr)) {
    output.print("--find needs a name or an address.\n");
    return -1;
  }
  if (finding && argc > 3 && argv[3] != nullptr &&
      (std::strcmp(argv[3], "--userlist") == 0 || std::strcmp(argv[3], "--version7") == 0)) {
    return findInOtherKind(argc, argv, output);
  }
  // With --find, the configuration path follows the text, so "vtnc --find 2:240/1 my.cfg" reads
  // my.cfg.
  const int configArgument = finding ? 3 : 1;
  std::string configPath = "vtnc.cfg";
  if (argc > configArgument && argv[configArgument] != nullptr) {
    configPath = argv[configArgument];
    output.print("Using configuration file %s.\n\n", printable(configPath).c_str());
  }
  CompilerConfig config;
  readCompilerConfig(configPath, config, output, yearDay);
  // Configuration errors stop both the look-up and the compilation; -1 becomes exit status 255.
  if (config.errorCount > 0) return -1;
  if (finding) {
    NodelistFiles files;
    files.kind = NodelistFiles::Kind::Compiled;
    files.path = config.nodePath;
    return findInNodelist(files, argv[2], kFoundEntriesShown, output);
  }
  // Without lists the run is skipped, so the old index files are never touched.
  if (config.nodelists.empty()) {
    output.print("No NODELIST line in %s: nothing to compile; the old index files are kept.\n",
                 printable(configPath).c_str());
    return 1;
  }
  NodelistCompiler compiler(config, output);
  CompileTotals totals = compiler.run();
  if (totals.failed()) {
    output.print(
        "\nFATAL ERROR!\n%s\n\n",
        printable(indexErrorMessage(totals.error, totals.errorPosition, totals.errorDetail))
            .c_str());
    return -1;
  }
  if (totals.missingLists > 0 || totals.emptyLists > 0) {
    output.print("\nA nodelist was missing or empty: the old index files are kept.\n");
    return 1;
  }
  return 0;
}

}  // namespace vt
