// Test helper: a message base that only holds a current header and an area,
// for the tool macros and the header block.
#pragma once

#include <cstdint>

#include "config/area_record.h"
#include "msgbase/message_base.h"

namespace vt::testing {

// Gives header and macro code a MessageBase whose only state is the area passed to the
// constructor, the header it inherits and a fixed message count. Every storage call is stubbed:
// open succeeds, while locking, selecting, reading, writing, rewriting and deleting report
// failure, index lookups and lastRead return zero, relinking is by subject and the base never
// reports itself absent, so tested code can use only the header fields, area and count.
class HeaderOnlyBase : public MessageBase {
 public:
  explicit HeaderOnlyBase(const AreaRecord* area, uint32_t count = 0) : count_(count) {
    setArea(area);
  }
  bool lockBase(bool) override { return false; }
  bool open() override { return true; }
  void close() override {}
  uint32_t numberToIndex(uint32_t) override { return 0; }
  uint32_t indexToNumber(uint32_t) override { return 0; }
  bool selectMessage(uint32_t) override { return false; }
  bool releaseMessage() override { return false; }
  bool readMessage(uint32_t) override { return false; }
  bool writeMessage(bool) override { return false; }
  bool lockMessage() override { return false; }
  bool unlockMessage() override { return false; }
  bool rewriteHeader() override { return false; }
  bool deleteMessage() override { return false; }
  uint32_t messageCount() override { return count_; }
  uint32_t lastRead() override { return 0; }
  bool setLastRead(uint32_t) override { return false; }
  RelinkMethod relinkMethod() const override { return RelinkMethod::Subject; }
  bool baseAbsent() const override { return false; }

 private:
  uint32_t count_;
};

}  // namespace vt::testing
