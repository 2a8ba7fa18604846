// The template tokens: their names in matching order and their values, taken
// from the compose record of the message being written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vt {

struct ComposeRecord;

enum class TemplateToken : uint8_t {
  CurrentDate,
  CurrentTime,
  CurrentAreaDescription,
  CurrentAreaTag,
  Subject,
  SenderAddress,
  SenderFirstName,
  SenderLastName,
  SenderName,
  OriginalRecipientAddress,
  OriginalRecipientFirstName,
  OriginalRecipientLastName,
  OriginalRecipientName,
  OriginalDate,
  OriginalTime,
  OriginalAreaDescription,
  OriginalAreaTag,
  OriginalSubject,
  OriginalSenderAddress,
  OriginalSenderFirstName,
  OriginalSenderLastName,
  OriginalSenderName,
  RecipientAddress,
  RecipientFirstName,
  RecipientLastName,
  RecipientName,
  LongProgramId,
  ShortProgramId,
  Origin,
  Os2Slash,
  Version,
  Tagline,
  Quote,    // the whole line becomes the quoted text
  Message,  // the whole line becomes the forwarded text
};

struct TemplateTokenName {
  std::string_view name;
  TemplateToken token;
};

// The tokens in the order they are tried: the first whose name the text at
// an @ starts with wins.
inline constexpr TemplateTokenName kTemplateTokens[] = {
    {"@cdate", TemplateToken::CurrentDate},
    {"@ctime", TemplateToken::CurrentTime},
    {"@cdesc", TemplateToken::CurrentAreaDescription},
    {"@cecho", TemplateToken::CurrentAreaTag},
    {"@subject", TemplateToken::Subject},
    {"@caddr", TemplateToken::SenderAddress},
    {"@cfname", TemplateToken::SenderFirstName},
    {"@clname", TemplateToken::SenderLastName},
    {"@cname", TemplateToken::SenderName},
    {"@daddr", TemplateToken::OriginalRecipientAddress},
    {"@dfname", TemplateToken::OriginalRecipientFirstName},
    {"@dlname", TemplateToken::OriginalRecipientLastName},
    {"@dname", TemplateToken::OriginalRecipientName},
    {"@odate", TemplateToken::OriginalDate},
    {"@otime", TemplateToken::OriginalTime},
    {"@odesc", TemplateToken::OriginalAreaDescription},
    {"@oecho", TemplateToken::OriginalAreaTag},
    {"@osubject", TemplateToken::OriginalSubject},
    {"@oaddr", TemplateToken::OriginalSenderAddress},
    {"@ofname", TemplateToken::OriginalSenderFirstName},
    {"@olname", TemplateToken::OriginalSenderLastName},
    {"@oname", TemplateToken::OriginalSenderName},
    {"@taddr", TemplateToken::RecipientAddress},
    {"@tfname", TemplateToken::RecipientFirstName},
    {"@tlname", TemplateToken::RecipientLastName},
    {"@tname", TemplateToken::RecipientName},
    {"@longpid", TemplateToken::LongProgramId},
    {"@pid", TemplateToken::ShortProgramId},
    {"@origin", TemplateToken::Origin},
    {"@os2slash", TemplateToken::Os2Slash},
    {"@version", TemplateToken::Version},
    {"@tagline", TemplateToken::Tagline},
    {"@quote", TemplateToken::Quote},
    {"@message", TemplateToken::Message},
};

// The token the text starts with (ASCII case ignored), the first in table
// order; its name's length goes to `length`. None when no name fits.
std::optional<TemplateToken> tokenAtStart(std::string_view text, size_t* length = nullptr);
// The token named exactly so (ASCII case ignored).
std::optional<TemplateToken> tokenNamed(std::string_view name);

// The token's value for the record; the empty text for @quote and @message,
// whose values are whole texts.
std::string tokenValue(TemplateToken token, const ComposeRecord& record);

// The text up to the first blank (all of it without one), and the text after
// the last blank (empty without one).
std::string_view firstName(std::string_view name);
std::string_view lastName(std::string_view name);

// The recipient's name: the recipient field, or the name part of the Internet
// recipient when there is one ("Name <address>", "address (Name)").
std::string recipientName(const ComposeRecord& record);

}  // namespace vt
