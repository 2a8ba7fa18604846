// Fields of a St. Louis nodelist or point list line, taken by position:
// keyword, number, system name, location, sysop name, phone, speed, flags.
// Empty fields keep their place, so an empty system name stays empty.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vt {

enum NodelistField : size_t {
  kFieldKeyword = 0,
  kFieldNumber = 1,
  kFieldSystemName = 2,
  kFieldLocation = 3,
  kFieldSysop = 4,
  kFieldPhone = 5,
  kFieldSpeed = 6,
  kFieldFlags = 7,
};

// Splits at commas into at most maxFields fields; the last one holds the rest
// of the text, commas included. Each field is a view into text.
std::vector<std::string_view> splitNodelistFields(std::string_view text, size_t maxFields);

// Nodelists write blanks in names as underscores.
std::string underscoresToSpaces(std::string_view text);

}  // namespace vt
