// The file names a message mentions, offered for a file request: every word
// that carries one of the configured file extensions after a dot, then
// "FILES" (the usual request for a node's file list).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "fido/text_line.h"
#include "ui/collection.h"

namespace vt {

// The longest name a candidate keeps: what a request entry holds.
inline constexpr size_t kMaxCandidateLength = 31;

// The name always offered last.
inline constexpr std::string_view kFileListRequest = "FILES";

// Appends the candidates of one line, in the order they stand. A word starts
// at a letter or digit and runs to a separator (; , = + < > | " ( ) [ ] blank
// \ /), a control byte or the line's end. At each dot inside a word the text
// from the dot on is compared with every extension over the extension's
// length, letter case ignored; at the first match the word up to the end of
// that extension is a candidate (cut to kMaxCandidateLength) and the scan
// goes on behind the word.
void addRequestCandidates(std::string_view line, const std::vector<std::string>& extensions,
                          TStringList& candidates);

// The candidates of every line, duplicates kept, then "FILES".
TStringList requestCandidates(const TextLineList& lines,
                              const std::vector<std::string>& extensions);

}  // namespace vt
