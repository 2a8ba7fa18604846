// The setters that the keyword table (config/keywords.h) builds its handlers
// from: each stores a value of one kind into one member of the settings or of
// the profile being read, chosen by a pointer to that member.
#pragma once

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "config/config_reader.h"
#include "config/config_text.h"
#include "config/keywords.h"
#include "config/report.h"
#include "config/settings.h"
#include "fido/attributes.h"

namespace vt {

// What a keyword handler works on.
struct KeywordContext {
  ConfigReader& reader;
  const LineContext& where;
  Settings& settings;
  SettingsProfile& profile;  // the open profile, else the default one
};

// A value word and the setting it stands for.
template <typename T>
struct ChoiceWord {
  uint16_t word;
  T value;
};

// The lines of an @file (or <file) list, each filtered like a configuration
// line, or else the unquoted value, appended to list.
void appendListLines(const LineContext& where, const std::string& value,
                     std::vector<std::string>& list);
// Adds a tear-line, tagline or origin entry: @file names a file of lines
// (message 132 when it does not exist), anything else is the line itself.
void appendTextEntry(std::optional<std::vector<TextEntry>>& list, const std::string& value);
// Exactly two tokens, appended as a pair (message 25 otherwise).
void appendTextPair(const LineContext& where, const std::string& value,
                    std::vector<TextPair>& list);
// "bit name": the bit as B0..B15 or a power of two.
void setBitName(const LineContext& where, const std::string& value,
                std::array<std::string, 16>& names);
// "LPTn text": the text for printer port n (1..8).
void setPrinterString(const LineContext& where, const std::string& value,
                      std::array<std::string, 8>& strings);

namespace set {

template <typename Member>
struct MemberOf;
template <typename Owner, typename Type>
struct MemberOf<Type Owner::*> {
  using OwnerType = Owner;
};

// The member in the settings, or in the profile being read.
template <auto member>
auto& target(KeywordContext& context) {
  using Owner = typename MemberOf<decltype(member)>::OwnerType;
  if constexpr (std::is_same_v<Owner, Settings>) {
    return context.settings.*member;
  } else {
    static_assert(std::is_same_v<Owner, SettingsProfile>);
    return context.profile.*member;
  }
}

inline void ignore(KeywordContext&, const std::string&) {}

template <auto member>
void flag(KeywordContext& context, const std::string& value) {
  target<member>(context) = readFlag(value);
}

// A number; smaller values become the minimum.
template <auto member, int32_t minimum = INT32_MIN>
void number(KeywordContext& context, const std::string& value) {
  auto& setting = target<member>(context);
  setting =
      static_cast<std::remove_reference_t<decltype(setting)>>(std::max(readNumber(value), minimum));
}

template <auto member>
void text(KeywordContext& context, const std::string& value) {
  target<member>(context) = value;
}

template <auto member>
void unquoted(KeywordContext& context, const std::string& value) {
  target<member>(context) = unquote(value);
}

// A text with its environment references expanded.
template <auto member>
void expanded(KeywordContext& context, const std::string& value) {
  target<member>(context) = expandVariables(value);
}

template <auto member>
void path(KeywordContext& context, const std::string& value) {
  target<member>(context) = configuredPath(value);
}

// A path without its trailing separator.
template <auto member>
void directory(KeywordContext& context, const std::string& value) {
  target<member>(context) = configuredDirectory(value);
}

template <auto member>
void attributes(KeywordContext& context, const std::string& value) {
  target<member>(context) = readAttributes(value);
}

// One of the value words of `words`; message 24 for any other word.
template <auto member, const auto& words>
void choice(KeywordContext& context, const std::string& value) {
  uint16_t crc = wordCrc(value);
  for (const auto& entry : words) {
    if (entry.word == crc) {
      target<member>(context) = entry.value;
      return;
    }
  }
  badValue(context.where, value);
}

// Appends the unquoted value.
template <auto member>
void append(KeywordContext& context, const std::string& value) {
  target<member>(context).push_back(unquote(value));
}

// Area patterns, or the lines of an @file list.
template <auto member>
void patterns(KeywordContext& context, const std::string& value) {
  appendListLines(context.where, value, target<member>(context));
}

template <auto member>
void entries(KeywordContext& context, const std::string& value) {
  appendTextEntry(target<member>(context), value);
}

template <auto member>
void pairs(KeywordContext& context, const std::string& value) {
  appendTextPair(context.where, value, target<member>(context));
}

template <auto member>
void bitName(KeywordContext& context, const std::string& value) {
  setBitName(context.where, value, target<member>(context));
}

template <auto member>
void printerString(KeywordContext& context, const std::string& value) {
  setPrinterString(context.where, value, target<member>(context));
}

// A line reader of another part of the configuration (areas, colours).
template <void (*read)(const LineContext&, const std::string&)>
void line(KeywordContext& context, const std::string& value) {
  read(context.where, value);
}

}  // namespace set
}  // namespace vt
