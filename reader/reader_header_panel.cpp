/*
 * Draws the plain header panel. Rows 0-3 are cleared in the window colour and row 4 gets a frame
 * rule. Then one of three things follows: a notice that the area is empty, a line naming the read
 * error and the index, or the position, sender, recipient and subject of the header last given by
 * setHeader. The base and the header are held only as pointers, so they must outlive any draw.
 */
#include "reader/reader_header_panel.h"

#include <string>

#include "base/colour_table.h"
#include "config/language.h"
#include "fido/address.h"
#include "msgbase/message_base.h"
#include "ui/frame.h"

namespace vt {
TPlainHeaderPanel::TPlainHeaderPanel(const TRect& bounds, MessageBase* base)
    : TSavedView(bounds), base_(base) {}

void TPlainHeaderPanel::draw(TCanvas& canvas) {
  const uint8_t window = colour(Colour::HeaderWindow);
  canvas.fillRect(0, 0, width, 4, ' ', window);
  canvas.fill(0, 4, width, frameChar(kTopEdge, colour(Colour::ReaderFrameStyle)),
              colour(Colour::ReaderBorder));
  // A null header stands for an area with no messages, so only the notice is drawn.
  if (header_ == nullptr) {
    canvas.putStr(0, 1, languageText(Text::AreaHoldsNoMessages), window);
    return;
  }
  if (header_->readError != 0) {
    canvas.putStr(1, 1,
                  "** " + std::string(errorText(header_->readError)) + " (" +
                      std::to_string(header_->index) + ")",
                  window);
    return;
  }
  const uint32_t count = base_ != nullptr ? base_->messageCount() : 0;
  canvas.putStr(1, 0, languageText(Text::HeaderLabelMessage), window);
  // For example, index 5 of 40 with message number 123 shows as "5 / 40 (#123)". A message never
  // read takes the unread colour.
  canvas.putStr(
      7, 0,
      std::to_string(header_->index) + " / " + std::to_string(count) + " (#" +
          std::to_string(header_->number) + ")",
      colour(header_->timesRead != 0 ? Colour::HeaderNumber : Colour::HeaderNumberUnread));
  canvas.putStr(1, 1, languageText(Text::HeaderLabelFrom), window);
  // An Internet sender is drawn instead of both the name and the 4D origin address.
  if (!header_->internetFrom.empty()) {
    canvas.putStr(7, 1, header_->internetFrom, colour(Colour::HeaderFrom));
  } else {
    canvas.putStr(7, 1, header_->fromName, colour(Colour::HeaderFrom));
    canvas.putStr(38, 1, formatAddress4D(header_->origAddress), colour(Colour::HeaderOrigAddress));
  }
  canvas.putStr(1, 2, languageText(Text::HeaderLabelTo), window);
  canvas.putStr(7, 2, header_->toName, colour(Colour::HeaderTo));
  canvas.putStr(1, 3, languageText(Text::HeaderLabelSubject), window);
  canvas.putStr(7, 3, header_->subject, colour(Colour::HeaderSubject));
}

}  // namespace vt
