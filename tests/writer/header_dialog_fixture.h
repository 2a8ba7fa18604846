// Test fixture: the header dialog on the headless screen with the language
// texts it shows, colour-table entries equal to their own numbers, a
// netmail area, a compose record aimed at it and recording hooks.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "config/area_record.h"
#include "config/language.h"
#include "config/settings.h"
#include "fido/address.h"
#include "fido/area_kinds.h"
#include "tests/support/headless_screen.h"
#include "ui/key_codes.h"
#include "ui/keyboard.h"
#include "writer/compose_record.h"
#include "writer/header_dialog.h"
#include "writer/header_hooks.h"

namespace vt::test {

// A key whose character is c (the input lines read the character byte).
inline KeyCode charKey(char c) {
  return static_cast<KeyCode>(0x1E00 | static_cast<uint8_t>(c));
}

// A script of keys built piece by piece.
struct Keys {
  std::vector<KeyCode> codes;
  Keys& text(std::string_view t) {
    for (char c : t) codes.push_back(charKey(c));
    return *this;
  }
  Keys& key(KeyCode k, int times = 1) {
    for (int i = 0; i < times; ++i) codes.push_back(k);
    return *this;
  }
};

inline FidoAddress address(std::string_view text) {
  FidoAddress a;
  parseFullAddress(a, text);
  return a;
}

class HeaderDialogScreen : public HeadlessScreen {
 protected:
  void SetUp() override {
    HeadlessScreen::SetUp();
    resetSettings("", 80);
    setNumberedColours();
    setColour(Colour::ReaderFrameStyle, 1);  // a single rule
    setColour(Colour::DialogFrameStyle, 2);  // a double frame
    texts.assign(400, std::string());
    setText(Text::YesNoPrompt, "Y/N");
    setText(Text::HeaderLabelMessage, "Msg");
    setText(Text::HeaderDialogPosition, "Msg %lu of %lu in %s");
    setText(Text::HeaderDialogFrom, "From");
    setText(Text::HeaderDialogTo, "To");
    setText(Text::HeaderDialogSubject, "Subj");
    const char* attributeNames[] = {"Private",
                                    "Local",
                                    "Crash",
                                    "Sent",
                                    "Kill/sent",
                                    "Received",
                                    "Hold",
                                    "Direct",
                                    "Immediate",
                                    "Archive/sent",
                                    "Xmail",
                                    "Hub routing",
                                    "Zone gate",
                                    "File attach",
                                    "File request",
                                    "Truncate file",
                                    "Kill file",
                                    "Audit request",
                                    "Receipt request",
                                    "Is receipt"};
    for (int i = 0; i < kEditableAttributes; ++i)
      setText(static_cast<Text>(static_cast<int>(Text::AttributePrivate) + i), attributeNames[i]);
    setText(Text::AttributeDialogHint, "Space toggles.\nF10 accepts.");
    setText(Text::SwitchToAttachFiles, "Drop the requests?");
    setText(Text::SwitchToRequestFiles, "Drop the attachments?");
    setText(Text::FilesMenuTitle, "Files");
    setText(Text::FilesMenuRequest, "Request");
    setText(Text::FilesMenuRequestHint, "request files");
    setText(Text::FilesMenuAttach, "Attach");
    setText(Text::FilesMenuAttachHint, "send files");

    area.tag = "NETMAIL";
    area.setBaseType(kBaseMsg);
    area.setKind(kKindNetmail);
    area.address = address("2:5020/1");
    area.highest = 10;
    area.currentMessage = 4;
    area.profile = &defaultProfile();
    record.clear();
    record.targetArea = &area;
    record.fromName = "Sysop";
    record.fromAddress = "2:5020/1";
    headerHooks() = HeaderHooks();
    recipientNameHistory().freeAll();
    recipientAddressHistory().freeAll();
    dropKeys();
  }
  void TearDown() override {
    dropKeys();
    headerHooks() = HeaderHooks();
    setLanguageTexts({});
    resetSettings("", 80);
    HeadlessScreen::TearDown();
  }

  void setText(Text text, const std::string& value) {
    texts[static_cast<size_t>(text)] = value;
    setLanguageTexts(texts);
  }

  static void dropKeys() {
    while (popKey() >= 0) {
    }
  }
  // The keys are read first to last by every loop.
  static void script(const Keys& keys) {
    for (auto it = keys.codes.rbegin(); it != keys.codes.rend(); ++it) pushKey(*it);
  }

  // Once the scripted keys are used up and a loop has found no key
  // `afterEmptyReads` times, look runs (once) and the keys of then are typed.
  void whenWaiting(std::function<void()> look, Keys then, int afterEmptyReads = 1) {
    console->setWhenInputEmpty([this, look = std::move(look), then = std::move(then),
                                afterEmptyReads, waited = 0](platform::HeadlessConsole& c) mutable {
      ++emptyReads;
      if (++waited == afterEmptyReads) {
        look();
        for (KeyCode k : then.codes) c.typeKeys({k});
      } else if (emptyReads > 1000) {
        c.typeKeys({kbEsc});
      }
    });
  }

  int32_t run(const Keys& keys, bool isNew = true) {
    script(keys);
    return headerDialog(record, isNew);
  }

  // Records every nodelist lookup and answers with choice when answer is set.
  void recordLookups(bool answer, NodeChoice choice = {}) {
    headerHooks().browseNodelist = [this, answer, choice](const NodelistQuery& query,
                                                          NodeChoice& chosen) {
      lookups.push_back(query);
      if (answer) chosen = choice;
      return answer;
    };
  }

  std::string row(int y) { return console->rowText(y); }

  std::vector<std::string> texts;
  AreaRecord area;
  ComposeRecord record;
  std::vector<NodelistQuery> lookups;
};

}  // namespace vt::test
