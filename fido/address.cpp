/*
 * Parses and prints FidoNet addresses. Parsing starts from a defaults record and overwrites only
 * the parts that the text supplies, judged by which separators (':', '/', '.') it contains.
 * parseFullAddress first skips leading non-digits and splits off an '@domain'. The formatters
 * build the 3D text and then append point and domain, dropping zone 0 and point 0. Comparisons
 * treat zone 0 as unknown, and mainAddress is the shared default that the two-argument overloads
 * read.
 */
#include "fido/address.h"

#include <cctype>

#include "base/text_helpers.h"

namespace vt {

namespace {

// Maximum address text that parseFullAddress reads.
constexpr size_t kMaxAddressText = 99;

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// Decimal conversion as addresses are read everywhere: optional white space,
// optional sign, digits up to the first non-digit; the result is kept in 16
// bits (the low 16 bits of the value, as a signed number).
int16_t readNumber(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  uint32_t value = 0;  // wraps; only the low 16 bits are kept
  for (; i < text.size() && isDigit(text[i]); ++i) {
    value = value * 10u + static_cast<uint32_t>(text[i] - '0');
  }
  if (negative) value = 0u - value;
  // Worked examples: "70000" keeps its low 16 bits, 4464; "40000" is 0x9C40, which reads as
  // -25536; "-1" becomes 0xFFFFFFFF, whose low bits give -1.
  return static_cast<int16_t>(static_cast<uint16_t>(value & 0xFFFFu));
}

// Text behind the first occurrence of c; empty view when c is absent.
std::string_view after(std::string_view text, char c) {
  size_t at = text.find(c);
  return at == std::string_view::npos ? std::string_view() : text.substr(at + 1);
}

}  // namespace

// A function-local static, created on the first call and kept for the life of the process; callers
// that change it change the defaults of every later two-argument parse.
FidoAddress& mainAddress() {
  static FidoAddress address;
  return address;
}

void parseAddress(FidoAddress& destination, std::string_view text, const FidoAddress& defaults) {
  destination.copy4D(defaults);
  // The point is reset rather than inherited, so a text without '.' names the node itself.
  destination.point = 0;

  bool zoneGiven = false;
  // Each part is read from the front of the remaining text, where readNumber stops at the
  // separator, and the text is then cut after that separator. Example with defaults 2:500/1.3:
  // "5/12" keeps zone 2, sets net 5 and node 12, and leaves point 0.
  if (text.find(':') != std::string_view::npos) {
    destination.zone = readNumber(text);
    text = after(text, ':');
    zoneGiven = true;
  }
  if (text.find('/') != std::string_view::npos) {
    destination.net = readNumber(text);
    text = after(text, '/');
  } else if (zoneGiven) {
    destination.net = readNumber(text);
  }
  if (text.find('.') != std::string_view::npos) {
    // A leading '.', as in ".4", keeps the default node and sets only the point; text cannot be
    // empty here because '.' was found.
    if (text.front() != '.') destination.node = readNumber(text);
    destination.point = readNumber(after(text, '.'));
  } else if (!text.empty()) {
    destination.node = readNumber(text);
  }
}

void parseAddress(FidoAddress& destination, std::string_view text) {
  FidoAddress defaults = mainAddress();
  parseAddress(destination, text, defaults);
}

void parseFullAddress(FidoAddress& destination, std::string_view text,
                      const FidoAddress& defaults) {
  FidoAddress defaultsCopy = defaults;  // destination and defaults may be one record
  // Clearing the destination drops its old domain, so a text without '@' ends with an empty
  // domain.
  destination = FidoAddress();
  size_t start = 0;
  while (start < text.size() && !isDigit(text[start])) ++start;
  std::string_view work = text.substr(start).substr(0, kMaxAddressText);
  size_t at = work.find('@');
  if (at != std::string_view::npos) {
    destination.domain = std::string(work.substr(at + 1).substr(0, FidoAddress::kMaxDomain));
    work = work.substr(0, at);
  }
  parseAddress(destination, work, defaultsCopy);
}

void parseFullAddress(FidoAddress& destination, std::string_view text) {
  parseFullAddress(destination, text, mainAddress());
}

std::string zonePrefix(int16_t zone) {
  return zone == 0 ? std::string() : std::to_string(zone) + ":";
}

std::string pointSuffix(int16_t point) {
  return point == 0 ? std::string() : "." + std::to_string(point);
}

std::string formatAddress3D(const FidoAddress& address) {
  return zonePrefix(address.zone) + std::to_string(address.net) + "/" +
         std::to_string(address.node);
}

std::string formatAddress4D(const FidoAddress& address) {
  return formatAddress3D(address) + pointSuffix(address.point);
}

std::string formatAddress5D(const FidoAddress& address) {
  std::string text = formatAddress4D(address);
  if (!address.domain.empty()) text += "@" + address.domain;
  return text;
}

bool sameAddress4D(const FidoAddress* a, const FidoAddress* b) {
  return a != nullptr && b != nullptr && sameAddress4D(*a, *b);
}

bool sameAddress4D(const FidoAddress& a, const FidoAddress& b) {
  return a.zone != 0 && b.zone != 0 && a.zone == b.zone && a.net == b.net && a.node == b.node &&
         a.point == b.point;
}

bool sameAddress5D(const FidoAddress* a, const FidoAddress* b) {
  return a != nullptr && b != nullptr && sameAddress5D(*a, *b);
}

bool sameAddress5D(const FidoAddress& a, const FidoAddress& b) {
  return sameAddress4D(a, b) && a.domain == b.domain;
}

bool isFullAddressText(std::string_view text) {
  if (text.empty() || !isDigit(text.front())) return false;
  if (text.find(':') == std::string_view::npos || text.find('/') == std::string_view::npos) {
    return false;
  }
  // readNumber stops at the separator, so "2:5/12" passes on zone 2 and net 5, while "2:0/1" fails
  // on its zero net.
  return readNumber(text) != 0 && readNumber(after(text, ':')) != 0;
}

// Scans left to right: an '@' before any ASCII letter means an address ("2:5/1@fidonet"), a letter
// first means a name, and a text with neither, the empty text included, counts as an address.
bool looksLikeAddress(std::string_view text) {
  for (char c : text) {
    if (c == '@') return true;
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return false;
  }
  return true;
}

bool matchAkaPattern(FidoAddress& result, const FidoAddress& candidate, const FidoAddress& fallback,
                     const std::vector<AkaPattern>& patterns) {
  for (const AkaPattern& entry : patterns) {
    // The text form is chosen per pattern, so only patterns containing '@' can see the candidate's
    // domain.
    bool withDomain = entry.pattern.find('@') != std::string::npos;
    std::string text = withDomain ? formatAddress5D(candidate) : formatAddress4D(candidate);
    if (wildMatch(text, entry.pattern)) {
      result = entry.address;
      return true;
    }
  }
  FidoAddress fallbackCopy = fallback;
  // result is written on both paths, so callers can use it whatever the answer.
  result = fallbackCopy;
  return false;
}

std::string normalizeAddressText(std::string_view input, const FidoAddress& defaults) {
  // The fresh record starts from defaults and has no domain; for example, "12" with defaults 2:5/1
  // gives "2:5/12".
  FidoAddress address;
  parseAddress(address, input, defaults);
  return formatAddress4D(address);
}

}  // namespace vt
