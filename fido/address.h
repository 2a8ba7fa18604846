// FidoNet addresses: the one record that headers, AKAs, nodelist keys and typed
// addresses share; parsing with defaults, 3D/4D/5D text, comparison.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vt {

struct FidoAddress {
  static constexpr size_t kMaxDomain = 59;

  int16_t zone = 0;  // 0: no zone known
  int16_t net = 0;
  int16_t node = 0;
  int16_t point = 0;   // 0: the node itself
  std::string domain;  // at most kMaxDomain characters; empty when none

  // Copies zone, net, node and point; the domain stays.
  void copy4D(const FidoAddress& from) {
    zone = from.zone;
    net = from.net;
    node = from.node;
    point = from.point;
  }
};

// The process-wide default address: all zeros until the configuration sets its
// 4D part from the first configured AKA.
FidoAddress& mainAddress();

// Reads a 2D/3D/4D address, missing parts from defaults (the point is never
// inherited). The destination's domain is left alone.
void parseAddress(FidoAddress& destination, std::string_view text, const FidoAddress& defaults);
void parseAddress(FidoAddress& destination, std::string_view text);

// Reads an address that may end in @domain, after skipping everything up to
// the first digit; the destination is cleared first. Address text beyond 99
// characters is cut; a domain beyond kMaxDomain characters is cut.
void parseFullAddress(FidoAddress& destination, std::string_view text, const FidoAddress& defaults);
void parseFullAddress(FidoAddress& destination, std::string_view text);

std::string zonePrefix(int16_t zone);    // "2:" or empty for zone 0
std::string pointSuffix(int16_t point);  // ".7" or empty for point 0
std::string formatAddress3D(const FidoAddress& address);
std::string formatAddress4D(const FidoAddress& address);
std::string formatAddress5D(const FidoAddress& address);

// Equal 4D parts with non-zero zones (an address with zone 0 equals nothing).
bool sameAddress4D(const FidoAddress* a, const FidoAddress* b);
bool sameAddress4D(const FidoAddress& a, const FidoAddress& b);
// sameAddress4D and the same domain, compared case-sensitively.
bool sameAddress5D(const FidoAddress* a, const FidoAddress* b);
bool sameAddress5D(const FidoAddress& a, const FidoAddress& b);

// Starts with a digit, has ':' and '/', non-zero zone and non-zero net.
bool isFullAddressText(std::string_view text);
// Tells an address typed into a name field from a name.
bool looksLikeAddress(std::string_view text);

// One pattern of the configuration's AKA match list and the address it selects.
struct AkaPattern {
  std::string pattern;
  FidoAddress address;
};

// First pattern that matches the candidate (5D text when the pattern holds '@',
// else 4D; case-sensitive wildcards) wins: its address goes to result, answer
// true. Otherwise result = fallback, answer false.
bool matchAkaPattern(FidoAddress& result, const FidoAddress& candidate, const FidoAddress& fallback,
                     const std::vector<AkaPattern>& patterns);

// Parses input against defaults and answers its 4D text.
std::string normalizeAddressText(std::string_view input, const FidoAddress& defaults);

}  // namespace vt
