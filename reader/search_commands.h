// The reader's search command and its next and previous match are carried
// out by the message search, which sits above the reader: it installs its
// handlers here at start-up. Without them the search command does nothing
// and next and previous move as usual.
#pragma once

#include <functional>

namespace vt {

class TMessageReader;

struct SearchCommands {
  // Opens the search screen and runs the search the user starts there.
  std::function<void(TMessageReader& reader)> open;
  // Goes on with the search that found the message on show, in the given
  // direction.
  std::function<void(TMessageReader& reader, bool backward)> resume;
};

void setSearchCommands(SearchCommands commands);
// The installed handlers (empty ones before any is installed).
const SearchCommands& searchCommands();

}  // namespace vt
