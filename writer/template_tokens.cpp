/*
 * Finds template tokens at a position or by name by walking kTemplateTokens in order, and gives
 * each token its value from a ComposeRecord. Most values are a record field as text. Name parts
 * come from firstName and lastName, and the recipient values go through recipientName, which
 * prefers the name part of the Internet recipient. The sender address is the only value that is
 * parsed and formatted anew.
 */
#include "writer/template_tokens.h"

#include "base/text_helpers.h"
#include "base/version.h"
#include "fido/address.h"
#include "writer/compose_record.h"

namespace vt {
namespace {

// Blanks here are only spaces and tabs.
bool isBlank(char c) {
  return c == ' ' || c == '\t';
}

std::string_view trimBlanks(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

// The sender address as typed, read as an address and written back in 4D
// form; empty when nothing was typed.
std::string senderAddress(std::string_view text) {
  // Blank-only text counts as nothing typed, so no parse is tried on it.
  if (trimBlanks(text).empty()) return {};
  FidoAddress address;
  // The whole text goes to the parser untrimmed, and the result is written in 4D form whatever
  // form was typed.
  parseFullAddress(address, text);
  return formatAddress4D(address);
}

// The name part of an Internet address: "address (Name)" gives the text in
// parentheses, "Name <address>" (also with the name in double quotes) the
// text before the angle bracket; any other address is taken whole.
std::string internetName(std::string_view address) {
  // The "(Name)" form is tried first and needs a ")" after the "(": "x (Some Name)" gives "Some
  // Name", trimmed.
  const size_t open = address.find('(');
  const size_t close = open == std::string_view::npos ? open : address.find(')', open + 1);
  if (close != std::string_view::npos) {
    return std::string(trimBlanks(address.substr(open + 1, close - open - 1)));
  }
  const size_t angle = address.find('<');
  // The "<" must not be the first character, and a ">" must follow it.
  if (angle != std::string_view::npos && angle > 0 &&
      address.find('>', angle + 1) != std::string_view::npos) {
    // The character just before "<" is dropped and the rest trimmed; then a leading double quote
    // goes and the name ends at the next one, so "\"Some Name\" <x>" gives "Some Name".
    std::string_view name = trimBlanks(address.substr(0, angle - 1));
    if (!name.empty() && name.front() == '"') name.remove_prefix(1);
    return std::string(name.substr(0, name.find('"')));
  }
  // Neither form: the address is taken as it is.
  return std::string(address);
}

}  // namespace

std::optional<TemplateToken> tokenAtStart(std::string_view text, size_t* length) {
  // Matching is by prefix, so the first table entry that the text starts with wins: "@cnamex"
  // gives @cname with length 6.
  for (const TemplateTokenName& entry : kTemplateTokens) {
    if (startsWithNoCase(text, entry.name)) {
      if (length != nullptr) *length = entry.name.size();
      return entry.token;
    }
  }
  return std::nullopt;
}

// Unlike tokenAtStart, the whole name must match.
std::optional<TemplateToken> tokenNamed(std::string_view name) {
  for (const TemplateTokenName& entry : kTemplateTokens) {
    if (equalsNoCase(name, entry.name)) return entry.token;
  }
  return std::nullopt;
}

std::string_view firstName(std::string_view name) {
  // Only a space splits: "A B C" gives "A" here and "C" from lastName, and a name without a space
  // is all first name with an empty last name.
  const size_t blank = name.find(' ');
  return blank == std::string_view::npos ? name : name.substr(0, blank);
}

std::string_view lastName(std::string_view name) {
  const size_t blank = name.rfind(' ');
  return blank == std::string_view::npos ? std::string_view() : name.substr(blank + 1);
}

// An empty Internet recipient means the recipient field is used as it is.
std::string recipientName(const ComposeRecord& record) {
  if (record.internetRecipient.empty()) return record.toName.str();
  return internetName(record.internetRecipient);
}

// The sender and original names read record fields directly; only the recipient tokens go through
// recipientName.
std::string tokenValue(TemplateToken token, const ComposeRecord& record) {
  using T = TemplateToken;
  switch (token) {
    case T::CurrentDate:
      return record.dateText.str();
    case T::CurrentTime:
      return record.timeText.str();
    case T::CurrentAreaDescription:
      return record.areaDescription.str();
    case T::CurrentAreaTag:
      return record.areaTag.str();
    case T::Subject:
      return record.subject.str();
    // The typed sender address, rewritten in 4D form.
    case T::SenderAddress:
      return senderAddress(record.fromAddress);
    case T::SenderFirstName:
      return std::string(firstName(record.fromName));
    case T::SenderLastName:
      return std::string(lastName(record.fromName));
    case T::SenderName:
      return record.fromName.str();
    case T::OriginalRecipientAddress:
      return record.origToAddress.str();
    case T::OriginalRecipientFirstName:
      return std::string(firstName(record.origToName));
    case T::OriginalRecipientLastName:
      return std::string(lastName(record.origToName));
    case T::OriginalRecipientName:
      return record.origToName.str();
    case T::OriginalDate:
      return record.origDateText.str();
    case T::OriginalTime:
      return record.origTimeText.str();
    case T::OriginalAreaDescription:
      return record.origAreaDescription.str();
    case T::OriginalAreaTag:
      return record.origAreaTag.str();
    case T::OriginalSubject:
      return record.origSubject.str();
    case T::OriginalSenderAddress:
      return record.origFromAddress.str();
    case T::OriginalSenderFirstName:
      return std::string(firstName(record.origFromName));
    case T::OriginalSenderLastName:
      return std::string(lastName(record.origFromName));
    case T::OriginalSenderName:
      return record.origFromName.str();
    case T::RecipientAddress:
      return record.toAddress.str();
    case T::RecipientFirstName:
      return std::string(firstName(recipientName(record)));
    case T::RecipientLastName:
      return std::string(lastName(recipientName(record)));
    case T::RecipientName:
      return recipientName(record);
    case T::LongProgramId:
      return record.tearlineText.str();
    case T::ShortProgramId:
      return kPidString;
    case T::Origin:
      return record.originText.str();
    // This token gives an empty string.
    case T::Os2Slash:
      return {};
    case T::Version:
      return kVersionNumber;
    case T::Tagline:
      return record.taglineText.str();
    case T::Quote:
    case T::Message:
      return {};
  }
  // Reached only for a value outside the enumerators.
  return {};
}

}  // namespace vt
