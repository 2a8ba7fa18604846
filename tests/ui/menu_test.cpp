// Pop-up menus: hot letters, shortcuts, separators and check marks.
#include <gtest/gtest.h>

#include <memory>

#include "tests/support/headless_screen.h"
#include "tests/ui/control_keys.h"
#include "ui/menu_box.h"

namespace vt::test {
namespace {

class MenuTest : public HeadlessScreen {
 protected:
  void SetUp() override {
    HeadlessScreen::SetUp();
    setColour(Colour::MenuFrameStyle, 1);
  }
  void TearDown() override {
    dropScriptedKeys();
    HeadlessScreen::TearDown();
  }

  // Open, (separator), Save with its hot letter only in the right text,
  // (separator), two check items.
  static std::unique_ptr<TMenuItem> items() {
    return std::make_unique<TMenuItem>(
        "\bOpen", "", 101, kbF12,
        std::make_unique<TMenuItem>(std::make_unique<TMenuItem>(
            "Save", "\bKeep", 102, 0,
            std::make_unique<TMenuItem>(std::make_unique<TMenuItem>(
                "\bWide", "", 0x1, 0, 0, std::make_unique<TMenuItem>("\bLong", "", 0x6, 0, 0))))));
  }
};

TEST_F(MenuTest, KeysChooseItems) {
  struct Case {
    const char* name;
    std::vector<KeyCode> keys;
    int32_t result;
  };
  const Case cases[] = {
      {"hot letter", {charKey('o')}, 101},
      {"alt and hot letter", {getAltCode('o')}, 101},
      {"hot letter of the right text", {charKey('k')}, 102},
      {"shortcut", {kbF12}, 101},
      {"enter on the first", {kbEnter}, 101},
      {"down skips the separator", {kbDown, kbEnter}, 102},
      {"up wraps round and skips the separator", {kbUp, kbUp, kbUp, kbEnter}, 102},
      {"unknown keys are ignored", {charKey('q'), kbEsc}, cmCancel},
      {"f10", {kbF10}, cmOK},
  };
  for (const Case& c : cases) {
    TMenuBox menu(4, 7, "Menu", 0, items());
    scriptKeys(c.keys);
    EXPECT_EQ(runMenu(menu), c.result) << c.name;
    dropScriptedKeys();
  }
}

TEST_F(MenuTest, ASeparatorIsNeverCurrent) {
  TMenuBox menu(4, 7, "", 0, items());
  menu.state |= sfFocused;
  for (KeyCode key : {kbDown, kbDown, kbDown, kbDown, kbUp, kbUp, kbUp, kbUp, kbUp, kbUp}) {
    TEvent event;
    event.kind = evKey;
    event.code = key;
    menu.handleEvent(event);
    ASSERT_NE(menu.currentItem, nullptr);
    EXPECT_FALSE(menu.currentItem->separator);
  }
}

TEST_F(MenuTest, CheckItemsToggleWithoutClosingAndF10ReturnsTheFlags) {
  TMenuBox menu(4, 7, "Menu", 0, items());
  uint32_t flags = 0x2;
  menu.setData(&flags);
  // Up from the first item wraps to "Long": Enter toggles its bits 0x6;
  // then "Wide" toggles 0x1.
  scriptKeys({kbUp, kbEnter, kbUp, kbEnter, kbF10});
  EXPECT_EQ(runMenu(menu), cmOK);
  menu.getData(&flags);
  EXPECT_EQ(flags, 0x5u);
  // Rows: frame, Open, sep, Save, sep, Wide, Long. Wide (bit 1) is checked,
  // Long (bits 2 and 4) has only 4 and shows no mark.
  EXPECT_EQ(console->characterAt(menu.left + 2, menu.top + 5), 0xFB);
  EXPECT_EQ(console->characterAt(menu.left + 2, menu.top + 6), ' ');
}

TEST_F(MenuTest, SizeAndPlacement) {
  TMenuBox menu(4, 7, "Menu", 0, items());
  // "Save" + "Keep" + 7, plus 1.
  EXPECT_EQ(menu.width, 16);
  EXPECT_EQ(menu.height, 8);
  menu.state |= sfFocused;
  menu.draw();
  EXPECT_EQ(console->characterAt(5, 7), 0xDA);
  EXPECT_EQ(console->textAt(4 + 3, 7 + 1, 4), "Open");
  EXPECT_EQ(console->textAt(4 + 2, 7 + 3, 12), " Save  Keep ") << "right text ends 5 before";
  EXPECT_EQ(console->textAt(4 + 2, 7 + 2, 12), std::string(12, '\xC4'));

  TMenuBox low(75, 22, "", 0, items());
  EXPECT_EQ(low.right, 79);
  EXPECT_EQ(low.bottom, 24);
}

TEST_F(MenuTest, TheScreenUnderTheMenuComesBack) {
  console->fill(platform::makeCell('#', 0x07));
  const std::vector<Cell> before = console->cells();
  {
    TMenuBox menu(4, 7, "Menu", 0, items());
    menu.draw();
    EXPECT_NE(console->cells(), before);
  }
  EXPECT_EQ(console->cells(), before);
}

}  // namespace
}  // namespace vt::test
