// The nodelist browser on the headless screen over the files vtnc compiles,
// a sorted user list and a Version 7 nodelist: where it opens, typing and
// Backspace, paging at both ends, the detail rows, what it answers, and the
// look-ups that are unavailable.
#include "reader/nodelist_browser.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "compiler/compiler_output.h"
#include "compiler/nodelist_compiler.h"
#include "config/keywords.h"
#include "config/language.h"
#include "config/settings.h"
#include "tests/reader/reader_fixture.h"
#include "tests/support/scratch_directory.h"
#include "tools/version7_writer.h"
#include "ui/event.h"
#include "ui/screen.h"

namespace vt::test {
namespace {

// Net 240 of zone 2: the coordinators, John Smith at node 5 with points 3 and
// 9, and thirty nodes whose sysops are "Sysop N01" ... "Sysop N30" (turned
// round "N01, Sysop" ...).
std::string testNodelist() {
  std::string list =
      "Zone,2,Zone_Two,Europe,Zed_Zone,49-1,9600,CM\r\n"
      "Host,240,Net_240,Berlin,Net_Host,49-2,9600,CM\r\n"
      ",5,Smith_System,Berlin,John_Smith,49-30-1,33600,CM,XA,IBN\r\n";
  for (int n = 1; n <= 30; ++n) {
    char line[128];
    std::snprintf(line, sizeof line, ",%d,System_%02d,Bonn,Sysop_N%02d,49-228-%d,9600,CM\r\n",
                  100 + n, n, n, n);
    list += line;
  }
  return list;
}

class NodelistBrowserTest : public HeadlessScreen {
 protected:
  void SetUp() override {
    HeadlessScreen::SetUp();
    useScreen(80, 24);
    loadShippedLanguageOnce();
    resetSettings(dir.path(), 80);
    FidoAddress main;
    parseAddress(main, "2:240/1");
    settings().akaList.push_back(main);
    setNumberedColours();
    setColour(Colour::ListFrameStyle, 1);  // single lines
  }

  void compile() {
    dir.write("NODELIST.123", testNodelist());
    dir.write("POINTS.123",
              "Boss,2:240/5\r\n"
              ",3,Point_Three,Berlin,Paul_Three,-Unpublished-,9600,\r\n"
              ",9,Point_Nine,Berlin,Paula_Nine,-Unpublished-,9600,\r\n");
    const std::string config =
        dir.write("vtnc.cfg", "NODEPATH " + dir.path() + "\nNODELIST " + (dir / "NODELIST.123") +
                                  "\nNODELIST " + (dir / "POINTS.123") + " Boss\n");
    const char* argv[] = {"vtnc", config.c_str()};
    TextOutput output;
    ASSERT_EQ(runNodelistCompiler(2, argv, output, 123), 0) << output.text();
    settings().nodelistKind = word::kCompiled;
    settings().nodelistPath = dir.path();
  }

  // Runs a browser over the whole screen but the last row on the text after
  // the keys were typed; answers its result.
  int browse(const std::string& search, std::initializer_list<uint16_t> keys) {
    console->typeKeys(keys);
    browser = openNodelistBrowser(TRect(0, 0, 79, 22));
    if (!browser) return -1;
    browser->setSearchText(search);
    return browser->run();
  }

  std::string row(int y) const { return console->rowText(y); }
  // The row the cursor stands on (drawn in the selector colour), or -1.
  int cursorRow() const {
    for (int y = 1; y < 20; ++y) {
      if (console->attributeAt(5, y) == static_cast<uint8_t>(Colour::ListSelector)) return y;
    }
    return -1;
  }
  std::string cursorEntry() const { return row(cursorRow()).substr(1, 45); }

  testing::ScratchDirectory dir;
  std::unique_ptr<NodelistBrowser> browser;
};

TEST_F(NodelistBrowserTest, OpensWithTheMatchInTheMiddleAndDescribesIt) {
  compile();
  EXPECT_EQ(browse("n20", {kbEnter}), cmOK);
  // 19 entries a page: nine entries stand above the match.
  EXPECT_EQ(cursorRow(), 10);
  EXPECT_EQ(row(10).substr(0, 79),
            std::string(1, static_cast<char>(0xB3)) +
                " Sysop N20                 2:240/120                System 20                "
                " ");
  EXPECT_NE(row(0).find(" n20 "), std::string::npos) << row(0);
  EXPECT_EQ(console->attributeAt(38, 0), static_cast<uint8_t>(Colour::ListBorder));
  EXPECT_EQ(console->attributeAt(3, 20), static_cast<uint8_t>(Colour::ListTitle));
  EXPECT_EQ(row(20).find(std::string(1, static_cast<char>(0xB3)) + " Sysop N20, System 20  "), 0u)
      << row(20);
  EXPECT_NE(row(20).find("Phone 49-228-20 " + std::string(1, static_cast<char>(0xB3))),
            std::string::npos)
      << row(20);
  EXPECT_NE(row(21).find(" Bonn"), std::string::npos) << row(21);
  EXPECT_NE(row(21).find("9600,CM " + std::string(1, static_cast<char>(0xB3))), std::string::npos)
      << row(21);
  EXPECT_EQ(formatAddress4D(browser->selectedAddress()), "2:240/120");
  EXPECT_EQ(browser->selectedName(), "Sysop N20");
}

TEST_F(NodelistBrowserTest, FillsALargeScreen) {
  compile();
  useScreen(200, 60);
  console->typeKeys({kbEnter});
  browser = openNodelistBrowser(TRect(0, 0, 199, 58));
  browser->setSearchText("n20");
  EXPECT_EQ(browser->run(), cmOK);
  // 55 entries a page: all 35 names, the match the 21st of them.
  EXPECT_EQ(console->attributeAt(100, 21), static_cast<uint8_t>(Colour::ListSelector));
  EXPECT_EQ(console->rowText(21).substr(0, 30),
            std::string(1, static_cast<char>(0xB3)) + " Sysop N20                 2:");
  EXPECT_EQ(console->characterAt(199, 21), 0xB3);
  EXPECT_NE(console->rowText(1).find("Net Host"), std::string::npos);
  EXPECT_NE(console->rowText(35).find("Zed Zone"), std::string::npos);
  EXPECT_NE(console->rowText(56).find("Phone 49-228-20"), std::string::npos);
}

TEST_F(NodelistBrowserTest, SearchesByNameOrAddressAndRefinesAsTheUserTypes) {
  compile();
  struct Case {
    const char* search;
    std::vector<uint16_t> keys;
    const char* chosen;  // address, sysop name
  };
  const Case cases[] = {
      {"SMI", {}, "2:240/5 John Smith"},          // a prefix in any case
      {"John Smith", {}, "2:240/5 John Smith"},   // turned round
      {"2:240/5.7", {}, "2:240/5.3 Paul Three"},  // the highest point not above
      {"2:240/5", {}, "2:240/5 John Smith"},      // the node itself
      {"2:240/104", {}, "2:240/104 Sysop N04"},   // an exact address
      {"n2", {'5'}, "2:240/125 Sysop N25"},       // typing refines
      {"n25", {kbBackspace, kbBackspace, '1', '0'}, "2:240/110 Sysop N10"},
      {"", {kbBackspace, 'n', '3'}, "2:240/130 Sysop N30"},  // Backspace on nothing
      {"zzz", {}, "2:2/0 Zed Zone"},                         // past the last name: the last
  };
  for (const Case& c : cases) {
    std::vector<uint16_t> keys = c.keys;
    keys.push_back(kbEnter);
    console->typeKeys({});
    for (uint16_t k : keys) console->typeKeys({k});
    EXPECT_EQ(browse(c.search, {}), cmOK) << c.search;
    EXPECT_EQ(formatAddress4D(browser->selectedAddress()) + " " + browser->selectedName(), c.chosen)
        << c.search;
    browser.reset();
  }
}

TEST_F(NodelistBrowserTest, PagesToBothEnds) {
  compile();
  // Home: the first name on the first row; Up there stays.
  EXPECT_EQ(browse("n15", {kbHome, kbUp, kbEnter}), cmOK);
  EXPECT_EQ(cursorRow(), 1);
  EXPECT_EQ(browser->selectedName(), "Net Host");
  browser.reset();
  // End: the last name on the last row; Down there stays.
  EXPECT_EQ(browse("n15", {kbEnd, kbDown, kbEnter}), cmOK);
  EXPECT_EQ(cursorRow(), 19);
  EXPECT_EQ(browser->selectedName(), "Zed Zone");
  browser.reset();
  // Page Down moves a page of entries (35 names: Net Host, N01 ... N30, Paula
  // Nine, John Smith, Paul Three, Zed Zone); past the end it goes to the last
  // entry, Page Up past the start to the first.
  EXPECT_EQ(browse("", {kbHome, kbPgDn, kbDown, kbEnter}), cmOK);
  EXPECT_EQ(browser->selectedName(), "Sysop N20");
  browser.reset();
  EXPECT_EQ(browse("", {kbCtrlPgDn, kbPgDn, kbEnter}), cmOK);
  EXPECT_EQ(browser->selectedName(), "Zed Zone");
  browser.reset();
  EXPECT_EQ(browse("", {kbCtrlPgUp, kbPgDn, kbPgUp, kbPgUp, kbEnter}), cmOK);
  EXPECT_EQ(browser->selectedName(), "Net Host");
  EXPECT_EQ(cursorRow(), 1);
  browser.reset();
  // Up at the top row of a page scrolls back by one.
  EXPECT_EQ(browse("n20", {kbPgUp, kbUp, kbEnter}), cmOK);
  EXPECT_EQ(cursorRow(), 1);
}

TEST_F(NodelistBrowserTest, EscCancelsAndF10OrCtrlEnterChoose) {
  compile();
  EXPECT_EQ(browse("n07", {kbEsc}), cmCancel);
  browser.reset();
  EXPECT_EQ(browse("n07", {kbF10}), cmOK);
  browser.reset();
  EXPECT_EQ(browse("n07", {kbDown, kbCtrlEnter}), cmOK);
  EXPECT_EQ(browser->selectedName(), "Sysop N08");
  NodelistEntry chosen;
  console->typeKeys({kbEnter});
  EXPECT_TRUE(browseNodelist(TRect(0, 4, 79, 22), "2:240/130", chosen));
  EXPECT_EQ(chosen.sysopName, "Sysop N30");
}

TEST_F(NodelistBrowserTest, UnavailableLookUpsShowMessage173AndLeaveAtOnce) {
  const std::string text = languageText(Text::NoNodelistForLookup).substr(0, 20);
  struct Case {
    const char* what;
    uint16_t kind;
    std::string path;
    bool browserMade;
  };
  dir.write("short.lst", "Smith, J\n");  // 9 bytes: too short a record
  const Case cases[] = {
      {"no kind", 0, "", false},
      {"FrontDoor", word::kFrontDoor, dir.path(), false},
      {"no compiled files", word::kCompiled, dir / "none", true},
      {"a user list with a short first line", word::kFidoUserList, dir / "short.lst", true},
      {"no Version 7 files", word::kVersion7, dir.path(), true},
  };
  for (const Case& c : cases) {
    settings().nodelistKind = c.kind;
    settings().nodelistPath = c.path;
    settings().nodelistDataName = "NODEX";
    settings().nodelistIndexName = "SYSOP";
    // The message box waits for a key; the browser must not.
    console->typeKeys({kbEnter});
    browser = openNodelistBrowser(TRect(0, 0, 79, 22));
    bool shown = false;
    if (browser) {
      EXPECT_TRUE(browser->unavailable()) << c.what;
      shown = true;
      EXPECT_EQ(browser->run(), cmCancel) << c.what;
    }
    EXPECT_EQ(shown, c.browserMade) << c.what;
    browser.reset();
  }
  // What the box said.
  settings().nodelistKind = word::kFrontDoor;
  bool seen = false;
  console->setWhenInputEmpty([&](HeadlessConsole& c) {
    for (int y = 0; y < 24; ++y) seen = seen || c.rowText(y).find(text) != std::string::npos;
    c.pushInput(keyRecord(0x1B, 0x01, 0x1B));
  });
  EXPECT_EQ(openNodelistBrowser(TRect(0, 0, 79, 22)), nullptr);
  EXPECT_TRUE(seen);
}

TEST_F(NodelistBrowserTest, ReadsASortedUserList) {
  const std::string users = dir.write("users.lst",
                                      "Abel, Ann            2:240/7\r\n"
                                      "Evil\x1b[2J, Eve        2:240/9\r\n"
                                      "Smith, John          2:240/5\r\n"
                                      "Smythe, Eve          240/6  \r\n");
  settings().nodelistKind = word::kFidoUser;  // stored as the user-list kind
  settings().nodelistPath = users;
  EXPECT_EQ(browse("John Smith", {kbEnter}), cmOK);
  EXPECT_EQ(browser->selectedName(), "John Smith");  // turned back
  // Without details: the name and the address only; no phone.
  EXPECT_EQ(row(cursorRow()).substr(1, 79),
            " John Smith                                    2:240/5                        " +
                std::string(1, static_cast<char>(0xB3)));
  EXPECT_NE(row(20).find("Phone n/a"), std::string::npos) << row(20);
  browser.reset();
  // A name with an escape sequence: its bytes are cells (drawn as glyphs).
  EXPECT_EQ(browse("evil", {kbEnter}), cmOK);
  EXPECT_EQ(console->characterAt(10, cursorRow()), 0x1B);
  EXPECT_EQ(row(cursorRow()).substr(2, 12), "Eve Evil\x1b[2J");
  browser.reset();
  EXPECT_EQ(browse("smy", {kbEnter}), cmOK);
  EXPECT_EQ(formatAddress4D(browser->selectedAddress()), "2:240/6");  // zone from the main address
}

TEST_F(NodelistBrowserTest, ReadsAVersion7Nodelist) {
  Version7Files v7;
  std::string problem;
  ASSERT_TRUE(buildVersion7(testNodelist(), v7, problem)) << problem;
  dir.write("NODEX.dat", v7.data);
  dir.write("NODEX.ndx", v7.addresses);
  dir.write("SYSOP.ndx", v7.sysops);
  dir.write("NODEX.dtp", v7.rawLines);
  settings().nodelistKind = word::kVersion7;
  settings().nodelistPath = dir.path();
  settings().nodelistDataName = "NODEX";
  settings().nodelistIndexName = "SYSOP";
  EXPECT_EQ(browse("2:240/117", {kbDown, kbEnter}), cmOK);
  EXPECT_EQ(formatAddress4D(browser->selectedAddress()), "2:240/118");
  EXPECT_NE(row(cursorRow()).find("System 18"), std::string::npos) << row(cursorRow());
  browser.reset();
  EXPECT_EQ(browse("smith", {kbEnd, kbHome, kbEnter}), cmOK);
  EXPECT_EQ(cursorRow(), 1);
}

}  // namespace
}  // namespace vt::test
