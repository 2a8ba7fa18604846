// The keywords with a syntax of their own, and the value words of the choice
// keywords. The keyword table (config/keywords.h) names these handlers.
#pragma once

#include <cstdint>
#include <string>

#include "config/keyword_setters.h"
#include "config/keywords.h"
#include "config/settings.h"

namespace vt {

// Value words of the choice keywords.
inline constexpr ChoiceWord<EndOfAreaMode> kEndOfAreaWords[] = {
    {word::kNo, EndOfAreaMode::NoPrompt},
    {word::kYes, EndOfAreaMode::Prompt},
    {word::kScan, EndOfAreaMode::PromptAndRescan},
};
inline constexpr ChoiceWord<AnsweredNetmail> kAnsweredNetmailWords[] = {
    {word::kNo, AnsweredNetmail::Keep},
    {word::kYes, AnsweredNetmail::Delete},
    {word::kAsk, AnsweredNetmail::Ask},
};
inline constexpr ChoiceWord<CarbonCopyMode> kCarbonCopyWords[] = {
    {word::kNo, CarbonCopyMode::Ask},
    {word::kYes, CarbonCopyMode::Note},
    {word::kAsk, CarbonCopyMode::KeepLine},
};
inline constexpr ChoiceWord<MarkupMode> kMarkupWords[] = {
    {word::kIgnore, MarkupMode::Off},
    {word::kShow, MarkupMode::Colour},
    {word::kHide, MarkupMode::HideMarkers},
    {word::kSpace, MarkupMode::MarkersAsBlanks},
};
// The area list's view at start: all, tagged, with new mail, both.
inline constexpr ChoiceWord<uint8_t> kAreaListStyleWords[] = {
    {word::kAll, 1},
    {word::kTagged, 2},
    {word::kNewMail, 4},
    {word::kTaggedNewMail, 6},
};
// The highlight modes 0..4.
inline constexpr ChoiceWord<uint8_t> kHighlightModeWords[] = {
    {word::kShow, 0}, {word::kBlank, 1}, {word::kSkip, 2}, {word::kIgnore, 3}, {word::kNone, 4},
};

// Addresses and identities.
void readAddress(KeywordContext& context, const std::string& value);
void readAkaMatch(KeywordContext& context, const std::string& value);
void readUserName(KeywordContext& context, const std::string& value);
void readGateway(KeywordContext& context, const std::string& value);
void readAddressBookLine(KeywordContext& context, const std::string& value);
void readGatewayBookLine(KeywordContext& context, const std::string& value);
void readAddressBookFile(KeywordContext& context, const std::string& value);

// Areas and the area list.
void readAreaFile(KeywordContext& context, const std::string& value);
void readGroupOrder(KeywordContext& context, const std::string& value);
void readAreaSortMode(KeywordContext& context, const std::string& value);

// Files, programs and numbers with rules of their own.
void readInclude(KeywordContext& context, const std::string& value);
void readKeyBindingFile(KeywordContext& context, const std::string& value);
void readJamLogDirectory(KeywordContext& context, const std::string& value);
void readExternalEditor(KeywordContext& context, const std::string& value);
void readInternetHeaderWidth(KeywordContext& context, const std::string& value);
void readNodelist(KeywordContext& context, const std::string& value);
void readSemaphore(KeywordContext& context, const std::string& value);

// Lists with a syntax of their own.
void readFileExtensions(KeywordContext& context, const std::string& value);
void readMonthNames(KeywordContext& context, const std::string& value);
void readInvalidate(KeywordContext& context, const std::string& value);

// Highlight rules on the sender, the recipient or both: one to three parts
// separated by commas.
void addHighlightRule(KeywordContext& context, uint8_t kind, const std::string& value);
template <uint8_t kind>
void readHighlightRule(KeywordContext& context, const std::string& value) {
  addHighlightRule(context, kind, value);
}
// The subject rule: a name and an optional mode word.
void readSubjectHighlightRule(KeywordContext& context, const std::string& value);

// Profiles.
void readProfileBegin(KeywordContext& context, const std::string& value);
void readProfileMembers(KeywordContext& context, const std::string& value);
void readProfileEnd(KeywordContext& context, const std::string& value);

}  // namespace vt
