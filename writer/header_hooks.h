// The screens the header dialog opens that live in other parts of the
// program: the nodelist browser and the attach and request dialogs. Each is
// reached through a hook that the program installs once those screens exist;
// a hook left empty does nothing (the browser then finds nothing, the file
// dialogs leave the lists as they are).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "fido/address.h"
#include "ui/collection.h"
#include "writer/compose_files.h"

namespace vt {

// What the nodelist browser is opened on: a name, or an address already read
// relative to the area's own address.
struct NodelistQuery {
  enum class Key : uint8_t { Name, Address };
  Key key = Key::Name;
  std::string name;
  FidoAddress address;
};

// The node chosen in the browser.
struct NodeChoice {
  std::string sysopName;
  FidoAddress address;
};

struct HeaderHooks {
  // Opens the nodelist browser over the whole screen but its last row; true
  // when it was left with OK, with the chosen node in choice.
  std::function<bool(const NodelistQuery& query, NodeChoice& choice)> browseNodelist;
  // The attach dialog on the list of paths; it changes the list in place and
  // answers the command that ended it.
  std::function<int32_t(std::vector<std::string>& paths)> attachFiles;
  // The request dialog on the candidate names and the request list; both
  // change in place; answers the command that ended it.
  std::function<int32_t(TStringList& candidates, std::vector<RequestEntry>& requests)> requestFiles;
};

// The hooks the header dialog calls (all empty until installed).
HeaderHooks& headerHooks();

}  // namespace vt
