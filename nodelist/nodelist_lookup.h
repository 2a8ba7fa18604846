// One interface over the three nodelist look-ups (the files vtnc compiles, a
// sorted user list, a Version 7 nodelist), so that the browser and
// `vtnc --find` walk any of them the same way: go to the best match for a
// search text, step to neighbouring entries, read the entry there.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "fido/address.h"
#include "nodelist/nodelist_entry.h"

namespace vt {

// Which nodelist to read and where, as the configuration names it.
struct NodelistFiles {
  enum class Kind : uint8_t { None, Compiled, UserList, Version7 };
  Kind kind = Kind::None;
  std::string path;         // directory (compiled, Version 7) or the user list file
  std::string dataName;     // Version 7: base name of the data and address index
  std::string indexName;    // Version 7: the sysop index
  FidoAddress mainAddress;  // fills what an address text leaves out
  std::array<std::string, 16> nodeTypeNames;  // Version 7 flag words
  std::array<std::string, 16> nodeFlagNames;
};

class NodelistLookup {
 public:
  virtual ~NodelistLookup() = default;

  // Goes to the best match for the text (a full address text looks up
  // addresses, anything else sysop names); past the last entry it goes to
  // the last one. False only when the list holds no entry or cannot be read.
  virtual bool locate(std::string_view text) = 0;
  virtual bool first() = 0;
  virtual bool last() = 0;
  // One entry on or back; false (and the position unchanged) at either end.
  virtual bool next() = 0;
  virtual bool previous() = 0;
  // The entry at the position.
  virtual NodelistEntry entry() = 0;
  // What went wrong since opening; empty when nothing did.
  virtual std::string failure() const { return {}; }
};

// Opens the configured look-up; null when it is unavailable (no kind, or its
// files missing or broken), with the reason in `problem`.
std::unique_ptr<NodelistLookup> openNodelistLookup(const NodelistFiles& files,
                                                   std::string& problem);

}  // namespace vt
