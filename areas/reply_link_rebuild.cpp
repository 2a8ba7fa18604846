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

// The links every message should end with, worked out in memory from one
// pass of reads; a second pass writes only the messages whose stored links
// differ, so a rebuild of an area whose links hold writes nothing.
struct WantedLinks {
  explicit WantedLinks(uint32_t n)
      : readable(n + 1, false), replyTo(n + 1, 0), oldReplyTo(n + 1, 0) {}
  std::vector<bool> readable;
  std::vector<uint32_t> replyTo;     // the number answered (0: none)
  std::vector<uint32_t> oldReplyTo;  // as read
};

// Writes the messages whose links differ: `differs` tells from what was
// noted in the first pass whether a message may need writing, `matches`
// whether its header as read again holds the wanted links, `apply` sets
// them. Messages linked to what they answer count as linked.
template <typename Differs, typename Matches, typename Apply>
void writeChanged(Rebuild& run, const WantedLinks& wanted, Differs differs, Matches matches,
                  Apply apply) {
  MessageBase& base = run.base();
  const uint32_t n = run.count();
  for (uint32_t i = 1; i <= n; ++i) {
    if (wanted.readable[i]) {
      bool ok = true;
      if (differs(i)) {
        if (!readAt(base, i, kReadHeader)) {
          ok = false;
        } else if (!matches(run.header(), i)) {
          apply(run.header(), i);
          ok = rewriteAndRelease(base);
        } else {
          base.releaseMessage();
        }
      }
      if (!ok) {
        run.skipped();
      } else if (wanted.replyTo[i] != 0) {
        run.linked();
      }
    }
    run.step(n + i);
  }
}

// *.MSG and Hudson: the messages of one thread subject form a chain in index
// order, forward through the first reply entry and back through replyTo.
void bySubject(Rebuild& run) {
  MessageBase& base = run.base();
  const uint32_t n = run.count();
  WantedLinks wanted(n);
  std::vector<uint32_t> crcs(n + 1, kNoCrc);
  std::vector<uint32_t> next(n + 1, 0);
  std::vector<uint32_t> oldNext(n + 1, 0);
  for (uint32_t i = 1; i <= n; ++i) {
    if (readAt(base, i, kReadHeader)) {
      MessageHeader& h = run.header();
      crcs[i] = crc32Update(kCrc32Start, threadSubject(h.subject));
      wanted.readable[i] = true;
      wanted.oldReplyTo[i] = h.replyTo;
      oldNext[i] = h.replies[0];
      base.releaseMessage();
    } else {
      run.skipped();
    }
    run.step(i);
  }

  // One chain per subject.
  std::unordered_map<uint32_t, std::vector<uint32_t>> threads;
  for (uint32_t i = 1; i <= n; ++i) {
    if (wanted.readable[i]) threads[crcs[i]].push_back(i);
  }
  for (const auto& [crc, chain] : threads) {
    for (size_t k = 0; k + 1 < chain.size(); ++k) {
      next[chain[k]] = base.indexToNumber(chain[k + 1]);
      wanted.replyTo[chain[k + 1]] = base.indexToNumber(chain[k]);
    }
  }

  writeChanged(
      run, wanted,
      [&](uint32_t i) {
        return wanted.replyTo[i] != wanted.oldReplyTo[i] || next[i] != oldNext[i];
      },
      [&](const MessageHeader& h, uint32_t i) {
        return h.replyTo == wanted.replyTo[i] && h.replies[0] == next[i];
      },
      [&](MessageHeader& h, uint32_t i) {
        h.replyTo = wanted.replyTo[i];
        h.replies[0] = next[i];
      });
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
  WantedLinks wanted(n);
  std::vector<uint32_t> msgIds(n + 1, kNoCrc);
  std::vector<uint32_t> replyIds(n + 1, kNoCrc);
  std::vector<uint32_t> first(n + 1, 0);
  std::vector<uint32_t> next(n + 1, 0);
  std::vector<uint32_t> oldFirst(n + 1, 0);
  std::vector<uint32_t> oldNext(n + 1, 0);
  for (uint32_t i = 1; i <= n; ++i) {
    if (readAt(base, i, kReadHeader)) {
      MessageHeader& h = run.header();
      msgIds[i] = h.msgIdCrc;
      replyIds[i] = h.replyIdCrc;
      wanted.readable[i] = true;
      wanted.oldReplyTo[i] = h.replyTo;
      oldFirst[i] = jamFirstReply(h);
      oldNext[i] = jamNextReply(h);
      base.releaseMessage();
    } else {
      run.skipped();
    }
    run.step(i);
  }

  std::unordered_map<uint32_t, std::vector<uint32_t>> answers = groupByCrc(replyIds);
  for (uint32_t i = 1; i <= n; ++i) {
    auto found = msgIds[i] == kNoCrc ? answers.end() : answers.find(msgIds[i]);
    if (found == answers.end()) continue;
    const uint32_t number = base.indexToNumber(i);
    uint32_t last = i;
    for (uint32_t j : found->second) {
      if (j == i || !wanted.readable[j]) continue;  // a message does not answer itself
      const uint32_t answerNumber = base.indexToNumber(j);
      wanted.replyTo[j] = number;
      // A message that is itself an answer keeps its next-reply link when it
      // gets a first reply, and the reverse.
      (last == i ? first : next)[last] = answerNumber;
      last = j;
    }
  }

  writeChanged(
      run, wanted,
      [&](uint32_t i) {
        return wanted.replyTo[i] != wanted.oldReplyTo[i] || first[i] != oldFirst[i] ||
               next[i] != oldNext[i];
      },
      [&](const MessageHeader& h, uint32_t i) {
        return h.replyTo == wanted.replyTo[i] && jamFirstReply(h) == first[i] &&
               jamNextReply(h) == next[i];
      },
      [&](MessageHeader& h, uint32_t i) {
        h.replyTo = wanted.replyTo[i];
        setJamLinks(h, first[i], next[i]);
      });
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

bool anyReply(const MessageHeader& h) {
  return std::any_of(h.replies.begin(), h.replies.end(), [](uint32_t r) { return r != 0; });
}

// Squish: each answer points back at the message it answers, which lists up
// to ten of its answers.
void byControlLines(Rebuild& run) {
  MessageBase& base = run.base();
  const uint32_t n = run.count();
  WantedLinks wanted(n);
  std::vector<uint32_t> msgIds(n + 1, kNoCrc);
  std::vector<uint32_t> replyIds(n + 1, kNoCrc);
  std::vector<bool> hadReplies(n + 1, false);
  std::unordered_map<uint32_t, std::vector<uint32_t>> noted;  // by index
  for (uint32_t i = 1; i <= n; ++i) {
    if (readAt(base, i, kReadText)) {
      MessageHeader& h = run.header();
      std::string_view value;
      if (findControlValue(h.bodyLines, "\x01MSGID:", value))
        msgIds[i] = crc32Update(kCrc32Start, value);
      if (findControlValue(h.bodyLines, "\x01REPLY:", value))
        replyIds[i] = crc32Update(kCrc32Start, value);
      wanted.readable[i] = true;
      wanted.oldReplyTo[i] = h.replyTo;
      hadReplies[i] = anyReply(h);
      base.releaseMessage();
      h.bodyLines.clear();
    } else {
      run.skipped();
    }
    run.step(i);
  }

  std::unordered_map<uint32_t, std::vector<uint32_t>> answers = groupByCrc(replyIds);
  for (uint32_t i = 1; i <= n; ++i) {
    auto found = msgIds[i] == kNoCrc ? answers.end() : answers.find(msgIds[i]);
    if (found == answers.end()) continue;
    const uint32_t number = base.indexToNumber(i);
    for (uint32_t j : found->second) {
      if (j == i || !wanted.readable[j]) continue;  // a message does not answer itself
      wanted.replyTo[j] = number;
      std::vector<uint32_t>& list = noted[i];
      if (list.size() < kSquishNotedAnswers) list.push_back(base.indexToNumber(j));
    }
  }

  static const std::vector<uint32_t> kNone;
  auto notedOf = [&](uint32_t i) -> const std::vector<uint32_t>& {
    auto found = noted.find(i);
    return found != noted.end() ? found->second : kNone;
  };
  writeChanged(
      run, wanted,
      [&](uint32_t i) {
        return wanted.replyTo[i] != wanted.oldReplyTo[i] || hadReplies[i] || !notedOf(i).empty();
      },
      [&](const MessageHeader& h, uint32_t i) {
        const std::vector<uint32_t>& list = notedOf(i);
        if (h.replyTo != wanted.replyTo[i]) return false;
        for (size_t k = 0; k < h.replies.size(); ++k) {
          if (h.replies[k] != (k < list.size() ? list[k] : 0)) return false;
        }
        return true;
      },
      [&](MessageHeader& h, uint32_t i) {
        const std::vector<uint32_t>& list = notedOf(i);
        h.replyTo = wanted.replyTo[i];
        h.replies.fill(0);
        std::copy(list.begin(), list.end(), h.replies.begin());
      });
}

}  // namespace

bool rebuildReplyLinks(MessageBase& base, RelinkProgress* progress, RelinkSummary* summary) {
  rebuildReplyLinks(base, base.relinkMethod(), progress, summary);
  return true;
}

void rebuildReplyLinks(MessageBase& base, RelinkMethod method, RelinkProgress* progress,
                       RelinkSummary* summary) {
  // The base lock, where the format has one, is held for the whole rebuild:
  // each header write then goes without taking it again.
  const bool locked = base.holdForBatch(true);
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
  if (locked) base.holdForBatch(false);
}

}  // namespace vt
