/*
 * Reads configuration text line by line and hands each keyword to its handler from the keyword
 * table. The reader keeps the chain of open files and the profile being built as its own state.
 * Profile keywords go through beginProfile, addProfilePatterns and endProfile; each closed profile
 * moves into settings().profiles, and its patterns go into registrations_. includeFile recurses
 * into readConfigFile through the same reader.
 */
#include "config/config_reader.h"

#include <algorithm>

#include "base/file_access.h"
#include "base/keyword_crc.h"
#include "base/text_helpers.h"
#include "config/config_text.h"
#include "config/keyword_setters.h"
#include "config/keywords.h"
#include "config/platform_words.h"
#include "platform/directory.h"

namespace vt {

namespace {

// Takes at most 31 tokens, trims each and drops empty ones, so "a, , b" gives two patterns.
std::vector<std::string> profilePatterns(const std::string& value) {
  std::vector<std::string> patterns;
  for (const Token& token : splitTokens(value, 31)) {
    std::string pattern = trim(token.text);
    if (!pattern.empty()) patterns.push_back(pattern);
  }
  return patterns;
}

}  // namespace

ConfigReader::ConfigReader() = default;
ConfigReader::~ConfigReader() = default;

SettingsProfile& ConfigReader::profileTarget() {
  return openProfile_ ? *openProfile_ : defaultProfile();
}

void ConfigReader::beginProfile(const std::string& value) {
  if (openProfile_) endProfile();
  // The new profile copies the default one but empties its highlight rules, tear lines, taglines
  // and origins, so those lists are never inherited.
  openProfile_ = std::make_unique<SettingsProfile>(defaultProfile());
  openProfile_->highlightRules.clear();
  openProfile_->tearLines.reset();
  openProfile_->taglines.reset();
  openProfile_->origins.reset();
  openPatterns_.clear();
  std::string_view text = trimView(value);
  // A trimmed value ending in ':' opens the profile with no patterns; later addProfilePatterns
  // calls supply them.
  if (!text.empty() && text.back() != ':') openPatterns_ = profilePatterns(value);
}

void ConfigReader::addProfilePatterns(const std::string& value) {
  if (!openProfile_) return;
  for (std::string& pattern : profilePatterns(value)) openPatterns_.push_back(std::move(pattern));
}

bool ConfigReader::endProfile() {
  if (!openProfile_) return false;
  Settings& s = settings();
  // Ownership moves into settings().profiles first, and the registration keeps a raw pointer to
  // the profile that vector now owns.
  s.profiles.push_back(std::move(openProfile_));
  registrations_.push_back({std::move(openPatterns_), s.profiles.back().get()});
  openPatterns_.clear();
  return true;
}

void ConfigReader::readConfigFile(const std::string& path) {
  FileOpenFailure failure;
  std::unique_ptr<File> file = openRegularFile(path, "rb", &failure);
  if (!file) {
    report(Text::CannotOpenFile, path, 0, {failure.describe(path)});
    return;
  }
  // The full name stays pushed while the file is read, so includeFile can refuse a file that
  // includes itself directly or through others.
  includeStack_.push_back(fullPath(path).value_or(path));
  std::string raw;
  int lineNumber = 0;
  bool skip = false;
  while (file->readLine(raw, kMaxConfigLine)) {
    ++lineNumber;
    if (isCommentLine(raw)) continue;
    std::string line = expandTabs(cutComment(raw));
    std::string keyword, value;
    if (!splitKeyword(line, keyword, value)) continue;
    if (equalsNoCase(keyword, "IF") || equalsNoCase(keyword, "ELIF") ||
        equalsNoCase(keyword, "ELSEIF")) {
      // Conditionals share one flag and do not nest: IF, ELIF and ELSEIF set it from the platform
      // word, ELSE and IGNORE invert it, and ENDIF clears it.
      skip = !platformWordTrue(value);
      continue;
    }
    if (equalsNoCase(keyword, "ELSE")) {
      skip = !skip;
      continue;
    }
    if (equalsNoCase(keyword, "ENDIF")) {
      skip = false;
      continue;
    }
    if (equalsNoCase(keyword, "IGNORE")) {
      skip = !skip;
      continue;
    }
    if (skip) continue;
    LineContext where{path, lineNumber, keyword};
    ReportLocation here(path, lineNumber);
    dispatch(where, value);
  }
  includeStack_.pop_back();
}

void ConfigReader::processLine(const std::string& file, int lineNumber, const std::string& raw) {
  if (isCommentLine(raw)) return;
  std::string line = expandTabs(cutComment(raw));
  std::string keyword, value;
  if (!splitKeyword(line, keyword, value)) return;
  ReportLocation here(file, lineNumber);
  dispatch(LineContext{file, lineNumber, keyword}, value);
}

void ConfigReader::dispatch(const LineContext& where, const std::string& value) {
  const KeywordEntry* entry = nullptr;
  char first = asciiUpper(where.keyword[0]);
  // Only first letters A and C to X are looked up; a keyword starting with B, Y, Z or a digit goes
  // straight to the unknown-keyword report.
  if (first == 'A' || (first >= 'C' && first <= 'X')) entry = findKeywordEntry(where.keyword);
  if (!entry) {
    report(Text::ConfigUnknownKeyword, where.file, where.line,
           {where.file, where.keyword, where.line});
    return;
  }
  KeywordContext context{*this, where, settings(), profileTarget()};
  entry->handler(context, value);
}

void ConfigReader::includeFile(const LineContext& where, const std::string& path) {
  std::string full = fullPath(path).value_or(path);
  bool cycle = std::find(includeStack_.begin(), includeStack_.end(), full) != includeStack_.end();
  // The stack holds the including chain, so with kMaxIncludeDepth at 16 an include is refused once
  // 17 files are open.
  if (cycle || static_cast<int>(includeStack_.size()) > kMaxIncludeDepth) {
    badValue(where, path);
    return;
  }
  readConfigFile(path);
}

}  // namespace vt
