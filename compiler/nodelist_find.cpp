/*
 * Opens the look-up described by files, moves it to the best match for the text, and prints up to
 * count entries from there, one per line.
 */
#include "compiler/nodelist_find.h"

#include "fido/address.h"

namespace vt {

int findInNodelist(const NodelistFiles& files, std::string_view text, int count,
                   CompilerOutput& output) {
  std::string problem;
  std::unique_ptr<NodelistLookup> list = openNodelistLookup(files, problem);
  if (!list) {
    output.print("The nodelist look-up is unavailable: %s\n", printable(problem).c_str());
    return -1;
  }
  // A failed locate with an empty failure text means no match and exit 1; a non-empty failure text
  // is an error.
  if (!list->locate(text)) {
    const std::string failure = list->failure();
    if (!failure.empty()) {
      output.print("The nodelist look-up failed: %s\n", printable(failure).c_str());
      return -1;
    }
    output.print("No entries.\n");
    return 1;
  }
  // A count of zero or less prints nothing, yet still answers 0.
  for (int shown = 0; shown < count; ++shown) {
    const NodelistEntry e = list->entry();
    // Texts from nodelists go out as printable characters only.
    output.print("%-18s %-35s", formatAddress4D(e.address).c_str(), printable(e.sysopName).c_str());
    if (e.hasDetails) {
      output.print(" %s, %s, %s, %s%s", printable(e.systemName).c_str(),
                   printable(e.location).c_str(), printable(e.phone).c_str(),
                   printable(e.baudText).c_str(), printable(e.flagsText).c_str());
    }
    output.print("\n");
    if (!list->next()) break;
  }
  return 0;
}

}  // namespace vt
