/*
 * Keeps an area's marked messages as a vector of message numbers, sorted ascending and without
 * duplicates, created on the area record the first time it is needed. Every lookup and insert uses
 * binary search to keep that order. Number 0 is never stored and never counts as marked. The bulk
 * markers map base indices to numbers and add them one by one, so earlier marks stay and repeats
 * are ignored.
 */
#include "reader/marked_messages.h"

#include <algorithm>

#include "config/language.h"
#include "reader/message_range_dialog.h"
#include "ui/message_box.h"
#include "ui/progress_window.h"
#include "ui/wait_box.h"

namespace vt {

MarkedSet& markedSet(AreaRecord& area) {
  if (!area.markedSet) area.markedSet = std::make_unique<MarkedSet>();
  return *area.markedSet;
}

bool isMarked(const AreaRecord& area, uint32_t number) {
  // With no set yet nothing is marked; a lookup never creates one.
  if (!area.markedSet || number == 0) return false;
  const auto& numbers = area.markedSet->numbers;
  return std::binary_search(numbers.begin(), numbers.end(), number);
}

void addMark(AreaRecord& area, uint32_t number) {
  if (number == 0) return;
  auto& numbers = markedSet(area).numbers;
  auto place = std::lower_bound(numbers.begin(), numbers.end(), number);
  // lower_bound gives the first number not below this one. Inserting there keeps the order, and an
  // equal number there means the message is marked already.
  if (place == numbers.end() || *place != number) numbers.insert(place, number);
}

bool toggleMark(AreaRecord& area, uint32_t number) {
  if (number == 0) return false;
  auto& numbers = markedSet(area).numbers;
  auto place = std::lower_bound(numbers.begin(), numbers.end(), number);
  if (place != numbers.end() && *place == number) {
    numbers.erase(place);
    return false;
  }
  numbers.insert(place, number);
  return true;
}

void clearMarks(AreaRecord& area) {
  if (area.markedSet) area.markedSet->numbers.clear();
}

size_t markCount(const AreaRecord& area) {
  return area.markedSet ? area.markedSet->numbers.size() : 0;
}

void markAllMessages(MessageBase& base, AreaRecord& area) {
  const uint32_t count = base.messageCount();
  auto& numbers = markedSet(area).numbers;
  // Reserves for the case where every message is new to the set.
  numbers.reserve(numbers.size() + count);
  showProgress();
  const std::string& text = languageText(Text::MarkingMessages);
  for (uint32_t index = 1; index <= count; ++index) {
    // Progress is drawn and Esc checked only on every tenth message, so a stop takes effect up to
    // nine messages late. A base of fewer than ten messages is never checked.
    if (index % 10 == 0) {
      updateProgress(index, count, text);
      if (userAborted()) break;
    }
    addMark(area, base.indexToNumber(index));
  }
  closeProgress();
}

void askAndMarkRange(MessageBase& base, AreaRecord& area, uint32_t from) {
  const uint32_t highest = base.messageCount();
  uint32_t to = highest;
  // A `from` beyond the count is lowered to the count before the dialog shows it.
  from = std::min(from, highest);
  if (!askMessageRange(from, to)) return;
  if (!validMessageRange(from, to, highest)) {
    messageBox(languageText(Text::InvalidMessageRange));
    return;
  }
  showWaitBox();
  // The range is in base indices, both ends included; each index is turned into its message number
  // for the set.
  for (uint32_t index = from; index <= to; ++index) addMark(area, base.indexToNumber(index));
  closeWaitBox();
}

}  // namespace vt
