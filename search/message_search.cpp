#include "search/message_search.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "areas/message_base_factory.h"
#include "areas/message_transfer.h"
#include "base/text_helpers.h"
#include "charset/translate.h"
#include "config/area_list.h"
#include "config/area_record.h"
#include "config/language.h"
#include "config/settings.h"
#include "fido/area_kinds.h"
#include "reader/area_list.h"
#include "reader/highlight_text.h"
#include "reader/marked_messages.h"
#include "reader/message_reader.h"
#include "reader/search_commands.h"
#include "search/body_prefilter.h"
#include "search/quick_test_ahead.h"
#include "search/search_progress_window.h"
#include "search/search_screen.h"
#include "ui/event.h"
#include "ui/message_box.h"
#include "ui/progress_window.h"
#include "ui/status_line.h"

namespace vt {
namespace {

using Clock = std::chrono::steady_clock;

// The progress rows are drawn again, and the keyboard asked for Esc, at
// most this often while messages are examined.
constexpr auto kDrawEvery = std::chrono::milliseconds(40);
constexpr auto kAskEvery = std::chrono::milliseconds(10);
// Messages passed over by the quick test between two looks at the clock.
constexpr uint32_t kQuickBetweenClocks = 16;

// A CHRS or CHARSET value is cut to this many characters.
constexpr size_t kMaxCharsetValue = 15;

bool& quickTestFlag() {
  static bool allowed = true;
  return allowed;
}

bool quickTestAllowed() {
  return quickTestFlag();
}

// Letters and digits of ASCII and the accented letters of the IBM PC set,
// in which messages are tested.
bool isWordCharacter(unsigned char c) {
  if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
  return (c >= 0x80 && c <= 0x9A) || (c >= 0xA0 && c <= 0xA5) || c == 0xE1;
}

bool standsAlone(std::string_view text, size_t at, size_t length) {
  const bool before = at == 0 || !isWordCharacter(static_cast<unsigned char>(text[at - 1]));
  const size_t end = at + length;
  return before && (end >= text.size() || !isWordCharacter(static_cast<unsigned char>(text[end])));
}

// Whether the text contains `what`; for a whole word the occurrences that
// touch a letter or digit are passed over.
bool containsPlain(std::string_view text, std::string_view what, bool caseMatters, bool wholeWord) {
  size_t from = 0;
  for (;;) {
    const size_t at = caseMatters ? text.find(what, from) : findNoCase(text, what, from);
    if (at == std::string_view::npos) return false;
    if (!wholeWord || standsAlone(text, at, what.size())) return true;
    from = at + 1;
  }
}

bool isControlLine(std::string_view line) {
  return !line.empty() && line[0] == '\x01';
}

bool entryPasses(const MessageHeader& h, const SearchEntry& entry) {
  const uint32_t fields = entry.flags & search_flag::kFields;
  if (entry.text.empty() || fields == 0) return false;
  if ((fields & search_flag::kFrom) != 0 && matchEntry(h.fromName, entry)) return true;
  if ((fields & search_flag::kTo) != 0 && matchEntry(h.toName, entry)) return true;
  if ((fields & search_flag::kSubject) != 0 && matchEntry(h.subject, entry)) return true;
  const bool body = (fields & search_flag::kBody) != 0;
  const bool kludges = (fields & search_flag::kKludges) != 0;
  if (!body && !kludges) return false;
  for (const TextLine& line : h.bodyLines) {
    const bool control = isControlLine(line.text);
    if ((control ? kludges : body) && matchEntry(line.text, entry)) return true;
  }
  return false;
}

// Any group whose entries all pass.
bool messageMatches(const MessageHeader& h) {
  for (const SearchGroup& group : searchList()) {
    if (group.empty()) continue;
    bool all = true;
    for (const SearchEntry& entry : group) {
      if (!entryPasses(h, entry)) {
        all = false;
        break;
      }
    }
    if (all) return true;
  }
  return false;
}

// The value of the message's last CHRS or CHARSET line: from one character
// after the colon, without the line end, at most 15 characters.
std::string charsetOf(const MessageHeader& h) {
  std::string value;
  for (const TextLine& line : h.bodyLines) {
    if (!isControlLine(line.text) || !isCharsetLine(line.text)) continue;
    const size_t colon = line.text.find(':');
    if (colon == std::string::npos) continue;
    std::string_view rest = std::string_view(line.text).substr(colon + 1);
    rest = rest.substr(rest.empty() ? 0 : 1);
    const size_t end = rest.find_first_of("\r\n");
    if (end != std::string_view::npos) rest = rest.substr(0, end);
    value.assign(rest.substr(0, kMaxCharsetValue));
  }
  return value;
}

// The message as the reader shows it: its text in the IBM PC set.
void translateForTest(MessageHeader& h) {
  h.charset = charsetOf(h);
  if (!h.charset.empty()) translateMessage(h, CharsetDirection::Read);
}

bool needsText() {
  for (const SearchGroup& group : searchList()) {
    for (const SearchEntry& entry : group) {
      if ((entry.flags & (search_flag::kBody | search_flag::kKludges)) != 0) return true;
    }
  }
  return false;
}

bool hasGroups() {
  for (const SearchGroup& group : searchList()) {
    if (!group.empty()) return true;
  }
  return false;
}

void reportFailure(const std::string& tag, const TransferFailure& failure) {
  reportOpenError(tag, failure.code, failure.detail);
}

// Opens the base of an area; on failure the error is shown and null comes
// back.
std::unique_ptr<MessageBase> openArea(AreaRecord& area) {
  std::string why;
  std::unique_ptr<MessageBase> base = createMessageBase(area, &why);
  if (base && base->open()) return base;
  if (base) {
    reportOpenError(area.tag, base->error(), base->errorDetail());
    base->close();
  } else {
    reportOpenError(area.tag, kErrorMissing, why);
  }
  return nullptr;
}

// How the run over one area ended.
enum class AreaEnd { Done, Shown, Stopped };

// One run of runSearch: the reader, the target of copies and moves, the
// window and the clocks of its updates.
class SearchPass {
 public:
  explicit SearchPass(TMessageReader& reader)
      : reader_(reader), readerArea_(reader.base() != nullptr ? reader.base()->area() : nullptr) {}

  void run();

 private:
  bool openTarget();
  void closeTarget();
  AreaEnd searchArea(AreaRecord& area, MessageBase& base);
  // Acts on the match at index; answers whether the message left the base.
  bool act(AreaRecord& area, MessageBase& base, uint32_t index, bool& stop);
  void showProgress(uint32_t index, bool force);
  bool aborted();

  TMessageReader& reader_;
  const AreaRecord* readerArea_;
  const SearchOptions& options_ = searchOptions();
  SearchRun& run_ = searchRun();
  std::unique_ptr<TSearchProgressWindow> window_;
  std::unique_ptr<MessageBase> targetOpened_;
  MessageBase* target_ = nullptr;
  AreaRecord* targetArea_ = nullptr;
  uint32_t lastIndex_ = 0;  // the message examined last
  Clock::time_point lastDraw_;
  Clock::time_point lastAsk_;
};

void SearchPass::run() {
  if (run_.position >= run_.areas.size()) return;
  if (TMainStatusLine* line = mainStatusLine()) line->setText(languageText(Text::ScanningAreas));
  window_ = std::make_unique<TSearchProgressWindow>();
  window_->drawView();
  const int16_t action = options_.action;
  const bool transfer = action == search_action::kCopy || action == search_action::kMove;
  if (transfer && !openTarget()) {
    window_.reset();
    reader_.setStatusLine();
    return;
  }
  // The reader keeps its message when others before it leave the base.
  MessageBase* readerBase = reader_.base();
  const uint32_t readerNumber =
      readerBase != nullptr ? readerBase->indexToNumber(reader_.currentIndex()) : 0;

  AreaEnd end = AreaEnd::Done;
  while (run_.position < run_.areas.size()) {
    AreaRecord& area = *run_.areas[run_.position];
    std::unique_ptr<MessageBase> opened;
    MessageBase* base = nullptr;
    if (&area == readerArea_) {
      base = readerBase;
    } else if (&area == targetArea_) {
      base = target_;
    } else {
      opened = openArea(area);
      base = opened.get();
    }
    if (base == nullptr) {
      end = AreaEnd::Stopped;
      break;
    }
    end = searchArea(area, *base);
    if (opened) opened->close();
    if (end != AreaEnd::Done) break;
    ++run_.position;
  }

  if (end == AreaEnd::Done && (run_.found == 0 || action == search_action::kShow)) {
    reader_.searchMode = false;
    messageBox(languageText(Text::SearchNoMatch));
  }
  closeTarget();
  if (end != AreaEnd::Shown && readerBase != nullptr && readerBase == reader_.base() &&
      readerNumber != 0) {
    const uint32_t index = readerBase->numberToIndex(readerNumber);
    if (index != 0) reader_.setCurrentIndex(index);
  }
  if (action != search_action::kShow) {
    showProgress(lastIndex_, true);
    window_->showFinished();
    TEvent event;
    do {
      getEvent(event, kDialogContext);
    } while (event.kind == evNothing);
  }
  window_.reset();
  reader_.setStatusLine();
}

bool SearchPass::openTarget() {
  AreaList& areas = areaList();
  const int index = options_.targetArea;
  if (index < 0 || index >= areas.count() || areas.at(index).isSeparator()) return false;
  targetArea_ = &areas.at(index);
  if (targetArea_ == readerArea_) {
    target_ = reader_.base();
    return target_ != nullptr;
  }
  targetOpened_ = openArea(*targetArea_);
  target_ = targetOpened_.get();
  return target_ != nullptr;
}

void SearchPass::closeTarget() {
  if (!targetOpened_) return;
  // The area list shows the target's new counts.
  targetArea_->noteCounts(targetOpened_->messageCount(), targetOpened_->lastRead());
  targetOpened_->close();
  targetOpened_.reset();
  target_ = nullptr;
}

AreaEnd SearchPass::searchArea(AreaRecord& area, MessageBase& base) {
  const bool backward = options_.backward != 0;
  const bool fromStart = options_.fromStart != 0;
  const uint32_t count = base.messageCount();
  uint32_t current = 0;
  if (&area == readerArea_) {
    current = reader_.currentIndex();
  } else {
    current = area.currentMessage != 0 ? area.currentMessage : base.lastRead();
  }
  // The range, in the direction of the search. Copies into this area go
  // behind its end and are not examined again.
  uint32_t first = 0;
  uint32_t last = 0;
  if (backward) {
    if (fromStart) {
      first = count;
    } else {
      first = current == 0 ? 0 : std::min(current - 1, count);
    }
    last = 1;
  } else {
    first = fromStart ? 1 : current + 1;
    last = count;
  }
  if (options_.action == search_action::kMark) clearMarks(area);
  window_->showArea(area.tag, first, last, static_cast<uint32_t>(run_.position + 1));

  const uint32_t mode = run_.readMode == kSearchReadsText ? kReadText : kReadHeader;
  // A forward search of the texts walks the base once in order and reads in
  // full only the messages the quick test cannot rule out.
  BodyPrefilter prefilter;
  const bool quick = mode == kReadText && !backward && quickTestAllowed() &&
                     prefilter.prepare(searchList(), options_.matchMode);
  std::unique_ptr<RawMessageScan> scan;
  // A big Squish or JAM area is split: its upper half is tested on a
  // second thread meanwhile, when nothing the search does changes the base.
  std::unique_ptr<QuickTestAhead> ahead;
  bool aheadReady = false;
  const uint8_t format = area.baseType();
  if (quick && first <= last && last - first + 1 >= QuickTestAhead::splitFrom() &&
      (format == kBaseSquish || format == kBaseJam) &&
      (options_.action == search_action::kMark || options_.action == search_action::kShow)) {
    if (std::unique_ptr<MessageBase> second = createMessageBase(area, settings())) {
      ahead = std::make_unique<QuickTestAhead>(std::move(second), prefilter,
                                               first + (last - first + 1) / 2, last);
    }
  }
  uint32_t passedOver = 0;
  uint32_t index = first;
  while (backward ? index >= last && index != 0 : index <= last) {
    bool readFully = true;
    if (ahead && index >= ahead->from()) {
      if (!aheadReady) {
        // The lower half is done; the upper one may still be in work.
        scan.reset();
        while (!ahead->waitFor(kAskEvery)) {
          showProgress(index, false);
          if (aborted()) return AreaEnd::Stopped;
        }
        aheadReady = true;
      }
      readFully = ahead->mayMatch(index);
    } else if (quick) {
      if (!scan) scan = base.scanRawMessages(index, last);
      RawMessage raw;
      if (!scan->next(raw) || raw.index != index) {
        scan.reset();
      } else if (!prefilter.mayMatch(raw)) {
        readFully = false;
      }
    }
    bool matched = false;
    if (!readFully) {
      ++run_.examined;
      lastIndex_ = index;
      if (++passedOver % kQuickBetweenClocks == 0) {
        showProgress(index, false);
        if (aborted()) return AreaEnd::Stopped;
      }
      ++index;
      continue;
    }
    showProgress(index, false);
    if (base.selectMessage(index)) {
      if (base.readMessage(mode)) {
        ++run_.examined;
        MessageHeader& h = base.header();
        if (mode == kReadText) translateForTest(h);
        matched = messageMatches(h);
      }
      base.header().clear();
      base.releaseMessage();
    }
    bool removed = false;
    if (matched) {
      ++run_.found;
      bool stop = false;
      removed = act(area, base, index, stop);
      if (stop) return options_.action == search_action::kShow ? AreaEnd::Shown : AreaEnd::Stopped;
      // A change of the base ends the scan; it starts again where the run
      // goes on.
      if (options_.action != search_action::kMark) scan.reset();
    }
    if (aborted()) return AreaEnd::Stopped;
    if (backward) {
      --index;
    } else if (removed) {
      // The following messages moved down: the same index comes again.
      --last;
    } else {
      ++index;
    }
  }
  return AreaEnd::Done;
}

bool SearchPass::act(AreaRecord& area, MessageBase& base, uint32_t index, bool& stop) {
  const uint32_t number = base.indexToNumber(index);
  switch (options_.action) {
    case search_action::kShow: {
      if (&area != readerArea_) {
        const int areaIndex = findAreaRecord(&area);
        if (areaIndex < 0 || !reader_.switchToArea(areaIndex, index)) {
          stop = true;
          return false;
        }
      }
      area.currentMessage = index;
      reader_.setCurrentIndex(index);
      reader_.searchMode = true;
      stop = true;
      return false;
    }
    case search_action::kMark:
      addMark(area, number);
      return false;
    case search_action::kDelete: {
      TransferFailure failure;
      if (!deleteMessageClosingChain(base, index, failure)) return false;
      if (isMarked(area, number)) toggleMark(area, number);
      return true;
    }
    case search_action::kCopy:
    case search_action::kMove: {
      TransferFailure failure;
      const bool move = options_.action == search_action::kMove;
      const bool ok = move ? moveMessage(base, index, *target_, failure)
                           : copyMessage(base, index, *target_, failure);
      if (!ok) {
        reportFailure(failure.inTarget ? targetArea_->tag : area.tag, failure);
        // A target that cannot be written takes no further copies.
        stop = failure.inTarget;
        return false;
      }
      if (move && isMarked(area, number)) toggleMark(area, number);
      return move;
    }
    default:
      return false;
  }
}

void SearchPass::showProgress(uint32_t index, bool force) {
  lastIndex_ = index;
  const Clock::time_point now = Clock::now();
  if (!force && now - lastDraw_ < kDrawEvery) return;
  lastDraw_ = now;
  window_->showMessage(index, run_.found, run_.examined);
}

bool SearchPass::aborted() {
  const Clock::time_point now = Clock::now();
  if (now - lastAsk_ < kAskEvery) return false;
  lastAsk_ = now;
  return userAborted();
}

}  // namespace

SearchRun& searchRun() {
  static SearchRun run;
  return run;
}

bool matchEntry(std::string_view text, const SearchEntry& entry) {
  const bool negate = (entry.flags & search_flag::kNegate) != 0;
  const bool caseMatters = (entry.flags & search_flag::kCase) != 0;
  const bool wholeWord = (entry.flags & search_flag::kWholeWord) != 0;
  bool found = false;
  if (searchOptions().matchMode != match_mode::kWildcard || wholeWord) {
    found = containsPlain(text, entry.text, caseMatters, wholeWord);
    if (found) highlightText().assign(entry.text, 0, kMaxHighlightText);
  } else {
    const std::string pattern = "*" + entry.text + "*";
    found = caseMatters ? wildMatch(text, pattern) : wildMatchNoCase(text, pattern);
  }
  return found != negate;
}

void allowQuickTest(bool allowed) {
  quickTestFlag() = allowed;
}

void openSearchScreen(TMessageReader& reader) {
  reader.searchMode = false;
  searchOptions().backward = 0;
  if (editSearch() && hasGroups()) startSearch(reader);
}

void startSearch(TMessageReader& reader) {
  if (!hasGroups()) return;
  SearchRun& run = searchRun();
  run = SearchRun();
  run.readMode = needsText() ? kSearchReadsText : kSearchReadsHeader;
  const int16_t scope = searchOptions().scope;
  if (scope == search_scope::kCurrentArea) {
    if (reader.base() != nullptr && reader.base()->area() != nullptr) {
      run.areas.push_back(const_cast<AreaRecord*>(reader.base()->area()));
    }
  } else {
    AreaList& areas = areaList();
    for (int i = 0; i < areas.count(); ++i) {
      AreaRecord& area = areas.at(i);
      if (area.isSeparator()) continue;
      if (scope == search_scope::kTaggedAreas && (area.areaFlags & kAreaTagged) == 0) continue;
      run.areas.push_back(&area);
    }
  }
  runSearch(reader);
}

void runSearch(TMessageReader& reader) {
  SearchPass(reader).run();
}

void continueSearch(TMessageReader& reader, bool backward) {
  searchOptions().backward = backward ? 1 : 0;
  searchOptions().fromStart = 0;
  runSearch(reader);
}

void installSearchCommands() {
  setSearchCommands(SearchCommands{
      [](TMessageReader& reader) { openSearchScreen(reader); },
      [](TMessageReader& reader, bool backward) { continueSearch(reader, backward); }});
}

}  // namespace vt
