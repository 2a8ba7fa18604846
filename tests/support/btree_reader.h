// A small reader of B-tree index files for the tests, written from the file
// layout alone: it shares no code with the library. It loads the whole file,
// checks every node and link, and lists the entries in walk order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vt::test {

struct ReadEntry {
  std::string key;
  std::string data;
};

struct ReadIndex {
  bool sound = false;
  std::string problem;  // what was wrong when not sound
  int levels = 0;
  int nodes = 0;      // nodes in the tree, root included
  int freeNodes = 0;  // nodes on the free list
  int64_t fileLength = 0;
  std::vector<ReadEntry> entries;  // in walk order
  int rootEntries = 0;
};

ReadIndex readIndexFile(const std::string& path);

}  // namespace vt::test
