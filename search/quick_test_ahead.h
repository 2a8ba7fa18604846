// The quick test over the upper part of an area's range on a thread of its
// own, while the search goes through the lower part: the two halves of a big
// area are copied from the file and looked at on two processors at once.
// The thread works on a base of the area opened for it alone, so it shares
// nothing with the search but the test's needles; it is used only while
// nothing changes the base (marking and showing).
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "msgbase/message_base.h"
#include "search/body_prefilter.h"

namespace vt {

class QuickTestAhead {
 public:
  // Starts the test on [from, last] of the base given (created, not open).
  QuickTestAhead(std::unique_ptr<MessageBase> base, const BodyPrefilter& prefilter, uint32_t from,
                 uint32_t last);
  // Stops the thread where it is and waits for it.
  ~QuickTestAhead();
  QuickTestAhead(const QuickTestAhead&) = delete;
  QuickTestAhead& operator=(const QuickTestAhead&) = delete;

  uint32_t from() const { return from_; }
  // Waits at most `wait` for the test to end; true when it has.
  bool waitFor(std::chrono::milliseconds wait);
  // Once it has ended: false only when the message at the index (from ..
  // last) cannot match; true wherever the test could not tell.
  bool mayMatch(uint32_t index) const;

  // Areas with at least this many messages in the range are split (tests
  // lower it).
  static uint32_t& splitFrom();

 private:
  void work();

  std::unique_ptr<MessageBase> base_;
  const BodyPrefilter prefilter_;
  const uint32_t from_;
  const uint32_t last_;
  std::vector<uint8_t> mayMatch_;  // per index from from_; 1 may match
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::condition_variable ended_;
  bool done_ = false;
  std::thread worker_;
};

}  // namespace vt
