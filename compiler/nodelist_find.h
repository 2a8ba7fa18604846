// vtnc --find: looks a sysop name or an address up in the compiled nodelist,
// as the editor's nodelist browser does, and prints the entries from the
// match on, for scripts and for checking a compile.
#pragma once

#include <string>
#include <string_view>

#include "compiler/compiler_output.h"

namespace vt {

// Prints up to `count` entries from the best match on. Answers 0 when an
// entry was found, 1 when the lists hold none, -1 when the look-up is
// unavailable (its files missing or broken).
int findInCompiledNodelist(const std::string& nodePath, std::string_view text, int count,
                           CompilerOutput& output);

}  // namespace vt
