// Input lines, check boxes, labels, list viewers and scroll bars, driven by
// scripted keys on a headless screen.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/headless_screen.h"
#include "tests/ui/control_keys.h"
#include "ui/action_view.h"
#include "ui/check_box.h"
#include "ui/dialog.h"
#include "ui/input_line.h"
#include "ui/label.h"
#include "ui/list_viewer.h"
#include "ui/scroll_bar.h"

namespace vt::test {
namespace {

// Every test in this fixture runs on the headless screen with the dialog frame style set to 1.
// TearDown pops whatever scripted keys a test left unread, so they cannot reach the next test's
// loops.
class ControlsTest : public HeadlessScreen {
 protected:
  void SetUp() override {
    HeadlessScreen::SetUp();
    setColour(Colour::DialogFrameStyle, 1);
  }
  void TearDown() override {
    // dropScriptedKeys pops until popKey returns a negative value. This leaves the push-back stack
    // empty before the screen goes away.
    dropScriptedKeys();
    HeadlessScreen::TearDown();
  }

  // A dialog at (0,0) holding one input line of the given width at (1,1).
  TInputLine* addLine(TDialog& dialog, int width, int maxLength, TStringList* history = nullptr) {
    // Rectangles are inclusive, so a width of 10 covers columns 1 to 10. The dialog owns the line,
    // and the returned raw pointer stays valid only as long as the dialog lives.
    return dialog.add(std::make_unique<TInputLine>(TRect(1, 1, width, 1), maxLength, history));
  }
  // Types the keys into the focused line, then Esc ends the dialog.
  void run(TDialog& dialog, std::vector<KeyCode> keys) {
    // Esc is appended so that execute() returns once the test's keys are used up, instead of
    // waiting for more input.
    keys.push_back(kbEsc);
    // scriptKeys pushes the keys in reverse, so the dialog reads them first to last.
    scriptKeys(keys);
    // The result of execute() is not checked; callers inspect the line's state afterwards.
    dialog.execute();
  }
};

// The text has 30 characters. In a 10-wide line only 9 cells show text, so showing its end needs
// first = 30 - 9 = 21.
const std::string kThirty = "abcdefghijklmnopqrstuvwxyz0123";

TEST_F(ControlsTest, InputLineScrollsAndKeepsTheLastColumnForTheArrow) {
  TDialog dialog(TRect(0, 0, 30, 3), 0x07, 0x07, 1, 0);
  TInputLine* line = addLine(dialog, 10, 40);
  line->setText(kThirty);
  // Focusing the line puts the cursor after the last character. That gives first 21 and cursor 9,
  // and 21 + 9 = 30 is the text length, so cursor counts cells from first.
  dialog.resetCurrent(0);
  dialog.selectView(line);
  EXPECT_EQ(line->first, 21);
  EXPECT_EQ(line->cursor, 9);
  // Only 9 cells are compared, because the tenth column is not used for text.
  EXPECT_EQ(console->textAt(1, 1, 9), kThirty.substr(21, 9));

  struct Case {
    std::vector<KeyCode> keys;
    int first, cursor;
  };
  // In the last case, Home and eight Rights bring the cursor to 8 with first still 0. The ninth
  // Right scrolls to first 1, and the tenth to first 2, while the cursor stays at 8.
  const Case cases[] = {
      {{kbHome}, 0, 0},
      {{kbHome, kbEnd}, 21, 9},
      {{kbHome, kbRight, kbRight}, 0, 2},
      {{kbHome, kbLeft}, 0, 0},
      // The cursor stops at width - 2; then the text scrolls.
      {{kbHome, kbRight, kbRight, kbRight, kbRight, kbRight, kbRight, kbRight, kbRight, kbRight,
        kbRight},
       2,
       8},
  };
  // Each case resets the text and the focus, so no case depends on where the previous one left the
  // cursor.
  for (const Case& c : cases) {
    line->setText(kThirty);
    dialog.selectView(line);
    for (KeyCode key : c.keys) {
      TEvent event;
      event.kind = evKey;
      event.code = key;
      // Keys go straight to handleEvent, with no dialog loop and no scripted stack, so no Esc is
      // needed here.
      line->handleEvent(event);
    }
    EXPECT_EQ(line->first, c.first);
    EXPECT_EQ(line->cursor, c.cursor);
    // The visible cells must always show the text starting at first.
    EXPECT_EQ(console->textAt(1, 1, 9), kThirty.substr(static_cast<size_t>(c.first), 9));
  }
}

TEST_F(ControlsTest, TypingIntoAFreshlyFocusedLineReplacesTheText) {
  TDialog dialog(TRect(0, 0, 30, 3), 0x07, 0x07, 1, 0);
  TInputLine* line = addLine(dialog, 20, 40);
  line->setText("old text");
  // After resetCurrent(0) the line is focused with its whole text selected. The first typed key
  // therefore replaces "old text", and the next two append, giving "new" with no selection left.
  dialog.resetCurrent(0);
  run(dialog, textKeys("new"));
  EXPECT_EQ(line->text(), "new");
  EXPECT_FALSE(line->hasSelection());
}

TEST_F(ControlsTest, EditingKeys) {
  struct Case {
    const char* name;
    std::string start;
    int maxLength;
    std::vector<KeyCode> keys;
    std::string expected;
  };
  // Each case starts with Home or End so that the first typed key does not replace the selected
  // text. Ins switches to overwrite. A full buffer shifts right on insert and drops its last
  // character ("abcde" becomes "Xabcd"). Insert or overwrite at the end of a full buffer leaves
  // the text unchanged.
  const Case cases[] = {
      {"backspace at the end", "abc", 10, {kbEnd, kbBackspace}, "ab"},
      {"delete at the start", "abc", 10, {kbHome, kbDel}, "bc"},
      {"insert in the middle", "abc", 10, {kbHome, kbRight, charKey('X')}, "aXbc"},
      {"overwrite in the middle", "abc", 10, {kbHome, kbIns, charKey('X')}, "Xbc"},
      {"insert into a full buffer drops the last", "abcde", 5, {kbHome, charKey('X')}, "Xabcd"},
      {"overwrite at the end of a full buffer", "abcde", 5, {kbEnd, kbIns, charKey('X')}, "abcde"},
      {"insert at the end of a full buffer", "abcde", 5, {kbEnd, charKey('X')}, "abcde"},
      {"control characters are not stored", "abc", 10, {kbEnd, 0x2E03}, "abc"},
  };
  for (const Case& c : cases) {
    // A new dialog and line per case lets maxLength differ and gives each case a freshly focused
    // line.
    TDialog dialog(TRect(0, 0, 30, 3), 0x07, 0x07, 1, 0);
    TInputLine* line = addLine(dialog, 20, c.maxLength);
    line->setText(c.start);
    dialog.resetCurrent(0);
    run(dialog, c.keys);
    EXPECT_EQ(line->text(), c.expected) << c.name;
  }
}

TEST_F(ControlsTest, EnterAddsToTheHistoryOnceAndNeverAnEmptyText) {
  // The history outlives the dialogs in the loop, so its count accumulates from case to case.
  TStringList history;
  history.insert("kept");
  struct Case {
    std::string text;
    size_t count;
  };
  // Traced, the count goes: 1 after "kept", which is already stored; 1 after the empty text, which
  // is never added; 2 after the first "new"; and 2 again after the repeated "new".
  const Case cases[] = {{"kept", 1}, {"", 1}, {"new", 2}, {"new", 2}};
  for (const Case& c : cases) {
    TDialog dialog(TRect(0, 0, 30, 3), 0x07, 0x07, 1, 0);
    TInputLine* line = addLine(dialog, 20, 40, &history);
    line->setText(c.text);
    dialog.resetCurrent(0);
    // Enter does not end this dialog, so the scripted Esc is what ends it, hence cmCancel.
    scriptKeys({kbEnd, kbEnter, kbEsc});
    // Without accept-on-Enter, Enter acts as Tab: the dialog goes on.
    EXPECT_EQ(dialog.execute(), cmCancel);
    EXPECT_EQ(static_cast<size_t>(history.count()), c.count) << c.text;
  }
  // The new entry sits after "kept", at index 1.
  EXPECT_EQ(history.at(1), "new");

  TDialog dialog(TRect(0, 0, 30, 3), 0x07, 0x07, 1, 0);
  TInputLine* line = addLine(dialog, 20, 40, &history);
  // With acceptOnEnter, Enter alone ends the dialog with cmOK, so no Esc is scripted. noHistory
  // keeps "other" out, so the count stays 2.
  line->acceptOnEnter = true;
  line->noHistory = true;
  line->setText("other");
  dialog.resetCurrent(0);
  scriptKeys({kbEnter});
  EXPECT_EQ(dialog.execute(), cmOK);
  EXPECT_EQ(history.count(), 2);
}

TEST_F(ControlsTest, HistoryPopUpRecallsAWholeEntry) {
  TStringList history;
  history.insert("first");
  history.insert("0123456789");  // as long as the line's capacity
  history.insert("third");
  // The dialog's corner is (10,5) and the line sits at (1,1) inside it, so the line is on row 6
  // from column 11. Its last column is 10 + 15 = 25, which is where the arrow is checked.
  TDialog dialog(TRect(10, 5, 40, 9), 0x07, 0x07, 1, 0);
  TInputLine* line = addLine(dialog, 15, 10, &history);
  dialog.resetCurrent(0);
  dialog.drawWindow();
  // cells() is row-major with 80 cells per row, so before[8 * 80 + 10] is column 10 of row 8, just
  // below the line. Its low byte is the character.
  const std::vector<Cell> before = console->cells();

  // Down opens the pop-up on the first entry; Down again, Enter.
  TEvent event;
  event.kind = evKey;
  event.code = kbDown;
  // The pop-up runs its own loop inside handleEvent and reads these keys, so they must be pushed
  // before the call.
  scriptKeys({kbDown, kbEnter});
  dialog.selectView(line);
  EXPECT_EQ(console->characterAt(25, 6), 0x19) << "the history arrow";
  line->handleEvent(event);
  // Anything the pop-up left unread is removed before the next part.
  dropScriptedKeys();
  // The entry is recalled whole even though it fills the line's capacity of 10. It is shown from
  // its start.
  EXPECT_EQ(line->text(), "0123456789");
  EXPECT_EQ(line->first, 0);
  EXPECT_EQ(line->cursor, 0);
  // The box is gone: only the line itself was drawn again.
  EXPECT_EQ(console->characterAt(10, 8), static_cast<uint8_t>(before[8 * 80 + 10] & 0xFF));

  // Esc keeps the text.
  line->setText("typed");
  // End moves within the pop-up and Esc closes it without a pick.
  scriptKeys({kbEnd, kbEsc});
  event.kind = evKey;
  event.code = kbDown;
  line->handleEvent(event);
  EXPECT_EQ(line->text(), "typed");
}

TEST_F(ControlsTest, HistoryPopUpDrawsBelowTheLine) {
  TStringList history;
  // Seven entries with five visible rows: End focuses "seven", so the top entry becomes index 6 -
  // 4 = 2, which is "three".
  for (const char* entry : {"one", "two", "three", "four", "five", "six", "seven"}) {
    history.insert(entry);
  }
  TDialog dialog(TRect(10, 5, 40, 9), 0x07, 0x07, 1, 0);
  TInputLine* line = addLine(dialog, 15, 10, &history);
  dialog.resetCurrent(0);
  dialog.selectView(line);
  // End selects the last entry: the list scrolls so that it is on the last
  // row. A key the pop-up ignores lets the test look before Esc closes it.
  static HeadlessConsole* seen;
  // The idle-task lambda captures nothing, so it reaches the console and the rows through statics.
  static std::vector<std::string> rows;
  seen = console;
  rows.clear();
  // The idle task runs while the pop-up waits for a key after End. The empty check makes it record
  // the rows only once; it then pushes Esc so the pop-up ends.
  setIdleTask([] {
    if (rows.empty()) {
      // This reads rows 6 to 12, 17 cells from column 10. rows[0] is the line's own row.
      for (int y = 6; y <= 12; ++y) rows.push_back(seen->textAt(10, y, 17));
      pushKey(kbEsc);
    }
  });
  scriptKeys({kbEnd});
  TEvent event;
  event.kind = evKey;
  event.code = kbDown;
  line->handleEvent(event);
  // The idle task is cleared so that later loops do not run it.
  setIdleTask(nullptr);
  ASSERT_EQ(rows.size(), 7u);
  EXPECT_EQ(rows[0].substr(0, 1), "\xDA") << "the top border on the line's row";
  EXPECT_EQ(rows[1].substr(1, 5), "three");
  EXPECT_EQ(rows[5].substr(1, 5), "seven");
  // Column 16 of a row is absolute column 26, the box's right column.
  EXPECT_EQ(rows[1].substr(16, 1), "\x18");
  EXPECT_EQ(rows[5].substr(16, 1), "\x19");
  EXPECT_EQ(rows[4].substr(16, 1), "\xFE") << "the thumb at the end of the list";
  // Esc closed the pop-up without a pick, so the line stays empty.
  EXPECT_EQ(line->text(), "");
}

TEST_F(ControlsTest, CheckBoxAltLetterTogglesAndTakesTheFocusFromAnotherControl) {
  TDialog dialog(TRect(0, 0, 30, 5), 0x07, 0x07, 1, 0);
  TInputLine* line = addLine(dialog, 20, 40);
  // The \b in the label precedes the letter that Alt+B matches.
  auto* box = dialog.add(std::make_unique<TCheckBox>(TRect(1, 2, 20, 2), "\bBold"));
  dialog.resetCurrent(0);
  // Alt+B reaches the box even though the line has the focus. The box is toggled and also becomes
  // current.
  scriptKeys({getAltCode('b'), kbEsc});
  dialog.execute();
  EXPECT_TRUE(box->checked());
  EXPECT_EQ(dialog.current, box);
  EXPECT_FALSE(line->focused());
  EXPECT_EQ(console->textAt(2, 2, 8), "[*] Bold");

  // Space toggles the focused box; Enter moves on like Tab.
  dialog.selectView(box);
  // The box is the dialog's last control, so Enter wraps the focus round to the line.
  scriptKeys({kbSpace, kbEnter, kbEsc});
  dialog.execute();
  EXPECT_FALSE(box->checked());
  EXPECT_EQ(dialog.current, line);
  // getData writes 0 for an unchecked box.
  uint16_t data = 0;
  box->getData(&data);
  EXPECT_EQ(data, 0);
}

TEST_F(ControlsTest, LabelAltLetterFocusesItsControl) {
  TDialog dialog(TRect(0, 0, 30, 5), 0x07, 0x07, 1, 0);
  TInputLine* first = addLine(dialog, 20, 40);
  auto* second = dialog.add(std::make_unique<TInputLine>(TRect(8, 2, 20, 2), 40, nullptr));
  // The label keeps a pointer to the second line; the dialog owns both.
  dialog.add(std::make_unique<TLabel>(TRect(1, 2, 6, 2), "\bName", second));
  dialog.resetCurrent(0);
  scriptKeys({getAltCode('n'), kbEsc});
  dialog.execute();
  EXPECT_EQ(dialog.current, second);
  EXPECT_FALSE(first->focused());
}

class CountingAction : public TActionView {
 public:
  using TActionView::TActionView;
  // press only counts calls, so the test can see how many keys actually triggered the view.
  void press(TEvent& /*event*/) override { ++presses; }
  int presses = 0;
};

TEST_F(ControlsTest, ActionViewActsOnEnterOrSpaceWhenFocused) {
  TDialog dialog(TRect(0, 0, 30, 5), 0x07, 0x07, 1, 0);
  auto* action = dialog.add(std::make_unique<CountingAction>(TRect(1, 1, 5, 1)));
  auto* other = dialog.add(std::make_unique<CountingAction>(TRect(1, 2, 5, 2)));
  dialog.resetCurrent(0);
  // Enter and Space each press the focused first view, giving 2. The 'x' presses nothing, and the
  // second view never gets the focus.
  scriptKeys({kbEnter, kbSpace, charKey('x'), kbEsc});
  dialog.execute();
  EXPECT_EQ(action->presses, 2);
  EXPECT_EQ(other->presses, 0);
}

class ListTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    // The items are "item 0" to "item 19".
    for (int i = 0; i < 20; ++i) items.insert("item " + std::to_string(i));
  }
  TStringList items;
};

TEST_F(ListTest, CursorKeysMoveAndScroll) {
  // Height 7: five items visible.
  TListViewer list(TRect(5, 2, 30, 8), "Title", &items, nullptr);
  // The viewer acts on keys only while sfFocused is set.
  list.state |= sfFocused;
  struct Case {
    std::vector<KeyCode> keys;
    int focused, top;
  };
  // With five visible rows, PgDn from 0 moves the focus to 5 and scrolls top to 5 - 4 = 1. End
  // gives 19 and 19 - 4 = 15. PgUp from 19 gives 14 with top 14. Keys at either end leave both
  // unchanged.
  const Case cases[] = {
      {{kbDown}, 1, 0},
      {{kbPgDn}, 5, 1},
      {{kbEnd}, 19, 15},
      {{kbEnd, kbPgDn}, 19, 15},
      {{kbEnd, kbDown}, 19, 15},
      {{kbEnd, kbPgUp}, 14, 14},
      {{kbCtrlPgDn, kbHome}, 0, 0},
      {{kbUp}, 0, 0},
  };
  for (const Case& c : cases) {
    list.focusItem(0);
    // The focus and the top are both reset, so each case starts at item 0.
    list.topItem = 0;
    for (KeyCode key : c.keys) {
      TEvent event;
      event.kind = evKey;
      event.code = key;
      list.handleEvent(event);
      // Every key is consumed, even one that cannot move at a limit.
      EXPECT_EQ(event.kind, evNothing);
    }
    EXPECT_EQ(list.focusedItem, c.focused);
    EXPECT_EQ(list.topItem, c.top);
  }
}

TEST_F(ListTest, EmptyListKeepsFocusZeroAndDrawsBlankRows) {
  TStringList none;
  TListViewer list(TRect(5, 2, 30, 8), "", &none, nullptr);
  list.state |= sfFocused;
  // On an empty list no key moves the focus from 0.
  for (KeyCode key : {kbDown, kbEnd, kbPgDn, kbUp}) {
    TEvent event;
    event.kind = evKey;
    event.code = key;
    list.handleEvent(event);
  }
  EXPECT_EQ(list.focusedItem, 0);
  // The rectangle's top row is 2, so the frame starts on row 3, items fill rows 4 to 8, and the
  // frame ends on row 8 + 1 = 9.
  for (int row = 4; row <= 8; ++row) EXPECT_EQ(console->textAt(6, row, 24), std::string(24, ' '));
  EXPECT_EQ(console->characterAt(5, 3), 0xDA) << "the frame starts on row 1";
  EXPECT_EQ(console->characterAt(5, 9), 0xC0) << "and ends one row below the rectangle";
}

TEST_F(ListTest, RunPopupReturnsThePickOrMinusOne) {
  const std::vector<Cell> before = console->cells();
  {
    TListViewer list(TRect(5, 2, 30, 8), "Pick", &items, nullptr);
    scriptKeys({kbDown, kbDown, kbEnter});
    // Two Downs from item 0 pick index 2.
    EXPECT_EQ(list.runPopup(), 2);
    // runPopup restores the cells it covered before returning.
    EXPECT_EQ(console->cells(), before) << "the screen under the list comes back";
    scriptKeys({kbDown, kbEsc});
    // Esc returns -1, even after the focus moved.
    EXPECT_EQ(list.runPopup(), -1);
  }
  // Destroying the viewer changes nothing more on the screen.
  EXPECT_EQ(console->cells(), before);
}

TEST_F(ListTest, APopupBelowTheScreenMovesOntoIt) {
  // The rectangle lies past the 80 by 25 screen in both directions.
  TListViewer list(TRect(70, 20, 90, 30), "", &items, nullptr);
  static HeadlessConsole* seen;
  static std::string row;
  static std::string barColumn;
  seen = console;
  row.clear();
  setIdleTask([] {
    if (row.empty()) {
      // The list is 21 columns wide (70 to 90). Moving its right edge from 90 to 79 shifts it by
      // 11, so it starts at column 59.
      row = seen->textAt(59, 24, 21);
      barColumn.clear();
      for (int y = 15; y <= 23; ++y) barColumn += static_cast<char>(seen->characterAt(79, y));
      pushKey(kbEsc);
    }
  });
  // The Esc pushed by the idle task ends the pop-up with no pick.
  EXPECT_EQ(list.runPopup(), -1);
  setIdleTask(nullptr);
  // The frame takes one row below the rectangle, so bottom must be 23 for the frame's last row to
  // be row 24.
  EXPECT_EQ(list.right, 79);
  EXPECT_EQ(list.bottom + 1, 24) << "the frame's last row is the screen's";
  EXPECT_EQ(row.front(), '\xC0');
  // The scroll bar stands in the right column, its arrows inside the frame.
  EXPECT_EQ(barColumn, "\x1E\xFE\xB2\xB2\xB2\xB2\xB2\xB2\x1F");
}

TEST_F(ControlsTest, ScrollBarThumbAndArrowsStayInside) {
  struct Case {
    int value, count, thumb;
  };
  // Vertical, 10 rows: arrows on rows 0 and 9, track rows 1..8.
  const Case cases[] = {{0, 0, 1}, {0, 1, 1}, {0, 100, 1}, {99, 100, 8}, {50, 101, 5}, {5, 3, 8}};
  for (const Case& c : cases) {
    // The dots make any cell drawn outside the bar visible.
    console->fill(platform::makeCell('.', 0x07));
    TScrollBar bar(TRect(10, 5, 10, 14), 0x1F);
    bar.value = c.value;
    // A count of 0 gives a maximum of -1. The thumb still lands on the first track row.
    bar.maximum = c.count - 1;
    bar.draw();
    EXPECT_EQ(bar.thumbPos(), c.thumb) << c.value << "/" << c.count;
    EXPECT_EQ(console->characterAt(10, 5), 0x1E);
    EXPECT_EQ(console->characterAt(10, 14), 0x1F);
    EXPECT_EQ(console->characterAt(10, 15), '.') << "nothing below the rectangle";
    // thumbPos counts rows from the bar's top row. A value past the maximum, such as 5 of 3, still
    // puts the thumb on row 8, the last track row.
    EXPECT_EQ(console->characterAt(10, 5 + c.thumb), 0xFE);
  }
  // A horizontal bar of 10 columns, 0 to 9. Value 9 of 10 puts the thumb in column 8, just before
  // the end arrow in column 9.
  TScrollBar bar(TRect(0, 0, 9, 0), 0x1F);
  bar.setValue(9, 10);
  bar.draw();
  EXPECT_EQ(console->textAt(0, 0, 10), "\x11\xB2\xB2\xB2\xB2\xB2\xB2\xB2\xFE\x10");
}

}  // namespace
}  // namespace vt::test
