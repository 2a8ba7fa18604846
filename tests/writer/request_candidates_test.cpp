// The file names a message offers for a request, as a table of lines.
#include "writer/request_candidates.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/settings.h"

namespace vt {
namespace {

// Runs the scanner on one line with the default extension list of a fresh Settings and returns
// what it appended.
std::vector<std::string> scan(const std::string& line) {
  TStringList candidates;
  addRequestCandidates(line, Settings().fileExtensions, candidates);
  return std::vector<std::string>(candidates.begin(), candidates.end());
}

TEST(RequestCandidates, WordsWithAnExtensionAfterADot) {
  struct Case {
    const char* line;
    std::vector<std::string> offered;
  };
  // A word is offered when a dot is followed by one of the extensions, compared as a prefix, and
  // the name is cut right after it. Brackets, quotes, slashes, backslashes, = + ; | and control
  // bytes all end words.
  const Case cases[] = {
      {"Get FILE.ZIP, and file.lzh.\n", {"FILE.ZIP", "file.lzh"}},
      {"readme.zipper\n", {"readme.zip"}},        // compared as prefixes
      {"a.zip.arj a.ZIP\n", {"a.zip", "a.ZIP"}},  // one per word, case ignored
      {"no extension here. nodelist.z99 .zip\n", {}},
      {"(files/list.txt) [x.arj] <y.rar>|\"z.lzh\"\n", {"list.txt", "x.arj", "y.rar", "z.lzh"}},
      {"a=b.zip+c.arj;d\\e.exe\n", {"b.zip", "c.arj", "e.exe"}},
      {"see\tfile.zip\r\n", {"file.zip"}},
      // A control byte ends a word: no escape sequence in a name.
      {"evil\x1b"
       "file.zip\n",
       {"file.zip"}},
      {"2004.txt\n", {"2004.txt"}},
      {"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(scan(c.line), c.offered);
  }
}

TEST(RequestCandidates, ALongNameIsCutToWhatARequestHolds) {
  const std::string name = std::string(300, 'n') + ".zip";
  // The 300 n's and .zip are cut to 31 characters, so the extension is lost.
  EXPECT_EQ(scan(name + " x"), std::vector<std::string>{std::string(31, 'n')});
}

TEST(RequestCandidates, EveryLineInOrderThenFilesDuplicatesKept) {
  TextLineList lines;
  lines.append("first a.zip\n");
  lines.append("\n");
  lines.append("again a.zip and b.lzh\n");
  // Candidates are kept in line order with duplicates, and FILES always comes last, even for an
  // empty text.
  const TStringList candidates = requestCandidates(lines, {".zip", ".lzh"});
  EXPECT_EQ(std::vector<std::string>(candidates.begin(), candidates.end()),
            (std::vector<std::string>{"a.zip", "a.zip", "b.lzh", "FILES"}));
  const TStringList none = requestCandidates(TextLineList(), {".zip"});
  EXPECT_EQ(std::vector<std::string>(none.begin(), none.end()), std::vector<std::string>{"FILES"});
}

}  // namespace
}  // namespace vt
