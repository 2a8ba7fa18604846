/*
 * Builds a short line of reply links for a header: "-N" for the parent's index, "+N N" for replies
 * before the link-on slot, then "*N" for that slot's reply. Message numbers become indices through
 * the base, and numbers with no index are dropped.
 */
#include "reader/reply_summary.h"

#include <cstdio>

namespace vt {
namespace {

// Appends the piece when the text, the piece and three more cells stay below
// the limit.
bool appendPiece(std::string& text, const std::string& piece) {
  // For example, text of 20 bytes plus a piece of 5 bytes fits only when 28 is below the limit.
  if (text.size() + piece.size() + 3 >= kReplySummaryLimit) return false;
  text += piece;
  return true;
}

std::string piece(const char* format, uint32_t index) {
  char buffer[24];
  std::snprintf(buffer, sizeof buffer, format, static_cast<unsigned long>(index));
  return buffer;
}

}  // namespace

std::string replyLinkSummary(MessageBase& base, const MessageHeader& header) {
  std::string text;
  if (header.replyTo != 0) {
    uint32_t index = base.numberToIndex(header.replyTo);
    if (index != 0) appendPiece(text, piece("-%lu ", index));
  }
  const size_t linkOn = header.nextReplySlot;  // 1 + position, 0 for none
  bool first = true;
  for (size_t i = 0; i < header.replies.size(); ++i) {
    uint32_t number = header.replies[i];
    if (number == 0) break;
    // nextReplySlot is 1-based here, so its slot and any slots after it are left for the '*'
    // piece.
    if (linkOn != 0 && i + 1 >= linkOn) break;
    bool repeated = false;
    for (size_t k = 0; k < i; ++k) repeated = repeated || header.replies[k] == number;
    // A number seen earlier in the list ends it.
    if (repeated) break;
    uint32_t index = base.numberToIndex(number);
    if (index == 0) continue;
    // Once a piece does not fit, the text is returned as it stands, without a '*' piece.
    if (!appendPiece(text, piece(first ? "+%lu " : "%lu ", index))) return text;
    first = false;
  }
  if (linkOn != 0 && linkOn <= header.replies.size()) {
    uint32_t index = base.numberToIndex(header.replies[linkOn - 1]);
    if (index != 0) appendPiece(text, piece("*%lu ", index));
  }
  return text;
}

}  // namespace vt
