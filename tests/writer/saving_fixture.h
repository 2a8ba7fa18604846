// Test fixture for saving written messages: a headless screen with the
// language texts the saving shows, areas of every base format in a scratch
// directory (registered in the area list), and a compose record aimed at
// the first of them.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "areas/saved_mail_notices.h"
#include "config/area_list.h"
#include "config/area_record.h"
#include "config/language.h"
#include "config/settings.h"
#include "fido/address.h"
#include "fido/area_kinds.h"
#include "tests/support/area_fixture.h"
#include "tests/support/headless_screen.h"
#include "tests/support/scratch_directory.h"
#include "ui/keyboard.h"
#include "writer/compose_record.h"
#include "writer/header_hooks.h"
#include "writer/message_saving.h"

namespace vt::test {

inline FidoAddress addressOf(std::string_view text) {
  FidoAddress a;
  parseFullAddress(a, text);
  return a;
}

// The lines of a list, as texts.
inline std::vector<std::string> linesOf(const TextLineList& list) {
  std::vector<std::string> out;
  for (const TextLine& line : list) out.push_back(line.text);
  return out;
}

inline void fillLines(TextLineList& list, const std::vector<std::string>& lines) {
  list.clear();
  for (const std::string& line : lines) list.append(line);
}

class SavingScreen : public HeadlessScreen {
 protected:
  void SetUp() override {
    HeadlessScreen::SetUp();
    resetSettings(dir.path(), 80);
    settings().jamLogDirectory = dir.path();
    settings().carbonCopyMode = CarbonCopyMode::Note;
    resetSavedMailExitBits();
    std::vector<std::string> texts(400);
    auto set = [&texts](Text t, const char* value) { texts[static_cast<size_t>(t)] = value; };
    set(Text::AreaNotDefined, "Area %s is not defined.");
    set(Text::AreaErrorBox, "Area %s:\n%s");
    set(Text::CarbonCopyMenuTitle, "Copies");
    set(Text::CarbonCopyNone, "None");
    set(Text::CarbonCopyKeepLines, "Keep");
    set(Text::CarbonCopyLinePerCopy, "Each");
    set(Text::CarbonCopySummaryLine, "Summary");
    set(Text::CarbonCopyHidden, "Hidden");
    set(Text::CarbonCopyCancel, "Cancel");
    set(Text::CrosspostMenuTitle, "Crosspost");
    set(Text::CrosspostNone, "Note");
    set(Text::CrosspostKeepLines, "Keep");
    set(Text::CrosspostSummaryLine, "Once");
    setLanguageTexts(texts);
    areaList().clear();
    headerHooks() = HeaderHooks();
    composeRecord().clear();
    dropKeys();
  }

  void TearDown() override {
    dropKeys();
    headerHooks() = HeaderHooks();
    composeRecord().clear();
    areaList().clear();
    setLanguageTexts({});
    resetSettings("", 80);
    HeadlessScreen::TearDown();
  }

  static void dropKeys() {
    while (popKey() >= 0) {
    }
  }
  // The keys are read first to last.
  static void script(const std::vector<KeyCode>& keys) {
    for (auto it = keys.rbegin(); it != keys.rend(); ++it) pushKey(*it);
  }

  // Adds an area on disk; answers its record. Hudson areas share one base
  // directory, boards from 1.
  AreaRecord& addTestArea(const std::string& tag, uint8_t baseType, uint8_t kind,
                          std::string_view ownAddress) {
    std::string path = dir / tag;
    int board = 0;
    if (baseType == kBaseMsg) std::filesystem::create_directories(path);
    if (baseType == kBaseHudson) {
      path = dir / "hudson";
      if (!std::filesystem::exists(path + "/msginfo.bbs")) testing::makeEmptyHudson(path);
      board = ++hudsonBoards_;
    }
    auto record = testing::makeAreaRecord(tag, baseType, kind, path, board);
    record->address = addressOf(ownAddress);
    AreaRecord* raw = record.get();
    EXPECT_TRUE(addArea(std::move(record)));
    return *raw;
  }

  // Aims the compose record at an area.
  void composeFor(AreaRecord& area, std::string_view to, std::string_view toAddress = "") {
    ComposeRecord& r = composeRecord();
    r.clear();
    r.targetArea = &area;
    r.fromName = "Sysop Writer";
    r.fromAddress = formatAddress4D(area.address);
    r.toName = std::string(to);
    r.toAddress = std::string(toAddress);
    r.subject = "Test subject";
    r.originText = "Test BBS";
    r.setAttribute(attr::kLocal, true);
    context = SaveContext();
    context.targetArea = &area;
  }

  testing::ScratchDirectory dir;
  SaveContext context;

 private:
  int hudsonBoards_ = 0;
};

}  // namespace vt::test
