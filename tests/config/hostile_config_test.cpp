// Configuration text written to hurt: expansions that would grow without
// bound, files that never end, and control bytes meant for the terminal.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "config/config_reader.h"
#include "config/config_text.h"
#include "config/report.h"
#include "tests/config/config_fixture.h"
#include "tests/support/bounded_run.h"
#include "tests/support/scoped_environment.h"

namespace vt {
namespace {

using testing::CapturedReports;
using testing::ConfigTest;

using HostileConfigTest = ConfigTest;

// Builds the exact report text for a rejected value: the file name, the value as written in the
// file (before any expansion) and its 1-based line number. Expected lists are compared with the
// captured texts as whole strings.
std::string valueReport(const std::string& file, const std::string& value, int line) {
  return "Configuration file " + file + ":\nthe value \"" + value + "\" in line " +
         std::to_string(line) + " cannot be used.";
}

// Concatenates `count` copies of `line`; a count of zero or less gives an empty string.
std::string repeated(const std::string& line, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += line;
  return text;
}

// Each case reads its map lines, then a HUDSONPATH line, then an AKA line. Seven doublings turn
// the single 'a' of "/a" into 128 of them, a 129-character path that is kept. One 300-character
// replacement makes "/x" 301 characters long, and that is reported. So the accepted limit lies
// between those two lengths. A rejected value leaves hudsonPath exactly as written.
TEST_F(HostileConfigTest, PathReplacementsStopBeforeAPathGrowsTooLong) {
  // "MAPPATH a aa" lines applied one after another double a path: 24 of
  // them would build 16 million characters for one path.
  struct Case {
    const char* what;
    std::string mapLines;
    std::string value;
    std::string path;  // the Hudson path afterwards
    bool reported;
  };
  const Case cases[] = {
      {"doubling 24 times", repeated("MAPPATH a aa\n", 24), "/a/b", "/a/b", true},
      {"doubling to 129 characters", repeated("MAPPATH a aa\n", 7), "/a",
       "/" + std::string(128, 'a'), false},
      {"doubling to 512 characters", repeated("MAPPATH a aa\n", 8), "/aa", "/aa", true},
      {"one long replacement", "MAPPATH x " + std::string(300, 'y') + "\n", "/x", "/x", true},
      {"an ordinary drive mapping", "MAPPATH C:\\FIDO\\ /srv/fido/\n", "c:\\fido\\msg",
       "/srv/fido/msg", false},
  };
  for (const Case& c : cases) {
    // Resets settings before every case, so a path or address list from an earlier case cannot
    // satisfy this one.
    resetSettings(scratch.path(), 80);
    CapturedReports captured;
    ConfigReader reader;
    read(reader, c.mapLines + "HUDSONPATH " + c.value + "\nAKA 2:5020/1\n");
    int line = static_cast<int>(std::count(c.mapLines.begin(), c.mapLines.end(), '\n')) + 1;
    std::vector<std::string> expected;
    // The report names the file that read() takes its text from, part.cfg in the scratch
    // directory.
    if (c.reported) expected.push_back(valueReport(scratch / "part.cfg", c.value, line));
    std::vector<std::string> got;
    for (const Report& r : captured.reports) got.push_back(r.text);
    EXPECT_EQ(got, expected) << c.what;
    EXPECT_EQ(settings().hudsonPath, c.path) << c.what;
    EXPECT_EQ(settings().akaList.size(), 1u) << c.what;  // reading goes on
  }
}

TEST_F(HostileConfigTest, VariableExpansionStopsAt64KiB) {
  testing::ScopedEnvironment environment;
  environment.set("VT_BIG", std::string(40000, 'x'));
  CapturedReports captured;
  ConfigReader reader;
  read(reader,
       "APPHOMEDIR %VT_BIG%\n"
       "HUDSONPATH %VT_BIG%%VT_BIG%\n"
       "FIDOLASTREAD %VT_BIG%/%VT_BIG%\n"
       "AKA 2:5020/1\n");
  std::string file = scratch / "part.cfg";
  std::vector<std::string> got;
  for (const Report& r : captured.reports) got.push_back(r.text);
  EXPECT_EQ(got, (std::vector<std::string>{valueReport(file, "%VT_BIG%%VT_BIG%", 2),
                                           valueReport(file, "%VT_BIG%/%VT_BIG%", 3)}));
  const Settings& s = settings();
  EXPECT_EQ(s.homeDirectory, std::string(40000, 'x'));  // within the limit
  EXPECT_EQ(s.hudsonPath, "%VT_BIG%%VT_BIG%");          // kept as written
  EXPECT_EQ(s.msgLastReadName, "%VT_BIG%/%VT_BIG%");
  EXPECT_EQ(s.akaList.size(), 1u);
}

// Every INCLUDE and @-list in main.cfg names the FIFO or /dev/zero. Each one is refused with its
// own report, and reading continues past it. That is why all three AKA lines still count, giving
// "3 addresses".
TEST_F(HostileConfigTest, DevicesAndFifosAreNeverReadAsConfiguration) {
  std::string fifo = testing::makeFifo(scratch, "fifo");
  ASSERT_FALSE(fifo.empty());
  std::string main = scratch.write(
      "main.cfg", "INCLUDE " + fifo + "\nAKA 2:5020/1\n" + "INCLUDE /dev/zero\nAKA 2:5020/2\n" +
                      "AREAEXCL @" + fifo + "\n" + "TAGLINE @/dev/zero\nAKA 2:5020/3\n");
  // Ends in a newline because the lambda below appends one after each captured report text.
  auto refused = [](const std::string& name) {
    return "Cannot open file " + name + " (not a regular file).\n";
  };
  struct Case {
    std::string file;
    std::string outcome;
  };
  const Case cases[] = {
      {main, refused(fifo) + refused("/dev/zero") + refused("@" + fifo) + refused("/dev/zero") +
                 "3 addresses\n"},
      {fifo, refused(fifo) + "0 addresses\n"},
      {testing::kEndlessDevice, refused("/dev/zero") + "0 addresses\n"},
  };
  for (const Case& c : cases) {
    // In a child stopped after a while: a reader that waits for a FIFO's
    // writer or reads a device for ever fails the case instead of hanging.
    std::optional<std::string> outcome = testing::runBounded(20, [&c] {
      CapturedReports captured;
      ConfigReader reader;
      reader.readConfigFile(c.file);
      std::string seen;
      for (const Report& r : captured.reports) seen += r.text + "\n";
      // Joins every report and the resulting address count into one string, so a single comparison
      // checks both the refusals and that reading went on.
      return seen + std::to_string(settings().akaList.size()) + " addresses\n";
    });
    // Stops the case before the dereference below when the bounded run gave no result.
    ASSERT_TRUE(outcome.has_value()) << c.file;
    EXPECT_EQ(*outcome, c.outcome) << c.file;
  }
}

// Runs the same refusal check as the configuration files, this time through the language loader.
// Any status other than CannotOpen collapses to "loaded or read", so it fails the comparison.
TEST_F(HostileConfigTest, LanguageFileThatIsADeviceOrFifoIsRefused) {
  std::string fifo = testing::makeFifo(scratch, "veltrm.lng");
  ASSERT_FALSE(fifo.empty());
  for (const std::string& name : {fifo, std::string(testing::kEndlessDevice)}) {
    std::optional<std::string> message = testing::runBounded(20, [&name] {
      LanguageLoadResult result = loadLanguageFileFrom(name);
      return result.status == LanguageStatus::CannotOpen ? result.message() : "loaded or read";
    });
    ASSERT_TRUE(message.has_value()) << name;
    EXPECT_EQ(*message, "Error opening language file " + name + " (not a regular file).\n");
  }
}

// Runs the same report twice. On a UTF-8 terminal, the high bytes 0x9B and 0xB3 come out as
// multi-byte UTF-8 sequences and ESC becomes '?'. Otherwise every one of those bytes becomes '?'.
// In both cases the embedded line feed stays.
TEST(PlainReports, FileBytesReachTheTerminalAsTextNeverAsControls) {
  // A file name and a value with the 8-bit CSI (0x9B), an escape sequence
  // and a line feed of the message itself.
  Report r;
  r.message = Text::ConfigBadValue;
  r.file = "conf\x9b.cfg";
  r.line = 3;
  r.text = std::string("value \"\x9b") + "31m\x1b[2J\xb3\"\nnext";
  struct Case {
    bool utf8;
    std::string printed;
  };
  const Case cases[] = {
      {true, std::string("conf\xc2\xa2.cfg:3: value \"\xc2\xa2") + "31m?[2J\xe2\x94\x82\"\nnext\n"},
      {false, "conf?.cfg:3: value \"?31m?[2J?\"\nnext\n"},
  };
  for (const Case& c : cases) {
    testing::ScopedEnvironment environment;
    environment.terminal(c.utf8);
    ::testing::internal::CaptureStderr();
    // Prints "file:line: text" followed by a newline to standard error, which the capture above
    // collects.
    printReport(r);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.printed) << c.utf8;
  }
}

}  // namespace
}  // namespace vt
