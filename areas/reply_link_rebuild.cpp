#include "areas/reply_link_rebuild.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <unordered_map>
#include <vector>

#include "base/crc32.h"
#include "base/text_helpers.h"
#include "fido/reply_subject.h"
#include "msgbase/message_base.h"

namespace vt {

namespace {

constexpr uint32_t kNoCrc = 0xFFFFFFFFu;
// Answers the Squish method puts into the answered message's list.
constexpr size_t kSquishNotedAnswers = 10;

bool isBlank(char c) {
  return c == ' ' || c == '\t';
}

// Reads one message of the base for the rebuild; false when it cannot be
// selected or read (it is then skipped).
bool readAt(MessageBase& base, uint32_t index, uint32_t mode) {
  if (!base.selectMessage(index)) return false;
  if (!base.readMessage(mode)) {
    base.releaseMessage();
    return false;
  }
  return true;
}

bool rewriteAndRelease(MessageBase& base) {
  bool ok = base.rewriteHeader();
  base.releaseMessage();
  return ok;
}

// Runs the two passes with the progress display over 2 × count steps.
class Rebuild {
 public:
  Rebuild(MessageBase& base, RelinkProgress* progress, RelinkSummary* summary)
      : base_(base),
        progress_(progress != nullptr ? *progress : silent_),
        summary_(summary),
        count_(base.messageCount()) {
    if (summary_ != nullptr) *summary_ = RelinkSummary{count_, 0, 0};
    progress_.begin(Text::ScanningAreas, Text::LinkingReplies, 2 * count_);
  }
  ~Rebuild() { progress_.end(); }

  uint32_t count() const { return count_; }
  void step(uint32_t position) { progress_.advance(position); }
  void skipped() {
    if (summary_ != nullptr) ++summary_->skipped;
  }
  void linked() {
    if (summary_ != nullptr) ++summary_->linked;
  }
  MessageBase& base() { return base_; }
  MessageHeader& header() { return base_.header(); }

 private:
  RelinkProgress silent_;
  MessageBase& base_;
  RelinkProgress& progress_;
  RelinkSummary* summary_;
  uint32_t count_;
};

// Indices (ascending) by a CRC recorded for each of them.
std::unordered_map<uint32_t, std::vector<uint32_t>> groupByCrc(const std::vector<uint32_t>& crcs) {
  std::unordered_map<uint32_t, std::vector<uint32_t>> groups;
  for (uint32_t i = 1; i < crcs.size(); ++i) {
    if (crcs[i] != kNoCrc) groups[crcs[i]].push_back(i);
  }
  return groups;
}

// *.MSG and Hudson: the messages of one thread subject form a chain in index
// order, forward through the first reply entry and back through replyTo.
void bySubject(Rebuild& run) {
  MessageBase& base = run.base();
  const uint32_t n = run.count();
  std::vector<uint32_t> crcs(n + 1, kNoCrc);
  std::vector<bool> readable(n + 1, false);
  for (uint32_t i = 1; i <= n; ++i) {
    if (readAt(base, i, kReadHeader)) {
      MessageHeader& h = run.header();
      crcs[i] = crc32Update(kCrc32Start, threadSubject(h.subject));
      readable[i] = true;
      h.replyTo = 0;
      h.replies[0] = 0;
      if (!rewriteAndRelease(base)) run.skipped();
    } else {
      run.skipped();
    }
    run.step(i);
  }

  // One chain per subject; a message that joined a chain earlier in the pass
  // would only write the same links again.
  std::unordered_map<uint32_t, std::vector<uint32_t>> threads;
  for (uint32_t i = 1; i <= n; ++i) {
    if (readable[i]) threads[crcs[i]].push_back(i);
  }
  std::vector<bool> done(n + 1, false);
  for (uint32_t i = 1; i <= n; ++i) {
    if (readable[i] && !done[i]) {
      const std::vector<uint32_t>& chain = threads[crcs[i]];
      for (size_t k = 0; k + 1 < chain.size(); ++k) {
        uint32_t earlier = chain[k];
        uint32_t later = chain[k + 1];
        uint32_t earlierNumber = base.indexToNumber(earlier);
        uint32_t laterNumber = base.indexToNumber(later);
        if (readAt(base, earlier, kReadHeader)) {
          run.header().replies[0] = laterNumber;
          rewriteAndRelease(base);
        }
        if (readAt(base, later, kReadHeader)) {
          run.header().replyTo = earlierNumber;
          if (rewriteAndRelease(base)) run.linked();
        }
      }
      for (uint32_t member : chain) done[member] = true;
    }
    run.step(n + i);
  }
}

// The JAM links of a header as read: its first reply and its next-reply link.
uint32_t jamFirstReply(const MessageHeader& h) {
  return h.nextReplySlot == 1 ? 0 : h.replies[0];
}
uint32_t jamNextReply(const MessageHeader& h) {
  return (h.nextReplySlot >= 1 && h.nextReplySlot <= kReplySlots) ? h.replies[h.nextReplySlot - 1]
                                                                  : 0;
}
// Sets both links so that a header rewrite stores exactly these two.
void setJamLinks(MessageHeader& h, uint32_t firstReply, uint32_t nextReply) {
  h.replies.fill(0);
  h.replies[0] = firstReply;
  h.replies[1] = nextReply;
  h.nextReplySlot = 2;
}

// JAM: each answer points back at the message it answers; the answered
// message's first reply starts a chain of next-reply links through its
// answers in index order.
void byHeaderCrcs(Rebuild& run) {
  MessageBase& base = run.base();
  const uint32_t n = run.count();
  std::vector<uint32_t> msgIds(n + 1, kNoCrc);
  std::vector<uint32_t> replyIds(n + 1, kNoCrc);
  for (uint32_t i = 1; i <= n; ++i) {
    if (readAt(base, i, kReadHeader)) {
      MessageHeader& h = run.header();
      msgIds[i] = h.msgIdCrc;
      replyIds[i] = h.replyIdCrc;
      h.replyTo = 0;
      setJamLinks(h, 0, 0);
      if (!rewriteAndRelease(base)) run.skipped();
    } else {
      run.skipped();
    }
    run.step(i);
  }

  std::unordered_map<uint32_t, std::vector<uint32_t>> answers = groupByCrc(replyIds);
  for (uint32_t i = 1; i <= n; ++i) {
    auto found = msgIds[i] == kNoCrc ? answers.end() : answers.find(msgIds[i]);
    if (found != answers.end()) {
      const uint32_t number = base.indexToNumber(i);
      uint32_t last = i;
      for (uint32_t j : found->second) {
        if (j == i) continue;  // a message does not answer itself
        const uint32_t answerNumber = base.indexToNumber(j);
        if (!readAt(base, j, kReadHeader)) continue;
        run.header().replyTo = number;
        if (rewriteAndRelease(base)) run.linked();
        if (readAt(base, last, kReadHeader)) {
          MessageHeader& h = run.header();
          // A message that is itself an answer keeps its next-reply link when
          // it gets a first reply, and the reverse.
          if (last == i) {
            setJamLinks(h, answerNumber, jamNextReply(h));
          } else {
            setJamLinks(h, jamFirstReply(h), answerNumber);
          }
          rewriteAndRelease(base);
        }
        last = j;
      }
    }
    run.step(n + i);
  }
}

// The value of the first control line of the text with the prefix: the rest
// of the line after the prefix and any blanks, its line end included. None
// when the text has no such line.
bool findControlValue(const TextLineList& lines, std::string_view prefix, std::string_view& value) {
  for (const TextLine& line : lines) {
    std::string_view text(line.text);
    if (!startsWithNoCase(text, prefix)) continue;
    text.remove_prefix(prefix.size());
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    value = text;
    return true;
  }
  return false;
}

// Squish: each answer points back at the message it answers, which lists up
// to ten of its answers.
void byControlLines(Rebuild& run) {
  MessageBase& base = run.base();
  const uint32_t n = run.count();
  std::vector<uint32_t> msgIds(n + 1, kNoCrc);
  std::vector<uint32_t> replyIds(n + 1, kNoCrc);
  for (uint32_t i = 1; i <= n; ++i) {
    if (readAt(base, i, kReadText)) {
      MessageHeader& h = run.header();
      std::string_view value;
      if (findControlValue(h.bodyLines, "\x01MSGID:", value))
        msgIds[i] = crc32Update(kCrc32Start, value);
      if (findControlValue(h.bodyLines, "\x01REPLY:", value))
        replyIds[i] = crc32Update(kCrc32Start, value);
      h.replyTo = 0;
      h.replies.fill(0);
      if (!rewriteAndRelease(base)) run.skipped();
      h.bodyLines.clear();
    } else {
      run.skipped();
    }
    run.step(i);
  }

  std::unordered_map<uint32_t, std::vector<uint32_t>> answers = groupByCrc(replyIds);
  for (uint32_t i = 1; i <= n; ++i) {
    auto found = msgIds[i] == kNoCrc ? answers.end() : answers.find(msgIds[i]);
    if (found != answers.end()) {
      const uint32_t number = base.indexToNumber(i);
      std::vector<uint32_t> noted;
      for (uint32_t j : found->second) {
        if (j == i) continue;  // a message does not answer itself
        if (!readAt(base, j, kReadHeader)) continue;
        run.header().replyTo = number;
        if (rewriteAndRelease(base)) run.linked();
        if (noted.size() < kSquishNotedAnswers) noted.push_back(base.indexToNumber(j));
      }
      if (!noted.empty() && readAt(base, i, kReadHeader)) {
        MessageHeader& h = run.header();
        h.replies.fill(0);
        for (size_t k = 0; k < noted.size(); ++k) h.replies[k] = noted[k];
        rewriteAndRelease(base);
      }
    }
    run.step(n + i);
  }
}

}  // namespace

bool rebuildReplyLinks(MessageBase& base, RelinkProgress* progress, RelinkSummary* summary) {
  rebuildReplyLinks(base, base.relinkMethod(), progress, summary);
  return true;
}

void rebuildReplyLinks(MessageBase& base, RelinkMethod method, RelinkProgress* progress,
                       RelinkSummary* summary) {
  Rebuild run(base, progress, summary);
  switch (method) {
    case RelinkMethod::Subject:
      bySubject(run);
      break;
    case RelinkMethod::HeaderCrcs:
      byHeaderCrcs(run);
      break;
    case RelinkMethod::ControlLines:
      byControlLines(run);
      break;
  }
}

}  // namespace vt
