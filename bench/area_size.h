// The number of messages of the large areas the base benchmarks build:
// 100,000, or what VT_BENCH_MESSAGES asks for (scripts/bench.sh --large
// sets 1,000,000).
#pragma once

#include <cstdlib>

namespace vt::bench {

inline int largeAreaMessages() {
  static const int messages = [] {
    const char* asked = std::getenv("VT_BENCH_MESSAGES");
    const long value = asked != nullptr ? std::strtol(asked, nullptr, 10) : 0;
    return value > 0 && value <= 5000000 ? static_cast<int>(value) : 100000;
  }();
  return messages;
}

}  // namespace vt::bench
