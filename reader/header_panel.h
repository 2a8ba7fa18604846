// The panel of five rows that shows one message's header above the message
// list and the reader: the message line with its list position, reply links
// and attributes, sender, addressee and subject, and a rule under them.
#pragma once

#include <cstdint>

#include "fido/message_header.h"
#include "msgbase/message_base.h"
#include "ui/view.h"

namespace vt {

class THeaderPanel : public TView {
 public:
  static constexpr int kRows = 5;

  // Bound to an open base; the area record comes from the base.
  THeaderPanel(const TRect& bounds, MessageBase* base);

  // The base whose messages are shown (the reader moves between areas).
  void setBase(MessageBase* base) { base_ = base; }
  MessageBase* base() const { return base_; }
  // The header on show; null when there is no message (an empty area). A
  // header whose readError is not 0 shows the error line. The header must
  // outlive its time on show.
  void setHeader(const MessageHeader* header) { header_ = header; }
  const MessageHeader* header() const { return header_; }

  void draw(TCanvas& canvas) override;

 private:
  void drawRule(TCanvas& canvas);
  void drawMessageLine(TCanvas& canvas);
  void drawSender(TCanvas& canvas);
  void drawAddressee(TCanvas& canvas);
  void clearRows(TCanvas& canvas);

  MessageBase* base_ = nullptr;
  const MessageHeader* header_ = nullptr;
};

// "05 Jan 24" and "13:07:00": the date and time of a header as the panel and
// the lists write them.
std::string headerDateText(const BrokenDownTime& time);
std::string headerTimeText(const BrokenDownTime& time);

}  // namespace vt
