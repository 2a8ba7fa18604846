// What reading a base's files costs by themselves, as `cat` reads them: every
// byte in 64 KiB pieces, page cache warm (the best of three passes). The base
// benchmarks report their time over this ("of_cat") and over their limit, a
// given multiple of it ("of_limit", 1 is the limit).
#pragma once

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace vt::bench {

inline double catSeconds(const std::vector<std::string>& files) {
  std::vector<char> buffer(64 * 1024);
  double best = 0;
  for (int pass = 0; pass < 3; ++pass) {
    const auto start = std::chrono::steady_clock::now();
    for (const std::string& name : files) {
      const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
      if (fd < 0) continue;
      while (::read(fd, buffer.data(), buffer.size()) > 0) {
      }
      ::close(fd);
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    best = pass == 0 ? seconds : std::min(best, seconds);
  }
  return best;
}

// Reports the wall time of one iteration over the cat time of the files and
// over the limit `timesCat` × that time.
inline void reportAgainstCat(benchmark::State& state, double secondsPerIteration,
                             const std::vector<std::string>& files, double timesCat) {
  const double cat = catSeconds(files);
  if (cat <= 0) return;
  state.counters["of_cat"] = secondsPerIteration / cat;
  state.counters["of_limit"] = secondsPerIteration / (cat * timesCat);
}

}  // namespace vt::bench
