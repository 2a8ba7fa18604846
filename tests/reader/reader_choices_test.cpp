// The reader's choices on the headless screen with typed keys: each menu
// opens with the current choice focused and puts the chosen one into the
// setting, the prompts set the highlight text and the template name, and the
// user menu plays the entry chosen or says that there is none.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "config/key_bindings.h"
#include "reader/highlight_text.h"
#include "reader/screen_commands.h"
#include "tests/reader/reader_screen_fixture.h"
#include "ui/status_line.h"

namespace vt::test {
namespace {

// Command codes that handleCommand takes for the reader's choices and prompts.
constexpr int32_t kSelectAka = 0x6C7E, kSelectUser = 0x366D, kSelectCharset = 0xA41B,
                  kSelectOrigin = 0xEA79, kSelectTagline = 0x4482, kSelectTearline = 0xF0DB,
                  kEditTemplateName = 0xFAA2, kMarkupMode = 0x5461, kHighlight = 0x5DA7,
                  kFilterAction = 0x8B1E;
constexpr uint16_t kAltU = 0x1600;

// Builds an address. A point of 0 means no point.
FidoAddress address(int16_t zone, int16_t net, int16_t node, int16_t point = 0) {
  FidoAddress a;
  a.zone = zone;
  a.net = net;
  a.node = node;
  a.point = point;
  return a;
}

// Gives the reader the menu and prompt texts under the numbers it reads them by, so tests can find
// them on the screen.
class ChoicesTest : public ReaderScreen {
 protected:
  void SetUp() override {
    ReaderScreen::SetUp();
    setText(71, "Highlight text");
    setText(228, "Filter action");
    setText(263, "Template file");
    setText(281, "No tool is bound to a key.");
    setText(287, "(random origin)");
    setText(289, "(random tagline)");
    setText(291, "(random tear line)");
    setText(292, "Markup off");
    setText(293, "Markup in colour");
    setText(294, "Hide markup characters");
    setText(295, "Markup characters as blanks");
    setText(324, "Show the message");
    setText(325, "Hide the text");
    setText(326, "Skip unless it is to you");
    setText(327, "Skip the message");
    setText(328, "No default action");
    // The highlight text is shared state. It is cleared on both sides of each test so one test's
    // word cannot colour another's text.
    highlightText().clear();
  }
  void TearDown() override {
    highlightText().clear();
    while (commandListPending()) nextCommand(0, kReaderContext);
    ReaderScreen::TearDown();
  }

  // Carries out the command; when it first waits for a key the screen is
  // kept and the keys are typed. Answers the screen as it was then.
  std::vector<std::string> runCommand(int32_t code, std::vector<uint16_t> keys) {
    std::vector<std::string> seen;
    // On the first empty read, every row is kept and the keys are typed. After that, once more
    // than 1000 further empty reads are counted in emptyReads, an Esc is pushed so a command that
    // keeps waiting still ends.
    console->setWhenInputEmpty([&](HeadlessConsole& c) {
      if (seen.empty()) {
        for (int y = 0; y < c.height(); ++y) seen.push_back(c.rowText(y));
        for (uint16_t key : keys) c.typeKeys({key});
      } else if (++emptyReads > 1000) {
        c.pushInput(keyRecord(0x1B, 0x01, 0x1B));
      }
    });
    reader->handleCommand(code);
    return seen;
  }
  static bool anyRowHas(const std::vector<std::string>& rows, const std::string& text) {
    for (const std::string& r : rows) {
      if (r.find(text) != std::string::npos) return true;
    }
    return false;
  }
};

TEST_F(ChoicesTest, EachMenuStartsOnTheCurrentChoiceAndStoresTheChosenOne) {
  struct Case {
    const char* name;
    int32_t command;
    std::function<void(AreaRecord&)> before;
    std::vector<uint16_t> keys;
    const char* shownItem;  // an item the open menu shows
    std::function<void(const AreaRecord&)> check;
  };
  // Each case sets the current choice, moves from it with the keys and checks the stored result.
  // Worked example: origins list "(random origin)" at 0, "Origin one" at 1 and "<orig.txt>" at 2.
  // Starting on 0, Down Down selects the file entry, so originChoice is 2, origin is "orig.txt"
  // and the kind is file. From choice 1, Up goes back to random, which empties origin. The filter
  // menu orders modes 0..4 as texts 324..328, so Up Up from 4 gives 2.
  const std::vector<Case> cases{
      {"own address",
       kSelectAka,
       [](AreaRecord& a) {
         settings().akaList = {address(2, 5020, 1), address(2, 5020, 1, 5), address(1, 2, 3)};
         a.address = address(2, 5020, 1, 5);
       },
       {kbDown, kbEnter},
       "2:5020/1.5",
       [](const AreaRecord& a) { EXPECT_TRUE(sameAddress5D(a.address, address(1, 2, 3))); }},
      {"user",
       kSelectUser,
       [](AreaRecord&) {
         settings().identities = {{"First User", address(2, 5020, 1)},
                                  {"Second User", address(2, 5020, 2)}};
       },
       {kbDown, kbEnter},
       "Second User",
       [](const AreaRecord&) {
         ASSERT_TRUE(defaultProfile().identity.has_value());
         EXPECT_EQ(defaultProfile().identity->name, "Second User");
       }},
      {"charset: the tables, then IBMPC, which is current",
       kSelectCharset,
       [](AreaRecord&) { defaultProfile().charset = "IBMPC"; },
       {kbUp, kbEnter},
       "UTF-8",
       [](const AreaRecord&) { EXPECT_EQ(defaultProfile().charset, "UTF-8"); }},
      {"origin: a file entry fixes the area's origin",
       kSelectOrigin,
       [](AreaRecord&) {
         defaultProfile().origins = std::vector<TextEntry>{{"Origin one", kTextEntryLiteral},
                                                           {"orig.txt", kTextEntryFile}};
       },
       {kbDown, kbDown, kbEnter},
       "<orig.txt>",
       [](const AreaRecord& a) {
         EXPECT_EQ(a.originChoice, 2);
         EXPECT_EQ(a.origin, "orig.txt");
         EXPECT_EQ(a.originKind, kTextEntryFile);
       }},
      {"origin: random again frees it",
       kSelectOrigin,
       [](AreaRecord& a) {
         defaultProfile().origins = std::vector<TextEntry>{{"Origin one", kTextEntryLiteral}};
         a.originChoice = 1;
         a.origin = "Origin one";
       },
       {kbUp, kbEnter},
       "(random origin)",
       [](const AreaRecord& a) {
         EXPECT_EQ(a.originChoice, 0);
         EXPECT_EQ(a.origin, "");
       }},
      {"tagline",
       kSelectTagline,
       [](AreaRecord&) {
         defaultProfile().taglines =
             std::vector<TextEntry>{{"Tag one", kTextEntryLiteral}, {"Tag two", kTextEntryLiteral}};
       },
       {kbDown, kbEnter},
       "(random tagline)",
       [](const AreaRecord& a) { EXPECT_EQ(a.taglineChoice, 1); }},
      {"tear line",
       kSelectTearline,
       [](AreaRecord& a) {
         defaultProfile().tearLines = std::vector<TextEntry>{{"tears.txt", kTextEntryFile}};
         a.tearLineChoice = 1;
       },
       {kbEnter},
       "<tears.txt>",
       [](const AreaRecord& a) { EXPECT_EQ(a.tearLineChoice, 1); }},
      {"markup mode",
       kMarkupMode,
       [](AreaRecord&) { settings().markupMode = MarkupMode::HideMarkers; },
       {kbDown, kbEnter},
       "Markup characters as blanks",
       [](const AreaRecord&) { EXPECT_EQ(settings().markupMode, MarkupMode::MarkersAsBlanks); }},
      {"filter action",
       kFilterAction,
       [](AreaRecord&) { defaultProfile().highlightMode = 4; },
       {kbUp, kbUp, kbEnter},
       "Filter action",
       [](const AreaRecord&) { EXPECT_EQ(defaultProfile().highlightMode, 2); }},
  };
  addMessage("plain text\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Settings, the area's choices and the reader are reset for each case. reader.reset() makes
    // show() build a new reader that reads this case's settings.
    resetSettings("", 80);
    area.address = {};
    area.origin.clear();
    area.originChoice = area.taglineChoice = area.tearLineChoice = 0;
    c.before(area);
    reader.reset();
    show();
    // Row 8 is taken before the menu opens, so the check after it shows the menu's cells were
    // restored.
    const std::string before = row(8);
    const std::vector<std::string> seen = runCommand(c.command, c.keys);
    EXPECT_TRUE(anyRowHas(seen, c.shownItem));
    c.check(area);
    // The menu is gone: the reader's rows are back.
    EXPECT_EQ(row(8), before);
    EXPECT_EQ(trimmed(textRow(1)), "plain text");
  }
}

TEST_F(ChoicesTest, TheNewOwnAddressIsOnTheStatusLine) {
  // The status line shows the area tag, the current own address and the title. It must show 1:2/3
  // after the choice.
  TMainStatusLine statusLine("Veltrim");
  setMainStatusLine(&statusLine);
  settings().akaList = {address(2, 5020, 1), address(1, 2, 3)};
  addMessage("text\n");
  show();
  runCommand(kSelectAka, {kbDown, kbEnter});
  EXPECT_NE(row(24).find("TEST.AREA (1:2/3) A test area"), std::string::npos) << row(24);
  // statusLine is a local, so its pointer is cleared before the test ends.
  setMainStatusLine(nullptr);
}

TEST_F(ChoicesTest, MarkupModeAndFilterActionRedrawTheText) {
  addMessage("a *bold* b\n");
  // A rule for every name whose mode is 4 leaves the decision to the profile's default action.
  // That is what the Filter action menu sets.
  HighlightRule everyone;
  everyone.namePattern = "*";
  everyone.mode = 4;  // the profile's default action
  defaultProfile().highlightRules.push_back(everyone);
  settings().markupMode = MarkupMode::Off;
  show();
  EXPECT_EQ(trimmed(textRow(1)), "a *bold* b");
  // The markup menu lists off, colour and hide. Down Down from Off reaches hide, so "*bold*" shows
  // as "bold".
  runCommand(kMarkupMode, {kbDown, kbDown, kbEnter});  // hide the markers
  EXPECT_EQ(trimmed(textRow(1)), "a bold b");
  // From mode 4, three Ups reach mode 1, which hides the text and shows the filter notice on text
  // row 2.
  runCommand(kFilterAction, {kbUp, kbUp, kbUp, kbEnter});  // hide the text
  EXPECT_EQ(defaultProfile().highlightMode, 1);
  EXPECT_FALSE(reader->textVisible());
  EXPECT_EQ(trimmed(textRow(1)), "");
  EXPECT_EQ(trimmed(textRow(2)), " (text hidden by the filter)");
  runCommand(kFilterAction, {kbUp, kbEnter});  // show
  EXPECT_TRUE(reader->textVisible());
  EXPECT_EQ(trimmed(textRow(1)), "a bold b");
}

TEST_F(ChoicesTest, PromptsSetTheHighlightTextAndTheTemplateName) {
  addMessage("find the word here\n");
  show();
  // Keys are given as a scan code in the high byte and the character in the low byte.
  const std::vector<std::string> seen = runCommand(
      kHighlight, {0x1177 /* w */, 0x186F /* o */, 0x1372 /* r */, 0x2064 /* d */, kbEnter});
  EXPECT_TRUE(anyRowHas(seen, "Highlight text"));
  EXPECT_EQ(highlightText(), "word");
  // "find the " is 9 characters long, so the highlighted word starts in column 9 of text row 1, on
  // screen row 5. Column 0 keeps the window colour.
  EXPECT_EQ(colourAt(9, 5), static_cast<int>(Colour::ReaderHighlight));
  EXPECT_EQ(colourAt(0, 5), static_cast<int>(Colour::ReaderWindow));
  // Esc keeps the text.
  runCommand(kHighlight, {0x2D78, kbEsc});
  EXPECT_EQ(highlightText(), "word");

  defaultProfile().templateFile = "veltrm.tpl";
  // End puts the cursor after the old name, so the two typed characters are appended.
  runCommand(kEditTemplateName, {kbEnd, 0x342E /* . */, 0x1970 /* p */, kbEnter});
  EXPECT_EQ(defaultProfile().templateFile, "veltrm.tpl.p");
}

TEST_F(ChoicesTest, TheUserMenuPlaysTheChosenEntry) {
  for (int i = 0; i < 3; ++i) addMessage("message " + std::to_string(i + 1) + "\n");
  // Three entries are bound: one for every base, one only for JAM and one in the list context.
  // Only the first may appear in the reader's user menu.
  BindingEntry last;
  last.isMenu = true;
  last.title = "\bLast message";
  last.context = kReaderContext;
  last.modifier = kMenuAll;
  last.commands.push_back({0x2BF2, {}});  // RLastMessage
  addBinding(last);
  BindingEntry jamOnly = last;
  jamOnly.title = "JAM only";
  jamOnly.modifier = kMenuJam;
  addBinding(jamOnly);
  BindingEntry listEntry = last;
  listEntry.title = "List entry";
  listEntry.context = kListContext;
  addBinding(listEntry);
  open(1);
  std::vector<std::string> seen;
  console->setWhenInputEmpty([&](HeadlessConsole& c) {
    if (seen.empty()) {
      for (int y = 0; y < c.height(); ++y) seen.push_back(c.rowText(y));
      // Enter plays the only entry and goes to the last message. Esc then leaves the reader, so
      // run returns cmOpenList.
      c.typeKeys({kbEnter, kbEsc});
    } else if (++emptyReads > 1000) {
      c.pushInput(keyRecord(0x1B, 0x01, 0x1B));
    }
  });
  // Alt-U opens the user menu once the reader runs. It runs from message 1, which open(1) selects.
  console->typeKeys({kAltU});
  EXPECT_EQ(reader->run(), cmOpenList);
  EXPECT_EQ(reader->currentIndex(), 3u);
  // One entry, centred: a menu of 19 columns and 3 rows.
  ASSERT_EQ(seen.size(), 25u);
  // On 25 rows, the 3-row menu has its one entry on the middle row, 12.
  EXPECT_EQ(seen[12].find("Last message"), 33u);
  EXPECT_FALSE(anyRowHas(seen, "JAM only"));
  EXPECT_FALSE(anyRowHas(seen, "List entry"));
}

TEST_F(ChoicesTest, TheUserMenuWithoutEntriesSaysSo) {
  BindingEntry jamOnly;
  jamOnly.isMenu = true;
  jamOnly.title = "JAM only";
  jamOnly.context = kReaderContext;
  jamOnly.modifier = kMenuJam;
  jamOnly.commands.push_back({0x2BF2, {}});
  addBinding(jamOnly);
  addMessage("text\n");
  show();
  // The only entry is for JAM, so the menu has none to show. Enter dismisses the notice, and
  // nothing is left queued to run.
  const std::vector<std::string> seen = runCommand(0x370A, {kbEnter});
  EXPECT_TRUE(anyRowHas(seen, "No tool is bound to a key."));
  EXPECT_FALSE(commandListPending());
  EXPECT_EQ(trimmed(textRow(1)), "text");
}

}  // namespace
}  // namespace vt::test
