#include "reader/marked_messages.h"

#include <algorithm>

namespace vt {

MarkedSet& markedSet(AreaRecord& area) {
  if (!area.markedSet) area.markedSet = std::make_unique<MarkedSet>();
  return *area.markedSet;
}

bool isMarked(const AreaRecord& area, uint32_t number) {
  if (!area.markedSet || number == 0) return false;
  const auto& numbers = area.markedSet->numbers;
  return std::binary_search(numbers.begin(), numbers.end(), number);
}

void addMark(AreaRecord& area, uint32_t number) {
  if (number == 0) return;
  auto& numbers = markedSet(area).numbers;
  auto place = std::lower_bound(numbers.begin(), numbers.end(), number);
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

}  // namespace vt
