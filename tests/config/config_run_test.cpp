// Runs veltrm: the language file checks at start-up and -w on the demo setup.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "tests/support/bounded_run.h"
#include "tests/support/run_program.h"
#include "tests/support/scoped_environment.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/terminal_text_check.h"

namespace {

namespace fs = std::filesystem;
using vt::testing::runProgram;
using vt::testing::ScratchDirectory;

const std::string kProgram = VT_BINARY_DIR "/bin/veltrm";
const std::string kLanguage = VT_BINARY_DIR "/bin/veltrm.lng";

// A copy of the program in its own directory, so the language file beside it
// is the one under test.
class ProgramCopy : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(scratch / "bin");
    fs::create_directories(scratch / "work");
    fs::copy_file(kProgram, program());
  }
  std::string program() const { return scratch / "bin/veltrm"; }
  void putLanguage(const std::string& contents) { scratch.write("bin/veltrm.lng", contents); }
  ScratchDirectory scratch;
};

TEST_F(ProgramCopy, BadLanguageFilesEndWithTheirMessageAndFailureStatus) {
  std::string good = ScratchDirectory::read(kLanguage);
  ASSERT_GT(good.size(), 200u);
  std::string changed = good;
  changed[200] ^= 0x01;
  std::string rev8 = good;
  rev8[8] = 8;
  struct Case {
    const char* name;
    std::string contents;  // empty: no file at all
    std::string message;
  };
  const Case cases[] = {
      {"one byte changed", changed, "CRC-error while reading language file.\n"},
      {"revision 8", rev8, "Invalid language file. (required rev9.0)\n"},
      {"missing", "", "Error opening language file " + (scratch / "bin/veltrm.lng") + ".\n"},
  };
  for (const Case& c : cases) {
    fs::remove(scratch / "bin/veltrm.lng");
    if (!c.contents.empty()) putLanguage(c.contents);
    auto result = runProgram({program(), "-w", "-c", "none.cfg"}, "", scratch / "work");
    EXPECT_EQ(result.status, 255) << c.name;
    EXPECT_EQ(result.out, c.message) << c.name;
  }
}

TEST_F(ProgramCopy, AFreshLanguageFileLoadsAndIsNeverWritten) {
  // A fresh file straight from the producer (the one in the build may have
  // been stamped by earlier runs).
  auto made = runProgram({VT_BINARY_DIR "/tools/make_language",
                          VT_SOURCE_DIR "/data/lang/english.txt", scratch / "bin/veltrm.lng"});
  ASSERT_EQ(made.status, 0) << made.err;
  std::string before = ScratchDirectory::read(scratch / "bin/veltrm.lng");
  scratch.write("work/veltrm.cfg",
                "ADDRESS 2:5020/1\nUSERNAME Sysop, 2:5020/1\nAPPHOMEDIR .\n"
                "AREADEF A \"a\" A ECHO JAM jam/a .\n");
  for (int run = 0; run < 2; ++run) {
    auto result = runProgram({program(), "-w"}, "", scratch / "work");
    EXPECT_EQ(result.status, 0) << run << result.out << result.err;
  }
  // The program directory need not be writable: the stamp and the colours
  // of the configuration stay in memory.
  EXPECT_EQ(ScratchDirectory::read(scratch / "bin/veltrm.lng"), before);
}

// The producer names every entry: the headers carry the names with their
// numbers, a missing or repeated name is refused, and a header whose
// contents stay the same is not written again.
TEST(LanguageProducer, NamesAreCheckedAndHeadersWrittenOnlyWhenChanged) {
  ScratchDirectory scratch;
  std::string colours;
  for (int i = 1; i <= 128; ++i) {
    colours += "colour " + std::to_string(i) + " Entry" + std::to_string(i) + " white on blue\n";
  }
  auto produce = [&](const std::string& texts) {
    std::string source = scratch.write("source.txt", colours + texts);
    return runProgram({VT_BINARY_DIR "/tools/make_language", "--names", source, scratch.path()});
  };
  auto made = produce("0 First: one\n2 Third: three %s\n");
  ASSERT_EQ(made.status, 0) << made.err;
  std::string texts = ScratchDirectory::read(scratch / "texts.h");
  EXPECT_NE(texts.find("enum class Text : uint16_t {\n  First = 0,\n  Third = 2,\n};"),
            std::string::npos)
      << texts;
  EXPECT_NE(ScratchDirectory::read(scratch / "colours.h").find("  Entry128 = 128,\n"),
            std::string::npos);
  auto written = fs::last_write_time(scratch / "texts.h");
  fs::last_write_time(scratch / "texts.h", written - std::chrono::hours(1));
  ASSERT_EQ(produce("0 First: one changed\n2 Third: three %s\n").status, 0);
  EXPECT_EQ(fs::last_write_time(scratch / "texts.h"), written - std::chrono::hours(1))
      << "only a text changed, not a name";

  struct Case {
    const char* name;
    std::string texts;
    std::string error;
  };
  const Case cases[] = {
      {"text without a name", "0 one\n", "text 0 needs a name"},
      {"name in lower case", "0 first: one\n", "text 0 needs a name"},
      {"name given twice", "0 First: a\n1 First: b\n", "text name First given twice"},
  };
  for (const Case& c : cases) {
    auto refused = produce(c.texts);
    EXPECT_EQ(refused.status, 1) << c.name;
    EXPECT_NE(refused.err.find(c.error), std::string::npos) << c.name << ": " << refused.err;
  }
  colours.replace(colours.find(" Entry7 "), 8, " ");
  auto unnamed = produce("0 First: one\n");
  EXPECT_EQ(unnamed.status, 1);
  EXPECT_NE(unnamed.err.find("colour 7 needs a name"), std::string::npos) << unnamed.err;
}

// Every failure end is 255, which no combination of exit bits gives.
TEST_F(ProgramCopy, WriteModeExitStatuses) {
  fs::copy_file(kLanguage, scratch / "bin/veltrm.lng");
  struct Case {
    const char* name;
    std::string config;
    int status;
  };
  const Case cases[] = {
      {"incomplete", "APPHOMEDIR .\nAREADEF A \"a\" A ECHO JAM jam/a .\n", 255},
      {"unwritable",
       "ADDRESS 2:5020/1\nUSERNAME S, 2:5020/1\nAPPHOMEDIR ./no/such\n"
       "AREADEF A \"a\" A ECHO JAM jam/a .\n",
       255},
      {"written",
       "ADDRESS 2:5020/1\nUSERNAME S, 2:5020/1\nAPPHOMEDIR .\n"
       "AREADEF A \"a\" A ECHO JAM jam/a .\n",
       0},
  };
  for (const Case& c : cases) {
    scratch.write("work/veltrm.cfg", c.config);
    auto result = runProgram({program(), "-w"}, "", scratch / "work");
    EXPECT_EQ(result.status, c.status) << c.name << result.err;
  }
}

TEST_F(ProgramCopy, HostileConfigurationFilesAndBytesAreReportedAsText) {
  fs::copy_file(kLanguage, scratch / "bin/veltrm.lng");
  std::string fifo = vt::testing::makeFifo(scratch, "work/fifo.cfg");
  ASSERT_FALSE(fifo.empty());
  std::string config = "ADDRESS 2:5020/1\nUSERNAME S, 2:5020/1\nAPPHOMEDIR .\n";
  config += "INCLUDE /dev/zero\n";
  config += "INCLUDE " + fifo + "\n";
  config += "B\x9b\x1b[2JOGUS x\n";  // the 8-bit CSI and an escape in a keyword
  config += "AREADEF A \"a\" A ECHO JAM jam/a .\n";
  scratch.write("work/veltrm.cfg", config);
  vt::testing::ScopedEnvironment environment;
  environment.terminal(true);
  // Stopped after a while: reading a device or a FIFO would never end.
  auto result = runProgram({program(), "-w"}, "", scratch / "work", 30);
  EXPECT_EQ(result.status, 0) << result.err;
  auto refused = [](const std::string& name) {
    return name + ":0: Cannot open file " + name + " (not a regular file).\n";
  };
  EXPECT_EQ(result.err, refused("/dev/zero") + refused(fifo) +
                            "veltrm.cfg:6: Configuration file veltrm.cfg:\n"
                            "unknown keyword B\xc2\xa2?[2JOGUS in line 6.\n");
  EXPECT_TRUE(vt::testing::isPlainTerminalText(result.err));
}

TEST(DemoSetup, WriteModeWritesTheAreaFile) {
  ScratchDirectory scratch;
  fs::copy(VT_SOURCE_DIR "/data/demo", scratch.path(), fs::copy_options::recursive);
  fs::remove(scratch / "areafile.inc");
  auto result = runProgram({kProgram, "-w", "-c", "veltrm.cfg"}, "", scratch.path());
  EXPECT_EQ(result.status, 0) << result.out << result.err;
  EXPECT_EQ(result.err, "");
  std::string written = ScratchDirectory::read(scratch / "areafile.inc");
  EXPECT_EQ(written.rfind("; Areafile created by Veltrim 1.51.1\n\n", 0), 0u);
  for (const char* kind : {"Echom", "Netma", "Local", "EMail", "News"}) {
    EXPECT_NE(written.find(kind), std::string::npos) << kind;
  }
  for (const char* base : {"Opus", "Hudson", "JAM", "Squish"}) {
    EXPECT_NE(written.find(base), std::string::npos) << base;
  }
}

}  // namespace

namespace {

// The key-binding file at start-up: problems are reported with the file and
// line, and a table left empty ends the program without its screens.
TEST_F(ProgramCopy, AnEmptyKeyTableIsReportedAndEndsStartUp) {
  putLanguage(ScratchDirectory::read(kLanguage));
  scratch.write("work/veltrm.cfg",
                "ADDRESS 2:5020/1\nUSERNAME Sysop, 2:5020/1\nAPPHOMEDIR .\nKEYBDEFAULTS NO\n"
                "AREADEF A \"a\" A ECHO JAM jam/a .\n");
  scratch.write("work/veltkeys.cfg", "; only a mistake\nF2 Bogus\n");
  auto result = runProgram({program()}, "", scratch / "work");
  EXPECT_EQ(result.status, 255);
  EXPECT_NE(result.err.find("Key file veltkeys.cfg, line 2: unknown command Bogus."),
            std::string::npos)
      << result.err;
  EXPECT_NE(result.err.find("Key file veltkeys.cfg holds no key bindings."), std::string::npos)
      << result.err;
  EXPECT_EQ(result.err.find("main screens"), std::string::npos) << result.err;

  // With a binding the table is not empty; with the defaults on, a missing
  // file is no problem either.
  scratch.write("work/veltkeys.cfg", "F2 ReadQuitNow\n");
  result = runProgram({program()}, "", scratch / "work");
  EXPECT_EQ(result.err.find("Key file"), std::string::npos) << result.err;
  std::filesystem::remove(scratch / "work/veltkeys.cfg");
  scratch.write("work/veltrm.cfg",
                "ADDRESS 2:5020/1\nUSERNAME Sysop, 2:5020/1\nAPPHOMEDIR .\n"
                "AREADEF A \"a\" A ECHO JAM jam/a .\n");
  result = runProgram({program()}, "", scratch / "work");
  EXPECT_EQ(result.err.find("Key file"), std::string::npos) << result.err;
}

}  // namespace
