// vtnc --find: looks a sysop name or an address up in a nodelist, as the
// editor's nodelist browser does, and prints the entries from the match on,
// for scripts and for checking a compile. It reads any of the editor's
// look-ups: the compiled files, a sorted user list, a Version 7 nodelist.
#pragma once

#include <string>
#include <string_view>

#include "compiler/compiler_output.h"
#include "nodelist/nodelist_lookup.h"

namespace vt {

// Prints up to `count` entries from the best match on. Answers 0 when an
// entry was found, 1 when the list holds none, -1 when the look-up is
// unavailable (its files missing or broken).
int findInNodelist(const NodelistFiles& files, std::string_view text, int count,
                   CompilerOutput& output);

}  // namespace vt
