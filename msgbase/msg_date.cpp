/*
 * Converts between broken-down times and the 20-byte date text of a stored message header.
 * formatMsgDate writes "DD Mon YY  HH:MM:SS", clamping each number to two digits; parseMsgDate
 * splits the text into words, skips a leading weekday word, and reads day, month, year and an
 * optional clock.
 */
#include "msgbase/msg_date.h"

#include <cstdio>
#include <vector>

namespace vt {

namespace {

constexpr const char* kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}
bool isLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
char upper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Value of the leading digits of a word (at most four are used), 0 when none.
int32_t leadingNumber(std::string_view word) {
  int32_t value = 0;
  // At most four digits are taken, so the value cannot overflow; "12ab" gives 12 and "x" gives 0.
  for (size_t i = 0; i < word.size() && i < 4 && isDigit(word[i]); ++i) {
    value = value * 10 + (word[i] - '0');
  }
  return value;
}

int32_t monthOf(std::string_view word) {
  if (word.size() >= 3) {
    for (int32_t m = 0; m < 12; ++m) {
      const char* name = kMonths[m];
      if (upper(word[0]) == upper(name[0]) && upper(word[1]) == upper(name[1]) &&
          upper(word[2]) == upper(name[2])) {
        return m;
      }
    }
  }
  // A short or unknown word reads as January, the same as a real "Jan".
  return 0;
}

// Reads "HH:MM" or "HH:MM:SS".
void readClock(std::string_view word, BrokenDownTime& time) {
  time.hour = leadingNumber(word);
  size_t colon = word.find(':');
  // A missing colon leaves minute and second at the values parseMsgDate reset them to.
  if (colon == std::string_view::npos) return;
  word.remove_prefix(colon + 1);
  time.minute = leadingNumber(word);
  colon = word.find(':');
  if (colon == std::string_view::npos) return;
  word.remove_prefix(colon + 1);
  time.second = leadingNumber(word);
}

unsigned twoDigits(int32_t value, int32_t low, int32_t high) {
  // Keeps "%2.2u" to two digits: 150 prints as 99, and a negative value prints as 0.
  if (value < low) value = low;
  if (value > high) value = high;
  return static_cast<unsigned>(value);
}

}  // namespace

std::string formatMsgDate(const BrokenDownTime& time) {
  // An out-of-range month prints as "Jan" instead of indexing outside kMonths.
  int32_t month = (time.month >= 0 && time.month < 12) ? time.month : 0;
  int32_t year = time.year % 100;
  // C++ keeps the sign of %, so year -3 gives -3 here and is shifted to 97.
  if (year < 0) year += 100;
  char text[32];
  std::snprintf(text, sizeof text, "%2.2u %3.3s %2.2u  %2.2u:%2.2u:%2.2u",
                twoDigits(time.day, 0, 99), kMonths[month], static_cast<unsigned>(year),
                twoDigits(time.hour, 0, 99), twoDigits(time.minute, 0, 99),
                twoDigits(time.second, 0, 99));
  return text;
}

bool parseMsgDate(std::string_view text, BrokenDownTime& time) {
  size_t nul = text.find('\0');
  // The stored field may be NUL-padded; nothing after the first NUL is read.
  if (nul != std::string_view::npos) text = text.substr(0, nul);

  std::vector<std::string_view> words;
  size_t pos = 0;
  while (pos < text.size() && words.size() < 6) {
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
    size_t start = pos;
    while (pos < text.size() && text[pos] != ' ' && text[pos] != '\t') ++pos;
    if (pos > start) words.push_back(text.substr(start, pos - start));
  }

  time = BrokenDownTime();
  // The SEAdog form starts with the day of the week.
  size_t first = (!words.empty() && isLetter(words[0][0])) ? 1 : 0;
  // Day, month and year are all required; otherwise the time stays all-default and false is
  // returned.
  if (words.size() < first + 3) return false;
  time.day = leadingNumber(words[first]);
  time.month = monthOf(words[first + 1]);
  // A four-digit year such as 1995 is cut to 95.
  time.year = leadingNumber(words[first + 2]) % 100;
  if (words.size() > first + 3) readClock(words[first + 3], time);
  return true;
}

}  // namespace vt
