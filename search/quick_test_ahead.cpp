/*
 * Runs the quick test over a range of messages on a worker thread that the constructor starts,
 * keeping one may-match byte per index. work fills the table, then sets done_ under the mutex and
 * signals ended_; waitFor waits on that, and mayMatch reads the table once the work has ended. The
 * destructor raises stop_, which ends the loop early, and then joins the thread.
 */
#include "search/quick_test_ahead.h"

#include <utility>

#include "msgbase/raw_message_scan.h"

namespace vt {

uint32_t& QuickTestAhead::splitFrom() {
  static uint32_t messages = 20000;
  return messages;
}

QuickTestAhead::QuickTestAhead(std::unique_ptr<MessageBase> base, const BodyPrefilter& prefilter,
                               uint32_t from, uint32_t last)
    : base_(std::move(base)),
      prefilter_(prefilter),
      from_(from),
      last_(last),
      mayMatch_(last >= from ? last - from + 1 : 0, 1) {
  worker_ = std::thread([this] { work(); });
}

QuickTestAhead::~QuickTestAhead() {
  stop_ = true;
  if (worker_.joinable()) worker_.join();
}

bool QuickTestAhead::waitFor(std::chrono::milliseconds wait) {
  std::unique_lock<std::mutex> lock(mutex_);
  return ended_.wait_for(lock, wait, [this] { return done_; });
}

bool QuickTestAhead::mayMatch(uint32_t index) const {
  if (index < from_ || index > last_) return true;
  return mayMatch_[index - from_] != 0;
}

void QuickTestAhead::work() {
  // What is not looked at stays "may match": the search reads it in full.
  if (base_ && base_->open()) {
    std::unique_ptr<RawMessageScan> scan = base_->scanRawMessages(from_, last_);
    RawMessage raw;
    // The index != 0 test ends the loop when ++index wraps past the largest value, as happens when
    // last_ is 0xFFFFFFFF.
    for (uint32_t index = from_; index <= last_ && index != 0 && !stop_; ++index) {
      // A scan that ends or skips an index stops the test; the indexes left keep their 1.
      if (!scan->next(raw) || raw.index != index) break;
      mayMatch_[index - from_] = prefilter_.mayMatch(raw) ? 1 : 0;
    }
    scan.reset();
    base_->close();
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    done_ = true;
  }
  ended_.notify_all();
}

}  // namespace vt
