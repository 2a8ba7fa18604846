/*
 * getEvent looks keyboard keys up in the binding table for the context it is given. A bound key
 * becomes a command, and an unbound key stays a key. The fixture builds a headless console that
 * TScreen owns, keeps a raw pointer to feed keys, and resets the modal flag, event source,
 * bindings and keyboard afterwards. Multi-command bindings are replayed one command per call, and
 * a type command feeds its text into a modal dialog as keys. The plain tests check
 * playCommandList, keyNamesFor and the order of the default bindings.
 */
#include "config/key_events.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "config/key_bindings.h"
#include "config/key_file_reader.h"
#include "platform/console/headless_console.h"
#include "platform/console/pc_keyboard.h"
#include "tests/config/config_fixture.h"
#include "ui/event.h"
#include "ui/keyboard.h"
#include "ui/screen.h"

namespace vt {
namespace {

// These are the command codes the bound names are expected to produce. The tests compare event
// codes against them.
constexpr int32_t kReadQuitNow = 0xCE88, kReadAskExit = 0x3684, kReadGotoMsgno = 0xEAFE,
                  kReadNewMsg = 0x9CAA, kListReader = 0x5938;

// A headless screen whose keyboard is fed key codes; getEvent goes through
// the bindings.
class KeyEventsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::loadShippedLanguage();
    // The raw pointer is taken before ownership moves to TScreen. It stays valid until
    // screen.reset in TearDown.
    auto owned = std::make_unique<platform::HeadlessConsole>(80, 25);
    console = owned.get();
    screen = std::make_unique<TScreen>(std::move(owned));
    initKeyboard();
    clearBindings();
    installKeyBindingEvents();
    // A loop that would wait forever fails the test instead of hanging.
    console->setWhenInputEmpty([](platform::HeadlessConsole& c) {
      ADD_FAILURE() << "getEvent waited for a key that was not typed";
      // Pushing Esc lets the waiting loop return, so the test ends with the recorded failure.
      c.pushInput(platform::keyCodeRecord(kbEsc));
    });
  }
  // The bindings and the modal flag outlive the fixture, so they are cleared here for the tests
  // that follow.
  void TearDown() override {
    setEventSource(nullptr);
    setModalFlag(false);
    clearBindings();
    doneKeyboard();
    screen.reset();
  }

  void type(KeyCode code) { console->pushInput(platform::keyCodeRecord(code)); }
  void bind(const std::vector<std::string>& lines) {
    int number = 0;
    // Lines are numbered from 1, as if read from keys.cfg.
    for (const std::string& line : lines) readKeyBindingLine("keys.cfg", ++number, line, 80);
  }
  TEvent next(int context) {
    TEvent event;
    getEvent(event, context);
    return event;
  }

  platform::HeadlessConsole* console = nullptr;
  std::unique_ptr<TScreen> screen;
};

// A character binding matches case exactly, so "q" is bound and "Q" is not. "@X" matches Alt+X.
// The context passed to each call decides which bindings apply.
TEST_F(KeyEventsTest, BoundKeysBecomeCommandsAndOthersStayKeys) {
  bind({"q ReadQuitNow", "@X ReadAskExit"});
  type(0x1071);  // q
  type(0x1051);  // Q: a character binding answers to the character only
  type(0x2D00);  // Alt+X
  type(0x2D78);  // x
  TEvent event = next(kReaderContext);
  EXPECT_EQ(event.kind, evCommand);
  EXPECT_EQ(event.code, kReadQuitNow);
  event = next(kReaderContext);
  EXPECT_EQ(event.kind, evKey);
  EXPECT_EQ(event.code, 0x1051);
  event = next(kReaderContext);
  EXPECT_EQ(event.kind, evCommand);
  EXPECT_EQ(event.code, kReadAskExit);
  // The same key in another context is not bound there.
  event = next(kListContext);
  EXPECT_EQ(event.kind, evKey);
  EXPECT_EQ(event.code, 0x2D78);
}

// Only one key is typed. If a later call read the keyboard, the empty-input hook would fail the
// test. The string after a command is its argument, and nextArgument hands it out once.
TEST_F(KeyEventsTest, PlaysAMultiCommandBindingOneCommandPerCall) {
  bind({"F2 ReadNewMsg \"first\" ReadGotoMsgno ReadQuitNow"});
  type(0x3C00);
  TEvent event = next(kReaderContext);
  EXPECT_EQ(event.kind, evCommand);
  EXPECT_EQ(event.code, kReadNewMsg);
  EXPECT_EQ(nextArgument(), std::optional<std::string>("first"));
  EXPECT_EQ(nextArgument(), std::nullopt);
  // The following calls read no key.
  event = next(kReaderContext);
  EXPECT_EQ(event.code, kReadGotoMsgno);
  EXPECT_EQ(nextArgument(), std::nullopt);
  event = next(kReaderContext);
  EXPECT_EQ(event.kind, evCommand);
  EXPECT_EQ(event.code, kReadQuitNow);
  EXPECT_FALSE(commandListPending());
}

// The digit bindings: go to a message number, then type the digit into the
// number dialog that command opens.
TEST_F(KeyEventsTest, ATypeCommandTypesItsTextIntoADialog) {
  // This mirrors the default digit bindings: a command, then a type command with its text and
  // Enter.
  bind({"5 ReadGotoMsgno ReadMacro \"42\" Enter"});
  type('5');
  TEvent event = next(kReaderContext);
  EXPECT_EQ(event.kind, evCommand);
  EXPECT_EQ(event.code, kReadGotoMsgno);

  // The dialog's loop: the type command runs without a key and the typed
  // keys arrive in order, unchanged.
  setModalFlag(true);
  event = next(kDialogContext);
  // The type command takes one call and yields no event. Its two characters and Enter follow, one
  // per call.
  EXPECT_EQ(event.kind, evNothing);
  std::vector<int32_t> keys;
  for (int i = 0; i < 3; ++i) {
    event = next(kDialogContext);
    EXPECT_EQ(event.kind, evKey);
    keys.push_back(event.code);
  }
  EXPECT_EQ(keys, (std::vector<int32_t>{'4', '2', kbEnter}));
  // Then keys come from the keyboard, not looked up inside a dialog.
  bind({"z ReadQuitNow"});
  type('z');
  // The modal flag is still set, so "z" comes back as a key even though it was just bound.
  event = next(kReaderContext);
  EXPECT_EQ(event.kind, evKey);
  EXPECT_EQ(event.code, 'z');
}

// While the modal flag is on, the keyboard's Esc is delivered and the pending ReadQuitNow waits.
// It plays once the flag is cleared.
TEST_F(KeyEventsTest, ADialogWaitsForKeysWhileTheListHasOtherCommands) {
  bind({"F2 ReadGotoMsgno ReadQuitNow"});
  type(0x3C00);
  EXPECT_EQ(next(kReaderContext).code, kReadGotoMsgno);
  setModalFlag(true);
  type(kbEsc);
  TEvent event = next(kDialogContext);
  EXPECT_EQ(event.kind, evKey);
  EXPECT_EQ(event.code, kbEsc);
  setModalFlag(false);
  EXPECT_EQ(next(kReaderContext).code, kReadQuitNow);
}

TEST_F(KeyEventsTest, PlaysTheListOfABindingOrAMenuEntry) {
  bind({"F2 ListReader", "MenuAll \"Quit\" ReadAskExit ReadQuitNow"});
  // A command bound in the given context has its list queued. "(0, -1)" plays the menu entry's
  // list, as the next two events show. The call returns false when nothing matches.
  EXPECT_TRUE(playCommandList(kListReader, kListContext));
  EXPECT_EQ(next(kListContext).code, kListReader);
  EXPECT_TRUE(playCommandList(0, -1));
  EXPECT_EQ(next(kReaderContext).code, kReadAskExit);
  EXPECT_EQ(next(kReaderContext).code, kReadQuitNow);
  EXPECT_FALSE(playCommandList(kListReader, kReaderContext));
  EXPECT_FALSE(playCommandList(1, -1));
}

TEST(KeyNamesFor, ListsTheKeysOfACommand) {
  clearBindings();
  readKeyBindingLine("keys.cfg", 1, "@X ReadQuitNow", 80);
  readKeyBindingLine("keys.cfg", 2, "F9 ReadQuitNow ReadAskExit", 80);
  readKeyBindingLine("keys.cfg", 3, "F8 ReadAskExit ReadQuitNow", 80);
  // Keys are listed in binding order, without regard to the case of the command name. A binding
  // appears only where the command comes first, so F8 is left out. "(*)" marks a binding with more
  // than one command. An unbound or unknown name gives "n/a".
  EXPECT_EQ(keyNamesFor("ReadQuitNow"), "@X, F9(*)");
  EXPECT_EQ(keyNamesFor("readquitnow"), "@X, F9(*)");
  EXPECT_EQ(keyNamesFor("ReadNewMsg"), "n/a");
  EXPECT_EQ(keyNamesFor("NoSuchCommand"), "n/a");
  clearBindings();
}

TEST(KeyNamesFor, StopsAfterSeventyCharacters) {
  clearBindings();
  for (int i = 0; i < 40; ++i) {
    readKeyBindingLine("keys.cfg", i + 1,
                       std::string("@") + static_cast<char>('A' + i % 26) +
                           (i < 26 ? " ReadQuitNow" : " ListReader"),
                       80);
  }
  // The 26 names "@A" to "@Z" joined by ", " would take 26·2 + 25·2 = 102 characters. The length
  // is only bounded to 71 through 79, so the list ends soon after passing 70.
  const std::string names = keyNamesFor("ReadQuitNow");
  EXPECT_GT(names.size(), 70u);
  EXPECT_LT(names.size(), 80u);
  clearBindings();
}

TEST(DefaultBindings, KeepTheListedOrder) {
  clearBindings();
  addDefaultBindings();
  const std::vector<BindingEntry>& table = bindingTable();
  ASSERT_EQ(defaultBindingCount(), 244u);
#ifdef _WIN32
  const size_t alternatives = 0;
#else
  const size_t alternatives = 2;
#endif
  // The table holds the 244 listed defaults, 2 more outside Windows, and 9 digit bindings at the
  // end.
  ASSERT_EQ(table.size(), 244u + alternatives + 9u);
  struct Expected {
    size_t index;
    KeyCode key;
    int modifier;
    char context;
    int32_t command;
  };
  const Expected expected[] = {
      {0, 0x1C0D, kNoModifier, 'A', 0xF5A2},     {3, 0x1E00, kAltModifier, 'L', 0xFC0C},
      {16, 0x1011, kCtrlModifier, 'A', 0xBF72},  {44, 0x0F00, kShiftModifier, 'L', 0xFB3C},
      {243, 0x6600, kCtrlModifier, 'R', 0x8F5B},
  };
  for (const Expected& e : expected) {
    const BindingEntry& entry = table[e.index];
    EXPECT_EQ(entry.key, e.key) << e.index;
    EXPECT_EQ(entry.modifier, e.modifier) << e.index;
    EXPECT_EQ(entry.context, e.context) << e.index;
    ASSERT_EQ(entry.commands.size(), 1u) << e.index;
    EXPECT_EQ(entry.commands.front().code, e.command) << e.index;
  }
  // A key listed twice in one context gives two entries (Ctrl+Enter, R).
  int twice = 0;
  // Only the first 244 entries, the listed defaults, are scanned.
  for (size_t i = 0; i < 244; ++i) {
    if (table[i].context == 'R' && table[i].key == 0x260C) ++twice;
  }
  EXPECT_EQ(twice, 2);
  // The digits: go to a message number, then type the digit.
  for (int digit = 0; digit < 9; ++digit) {
    const BindingEntry& entry = table[table.size() - 9 + static_cast<size_t>(digit)];
    EXPECT_EQ(entry.key, '1' + digit);
    EXPECT_EQ(entry.context, 'R');
    ASSERT_EQ(entry.commands.size(), 2u);
    EXPECT_EQ(entry.commands[0].code, kReadGotoMsgno);
    EXPECT_EQ(entry.commands[1].code, 0xD851);
    EXPECT_EQ(entry.commands[1].arguments, std::vector<std::string>{std::string(1, '1' + digit)});
  }
  // "^G" comes first. Each digit carries "(*)" because its binding has two commands led by
  // ReadGotoMsgno.
  EXPECT_EQ(keyNamesFor("ReadGotoMsgno"),
            "^G, 1(*), 2(*), 3(*), 4(*), 5(*), 6(*), 7(*), 8(*), 9(*)");
  clearBindings();
}

}  // namespace
}  // namespace vt
