// The area list on the headless console: layout at several sizes, moving,
// search, views, tags and tag sets, catching up, the picker and leaving.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "areas/area_scan.h"
#include "areas/message_base_factory.h"
#include "base/colour_table.h"
#include "base/text_helpers.h"
#include "msgbase/message_base.h"
#include "reader/area_views.h"
#include "reader/screen_commands.h"
#include "tests/reader/area_list_fixture.h"
#include "tests/support/terminal_capture.h"

namespace vt::testing {
namespace {

class AreaListTest : public AreaListFixture {};

TEST_F(AreaListTest, TheHomeScreenAt80x24) {
  addAreas();
  EXPECT_EQ(run({kCtrlQ}), cmQuit);
  EXPECT_EQ(row(0).substr(0, 20),
            std::string(" ") + languageText(Text::AreaListTitle).substr(0, 19));
  EXPECT_EQ(console->attributeAt(0, 0), colour(Colour::AreaListHeading));
  // The top frame edge carries the headings; the bottom edge is row 22.
  EXPECT_NE(row(1).find("Description"), std::string::npos);
  EXPECT_NE(row(1).find("Echo tag"), std::string::npos);
  EXPECT_EQ(console->characterAt(0, 22), 0xC0);
  // Row 2: the Netmail separator; row 3: NETMAIL, focused.
  EXPECT_EQ(console->characterAt(1, 2), 0xC4);
  EXPECT_EQ(row(2).substr(6, 9), " Netmail ");
  EXPECT_NE(row(3).find("NETMAIL"), std::string::npos);
  EXPECT_NE(row(3).find("Area NETMAIL"), std::string::npos);
  EXPECT_EQ(console->attributeAt(2, 3), colour(Colour::AreaListSelector));
  EXPECT_EQ(console->attributeAt(2, 4), colour(Colour::AreaListWindow));
  // 20 area rows: rows 2 .. 21.
  EXPECT_NE(row(21).find("ECHO.16"), std::string::npos);
  EXPECT_NE(row(23).find("NETMAIL: last read 0, highest 0, personal 0"), std::string::npos);
  // Not counted: unread and highest show as "-".
  EXPECT_NE(row(3).find("-     -"), std::string::npos);
}

// Every heading fits its column whole: in the layout the settings start
// with, and with each column at its default width.
TEST_F(AreaListTest, ColumnHeadingsFitTheirColumnsWhole) {
  addAreas(3);
  for (const std::string& layout : {Settings{}.areaListLayout, std::string("ABDEGLN")}) {
    SCOPED_TRACE(layout);
    settings().areaListLayout = layout;
    list.reset();
    run({kCtrlQ});
    for (Text heading :
         {Text::AreaListColumnArea, Text::AreaListColumnDescription, Text::AreaListColumnUnread,
          Text::AreaListColumnMessages, Text::AreaListColumnEchoTag, Text::AreaListColumnGroup}) {
      EXPECT_NE(row(1).find(languageText(heading)), std::string::npos)
          << languageText(heading) << " in " << row(1);
    }
  }
}

TEST_F(AreaListTest, TheHomeScreenAt200x60UsesTheWholeScreen) {
  useScreen(200, 60);
  addAreas(70);
  const int index = indexOf("ECHO.70");
  areaList().at(index).description = std::string(90, 'd') + "END";
  EXPECT_EQ(run({kbEnd, kCtrlQ}), cmQuit);
  EXPECT_EQ(console->characterAt(199, 1), 0xBF) << "the frame reaches the right edge";
  EXPECT_EQ(console->characterAt(0, 58), 0xC0) << "and the row above the status line";
  // The last area is focused and shown on the last area row (57); its
  // description column is 94 wide, so all 93 characters fit.
  EXPECT_NE(row(57).find("ECHO.70"), std::string::npos);
  EXPECT_NE(row(57).find(std::string(90, 'd') + "END"), std::string::npos);
  EXPECT_EQ(console->attributeAt(2, 57), colour(Colour::AreaListSelector));
}

TEST_F(AreaListTest, AResizeDrawsTheListAtTheNewSize) {
  addAreas();
  EXPECT_EQ(run({kbDown}), cmQuit) << "the fallback quits";
  console->resize(132, 40);
  console->typeKeys({kCtrlQ});
  EXPECT_EQ(runAreaList(*list), cmQuit);
  EXPECT_EQ(console->characterAt(131, 1), 0xBF);
  EXPECT_EQ(console->characterAt(0, 38), 0xC0);
  // All 34 rows fit now: ECHO.30 on row 2 + 33.
  EXPECT_NE(row(35).find("ECHO.30"), std::string::npos) << screenText();
}

// On a real terminal, moving the focus one row down sends less than two
// rows' worth of bytes: only the two rows that change and the status line's
// changed cells, never the screen again. The move is between two areas whose
// status texts differ in one character, so that the figure is the list's
// own. A row's worth is what drawing one full row of the list over other
// cells sends.
TEST_F(AreaListTest, MovingTheFocusSendsOnlyTheRowsThatChange) {
  addAreas(70);
  for (const auto& [width, height] : {std::pair{80, 24}, std::pair{200, 60}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    testing::TerminalCapture terminal(width, height);
    ASSERT_TRUE(terminal.ok());
    list.reset();
    setMainStatusLine(nullptr);
    statusLine.reset();
    screen.reset();
    console = nullptr;
    screen = std::make_unique<TScreen>(terminal.makeConsole());
    statusLine = std::make_unique<TMainStatusLine>("Veltrim");
    statusLine->showClock = false;
    setMainStatusLine(statusLine.get());
    list = makeMainAreaList();
    list->focusArea(indexOf("ECHO.05"));
    // One turn of the list's loop: draw, show the focused area, flush.
    auto turn = [&] {
      list->drawView();
      list->showFocusStatus();
      screen->flush();
      return terminal.takeOutput();
    };
    EXPECT_GT(turn().size(), static_cast<size_t>(width * height)) << "the first draw";
    ASSERT_TRUE(list->moveDown());
    const size_t moved = turn().size();

    const int y = screen->console().cursor().y;  // the focused row
    const std::vector<Cell> other(static_cast<size_t>(width), platform::makeCell('x', 0x07));
    screen->writeCells(0, y, other.data(), width);
    screen->flush();
    terminal.takeOutput();
    const size_t row = turn().size();
    EXPECT_GT(row, static_cast<size_t>(width));
    EXPECT_GT(moved, 0u);
    EXPECT_LT(moved, 2 * row) << "moved: " << moved << " bytes, one row: " << row;
    list.reset();
    setMainStatusLine(nullptr);
    statusLine.reset();
    screen.reset();
  }
}

TEST_F(AreaListTest, MovingSkipsSeparatorsAndWrapsOnlyWithTheOption) {
  addAreas(3);
  settings().areaListWrap = false;
  run({kbUp, kCtrlQ});
  EXPECT_EQ(list->focusedArea(), indexOf("NETMAIL"));
  run({kbDown, kbDown, kCtrlQ});
  EXPECT_EQ(list->focusedArea(), indexOf("ECHO.01")) << "the separator is skipped";
  list.reset();
  settings().areaListWrap = true;
  run({kbUp, kCtrlQ});
  EXPECT_EQ(list->focusedArea(), indexOf("ECHO.03"));
}

TEST_F(AreaListTest, OpeningSetsTheCurrentArea) {
  addAreas();
  EXPECT_EQ(run({kbDown, kbEnter}), cmOpenList);
  EXPECT_EQ(currentArea(), indexOf("EMAIL"));
  EXPECT_EQ(run({kbDown, kbRight}), cmOpenReader);
  EXPECT_EQ(currentArea(), indexOf("ECHO.01"));
}

TEST_F(AreaListTest, TypedNumbersAndTextFocusAreas) {
  addAreas();
  // Area 12 is ECHO.10 (NETMAIL 1, EMAIL 2, ECHO.01 3, ...).
  EXPECT_EQ(run({charCode('1'), charCode('2'), kbEnter}), cmOpenList);
  EXPECT_EQ(currentArea(), indexOf("ECHO.10"));
  EXPECT_EQ(run({charCode('e'), charCode('m'), kbEnter}), cmOpenList);
  EXPECT_EQ(currentArea(), indexOf("EMAIL"));
  // A command clears the search text: "2" after Down is a new search.
  EXPECT_EQ(run({charCode('1'), kbDown, charCode('2'), kbEnter}), cmOpenList);
  EXPECT_EQ(currentArea(), indexOf("EMAIL"));
}

TEST_F(AreaListTest, SearchModeFiveSortsTheAreasByMatch) {
  addAreas(3);
  settings().areaSortMode = kSearchModeSort;
  EXPECT_EQ(run({charCode('3'), kbEnter}), cmOpenList);
  // "3" is area number 3, so nothing is sorted.
  EXPECT_EQ(areaList().at(1).tag, "NETMAIL");
  EXPECT_EQ(currentArea(), indexOf("ECHO.01"));
  EXPECT_EQ(run({charCode('.'), charCode('0'), charCode('2'), kbEnter}), cmOpenList);
  EXPECT_EQ(areaList().at(0).tag, "ECHO.02");
  EXPECT_EQ(currentArea(), 0);
  EXPECT_EQ(list->rows().front(), 0);
}

TEST_F(AreaListTest, ViewsWithoutAreasSayWhyAndShowAll) {
  addAreas(3);
  run({kCtrlQ});
  struct Case {
    int mode;
    Text text;
  };
  const Case cases[] = {{kViewTagged, Text::NoAreasTagged},
                        {kViewUnread, Text::NoAreaHasUnreadMail},
                        {kViewTaggedUnread, Text::NoTaggedAreaHasUnreadMail}};
  for (const Case& view : cases) {
    std::string shown;
    onEmpty = [&](platform::HeadlessConsole& c) {
      shown = screenText();
      c.typeKeys({kbEnter});
    };
    list->setView(view.mode);
    EXPECT_NE(shown.find(languageText(view.text)), std::string::npos) << view.mode;
    EXPECT_EQ(list->viewMode(), kViewAll);
    EXPECT_EQ(list->rowCount(), areaList().count());
  }
}

TEST_F(AreaListTest, ViewsShowTheirAreasAndKeepTheFocus) {
  addAreas(3);
  AreaRecord& echo2 = areaList().at(indexOf("ECHO.02"));
  echo2.areaFlags |= kAreaCounted | kAreaHasUnread | kAreaTagged;
  echo2.lastRead = 1;
  echo2.highest = 4;
  areaList().at(indexOf("EMAIL")).areaFlags |= kAreaTagged;
  run({kbDown, kCtrlQ});
  list->setView(kViewTagged);
  EXPECT_EQ(list->rows(), (std::vector<int>{0, indexOf("EMAIL"), 3, indexOf("ECHO.02")}));
  EXPECT_EQ(list->focusedArea(), indexOf("EMAIL"));
  list->setView(kViewTaggedUnread);
  EXPECT_EQ(list->rows(), (std::vector<int>{3, indexOf("ECHO.02")}));
  EXPECT_EQ(list->focusedArea(), indexOf("ECHO.02")) << "off the separator";
  // Unread mail is marked in the M column, in the highlight colour.
  run({kCtrlQ});
  const int y = 3;
  const size_t mark = row(y).find('\x10');
  ASSERT_NE(mark, std::string::npos) << row(y);
  EXPECT_EQ(console->attributeAt(static_cast<int>(mark), y), colour(Colour::AreaListSelector));
}

TEST_F(AreaListTest, SpaceTagsAndMovesOn) {
  addAreas(3);
  run({kbSpace, kbSpace, kCtrlQ});
  EXPECT_TRUE(areaList().at(indexOf("NETMAIL")).areaFlags & kAreaTagged);
  EXPECT_TRUE(areaList().at(indexOf("EMAIL")).areaFlags & kAreaTagged);
  EXPECT_EQ(list->focusedArea(), indexOf("ECHO.01"));
  EXPECT_EQ(console->characterAt(1, 3), 0xFE) << "the T column";
}

TEST_F(AreaListTest, TheTagMenuTagsAllShownAreasAndSwitchesViews) {
  addAreas(3);
  run({kAltM, kbEnter, kCtrlQ});
  for (const auto& area : areaList().records) {
    EXPECT_EQ((area->areaFlags & kAreaTagged) != 0, !area->isSeparator()) << area->tag;
  }
  // Untag all, then tag by pattern.
  run({kAltM, kbDown, kbEnter, kAltM, kbDown, kbDown, kbEnter, kbBackspace, charCode('*'),
       charCode('2'), kbEnter, kCtrlQ});
  EXPECT_TRUE(areaList().at(indexOf("ECHO.02")).areaFlags & kAreaTagged);
  EXPECT_FALSE(areaList().at(indexOf("ECHO.01")).areaFlags & kAreaTagged);
  // View tagged through the menu (after the separator).
  run({kAltM, kbDown, kbDown, kbDown, kbDown, kbEnter, kCtrlQ});
  EXPECT_EQ(list->viewMode(), kViewTagged);
  EXPECT_EQ(list->rows(), (std::vector<int>{3, indexOf("ECHO.02")}));
}

TEST_F(AreaListTest, TagSetsAreSavedWithACommentAndLoadedBack) {
  addAreas(3);
  areaList().at(indexOf("ECHO.03")).areaFlags |= kAreaTagged;
  // Save into set 2 with the comment "favs".
  run({kAltW, kbDown, kbDown, kbEnter, charCode('f'), charCode('a'), charCode('v'), charCode('s'),
       kbEnter, kCtrlQ});
  const std::string path = dir / "veltrm2.tag";
  EXPECT_EQ(ScratchDirectory::read(path), "; favs\nECHO.03\n");
  areaList().at(indexOf("ECHO.03")).areaFlags = 0;
  std::string menu;
  onEmpty = [&](platform::HeadlessConsole& c) {
    menu = screenText();
    c.typeKeys({charCode('2')});
  };
  run({kAltR, kCtrlQ});
  EXPECT_NE(menu.find("2, favs"), std::string::npos) << menu;
  EXPECT_NE(menu.find("0, " + languageText(Text::TagSetEmpty)), std::string::npos);
  EXPECT_TRUE(areaList().at(indexOf("ECHO.03")).areaFlags & kAreaTagged);
}

TEST_F(AreaListTest, CatchingUpStoresTheLastReadThroughTheBase) {
  addAreas(3);
  AreaRecord& area = areaList().at(indexOf("ECHO.01"));
  ASSERT_TRUE(postMessages(area, settings(), 4, [](int) { return std::string("All"); }));
  ASSERT_TRUE(setLastReadIndex(area, settings(), 1));
  run({kbDown, kbDown, kAltC, kCtrlQ});
  EXPECT_EQ(area.lastRead, 4);
  EXPECT_EQ(area.highest, 4);
  EXPECT_TRUE(area.areaFlags & kAreaCounted);
  std::unique_ptr<MessageBase> base = createMessageBase(area, settings());
  ASSERT_TRUE(base && base->open());
  EXPECT_EQ(base->lastRead(), 4u);
  base->close();
}

TEST_F(AreaListTest, TheScanKeysCountTheShownAreas) {
  addAreas(3);
  AreaRecord& area = areaList().at(indexOf("ECHO.02"));
  ASSERT_TRUE(postMessages(area, settings(), 3, [](int n) {
    return n == 3 ? std::string("Demo Sysop") : std::string("All");
  }));
  ASSERT_TRUE(setLastReadIndex(area, settings(), 1));
  // Keys typed ahead of a scan are read by its Esc check and dropped, so
  // the list is left only once the scan has finished and the list waits.
  std::function<void(platform::HeadlessConsole&)> quitAfterwards =
      [&](platform::HeadlessConsole& c) {
        if (statusLine->text() == languageText(Text::ScanningAreas)) {
          onEmpty = quitAfterwards;
          return;
        }
        c.typeKeys({kCtrlQ});
      };
  onEmpty = quitAfterwards;
  run({0x1F00 /* Alt-S: areaRescanAll */});
  EXPECT_EQ(area.highest, 3);
  EXPECT_EQ(area.lastRead, 1);
  EXPECT_EQ(area.personal, 0);
  onEmpty = quitAfterwards;
  run({0x1900 /* Alt-P: areaPersonalScan */});
  EXPECT_EQ(area.personal, 1);
  EXPECT_NE(row(7).find("*"), std::string::npos) << "the P column of ECHO.02";
  EXPECT_EQ(emptyReads, 0);
}

TEST_F(AreaListTest, EscStopsAScan) {
  addAreas(3);
  console->typeKeys({kbEsc});
  rescanAreas(false, list ? list->rows() : std::vector<int>{1, 2, 4, 5, 6});
  for (const auto& area : areaList().records) EXPECT_FALSE(area->areaFlags & kAreaCounted);
}

TEST_F(AreaListTest, TheScrollBarRunsDownTheRightEdgeWithTheOption) {
  addAreas();
  settings().areaListSecondPane = true;
  run({kbEnd, kCtrlQ});
  EXPECT_EQ(console->characterAt(79, 2), 0x1E);
  EXPECT_EQ(console->characterAt(79, 21), 0x1F);
  EXPECT_EQ(console->characterAt(79, 20), 0xFE) << "the thumb at the end";
}

TEST_F(AreaListTest, TheUserMenuPlaysTheChosenEntry) {
  addAreas(3);
  BindingEntry entry;
  entry.isMenu = true;
  entry.title = "Go to the \bend";
  entry.context = kAreaContext;
  entry.commands.push_back({0xC1C0 /* areaLast */, {}});
  addBinding(entry);
  run({0x1600 /* Alt-U: areaUserMenu */, kbEnter, kCtrlQ});
  EXPECT_EQ(list->focusedArea(), indexOf("ECHO.03"));
  EXPECT_EQ(emptyReads, 0);
}

TEST_F(AreaListTest, QuittingAsksOnTheHomeScreenOnly) {
  addAreas(3);
  EXPECT_EQ(run({kbEsc, charCode('n'), kbEsc, charCode('y')}), cmQuit);
  EXPECT_EQ(emptyReads, 0);
}

TEST_F(AreaListTest, ThePickerAnswersTheFocusedAreaOrNone) {
  addAreas(5);
  run({kCtrlQ});
  console->typeKeys({kbDown, kbEnter});
  EXPECT_EQ(pickArea(indexOf("ECHO.02"), TRect(10, 3, 69, 20)), indexOf("ECHO.03"));
  EXPECT_EQ(currentArea(), -1) << "the picker does not set the current area";
  console->typeKeys({kbEsc});
  EXPECT_EQ(pickArea(-1, TRect(10, 3, 69, 20)), -1);
  EXPECT_EQ(emptyReads, 0);
}

TEST_F(AreaListTest, AnExitRequestLeavesTheList) {
  addAreas(3);
  requestExit();
  EXPECT_EQ(run({}), cmQuit);
}

}  // namespace
}  // namespace vt::testing
