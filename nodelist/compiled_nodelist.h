// Looking names and addresses up in the nodelist compiled by vtnc: the names
// file nodelist.vtn, the nodelist files it names, and the two indexes
// userlist.vti (sysop names turned round) and nodelist.vti (addresses). Every
// file is opened for reading only; a file that is missing, broken or being
// rewritten makes the look-up unavailable, never more.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "nodelist/btree_file.h"
#include "nodelist/nodelist_entry.h"
#include "platform/file.h"

namespace vt {

class CompiledNodelist {
 public:
  // At most this many nodelist files are named in nodelist.vtn.
  static constexpr size_t kMaxLists = 30;

  CompiledNodelist() = default;
  ~CompiledNodelist();
  CompiledNodelist(const CompiledNodelist&) = delete;
  CompiledNodelist& operator=(const CompiledNodelist&) = delete;

  // Opens the files in `directory`; false when the look-up is unavailable,
  // with the reason in `problem`.
  bool open(const std::string& directory, std::string& problem);
  void close();

  // Goes to the best match for a search text: a full address text looks in
  // the address index (the node with the highest listed point not above the
  // searched one; the node itself; or the next greater entry), any other
  // text in the sysop names, turned round ("John Smith" finds "Smith,
  // John"): the first name that starts with it in any case, or the next
  // greater one. False when there is no such entry (past the end, or an
  // empty list, or the files failed).
  bool locate(std::string_view text);
  bool first();
  bool last();
  bool next();      // false at the end
  bool previous();  // false at the start

  // The entry at the present position, with the details of its nodelist line
  // where it can be read ("n/a" otherwise).
  NodelistEntry entry();
  // The reason of a failure met since opening; empty when none.
  std::string failure() const;

 private:
  // Reads the names file and opens the lists and the indexes.
  bool openSet(const std::string& directory, platform::File& names, std::string& problem);
  bool moved(int result);
  // One entry on with `move`; at the end of the index, back to it with `end`.
  bool step(int (*move)(IndexEntry&, IndexHandle&), int (*end)(IndexEntry&, IndexHandle&));
  void readDetails(uint16_t listNumber, uint32_t offset, NodelistEntry& entry);

  IndexHandle users_;
  IndexHandle nodes_;
  IndexHandle* current_ = &users_;
  IndexEntry at_;
  bool positioned_ = false;
  std::vector<std::unique_ptr<platform::File>> lists_;
};

}  // namespace vt
