/*
 * Draws one message header into a five-row panel. Rows 0 to 3 hold the message line, sender,
 * addressee and subject, and row 4 holds a rule that carries the text size and key. draw clears
 * the rows and draws the rule first. It then shows one of three things: a placeholder when there
 * is no header, an error line for a header with a readError, or the four header rows in order. The
 * base supplies the area record, message count, reply summary and netmail kind, while the settings
 * and the area's profile decide which names count as the user's own.
 */
#include "reader/header_panel.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "base/colour_table.h"
#include "config/area_record.h"
#include "config/language.h"
#include "config/settings.h"
#include "fido/address.h"
#include "fido/area_kinds.h"
#include "fido/attributes.h"
#include "reader/marked_messages.h"
#include "reader/personal.h"
#include "reader/reply_summary.h"

namespace vt {
namespace {

constexpr int kTextColumn = 7;
constexpr int kAddressColumn = 38;
constexpr uint8_t kMarkGlyph = 0x10;

// Packs two colour attributes into one word, the highlight in the high byte, for text drawn with
// putCStr.
uint16_t attributePair(Colour normal, Colour highlight) {
  return static_cast<uint16_t>(colour(highlight) << 8 | colour(normal));
}

// The horizontal piece of a frame style.
uint8_t ruleGlyph(int style) {
  // Styles 1 and 2 each pick a rule glyph, and any other style draws the rule as blanks.
  switch (style) {
    case 1:
      return 0xC4;
    case 2:
      return 0xCD;
    default:
      return ' ';
  }
}

bool isNetmailArea(const MessageBase& base) {
  return base.areaKind() == kKindNetmail;
}

}  // namespace

std::string headerDateText(const BrokenDownTime& time) {
  const auto& months = settings().monthNames;
  // A month outside 0..11 is shown with the name of month 0. Day and year are taken modulo 100, so
  // year 2024 prints as 24.
  int month = time.month >= 0 && time.month < 12 ? time.month : 0;
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%2.2u %3.3s %2.2u", static_cast<unsigned>(time.day) % 100,
                months[static_cast<size_t>(month)].c_str(), static_cast<unsigned>(time.year) % 100);
  return buffer;
}

std::string headerTimeText(const BrokenDownTime& time) {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%2.2u:%2.2u:%2.2u", static_cast<unsigned>(time.hour) % 100,
                static_cast<unsigned>(time.minute) % 100, static_cast<unsigned>(time.second) % 100);
  return buffer;
}

THeaderPanel::THeaderPanel(const TRect& bounds, MessageBase* base) : TView(bounds), base_(base) {}

void THeaderPanel::clearRows(TCanvas& canvas) {
  // Only the first four rows are cleared here, because drawRule owns the last row.
  canvas.fillRect(0, 0, width, kRows - 1, ' ', colour(Colour::HeaderWindow));
}

void THeaderPanel::drawRule(TCanvas& canvas) {
  // With no header, the rule row becomes a blank strip in the title colour.
  if (header_ == nullptr) {
    canvas.fill(0, kRows - 1, width, ' ', colour(Colour::ReaderTitle));
    return;
  }
  canvas.fill(0, kRows - 1, width, ruleGlyph(colour(Colour::ReaderFrameStyle)),
              colour(Colour::ReaderBorder));
  // A header that failed to read shows a bare rule, without size and key.
  if (header_->readError != 0) return;
  canvas.putStr(13, kRows - 1,
                languageFormat(Text::HeaderSizeAndKey, {header_->textSize, header_->toKey}),
                colour(Colour::ReaderTitle));
}

void THeaderPanel::drawMessageLine(TCanvas& canvas) {
  const MessageHeader& h = *header_;
  const AreaRecord* area = base_ ? base_->area() : nullptr;
  uint8_t window = colour(Colour::HeaderWindow);
  canvas.putStr(1, 0, languageText(Text::HeaderLabelMessage), window);

  // A message being written is counted among the area's messages.
  uint32_t count = std::max(base_ ? base_->messageCount() : 0, h.index);
  std::string summary = base_ ? replyLinkSummary(*base_, h) : std::string();
  std::string line =
      languageFormat(Text::HeaderMessagePosition, {h.index, count, h.number, summary});
  // Only language text and numbers: the text's highlight switches may stay.
  size_t limit = width > kTextColumn + 1 ? static_cast<size_t>(width - kTextColumn - 1) : 0;
  if (line.size() > limit) {
    line.resize(limit);
    if (limit > 0) line.back() = static_cast<char>(kMarkGlyph);
  }
  // An unread message (timesRead 0) draws its numbers in the unread colour.
  Colour normal = h.timesRead != 0 ? Colour::HeaderNumber : Colour::HeaderNumberUnread;
  canvas.putCStr(kTextColumn, 0, line, attributePair(normal, Colour::HeaderNumber));

  std::string flags = attributeDisplayText(h.attributes);
  // The attribute flags are right-aligned so that they end at the panel's last column.
  canvas.putStr(width - static_cast<int>(flags.size()), 0, flags, colour(Colour::HeaderAttributes));

  if (area != nullptr) {
    // A bookmark on this message takes precedence over a mark. Both use column 6, just before the
    // text column.
    if (area->bookmark != 0 && area->bookmark == h.number)
      canvas.putStr(6, 0, "*", window);
    else if (isMarked(*area, h.number))
      canvas.fill(6, 0, 1, kMarkGlyph, window);
  }
}

void THeaderPanel::drawSender(TCanvas& canvas) {
  const MessageHeader& h = *header_;
  const AreaRecord* area = base_ ? base_->area() : nullptr;
  const SettingsProfile* profile = area ? area->profile : nullptr;
  canvas.putStr(1, 1, languageText(Text::HeaderLabelFrom), colour(Colour::HeaderWindow));
  bool mine = isPersonal(h.fromName, &h.origAddress, settings(), profile);
  uint8_t nameColour = colour(mine ? Colour::HeaderFromUser : Colour::HeaderFrom);
  uint8_t addressColour = colour(mine ? Colour::HeaderFromUser : Colour::HeaderOrigAddress);
  // Message text is drawn byte for byte as cell glyphs, never interpreted.
  int dateColumn = width - 19;
  // An internet sender replaces both name and address, and it is cut so that it ends one cell
  // before the date. With width 80, the date starts at 61 and the sender gets 53 cells.
  if (!h.internetFrom.empty()) {
    std::string_view from = h.internetFrom;
    int room = dateColumn - 1 - kTextColumn;
    if (room < 0) room = 0;
    if (from.size() > static_cast<size_t>(room)) from = from.substr(0, static_cast<size_t>(room));
    canvas.putStr(kTextColumn, 1, from, nameColour);
  } else {
    canvas.putStr(kTextColumn, 1, h.fromName, nameColour);
    // Blanking the cell before the address separates a name that runs up to it.
    canvas.fill(kAddressColumn - 1, 1, 1, ' ', colour(Colour::HeaderWindow));
    canvas.putStr(kAddressColumn, 1, formatAddress4D(h.origAddress), addressColour);
  }
  canvas.putStr(dateColumn, 1, headerDateText(h.dateWritten), colour(Colour::HeaderWritten));
  canvas.putStr(width - 9, 1, headerTimeText(h.dateWritten), colour(Colour::HeaderWritten));
}

void THeaderPanel::drawAddressee(TCanvas& canvas) {
  const MessageHeader& h = *header_;
  const AreaRecord* area = base_ ? base_->area() : nullptr;
  const SettingsProfile* profile = area ? area->profile : nullptr;
  // Only netmail shows a destination address and matches it against the user's addresses.
  // Elsewhere the addressee is matched by name alone.
  bool netmail = base_ != nullptr && isNetmailArea(*base_);
  canvas.putStr(1, 2, languageText(Text::HeaderLabelTo), colour(Colour::HeaderWindow));
  bool mine = isPersonal(h.toName, netmail ? &h.destAddress : nullptr, settings(), profile);
  uint8_t nameColour = colour(mine ? Colour::HeaderToUser : Colour::HeaderTo);
  uint8_t addressColour = colour(mine ? Colour::HeaderToUser : Colour::HeaderDestAddress);
  canvas.putStr(kTextColumn, 2, h.toName, nameColour);
  if (netmail) {
    canvas.fill(kAddressColumn - 1, 2, 1, ' ', colour(Colour::HeaderWindow));
    canvas.putStr(kAddressColumn, 2, formatAddress4D(h.destAddress), addressColour);
  }
  // An arrival date is shown only when the header has one and its day is not 0.
  if (h.hasArrivalDate && h.dateArrived.day != 0) {
    canvas.putStr(width - 19, 2, headerDateText(h.dateArrived), colour(Colour::HeaderArrived));
    canvas.putStr(width - 9, 2, headerTimeText(h.dateArrived), colour(Colour::HeaderArrived));
  }
}

void THeaderPanel::draw(TCanvas& canvas) {
  clearRows(canvas);
  drawRule(canvas);
  uint8_t window = colour(Colour::HeaderWindow);
  if (header_ == nullptr) {
    canvas.putStr(0, 1, languageText(Text::AreaHoldsNoMessages), window);
    return;
  }
  // The error text is followed by the header's index, for example "** <text> (12)".
  if (header_->readError != 0) {
    char buffer[200];
    std::snprintf(buffer, sizeof buffer, "** %s (%li)", errorText(header_->readError),
                  static_cast<long>(header_->index));
    canvas.putStr(1, 1, buffer, window);
    return;
  }
  drawMessageLine(canvas);
  drawSender(canvas);
  drawAddressee(canvas);
  canvas.putStr(1, 3, languageText(Text::HeaderLabelSubject), window);
  canvas.putStr(kTextColumn, 3, header_->subject, colour(Colour::HeaderSubject));
}

}  // namespace vt
