// The date text of a *.MSG header: written in the FTS-0001 form
// "05 Jan 99  13:07:22"; read in that form and in the SEAdog form
// "Mon  5 Jan 99 13:07".
#pragma once

#include <string>
#include <string_view>

#include "fido/message_header.h"

namespace vt {

// 19 characters; the year is taken modulo 100, fields out of their range are
// brought into it so the text keeps its fixed width.
std::string formatMsgDate(const BrokenDownTime& time);

// Reads the date text (the stored field, up to its first NUL). Parts that are
// missing stay zero; a month name that is none of the twelve reads as
// January. Answers false when the text holds no day, month and year at all.
bool parseMsgDate(std::string_view text, BrokenDownTime& time);

}  // namespace vt
