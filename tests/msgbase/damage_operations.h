// The operations the damage matrices run on a damaged area, with the vtbase
// command of each.
#pragma once

namespace vt::testing {

enum class Operation { List, Show, Post, Delete, Relink };

inline const char* operationName(Operation operation) {
  switch (operation) {
    case Operation::List:
      return "list";
    case Operation::Show:
      return "show";
    case Operation::Post:
      return "post";
    case Operation::Delete:
      return "delete";
    case Operation::Relink:
      return "relink";
  }
  return "?";
}

}  // namespace vt::testing
