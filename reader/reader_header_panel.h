// The panel over the reader's first rows that shows the header of the
// message on show. The reader draws through this small interface so that the
// message list's fuller panel can stand in for the plain one here.
#pragma once

#include <memory>

#include "fido/message_header.h"
#include "ui/rect.h"
#include "ui/screen.h"
#include "ui/view.h"

namespace vt {

class MessageBase;

class ReaderHeaderPanel {
 public:
  virtual ~ReaderHeaderPanel() = default;
  // The base whose messages the panel shows (the reader may move to another
  // area's base).
  virtual void setBase(MessageBase* base) = 0;
  // The header on show; null for none (an empty area).
  virtual void setHeader(const MessageHeader* header) = 0;
  virtual void drawView() = 0;
};

// The plain panel: message position, sender (the Internet sender when the
// message has one), recipient and subject on rows 0-3, a rule on row 4.
// Every text of the header is drawn byte for byte as cell glyphs.
class TPlainHeaderPanel : public TSavedView, public ReaderHeaderPanel {
 public:
  TPlainHeaderPanel(const TRect& bounds, MessageBase* base);

  void setBase(MessageBase* base) override { base_ = base; }
  void setHeader(const MessageHeader* header) override { header_ = header; }
  void draw(TCanvas& canvas) override;
  void drawView() override { TSavedView::drawView(); }
  void screenResized() override { setCorners(0, 0, screenWidth() - 1, 3); }

 private:
  MessageBase* base_;
  const MessageHeader* header_ = nullptr;
};

}  // namespace vt
