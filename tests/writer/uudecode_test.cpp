// Decoding uuencoded files out of a message text: the decoder as tables, the
// command's confinement to the download folder with recorded prompts, and
// what Debian's uuencode writes decoded back to the original bytes.
#include "writer/uudecode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "config/language.h"
#include "fido/text_line.h"
#include "tests/support/scratch_directory.h"
#include "writer/uudecode_command.h"

namespace vt {
namespace {

using testing::ScratchDirectory;
namespace fs = std::filesystem;

// The classic encoding of one line of up to 63 bytes; `graveForZero` writes
// the value 0 as the grave accent, otherwise as a blank (older encoders).
std::string encodeLine(const std::string& bytes, bool graveForZero) {
  // Maps a 6-bit value to its character as 32 + value; only the value 0 can become the grave
  // accent, so 0 becomes '`' with graveForZero and a blank without it.
  auto character = [&](uint32_t value) {
    return value == 0 && graveForZero ? '`' : static_cast<char>(32 + value);
  };
  // The count comes first, for example three bytes give the character 32 + 3; for an empty input
  // it is the zero character alone.
  std::string line(1, character(static_cast<uint32_t>(bytes.size())));
  // Each group of three bytes is packed big-endian into 24 bits, with missing bytes taken as zero.
  // The group is written as four 6-bit values from the top, so two bytes still give four
  // characters, the last one from padding.
  for (size_t i = 0; i < bytes.size(); i += 3) {
    uint32_t group = 0;
    for (size_t k = 0; k < 3; ++k) {
      const size_t at = i + k;
      group = group << 8 | (at < bytes.size() ? static_cast<unsigned char>(bytes[at]) : 0u);
    }
    for (int shift = 18; shift >= 0; shift -= 6) line += character(group >> shift & 0x3F);
  }
  return line;
}

// The output is fixed by the seed, so a failing case repeats the same bytes on every run.
std::string randomBytes(size_t size, unsigned seed) {
  std::mt19937 generator(seed);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(generator() & 0xFF);
  return bytes;
}

// The views point into `lines`, so the vector must outlive the result.
std::vector<std::string_view> views(const std::vector<std::string>& lines) {
  return {lines.begin(), lines.end()};
}

// Every block of the lines, in order.
std::vector<UudecodedBlock> allBlocks(const std::vector<std::string>& lines) {
  // nextUudecodedBlock scans from `from`, fills `block` and sets `next` to where the scan resumes;
  // the loop ends at the first false.
  const std::vector<std::string_view> text = views(lines);
  std::vector<UudecodedBlock> blocks;
  UudecodedBlock block;
  size_t next = 0;
  for (size_t from = 0; nextUudecodedBlock(text, from, block, next); from = next) {
    blocks.push_back(block);
  }
  return blocks;
}

// ---------------------------------------------------------------- lines

struct LineCase {
  const char* what;
  std::string line;
  bool decodes;
  std::string bytes;
};

// `out` starts as "x" so that each case also shows that the decoder appends to its output and
// leaves what was there.
TEST(UudecodeLine, DecodesCountsAndPadsShortLinesWithBlanks) {
  const std::string zeros(3, '\0');
  const std::vector<LineCase> cases = {
      {"three bytes with the line feed", "#0V%T\n", true, "Cat"},
      {"without the line feed", "#0V%T", true, "Cat"},
      {"CR LF line end", "#0V%T\r\n", true, "Cat"},
      {"characters past the count are not read", "#0V%TEXTRA", true, "Cat"},
      {"one byte, graves for zero", "!00``", true, "A"},
      {"one byte, trailing blanks dropped", "!00", true, "A"},
      {"two bytes, trailing blank dropped", "\"86(", true, "ab"},
      {"a count alone gives blanks: zeros", "#", true, zeros},
      {"grave accents are zero", "#````", true, zeros},
      {"a grave-accent line is skipped", "`\n", true, ""},
      {"a line beginning with a blank is skipped", " 0V%T\n", true, ""},
      {"an empty line", "", false, ""},
      {"a line feed alone", "\n", false, ""},
      {"count character below the blank",
       "\x1f"
       "0V%T",
       false, ""},
      {"count 64 and more: lower case", "a0V%T", false, ""},
      {"count character DEL", "\x7f", false, ""},
      {"count character 255", "\xff", false, ""},
      {"CR as first character", "\r\n", false, ""},
  };
  for (const LineCase& c : cases) {
    std::string out = "x";
    EXPECT_EQ(decodeUuencodedLine(c.line, out), c.decodes) << c.what;
    if (c.decodes) {
      EXPECT_EQ(out, "x" + c.bytes) << c.what;
    }
  }
}

// Every count the count character can give, in both encodings, and with the
// blanks at the end dropped as mail software did.
TEST(UudecodeLine, EveryCountFromZeroToSixtyThreeRoundTrips) {
  // Every value the count character can carry, 0 to 63, with the seed taken from the count.
  for (size_t n = 0; n <= 63; ++n) {
    const std::string bytes = n == 0 ? std::string() : randomBytes(n, static_cast<unsigned>(n));
    std::string withZeroBytes = bytes;
    // Zeroing the second half makes 6-bit zero values appear inside the data, so the grave and
    // blank spellings are both exercised. For n = 1 the start is 1 / 2 = 0 and the whole byte
    // becomes zero.
    std::fill(withZeroBytes.begin() + static_cast<long>(n / 2), withZeroBytes.end(), '\0');
    for (const std::string& data : {bytes, withZeroBytes}) {
      for (bool grave : {true, false}) {
        std::string line = encodeLine(data, grave);
        // (A count of zero written as a blank stays: an empty line is not
        // a uuencoded line.)
        if (!grave && n > 0) line.erase(line.find_last_not_of(' ') + 1);
        std::string out;
        ASSERT_TRUE(decodeUuencodedLine(line, out)) << "n=" << n;
        // A count of zero decodes to nothing, whatever bytes the input held.
        EXPECT_EQ(out, n == 0 ? std::string() : data) << "n=" << n << " grave=" << grave;
      }
    }
  }
}

// ---------------------------------------------------------------- names

TEST(UudecodeNames, BeginLineNameIsTheThirdWord) {
  // "begin 644 " is 10 characters, so a 90-character name is expected cut to 79 - 10 = 69
  // characters: the name is clipped where the line would pass 79 characters.
  const std::string longName(90, 'n');
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"begin 644 cat.txt\n", "cat.txt"},
      {"begin   644    spaced.bin", "spaced.bin"},
      {"begin 644 first second", "first"},
      {"begin 644 tabbed\tjunk", "tabbed"},
      {"begin 644 crlf\r\n", "crlf"},
      {"begin 644\n", ""},
      {"begin 644 ", ""},
      {"begin 644 \tname", ""},
      {"Begin 644 upper", ""},
      {"begin644 x y", ""},
      {" begin 644 indented", ""},
      {"begin 644 " + longName, std::string(79 - 10, 'n')},
  };
  for (const auto& [line, name] : cases) EXPECT_EQ(beginLineName(line), name) << line;
}

// Per these cases, decodedFileName keeps only what follows the last '/', '\' or drive colon. It
// refuses empty, ".", ".." and names longer than 255 bytes, and it refuses any byte below the
// blank, 0x7F and 0x80 to 0x9F, while bytes from 160 up pass.
TEST(UudecodeNames, OnlyTheLastComponentIsUsedAndBadNamesAreRefused) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"plain.zip", "plain.zip"},
      {"../../x", "x"},
      {"/etc/passwd", "passwd"},
      {"C:\\x\\y", "y"},
      {"C:name.txt", "name.txt"},
      {"dir\\sub/mixed.txt", "mixed.txt"},
      {"caf\xe9.txt", "caf\xe9.txt"},  // 160 and above are characters of the code page
      {std::string(255, 'a'), std::string(255, 'a')},
      {std::string(256, 'a'), ""},
      {"", ""},
      {".", ""},
      {"..", ""},
      {"x/..", ""},
      {"dir/", ""},
      {"C:", ""},
      {"a\x1b[2Jb", ""},
      {"tab\tname", ""},
      {"del\x7f", ""},
      {"c1\x85", ""},
      {"c1\x9f", ""},
  };
  for (const auto& [name, expected] : cases) EXPECT_EQ(decodedFileName(name), expected) << name;
}

// ---------------------------------------------------------------- blocks

TEST(UudecodeBlocks, AGoodBlockBetweenOtherText) {
  const std::vector<std::string> lines = {
      "Here is the file:\n", "begin 644 cat.txt\n", "#0V%T\n", "`\n", "end\n", "Bye\n"};
  const std::vector<UudecodedBlock> blocks = allBlocks(lines);
  ASSERT_EQ(blocks.size(), 1u);
  EXPECT_EQ(blocks[0].name, "cat.txt");
  // Indices into the lines: the begin line is at 1 and stopLine 4 is the "end" line, so a scan
  // resumes after it.
  EXPECT_EQ(blocks[0].beginLine, 1u);
  EXPECT_EQ(blocks[0].bytes, "Cat");
  EXPECT_FALSE(blocks[0].badLine);
  EXPECT_EQ(blocks[0].stopLine, 4u);
}

// Parallel vectors: the i-th entry of names, bytes and bad describes the i-th block expected from
// the lines.
struct BlockCase {
  const char* what;
  std::vector<std::string> lines;
  std::vector<std::string> names;
  std::vector<std::string> bytes;
  std::vector<bool> bad;
};

TEST(UudecodeBlocks, EndsErrorsAndSeveralBlocks) {
  const std::vector<BlockCase> cases = {
      {"no begin line at all", {"hello\n", "#0V%T\n", "end\n"}, {}, {}, {}},
      {"a begin line without a name is no block", {"begin 644\n", "#0V%T\n", "end\n"}, {}, {}, {}},
      {"begin without end decodes to the end of the text",
       {"begin 644 a\n", "#0V%T\n", "!00\n"},
       {"a"},
       {"CatA"},
       {false}},
      {"an empty block", {"begin 644 empty\n", "`\n", "end\n"}, {"empty"}, {""}, {false}},
      {"a bad count keeps what came before",
       {"begin 644 a\n", "#0V%T\n", "this is text\n", "#0V%T\n", "end\n"},
       {"a"},
       {"Cat"},
       {true}},
      {"an empty line stops the block",
       {"begin 644 a\n", "#0V%T\n", "\n", "!00\n", "end\n"},
       {"a"},
       {"Cat"},
       {true}},
      {"two blocks in one text",
       {"begin 644 one\n", "#0V%T\n", "end\n", "text between\n", "begin 600 two\n", "\"86(`\n",
        "`\n", "end\n"},
       {"one", "two"},
       {"Cat", "ab"},
       {false, false}},
      {"a begin line inside a block stops it and starts the next",
       {"begin 644 one\n", "#0V%T\n", "begin 644 two\n", "!00\n", "end\n"},
       {"one", "two"},
       {"Cat", "A"},
       {true, false}},
      {"names with paths and control bytes are found as written",
       {"begin 644 ../../x\n", "!00\n", "end\n", "begin 644 a\x1b[2Jb\n", "!00\n", "end\n"},
       {"../../x", "a\x1b[2Jb"},
       {"A", "A"},
       {false, false}},
  };
  for (const BlockCase& c : cases) {
    const std::vector<UudecodedBlock> blocks = allBlocks(c.lines);
    ASSERT_EQ(blocks.size(), c.names.size()) << c.what;
    for (size_t i = 0; i < blocks.size(); ++i) {
      EXPECT_EQ(blocks[i].name, c.names[i]) << c.what;
      EXPECT_EQ(blocks[i].bytes, c.bytes[i]) << c.what;
      EXPECT_EQ(blocks[i].badLine, c.bad[i]) << c.what;
    }
  }
}

// ---------------------------------------------------------------- the command

// The command with recorded prompts over a download folder inside a scratch
// root, so that anything written outside the folder can be seen.
class UudecodeCommand : public ::testing::Test {
 protected:
  // The prompts are recorded rather than shown. confirm logs the question and returns
  // confirmAnswer, tell logs the message, and askName logs "prompt: current name". askName then
  // takes the next entry of newNames, or returns false like Esc once they run out.
  void SetUp() override {
    std::vector<std::string> texts(400);
    texts[static_cast<size_t>(Text::DecodeFile)] = "Decode %s?";
    texts[static_cast<size_t>(Text::CannotCreateFile)] = "Cannot create file %s.";
    texts[static_cast<size_t>(Text::NoUuencodedFile)] = "No uuencoded file found.";
    texts[static_cast<size_t>(Text::BadUuencodedLine)] = "Bad uuencoded line.";
    texts[static_cast<size_t>(Text::FileToWritePrompt)] = "File to write";
    setLanguageTexts(texts);
    fs::create_directories(download);
    prompts.confirm = [this](const std::string& question) {
      asked.push_back(question);
      return confirmAnswer;
    };
    prompts.tell = [this](const std::string& message) { told.push_back(message); };
    prompts.askName = [this](const std::string& prompt, std::string& name) {
      offered.push_back(prompt + ": " + name);
      if (newNames.empty()) return false;  // Esc
      name = newNames.front();
      newNames.erase(newNames.begin());
      return true;
    };
  }
  // The language texts are global, so they are cleared for later tests.
  void TearDown() override { setLanguageTexts({}); }

  UudecodeSummary decode(const std::vector<std::string>& lines) {
    TextLineList text;
    for (const std::string& line : lines) text.appendLine(line);
    return uudecodeText(text, download, prompts);
  }

  // The names in a folder, sorted.
  static std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  ScratchDirectory root;
  // Inside the scratch root, so that anything written next to the folder or above it shows up in
  // namesIn(root).
  std::string download = root / "download";
  UudecodePrompts prompts;
  bool confirmAnswer = true;
  std::vector<std::string> newNames;  // answers to the new-name offer, then Esc
  std::vector<std::string> asked, told, offered;
};

// Hostile begin lines: nothing is written outside the folder, nothing that
// was there is replaced or reached through, and no control byte of a name is
// shown.
TEST_F(UudecodeCommand, NamesAreConfinedToTheDownloadFolderAndNothingIsReplaced) {
  // "link" points at an existing file outside the folder, and "dangling" points at a path outside
  // that does not exist yet, so a write through either would land outside.
  const std::string outside = root.write("outside/target", "outside file");
  root.write("download/taken", "was here first");
  fs::create_symlink(outside, download + "/link");
  fs::create_symlink(root / "outside/made-through-link", download + "/dangling");
  newNames = {"../renamed"};  // for "taken"; "link" and "dangling" get Esc

  std::vector<std::string> lines;
  for (const std::string name : {"../../up.txt", "/etc/abs.txt", "C:\\dos\\drive.txt", "..",
                                 "a\x1b[2Jb", "taken", "link", "dangling"}) {
    lines.insert(lines.end(), {"begin 644 " + name, "#0V%T", "end"});
  }
  const UudecodeSummary summary = decode(lines);

  // Of the eight blocks, four are written: up.txt, abs.txt, drive.txt and the renamed copy of
  // taken. ".." and the escape name are refused, and link and dangling are declined with Esc at
  // the new-name offer.
  EXPECT_EQ(summary.blocks, 8);
  EXPECT_EQ(summary.written, 4);
  EXPECT_EQ(namesIn(download), (std::vector<std::string>{"abs.txt", "dangling", "drive.txt", "link",
                                                         "renamed", "taken", "up.txt"}));
  for (const char* name : {"abs.txt", "drive.txt", "renamed", "up.txt"}) {
    EXPECT_EQ(ScratchDirectory::read(download + "/" + name), "Cat") << name;
  }
  EXPECT_EQ(ScratchDirectory::read(download + "/taken"), "was here first");
  EXPECT_TRUE(fs::is_symlink(download + "/link"));
  EXPECT_EQ(ScratchDirectory::read(outside), "outside file");
  // Nothing appears outside the folder, not even the target of the dangling link.
  EXPECT_EQ(namesIn(root.path()), (std::vector<std::string>{"download", "outside"}));
  EXPECT_EQ(namesIn(root / "outside"), (std::vector<std::string>{"target"}));

  // Refused names get no question; the three names that are already there are still confirmed
  // first and only then offered a new name.
  EXPECT_EQ(asked,
            (std::vector<std::string>{"Decode up.txt?", "Decode abs.txt?", "Decode drive.txt?",
                                      "Decode taken?", "Decode link?", "Decode dangling?"}));
  // The text "Cannot create file %s." applied to ".." gives the three dots, and the escape byte of
  // the name is shown as '?'.
  EXPECT_EQ(told,
            (std::vector<std::string>{"Cannot create file ...", "Cannot create file a?[2Jb."}));
  EXPECT_EQ(offered, (std::vector<std::string>{"File to write: taken", "File to write: link",
                                               "File to write: dangling"}));
}

// A new name that is refused or taken again is asked for again.
TEST_F(UudecodeCommand, TheNewNameIsCheckedLikeTheFirst) {
  // ".." is refused and offered again, "also-taken" exists and is offered again, and "free" is
  // written. Each offer shows the name that was rejected last.
  root.write("download/taken", "first");
  root.write("download/also-taken", "second");
  newNames = {"..", "also-taken", "free"};
  const UudecodeSummary summary = decode({"begin 644 taken", "#0V%T", "end"});
  EXPECT_EQ(summary.written, 1);
  EXPECT_EQ(ScratchDirectory::read(download + "/free"), "Cat");
  EXPECT_EQ(ScratchDirectory::read(download + "/taken"), "first");
  EXPECT_EQ(ScratchDirectory::read(download + "/also-taken"), "second");
  EXPECT_EQ(told, (std::vector<std::string>{"Cannot create file ..."}));
  EXPECT_EQ(offered, (std::vector<std::string>{"File to write: taken", "File to write: ..",
                                               "File to write: also-taken"}));
}

// The bad line ends block one, but the bytes before it are written, and the scan goes on to find
// block two; the bad line is told once.
TEST_F(UudecodeCommand, ABadLineKeepsWhatCameBeforeAndTheScanGoesOn) {
  const UudecodeSummary summary =
      decode({"begin 644 one", "#0V%T", "not uuencoded", "end", "begin 644 two", "\"86(", "end"});
  EXPECT_EQ(summary.blocks, 2);
  EXPECT_EQ(summary.written, 2);
  EXPECT_EQ(ScratchDirectory::read(download + "/one"), "Cat");
  EXPECT_EQ(ScratchDirectory::read(download + "/two"), "ab");
  EXPECT_EQ(told, (std::vector<std::string>{"Bad uuencoded line."}));
}

// A declined block still counts in blocks, but it writes nothing and tells nothing.
TEST_F(UudecodeCommand, ADeclinedBlockWritesNothing) {
  confirmAnswer = false;
  const UudecodeSummary summary = decode({"begin 644 one", "#0V%T", "end"});
  EXPECT_EQ(summary.blocks, 1);
  EXPECT_EQ(summary.written, 0);
  EXPECT_TRUE(namesIn(download).empty());
  EXPECT_TRUE(told.empty());
}

TEST_F(UudecodeCommand, AFileThatCannotBeMadeSkipsItsBlockAndSaysSo) {
  // SetUp created download, but this folder does not exist. It is not created, so each block fails
  // on its own with its own message.
  download = root / "missing-folder";
  const UudecodeSummary summary =
      decode({"begin 644 one", "#0V%T", "end", "begin 644 two", "!00", "end"});
  EXPECT_EQ(summary.blocks, 2);
  EXPECT_EQ(summary.written, 0);
  EXPECT_EQ(told, (std::vector<std::string>{"Cannot create file one.", "Cannot create file two."}));
  EXPECT_EQ(namesIn(root.path()), (std::vector<std::string>{"download"}));
}

TEST_F(UudecodeCommand, ATextWithoutABlockSaysSo) {
  // "begin 644" has no name, so it starts no block and the line after it is never decoded.
  const UudecodeSummary summary = decode({"Hello", "begin 644", "M0V%T", "end"});
  EXPECT_EQ(summary.blocks, 0);
  EXPECT_TRUE(asked.empty());
  EXPECT_EQ(told, (std::vector<std::string>{"No uuencoded file found."}));
}

// ---------------------------------------------------------------- peer

bool haveUuencode() {
  // Through the shell, `command -v` exits with 0 only when the program is found.
  return std::system("command -v uuencode >/dev/null 2>&1") == 0;
}

// What Debian's uuencode (sharutils) writes decodes to the original bytes:
// classic lines, the same after their graves were turned into blanks and the
// trailing blanks dropped, as older encoders and mail software left them
// (the zero-count line stays a grave accent: an empty line is not a
// uuencoded line), and the "begin-base64" block of uuencode -m.
TEST(UudecodePeer, DebianUuencodeOutputDecodesToTheOriginal) {
  if (!haveUuencode()) GTEST_SKIP() << "uuencode (package sharutils) is not installed";
  ScratchDirectory dir;
  for (const bool base64 : {false, true}) {
    // 0 to 3 bytes cover each padding case, and 100000 bytes give many lines; the seed is size +
    // 7.
    for (size_t size : {0u, 1u, 2u, 3u, 44u, 45u, 46u, 100000u}) {
      const std::string original = randomBytes(size, static_cast<unsigned>(size) + 7);
      const std::string input = dir.write("input.bin", original);
      // The input path and the output file are in single quotes for the shell, and "peer.bin" is
      // the name written into the begin line.
      const std::string command = std::string("uuencode ") + (base64 ? "-m '" : "'") + input +
                                  "' peer.bin > '" + dir.path() + "/out.uue'";
      ASSERT_EQ(std::system(command.c_str()), 0);
      std::vector<std::string> lines;
      {
        std::string text = ScratchDirectory::read(dir / "out.uue");
        size_t start = 0;
        // Each line keeps its '\n'; text after the last line feed is not taken.
        for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
          lines.push_back(text.substr(start, end - start + 1));
        }
      }
      ASSERT_GE(lines.size(), 2u);
      std::vector<std::vector<std::string>> variants{lines};
      if (!base64) {
        std::vector<std::string> stripped = lines;
        // Skips the begin line at 0 and the last two lines, the zero-count line and "end", which
        // stay as written.
        for (size_t i = 1; i + 2 < stripped.size(); ++i) {
          std::string& line = stripped[i];
          // Starts after the first character so the count character itself is never turned into a
          // blank.
          std::replace(line.begin() + 1, line.end(), '`', ' ');
          line.erase(line.find_last_not_of(" \n") + 1);
        }
        variants.push_back(stripped);
      }
      for (const auto& variant : variants) {
        const std::vector<UudecodedBlock> blocks = allBlocks(variant);
        ASSERT_EQ(blocks.size(), 1u) << size;
        EXPECT_EQ(blocks[0].base64, base64);
        EXPECT_EQ(blocks[0].name, "peer.bin");
        EXPECT_FALSE(blocks[0].badLine) << size;
        // Compared with == inside EXPECT_TRUE so that a failure does not print up to 100000 bytes
        // twice.
        EXPECT_TRUE(blocks[0].bytes == original) << "size " << size << (base64 ? " -m" : "");
      }
    }
  }
}

TEST(Base64Lines, GroupsPaddingAndBadLines) {
  struct Case {
    const char* line;
    bool good;
    std::string bytes;
  };
  // An empty line decodes to nothing, and a line with data after '=' padding is refused. The same
  // goes for a length that is not a multiple of four, a '=' before the last group, or a character
  // outside the alphabet.
  const Case cases[] = {
      {"YWJj\n", true, "abc"}, {"YWI=", true, "ab"},        {"YQ==\r\n", true, "a"},
      {"", true, ""},          {"YWJjYWI=", true, "abcab"}, {"YWI", false, ""},
      {"YW=j", false, ""},     {"YQ==YWJj", false, ""},     {"Y!Jj", false, ""},
  };
  for (const Case& c : cases) {
    std::string out;
    EXPECT_EQ(decodeBase64Line(c.line, out), c.good) << c.line;
    if (c.good) {
      EXPECT_EQ(out, c.bytes) << c.line;
    }
  }
}

}  // namespace
}  // namespace vt
