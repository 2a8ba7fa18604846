// Templates: the text every message written starts from. The template file's
// lines are filtered by the writing flags, their @ tokens replaced by values
// of the compose record, and the quoted or forwarded text put where the
// template says; the line with @position is where the cursor starts.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "fido/text_line.h"

namespace vt {

struct AreaRecord;
struct ComposeRecord;
struct SettingsProfile;

struct TemplateResult {
  TextLineList lines;  // the new text, in the editor's line form
  // The line that held @position, or none. When that is the first line of
  // the text, it is the empty line before it, which the editor's wrapper
  // joins with it (freeing the line itself).
  TextLine* cursorLine = nullptr;
};

// Expands the profile's template (or the built-in one when its file cannot be
// read). quoteText is the quoted text for @quote, messageText the forwarded
// text for @message; either may be null. Both are consumed.
TemplateResult expandTemplate(std::unique_ptr<TextLineList> quoteText,
                              std::unique_ptr<TextLineList> messageText, uint32_t writingFlags,
                              const ComposeRecord& record, const SettingsProfile& profile);

}  // namespace vt
