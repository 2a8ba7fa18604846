// Preparing the text the user wrote for saving: the copy and crosspost
// instructions it carries, the control lines written anew, the tear line and
// origin, the notes that name copies and crossposts, and the charset.
#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/text_helpers.h"
#include "base/version.h"
#include "charset/translate.h"
#include "config/area_list.h"
#include "config/area_record.h"
#include "config/language.h"
#include "config/settings.h"
#include "reader/area_list.h"
#include "ui/event.h"
#include "ui/menu_box.h"
#include "ui/menu_item.h"
#include "ui/message_box.h"
#include "ui/screen.h"
#include "writer/compose_record.h"
#include "writer/copy_lines.h"
#include "writer/header_hooks.h"
#include "writer/message_saving.h"
#include "writer/paragraph_wrap.h"
#include "writer/renewed_lines.h"

namespace vt {
namespace {

// Top-left corner of the copy and crosspost menus.
constexpr int kMenuX = 4;
constexpr int kMenuY = 7;
// An origin line is joined from its wrapped pieces up to this length.
constexpr size_t kMaxOriginLength = 255;
// A message goes to at most this many recipients and areas.
constexpr size_t kMaxCopies = kMaxEntries;
// Tags shown in messages are cut to this length.
constexpr size_t kMaxShownTag = 50;

// Esc in the crosspost menu: the crosspost lines of this message stay as
// text and name no areas (as the copy menu's Esc means no copies).
constexpr int kCrosspostIgnored = -1;

bool isBlank(char c) {
  return c == ' ' || c == '\t';
}

// An empty text counts as blank too.
bool isBlankText(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return isBlank(c) || c == '\n' || c == '\r'; });
}

// "---" counts alone, with its LF, or followed by a space; "----" and "---x" do not.
bool isTearLine(std::string_view line) {
  return line.starts_with("--- ") || line == "---" || line == "---\n";
}

bool isOriginLine(std::string_view line) {
  return line.starts_with(" * Origin:");
}

// Text that is shown in a box: control bytes become "?".
std::string shownText(std::string_view text, size_t limit) {
  std::string shown(text.substr(0, limit));
  for (char& c : shown) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) c = '?';
  }
  return shown;
}

std::unique_ptr<TMenuItem> menuItem(Text text, Text hint, int32_t command,
                                    std::unique_ptr<TMenuItem> next = nullptr) {
  return std::make_unique<TMenuItem>(languageText(text), languageText(hint), command, 0,
                                     std::move(next));
}

// Runs a menu; the command of the chosen item (F10 takes the focused one),
// cmCancel for Esc.
int32_t runWritingMenu(Text title, std::unique_ptr<TMenuItem> items) {
  TMenuBox menu(kMenuX, kMenuY, languageText(title), 0, std::move(items));
  menu.draw();
  // Only cmOK is turned into the focused item's command; any other answer of runMenu is passed on
  // as it is.
  int32_t choice = runMenu(menu);
  if (choice == cmOK && menu.currentItem != nullptr) choice = menu.currentItem->command;
  return choice;
}

// The copy menu; Esc gives the first item's value (no copies), which is
// cmCancel.
int32_t askCopyChoice() {
  // Esc's cmCancel must equal kCopyNone, so Esc and the first item mean the same.
  static_assert(kCopyNone == cmCancel);
  return runWritingMenu(
      Text::CarbonCopyMenuTitle,
      menuItem(
          Text::CarbonCopyNone, Text::CarbonCopyNoneHint, kCopyNone,
          menuItem(Text::CarbonCopyKeepLines, Text::CarbonCopyKeepLinesHint, kCopyKeepLine,
                   menuItem(Text::CarbonCopyLinePerCopy, Text::CarbonCopyLinePerCopyHint,
                            kCopyLinePerCopy,
                            menuItem(Text::CarbonCopySummaryLine, Text::CarbonCopySummaryLineHint,
                                     kCopySummaryLine,
                                     menuItem(Text::CarbonCopyHidden, Text::CarbonCopyHiddenHint,
                                              kCopyHiddenLines))))));
}

// The crosspost menu: a mode, or kCrosspostIgnored for Esc.
int askCrosspostMode() {
  // Each mode is shifted by kModeBase in the menu, and a choice in range is shifted back, so the
  // keep-lines item gives kCrosspostKeepLine; any other answer gives kCrosspostIgnored.
  constexpr int32_t kModeBase = 1000;
  const int32_t choice = runWritingMenu(
      Text::CrosspostMenuTitle,
      menuItem(Text::CrosspostNone, Text::CrosspostNoneHint, kModeBase + kCrosspostNote,
               menuItem(Text::CrosspostKeepLines, Text::CrosspostKeepLinesHint,
                        kModeBase + kCrosspostKeepLine,
                        menuItem(Text::CrosspostSummaryLine, Text::CrosspostSummaryLineHint,
                                 kModeBase + kCrosspostWriteOnce))));
  return choice >= kModeBase && choice <= kModeBase + kCrosspostWriteOnce ? choice - kModeBase
                                                                          : kCrosspostIgnored;
}

// The area is looked for by address in the list first, then by its tag; a null area gives -1.
int areaIndexOf(const AreaRecord* area) {
  AreaList& areas = areaList();
  for (int i = 0; i < areas.count(); ++i) {
    if (&areas.at(i) == area) return i;
  }
  return area != nullptr ? findAreaByTag(area->tag) : -1;
}

class TextPreparation {
 public:
  // An area without a profile of its own uses the default profile.
  TextPreparation(TextLineList& text, SaveContext& context)
      : text_(text),
        context_(context),
        area_(*context.targetArea),
        profile_(area_.profile != nullptr ? *area_.profile : defaultProfile()) {}

  // The order matters: startLists puts the recipient and this area first in the lists, which
  // addNotes reads as the original; readLines records the tear and origin lines that finishText
  // rewrites; convertCharset runs last, so the notes are converted too.
  bool run() {
    startLists();
    // Mail headers are taken off only in e-mail and news areas.
    if (area_.kind() == kKindEmail || area_.kind() == kKindNews) removeMailHeaders();
    if (!readLines()) return false;
    finishText();
    addNotes();
    convertCharset();
    context_.copyChoice = copyChoice_;
    // The mode is still Ask when no crosspost line asked for it, and Ignored after Esc; both are
    // saved as the note mode.
    context_.crosspostMode = crosspostMode_ == static_cast<int>(CarbonCopyMode::Ask) ||
                                     crosspostMode_ == kCrosspostIgnored
                                 ? kCrosspostNote
                                 : crosspostMode_;
    return true;
  }

 private:
  // The recipient is always the first copy and this area, in upper case, the first crosspost;
  // entries from the text are added after them.
  void startLists() {
    const ComposeRecord& record = composeRecord();
    context_.copies.clear();
    context_.crossposts.clear();
    context_.charset.clear();
    context_.hasText = true;
    CopyEntry recipient;
    // The name is cut to kMaxNameLength, and the address is parsed only when one was typed, with
    // the area's address passed as well.
    recipient.name = record.toName.str().substr(0, kMaxNameLength);
    if (!record.toAddress.str().empty()) {
      parseFullAddress(recipient.address, record.toAddress.str(), area_.address);
    }
    context_.copies.push_back(std::move(recipient));
    context_.crossposts.push_back({asciiUpper(area_.tag), areaIndexOf(&area_), false});
    // The crosspost mode starts as the setting and is replaced by the menu's answer only when the
    // setting is Ask.
    crosspostMode_ = static_cast<int>(settings().carbonCopyMode);
  }

  void removeMailHeaders() {
    TextLine* line = text_.first();
    bool any = false;
    // Only header lines at the very top are removed, and after them one blank line when any were
    // removed.
    while (line != nullptr && isMailHeaderLine(line->text)) {
      TextLine* next = line->next;
      text_.remove(line);
      line = next;
      any = true;
    }
    if (any && line != nullptr && isBlankText(line->text)) text_.remove(line);
  }

  // The line with the soft lines that continue it, joined (line ends and
  // the blanks before them as they are), and the last of those lines.
  static std::string joinedLine(TextLine* line, TextLine*& last, size_t limit) {
    // Lines are followed until one has a line end or the next is a kludge. The text stops growing
    // once limit is reached, but last still moves to the paragraph's end so callers can remove
    // every piece: three 200-character pieces with limit 255 join to 400 characters, cut to 255,
    // and last is the third.
    std::string whole = line->text;
    last = line;
    while (!hasLineEnd(last->text) && last->next != nullptr && !isKludgeText(last->next->text)) {
      last = last->next;
      if (whole.size() < limit) whole += last->text;
    }
    return whole.substr(0, limit);
  }

  // Removes the lines from `first` to `last`; answers the line after them.
  TextLine* removeLines(TextLine* first, TextLine* last) {
    // last must be first or a line after it.
    TextLine* after = last->next;
    for (TextLine* line = first; line != after;) {
      TextLine* next = line->next;
      text_.remove(line);
      line = next;
    }
    return after;
  }

  bool readLines() {
    bool top = true;
    for (TextLine* line = text_.first(); line != nullptr;) {
      std::string& t = line->text;
      // Blanks before the line end are dropped: "abc  \n" becomes "abc\n".
      if (hasLineEnd(t)) {
        size_t end = t.size() - 1;
        while (end > 0 && isBlank(t[end - 1])) --end;
        t.erase(end, t.size() - 1 - end);
      }
      const bool kludge = isKludgeText(t);
      const TextInstruction instruction = instructionOf(t);
      // top stays true only while kludge and instruction lines are read; the first other line ends
      // it.
      if (!kludge && instruction == TextInstruction::None) top = false;
      if (kludge) {
        TextLine* next = line->next;
        // Control lines that are written anew are removed here; other kludge lines stay.
        if (isRenewedControlLine(t)) text_.remove(line);
        line = next;
        continue;
      }
      // Copy lines count only in netmail, and only at the top when the profile says so; a
      // crosspost line counts anywhere, its at-top form only at the top.
      const bool copyLine = instruction == TextInstruction::Copy && area_.kind() == kKindNetmail &&
                            (top || !profile_.copyLinesOnlyAtTop);
      const bool crosspostLine = instruction == TextInstruction::Crosspost ||
                                 (instruction == TextInstruction::CrosspostAtTop && top);
      TextLine* last = line;
      if (copyLine || crosspostLine) {
        // The instruction may be wrapped over soft lines; up to 2040 characters of it are read,
        // eight times kMaxOriginLength.
        const std::string whole = joinedLine(line, last, kMaxOriginLength * 8);
        bool remove = false;
        if (copyLine && !readCopyLine(whole, remove)) return false;
        if (crosspostLine && !readCrosspostLine(whole, remove)) return false;
        // Lines kept as text are stepped over whole, wrapped pieces included.
        line = remove ? removeLines(line, last) : last->next;
        continue;
      }
      if (isTearLine(t)) {
        // When several tear lines are found, the last one is kept.
        tear_ = line;
      } else if (area_.kind() == kKindEchomail && isOriginLine(t)) {
        std::string whole = joinedLine(line, last, kMaxOriginLength);
        if (last != line) removeLines(line->next, last);
        if (!hasLineEnd(whole)) whole.push_back('\n');
        line->text = std::move(whole);
        origin_ = line;
      }
      line = line->next;
    }
    return true;
  }

  bool readCopyLine(const std::string& whole, bool& remove) {
    // The copy menu is shown at the first copy line only, and its answer holds for every later
    // copy line.
    if (copyChoice_ == 0) copyChoice_ = askCopyChoice();
    // kCopyNone, which Esc also gives, leaves the line as text and adds no copies.
    if (copyChoice_ == kCopyNone) return true;
    for (const std::string& entry : instructionEntries(whole)) addCopy(entry);
    // Only keep-lines leaves the line in the text.
    remove = copyChoice_ != kCopyKeepLine;
    return true;
  }

  bool readCrosspostLine(const std::string& whole, bool& remove) {
    // Asks only while the mode is Ask, so at most once, since the answer replaces the mode.
    if (crosspostMode_ == static_cast<int>(CarbonCopyMode::Ask))
      crosspostMode_ = askCrosspostMode();
    if (crosspostMode_ == kCrosspostIgnored) return true;
    for (const std::string& entry : instructionEntries(whole)) addCrossposts(entry);
    // Only the note mode removes the crosspost lines; the other modes keep them.
    remove = crosspostMode_ == kCrosspostNote;
    return true;
  }

  void addCopy(const std::string& entry) {
    // Entries past kMaxCopies, counting the recipient, are dropped; duplicates are not checked.
    if (context_.copies.size() >= kMaxCopies) return;
    CopyEntry copy;
    const CopyEntryForm form = readCopyEntry(entry, area_.address, copy);
    if (form == CopyEntryForm::Empty) return;
    // An entry with only a name or only an address is completed from the nodelist browser when one
    // is hooked in; without one, or when the browse gives nothing, the entry is dropped.
    if (form != CopyEntryForm::Complete) {
      const auto& browse = headerHooks().browseNodelist;
      if (!browse) return;
      NodelistQuery query;
      query.key =
          form == CopyEntryForm::NameOnly ? NodelistQuery::Key::Name : NodelistQuery::Key::Address;
      query.name = copy.name;
      query.address = copy.address;
      NodeChoice choice;
      if (!browse(query, choice)) return;
      copy.name = choice.sysopName.substr(0, kMaxNameLength);
      copy.address = choice.address;
    }
    context_.copies.push_back(std::move(copy));
  }

  void addCrosspostArea(int index, bool hidden) {
    // Out-of-range indexes, such as -1 from a failed lookup or a cancelled pick, are ignored, as
    // are separators and areas without a tag.
    if (index < 0 || index >= areaList().count()) return;
    const AreaRecord& area = areaList().at(index);
    if (area.isSeparator() || area.tag.empty()) return;
    const std::string tag = asciiUpper(area.tag);
    for (CrosspostEntry& entry : context_.crossposts) {
      // An area already listed only takes the new hidden flag; this holds for the message's own
      // area in entry 0 too.
      if (entry.tag == tag) {
        entry.hidden = hidden;
        return;
      }
    }
    if (context_.crossposts.size() < kMaxCopies)
      context_.crossposts.push_back({tag, index, hidden});
  }

  void addCrossposts(std::string_view entry) {
    bool hidden = false;
    // "#" marks the areas as hidden; blanks after it are skipped.
    if (!entry.empty() && entry.front() == '#') {
      hidden = true;
      entry.remove_prefix(1);
      while (!entry.empty() && isBlank(entry.front())) entry.remove_prefix(1);
    }
    if (entry.empty()) return;
    // ">" lets the user pick one area from a full-screen list.
    if (entry == ">") {
      const int chosen =
          pickArea(currentArea(), TRect(0, 0, screenWidth() - 1, screenHeight() - 2));
      addCrosspostArea(chosen, hidden);
      return;
    }
    // "*" or "?" make a pattern matched against every tag with case ignored; no match adds nothing
    // and shows no message.
    if (entry.find_first_of("*?") != std::string_view::npos) {
      for (int i = 0; i < areaList().count(); ++i) {
        const AreaRecord& area = areaList().at(i);
        if (!area.isSeparator() && wildMatchNoCase(area.tag, entry)) addCrosspostArea(i, hidden);
      }
      return;
    }
    const int index = findAreaByTag(asciiUpper(entry));
    // An unknown tag is reported with at most 50 characters of it, control bytes shown as "?".
    if (index < 0) {
      messageBox(languageFormat(Text::AreaNotDefined, {shownText(entry, kMaxShownTag)}));
      return;
    }
    addCrosspostArea(index, hidden);
  }

  void finishText() {
    bool anyText = false;
    for (const TextLine& line : text_) anyText = anyText || !isBlankText(line.text);
    // A text of blank lines is emptied and marked as having no text; no tear line is written.
    if (!anyText) {
      text_.clear();
      context_.hasText = false;
      return;
    }
    // The last line gets a line end, so a line appended after it starts on its own line.
    if (text_.last() != nullptr && !hasLineEnd(text_.last()->text)) text_.last()->text += "\n";
    // The origin line is moved to the very end.
    if (origin_ != nullptr && origin_ != text_.last()) {
      std::string origin = std::move(origin_->text);
      if (tear_ == origin_) tear_ = nullptr;
      text_.remove(origin_);
      origin_ = text_.append(std::move(origin));
    }
    // The tear line always becomes "--- " and the version, whatever it said before.
    const std::string tear = std::string("--- ") + kVersionString + "\n";
    if (tear_ != nullptr) {
      TextLine* last = tear_;
      joinedLine(tear_, last, kMaxOriginLength);
      // A wrapped tear line loses its other pieces.
      if (last != tear_) removeLines(tear_->next, last);
      tear_->text = tear;
    } else if (origin_ != nullptr) {
      // Without a tear line, the new one goes just before the origin.
      text_.insertAfter(origin_->prev, tear);
    } else {
      text_.append(tear);
    }
  }

  void addNotes() {
    std::vector<std::string> notes;
    switch (copyChoice_) {
      case kCopyHiddenLines:
      case kCopyLinePerCopy:
        // The recipient in entry 0 counts as a copy too, and hidden copies get no note; the
        // hidden-lines choice puts a 0x01 byte before each "CC:".
        for (const CopyEntry& copy : context_.copies) {
          if (copy.hidden) continue;
          notes.push_back(std::string(copyChoice_ == kCopyHiddenLines ? "\x01" : "") +
                          "CC: " + copy.name + " " + formatAddress5D(copy.address) + "\n");
        }
        break;
      case kCopySummaryLine:
        addSummaryNotes(notes);
        break;
      default:
        break;
    }
    // Crosspost notes need more than the message's own area; entry 0 is named as the original and
    // hidden areas are left out.
    if (crosspostMode_ == kCrosspostNote && context_.crossposts.size() > 1) {
      notes.push_back("Original message posted in " + context_.crossposts[0].tag + "\n");
      for (size_t i = 1; i < context_.crossposts.size(); ++i) {
        if (!context_.crossposts[i].hidden) {
          notes.push_back("Crossposted in " + context_.crossposts[i].tag + "\n");
        }
      }
    }
    TextLine* after = nullptr;
    // Each note goes after the one before, so the notes keep their order.
    for (std::string& note : notes) after = text_.insertAfter(after, std::move(note));
  }

  void addSummaryNotes(std::vector<std::string>& notes) const {
    // Widths below 20 become 20. With width 20, "CC: Alpha" takes ", Beta" (15), but ", Gamma"
    // would make 22, so "CC: Alpha, Beta" is written and "CC: Gamma" starts the next line. A first
    // name longer than the width still stands alone on its line.
    const size_t width = static_cast<size_t>(std::max(profile_.lineWidth, 20));
    std::string line = "CC: ";
    bool named = false;
    for (const CopyEntry& copy : context_.copies) {
      if (copy.hidden) continue;
      const std::string piece = named ? ", " + copy.name : copy.name;
      if (named && line.size() + piece.size() > width) {
        notes.push_back(line + "\n");
        line = "CC: " + copy.name;
      } else {
        line += piece;
      }
      named = true;
    }
    if (named) notes.push_back(line + "\n");
  }

  void convertCharset() {
    if (profile_.charset.empty()) return;
    // The text is moved into a scratch header because translateMessage works on a message; it is
    // moved back whether or not it was converted.
    MessageHeader scratch;
    scratch.charset = profile_.charset;
    scratch.bodyLines = std::move(text_);
    const bool converted = translateMessage(scratch, CharsetDirection::Write);
    text_ = std::move(scratch.bodyLines);
    // The charset is recorded only when the conversion was done, cut to kMaxCharsetLength.
    context_.charset = converted ? scratch.charset.substr(0, kMaxCharsetLength) : std::string();
  }

  TextLineList& text_;
  SaveContext& context_;
  AreaRecord& area_;
  const SettingsProfile& profile_;
  int32_t copyChoice_ = 0;  // 0: not asked yet
  // The setting's mode at first, then the menu's answer or kCrosspostIgnored.
  int crosspostMode_ = 0;
  // The last tear line found and the origin line; finishText rewrites or adds them.
  TextLine* tear_ = nullptr;
  TextLine* origin_ = nullptr;
};

}  // namespace

bool prepareText(TextLineList& text, SaveContext& context) {
  // Without a target area nothing is read or changed.
  if (context.targetArea == nullptr) return false;
  TextPreparation preparation(text, context);
  if (!preparation.run()) return false;
  return true;
}

}  // namespace vt
