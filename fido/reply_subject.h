// Reply prefixes of subjects ("Re: ", "Re^3: ") and the subject used to match
// threads.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vt {

// "Re: " for a count of 1 or less, else "Re^<count>: ".
std::string replyPrefix(uint32_t count);

struct SplitSubject {
  std::string rest;    // the subject after its reply prefix
  uint32_t count = 0;  // 0: no prefix
};

// A subject beginning with "RE:" or "RE^<n>" up to a colon (any case) has the
// count 1 or n; the rest starts after the colon and one space after it.
// Other subjects come back whole with the count 0.
SplitSubject splitReplyPrefix(std::string_view subject);

// The subject for thread matching: one leading "Re:" or "Re^<n>:" (any case)
// and the white space after it dropped.
std::string threadSubject(std::string_view subject);

}  // namespace vt
