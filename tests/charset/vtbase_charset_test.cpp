// vtbase as scripts use it with charsets: posting translates into the named
// set and writes its CHRS kludge (none without a map), show translates back
// into the IBM PC set of the maps it is given, --raw shows the stored bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/charset/map_fixture.h"
#include "tests/support/json_reader.h"
#include "tests/support/run_program.h"
#include "tests/support/scratch_directory.h"

namespace vt {
namespace {

using vt::testing::JsonValue;
using vt::testing::parseJson;
using vt::testing::ProgramResult;
using vt::testing::runProgram;
using vt::testing::ScratchDirectory;

// Programs are looked up in the build tree's bin folder; the maps-cp866 folder beside vtbase holds
// maps for a second IBM PC code page, and only the cases that pass it use it.
const std::string kBin = std::string(VT_BINARY_DIR) + "/bin";
const std::string kVtbase = kBin + "/vtbase";
const std::string kCp866Maps = kBin + "/maps-cp866";

class VtbaseCharsetTest : public ::testing::Test {
 protected:
  // Every call works on the same message area in the scratch directory, so a message posted by one
  // call can be shown by a later call; extra arguments follow the fixed type and path options, and
  // input goes to standard input.
  ProgramResult run(std::vector<std::string> more, const std::string& input = "") const {
    std::vector<std::string> args = {kVtbase, "--type", "msg", "--path", dir_ / "area"};
    args.insert(args.end(), more.begin(), more.end());
    return runProgram(args, input);
  }
  // Posts with the given charset (and maps folder, when not empty).
  std::string post(const std::string& charset, const std::string& subject, const std::string& text,
                   const std::string& maps = "", std::string* err = nullptr) {
    // The subject is also given as the sender, so both header fields can be checked against the
    // same expected bytes.
    std::vector<std::string> args = {"post",  "--from", subject,   "--to",      "All",  "--subject",
                                     subject, "--orig", "2:240/5", "--charset", charset};
    if (!maps.empty()) args.insert(args.end(), {"--maps", maps});
    ProgramResult r = run(args, text);
    EXPECT_EQ(r.status, 0) << r.err;
    if (err != nullptr) *err = r.err;
    // Only the first line of standard output is kept, and the tests treat it as the new message
    // number; a failed post is still reported through EXPECT_EQ and returns whatever that line
    // held.
    return r.out.substr(0, r.out.find('\n'));
  }
  JsonValue show(const std::string& number, std::vector<std::string> options = {}) {
    options.insert(options.begin(), {"show", number});
    ProgramResult r = run(options);
    EXPECT_EQ(r.status, 0) << r.err;
    // Output that is not valid JSON gives an empty JsonValue, so the field checks that follow fail
    // instead of stopping the test.
    return parseJson(r.out).value_or(JsonValue());
  }
  // The text lines that are no control lines.
  static std::vector<std::string> textOf(const JsonValue& m) {
    std::vector<std::string> text;
    for (const std::string& line : m["lines"].texts()) {
      // A control line begins with byte 0x01; empty lines count as text.
      if (line.empty() || line[0] != '\x01') text.push_back(line);
    }
    return text;
  }
  static std::vector<std::string> charsetLines(const JsonValue& m) {
    std::vector<std::string> found;
    for (const std::string& line : m["lines"].texts()) {
      // rfind from position 0 can only match at the start, so this is a starts-with test for the
      // CHRS kludge prefix.
      if (line.rfind("\x01"
                     "CHRS:",
                     0) == 0)
        found.push_back(line);
    }
    return found;
  }

  ScratchDirectory dir_;
};

TEST_F(VtbaseCharsetTest, PostTranslatesIntoTheNamedSetAndShowTranslatesBack) {
  struct Case {
    const char* charset;
    std::string maps;
    std::string ibmPc;   // what is posted
    const char* kludge;  // the CHRS line written, "" for none
    std::string stored;  // the bytes stored
    std::string shown;   // what show gives back
  };
  // Each case posts ibmPc as subject, sender and body, then checks all three fields against the
  // stored bytes under --raw and against the shown bytes without it; in the ascii case shown
  // differs from what was posted because the stored text has lost characters.
  const Case cases[] = {
      {"LATIN-1", "", "K\x84se \x82t\x82",
       "\x01"
       "CHRS: LATIN-1 2",
       "K\xE4se \xE9t\xE9", "K\x84se \x82t\x82"},
      {"ascii", "", "K\x84se",
       "\x01"
       "CHRS: ASCII 1",
       "Kaese", "Kaese"},
      {"KOI8-R", kCp866Maps, "\x8F\xE0\xA8\xA2\xA5\xE2",
       "\x01"
       "CHRS: KOI8-R 2",
       "\xF0\xD2\xC9\xD7\xC5\xD4", "\x8F\xE0\xA8\xA2\xA5\xE2"},
      {"UTF-8", kCp866Maps, "\x8F\xE0\xA8\xA2\xA5\xE2 \xDA\xC4\xBF",
       "\x01"
       "CHRS: UTF-8 4",
       "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 \xE2\x94\x8C\xE2\x94\x80\xE2\x94\x90",
       "\x8F\xE0\xA8\xA2\xA5\xE2 \xDA\xC4\xBF"},
      {"UTF-8", "", "K\x84se \xC9\xCD\xBB",
       "\x01"
       "CHRS: UTF-8 4",
       "K\xC3\xA4se \xE2\x95\x94\xE2\x95\x90\xE2\x95\x97", "K\x84se \xC9\xCD\xBB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.charset);
    std::string number = post(c.charset, c.ibmPc, c.ibmPc + "\n", c.maps);
    JsonValue raw = show(number, {"--raw"});
    EXPECT_EQ(charsetLines(raw), (std::vector<std::string>{c.kludge}));
    EXPECT_EQ(textOf(raw), (std::vector<std::string>{c.stored}));
    EXPECT_EQ(raw["subject"].text, c.stored);
    EXPECT_EQ(raw["from"].text, c.stored);

    std::vector<std::string> options;
    // The maps given when posting must also be given to show; otherwise the stored text would be
    // translated back through the default maps.
    if (!c.maps.empty()) options = {"--maps", c.maps};
    JsonValue shown = show(number, options);
    EXPECT_EQ(textOf(shown), (std::vector<std::string>{c.shown}));
    EXPECT_EQ(shown["subject"].text, c.shown);
    EXPECT_EQ(shown["from"].text, c.shown);
  }
}

TEST_F(VtbaseCharsetTest, WithoutAWriteMapNoKludgeIsWritten) {
  std::string err;
  // Without a maps folder KOI8-U has no write map: the post still exits 0 but warns on standard
  // error, and the text is stored unchanged with no CHRS line and an empty charset.
  std::string number = post("KOI8-U", "Subject", "K\x84se\n", "", &err);
  EXPECT_NE(err.find("no write map"), std::string::npos) << err;
  JsonValue raw = show(number, {"--raw"});
  EXPECT_TRUE(charsetLines(raw).empty());
  EXPECT_EQ(raw["charset"].text, "");
  EXPECT_EQ(textOf(raw), (std::vector<std::string>{"K\x84se"}));
}

TEST_F(VtbaseCharsetTest, AFullKludgeValueLabelsTheTextAsGiven) {
  const std::string cp866 = "\x8F\xE0\xA8\xA2\xA5\xE2";  // Привет
  // A charset value that already carries its level is written as the kludge, and the text is
  // stored exactly as given.
  std::string number = post("CP866 2", "Subject", cp866 + "\n");
  EXPECT_EQ(textOf(show(number, {"--raw"})), (std::vector<std::string>{cp866}));
  // Without maps the stored bytes are shown through the default set, which gives the expected
  // plain-letter text; with the cp866 maps they come back unchanged.
  EXPECT_EQ(textOf(show(number)), (std::vector<std::string>{"Privet"})) << "the CP437 side";
  EXPECT_EQ(textOf(show(number, {"--maps", kCp866Maps})), (std::vector<std::string>{cp866}));
}

TEST_F(VtbaseCharsetTest, ABadMapFileIsABaseError) {
  std::string number = post("CP866 2", "Subject", "text\n");
  // A map file built from an empty table must be rejected: show exits 1 and the message names the
  // bad file.
  dir_.write("maps/readmaps.dat", testing::mapFileBytes({}, "ibmpc"));
  ProgramResult r = run({"show", number, "--maps", dir_ / "maps"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("invalid charset translation file"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("readmaps.dat"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace vt
