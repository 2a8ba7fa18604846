// Test fixture: the writing flows on the headless screen over areas of every
// base format made in a scratch folder and put into the area list, with the
// default key bindings, a sender identity, and a saving hook that records
// what the flows hand to saving before saving it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "areas/message_base_factory.h"
#include "areas/message_reading.h"
#include "base/colour_table.h"
#include "config/area_list.h"
#include "config/area_record.h"
#include "config/key_bindings.h"
#include "config/key_events.h"
#include "config/language.h"
#include "config/settings.h"
#include "fido/area_kinds.h"
#include "tests/support/area_fixture.h"
#include "tests/support/headless_screen.h"
#include "tests/support/scratch_directory.h"
#include "ui/event.h"
#include "ui/key_codes.h"
#include "ui/status_line.h"
#include "writer/compose_message.h"
#include "writer/compose_record.h"
#include "writer/edit_step.h"
#include "writer/header_hooks.h"
#include "writer/message_saving.h"

namespace vt::test {

// The save key: the editor takes it to save, and so does the post-edit menu when it is on.
inline constexpr KeyCode kF2 = 0x3C00;

// A typed character as the editor and the input lines read it.
inline KeyCode typed(char c) {
  // The character goes through uint8_t first, so a byte above 127 fills only the low eight bits
  // and does not sign-extend over the fixed high byte.
  return static_cast<KeyCode>(0x1E00 | static_cast<uint8_t>(c));
}
// One key per character, in order; a line end in the text is typed as a character like any other,
// not as Enter.
inline std::vector<KeyCode> typedText(const std::string& text) {
  std::vector<KeyCode> keys;
  for (char c : text) keys.push_back(typed(c));
  return keys;
}

// What one call of the saving hook was given.
struct SaveCall {
  // The lines as the hook received them, each keeping its line end, so tests match them by
  // substring or compare whole lines such as "To: ...\n".
  std::vector<std::string> text;
  uint32_t writingFlags = 0;
  std::string targetTag;
  std::string replyText;
  // True when the flow passed an answered message; the number and references below are filled only
  // then, and otherwise stay 0 and empty.
  bool hadAnswered = false;
  uint32_t answeredNumber = 0;
  std::vector<std::string> answeredReferences;
  // The replace argument of the saving call: false for a new message, true when a stored message
  // is changed.
  bool replace = false;
  uint32_t sourceSelected = 0;  // the source base's selected message
  // What the real saveMessage returned; the hook returns the same value to the flow.
  bool saved = false;
};

// A stored message read back whole.
struct Stored {
  std::string from, to, subject;
  FidoAddress dest;
  AttributeSet attributes = 0;
  // Only the body lines; the control lines read back are not copied.
  std::vector<std::string> text;
};

// Each test gets a fresh scratch folder with six areas: one echomail base in each of the four
// formats, a second MSG echo and an MSG netmail area. SetUp and TearDown put the global settings,
// hooks, bindings, texts and area list back, so no test sees what another changed.
class ComposingScreen : public HeadlessScreen {
 protected:
  // Settings are reset before any field is set, and the area paths below are built from the
  // scratch folder, a member that exists before SetUp runs.
  void SetUp() override {
    HeadlessScreen::SetUp();
    resetSettings("", 80);
    setNumberedColours();
    // Indexing into this vector needs every prompt index used to be below 400. Only the five
    // prompts set here get text; the others stay blank.
    std::vector<std::string> texts(400, std::string());
    texts[static_cast<size_t>(Text::YesNoPrompt)] = "Y/N";
    texts[static_cast<size_t>(Text::AbortEditing)] = "Abort?";
    texts[static_cast<size_t>(Text::DeleteAnsweredMessage)] = "Delete answered?";
    texts[static_cast<size_t>(Text::ReceivedFilesAsOwn)] = "Send their files?";
    texts[static_cast<size_t>(Text::AreaErrorBox)] = "Area %s:\n%s";
    setLanguageTexts(texts);
    // Bindings are cleared, then the defaults are added, then the key events are installed, in
    // that order, so the keys the tests type reach the dialogs and the editor.
    clearBindings();
    addDefaultBindings();
    installKeyBindingEvents();
    // The fixture owns the status line and hands over only its pointer; TearDown clears that
    // pointer before destroying the line.
    statusLine = std::make_unique<TMainStatusLine>("Veltrim");
    setMainStatusLine(statusLine.get());

    Settings& s = settings();
    // With both menus off, a flow goes straight from the header dialog to the editor to saving,
    // which acceptAndType's F10, text, F2 sequence relies on; one test turns the edit menu back
    // on.
    s.postHeaderMenu = false;
    s.postEditMenu = false;
    // This one identity supplies the sender name that stored messages are checked against.
    s.identities = {Identity{"Test Sysop", FidoAddress{}}};
    s.akaList = {address("2:5020/1")};
    // The Hudson files live in one folder, shared by any Hudson area, and created empty below
    // before the area is added.
    s.hudsonPath = folder / "hudson";
    s.jamLogDirectory = folder.path();
    // A template of the quoted or forwarded text and the cursor line alone,
    // so that the tests see what the flows put in.
    s.defaultProfile.templateFile = folder.write("test.tpl", "@quote\n@message\n@position\n");
    testing::makeEmptyHudson(s.hudsonPath);
    // The list is cleared before the six areas are added; each gets the next board number from
    // boards_, starting at 1.
    areaList().clear();
    addArea("ECHO.MSG", kBaseMsg, kKindEchomail);
    addArea("NETMAIL", kBaseMsg, kKindNetmail);
    addArea("OTHER.MSG", kBaseMsg, kKindEchomail);
    addArea("ECHO.JAM", kBaseJam, kKindEchomail);
    addArea("ECHO.SQUISH", kBaseSquish, kKindEchomail);
    addArea("ECHO.HUDSON", kBaseHudson, kKindEchomail);
    // The three hook sets are reset to their defaults before save is replaced, so save alone
    // differs from the defaults.
    headerHooks() = HeaderHooks();
    editStepHooks() = EditStepHooks();
    composeHooks() = ComposeHooks();
    // Fields are copied before the real saveMessage runs, so they show what the flow handed over,
    // not what saving left behind; the call is pushed after saving, so saved holds its result.
    composeHooks().save = [this](TextLineList& text, SaveContext& context,
                                 const BrokenDownTime& time, bool replace) {
      SaveCall call;
      for (const TextLine& line : text) call.text.push_back(line.text);
      call.writingFlags = context.writingFlags;
      call.targetTag = context.targetArea ? context.targetArea->tag : "";
      call.replyText = context.replyText;
      call.hadAnswered = context.answered != nullptr;
      if (context.answered) {
        call.answeredNumber = context.answered->number;
        call.answeredReferences = context.answered->references;
      }
      call.replace = replace;
      // 0 when the context has no source base.
      call.sourceSelected = context.sourceBase ? context.sourceBase->current() : 0;
      // The source area's files are checked for a read-only one just before saving; this lets a
      // test see whether a locked message was unlocked before being replaced.
      if (context.sourceBase && context.sourceBase->area()) {
        readOnlyAtSave = anyReadOnly(context.sourceBase->area()->path);
      }
      call.saved = saveMessage(text, context, time, replace);
      saves.push_back(call);
      return call.saved;
    };
  }
  // Undoes SetUp roughly in reverse. The status line pointer is cleared before the line it points
  // to is destroyed, and the event source is dropped too.
  void TearDown() override {
    composeHooks() = ComposeHooks();
    editStepHooks() = EditStepHooks();
    headerHooks() = HeaderHooks();
    areaList().clear();
    setMainStatusLine(nullptr);
    statusLine.reset();
    setEventSource(nullptr);
    clearBindings();
    setLanguageTexts({});
    resetSettings("", 80);
    HeadlessScreen::TearDown();
  }

  // Parses an address such as "2:5020/1" into a default-constructed FidoAddress.
  static FidoAddress address(const std::string& text) {
    FidoAddress a;
    parseFullAddress(a, text);
    return a;
  }

  // Each MSG area gets a folder named by its tag, and a Hudson area uses the shared Hudson folder.
  // Any other format (Jam and Squish here) gets a path prefix such as bases/ECHO.JAM inside the
  // scratch folder, with only the bases folder created. boards_ is pre-incremented, so the first
  // area gets board 1. ASSERT_TRUE here ends only this helper, not the test.
  void addArea(const std::string& tag, uint8_t type, uint8_t kind) {
    std::string path;
    if (type == kBaseMsg) {
      path = folder / tag;
      std::filesystem::create_directories(path);
    } else if (type == kBaseHudson) {
      path = settings().hudsonPath;
    } else {
      std::filesystem::create_directories(folder / "bases");
      path = folder / ("bases/" + tag);
    }
    auto record = testing::makeAreaRecord(tag, type, kind, path, ++boards_);
    record->address = address("2:5020/1");
    ASSERT_TRUE(vt::addArea(std::move(record)));
  }

  // Keys for the loops to read, first to last.
  void type(const std::vector<KeyCode>& keys) {
    // Each key is queued by its own call, in order, before the flow that reads them starts.
    for (KeyCode key : keys) console->typeKeys({key});
  }

  AreaRecord& area(const std::string& tag) { return areaList().at(findAreaByTag(tag)); }

  // Failures are reported with EXPECT, so the test goes on. The result is null only when the base
  // cannot be created; a base that failed to open is still returned.
  std::unique_ptr<MessageBase> openBase(const std::string& tag) {
    std::string why;
    std::unique_ptr<MessageBase> base = createMessageBase(area(tag), &why);
    EXPECT_TRUE(base) << why;
    if (base) {
      EXPECT_TRUE(base->open()) << tag << " " << base->error();
    }
    return base;
  }

  // Stores a message; the text uses one entry per line (line ends added).
  void post(const std::string& tag, const std::string& from, const std::string& to,
            const std::string& subject, const std::vector<std::string>& text,
            const std::string& fromAddress = "2:5020/7", const std::string& toAddress = "",
            AttributeSet attributes = 0) {
    // Each call opens its own base, writes one message and closes it, so the message is on disk
    // for the next open.
    std::unique_ptr<MessageBase> base = openBase(tag);
    MessageHeader& h = base->header();
    h.clear();
    h.fromName = from;
    h.toName = to;
    h.subject = subject;
    h.origAddress = address(fromAddress);
    if (!toAddress.empty()) h.destAddress = address(toAddress);
    // Day 3, month 4, year 24: the date test reads month 4 as the fifth month name and expects "03
    // mei 24".
    h.dateWritten.day = 3;
    h.dateWritten.month = 4;
    h.dateWritten.year = 24;
    h.attributes = attributes;
    // A line starting with \x01 goes to the control lines and any other line to the body; each
    // gets a line end. For example, a "\x01MSGID: ..." entry becomes a control line, and the reply
    // test reads msgId from it.
    for (const std::string& line : text) {
      (line.size() > 0 && line[0] == '\x01' ? h.controlLines : h.bodyLines).append(line + "\n");
    }
    // ASSERT_TRUE returns from post alone; the release and close below are then skipped.
    ASSERT_TRUE(base->writeMessage(false)) << tag << " " << base->error();
    base->releaseMessage();
    base->close();
  }

  // 0 when the base cannot be created.
  uint32_t count(const std::string& tag) {
    std::unique_ptr<MessageBase> base = openBase(tag);
    return base ? base->messageCount() : 0;
  }

  // Tests pass 1 for the first message stored. A failed open or read returns an empty Stored.
  Stored read(const std::string& tag, uint32_t index) {
    std::unique_ptr<MessageBase> base = openBase(tag);
    Stored stored;
    if (!base || !readWholeMessage(*base, index)) return stored;
    const MessageHeader& h = base->header();
    stored.from = h.fromName;
    stored.to = h.toName;
    stored.subject = h.subject;
    stored.dest = h.destAddress;
    stored.attributes = h.attributes;
    for (const TextLine& line : h.bodyLines) stored.text.push_back(line.text);
    return stored;
  }

  // The message answered as the reader holds it: read whole, kept apart
  // from the base's buffer.
  std::unique_ptr<MessageHeader> answeredAt(MessageBase& base, uint32_t index) {
    // The header is moved out of the base, so a later read into the base's buffer cannot overwrite
    // the answered message that the flow is given.
    EXPECT_TRUE(readWholeMessage(base, index));
    return std::make_unique<MessageHeader>(std::move(base.header()));
  }

  // Every file under a folder with its bytes.
  static std::map<std::string, std::string> snapshot(const std::string& path) {
    // Keys are full path strings; comparing two snapshots shows whether any file's bytes changed,
    // or whether a file appeared or vanished.
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path)) {
      if (!entry.is_regular_file()) continue;
      files[entry.path().string()] = testing::ScratchDirectory::read(entry.path().string());
    }
    return files;
  }
  // A folder path is searched as it is; a file path, such as a Jam or Squish base prefix, is
  // replaced by its parent folder. The error_code keeps is_directory from throwing, and an error
  // counts as not a folder.
  static bool anyReadOnly(const std::string& path) {
    std::error_code ignored;
    const std::filesystem::path folder = std::filesystem::is_directory(path, ignored)
                                             ? std::filesystem::path(path)
                                             : std::filesystem::path(path).parent_path();
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
      // Only the owner write bit is tested; a regular file without it counts as read-only.
      const auto perms = entry.status().permissions();
      if (entry.is_regular_file() &&
          (perms & std::filesystem::perms::owner_write) == std::filesystem::perms::none) {
        return true;
      }
    }
    return false;
  }

  // A substring match, so text still matches a line that keeps its line end, e.g. "hello there" in
  // "hello there\n".
  static bool contains(const std::vector<std::string>& lines, const std::string& text) {
    for (const std::string& line : lines) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }

  testing::ScratchDirectory folder;
  std::unique_ptr<TMainStatusLine> statusLine;
  // One entry per call of the saving hook, in call order.
  std::vector<SaveCall> saves;
  // Set on each save whose context has a source area, and left as it was otherwise.
  bool readOnlyAtSave = false;
  int boards_ = 0;
};

}  // namespace vt::test
