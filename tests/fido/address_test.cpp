/*
 * Table-driven tests of the address helpers: parsing text against a default address, the 3D, 4D
 * and 5D text forms, comparison, recognising address text, AKA pattern matching and normalising.
 * Most parse cases start from an address prefilled with 9:9/9.9@keep, so any field the parser
 * failed to set would show in the result. MainAddressIsTheDefault replaces the shared
 * mainAddress() and puts it back at its end, so a later test sees the saved value only if that
 * last line runs.
 */
#include "fido/address.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

// Each part goes through static_cast<int16_t>, so a value outside -32768..32767 wraps rather than
// being rejected.
FidoAddress make(int zone, int net, int node, int point, std::string domain = "") {
  FidoAddress a;
  a.zone = static_cast<int16_t>(zone);
  a.net = static_cast<int16_t>(net);
  a.node = static_cast<int16_t>(node);
  a.point = static_cast<int16_t>(point);
  a.domain = std::move(domain);
  return a;
}

// For parseAddress cases the domain is cleared before formatting, so expected5D never carries a
// domain there.
struct ParseCase {
  const char* text;
  bool full;  // parseFullAddress instead of parseAddress
  const char* expected5D;
};

// Missing parts come from the defaults, but the point does not: "1234" gives 2:240/1234 with point
// 0, while ".9" keeps node 5 and sets point 9. Numbers are kept in 16 bits: 70000 - 65536 = 4464
// and 40000 - 65536 = -25536.
TEST(AddressParse, TableAgainstDefaults2_240_5_3) {
  const FidoAddress defaults = make(2, 240, 5, 3);
  const ParseCase cases[] = {
      {"1234", false, "2:240/1234"},
      {"241/7", false, "2:241/7"},
      {".9", false, "2:240/5.9"},
      {"3:10/20.1", false, "3:10/20.1"},
      {"", false, "2:240/5"},
      {"2:240/5.0", false, "2:240/5"},
      {"-1:2/3", false, "-1:2/3"},
      {"2:240", false, "2:240/240"},     // net and node from the same number
      {"  7/  8", false, "2:7/8"},       // white space before numbers
      {"2:240/5.", false, "2:240/5"},    // empty point
      {"70000:1/1", false, "4464:1/1"},  // kept in 16 bits
      {"40000:1/1", false, "-25536:1/1"},
      {"99999999999999999999:1/1", false, "-1:1/1"},  // wraps, never overflows
      {"abc", false, "2:240/0"},                      // a word reads as node 0
      {".9", true, "2:240/9"},                        // skips to the first digit
      {"Node 2:240/5", true, "2:240/5"},
      {"2:240/5@fidonet", true, "2:240/5@fidonet"},
      {"1:1/1.1@", true, "1:1/1.1"},
      {"", true, "2:240/5"},
      {"no digits at all", true, "2:240/5"},
      {"5@othernet", true, "2:240/5@othernet"},
  };
  for (const ParseCase& c : cases) {
    // Prefilled with 9s and the domain "keep", so each expected value proves the parser wrote that
    // field.
    FidoAddress a = make(9, 9, 9, 9, "keep");
    if (c.full) {
      // The full form skips text before the first digit ("Node 2:240/5") and reads an @domain; a
      // bare "@" leaves no domain.
      parseFullAddress(a, c.text, defaults);
      EXPECT_EQ(formatAddress5D(a), c.expected5D) << "full: " << c.text;
    } else {
      parseAddress(a, c.text, defaults);
      EXPECT_EQ(a.domain, "keep") << c.text;  // parseAddress leaves the domain
      a.domain.clear();
      EXPECT_EQ(formatAddress5D(a), c.expected5D) << c.text;
    }
  }
}

TEST(AddressParse, FullAddressCutsLongDomainAndLongText) {
  FidoAddress a;
  std::string domain(80, 'd');
  // An 80-character domain is cut down to FidoAddress::kMaxDomain characters.
  parseFullAddress(a, "2:240/5@" + domain, make(0, 0, 0, 0));
  EXPECT_EQ(a.domain.size(), FidoAddress::kMaxDomain);

  // Only 99 characters of address text are read: a domain that starts beyond
  // them is not seen.
  std::string longText = "2:240/5" + std::string(200, ' ') + "@late";
  parseFullAddress(a, longText, make(0, 0, 0, 0));
  EXPECT_EQ(formatAddress5D(a), "2:240/5");

  // A huge input neither crashes nor reads past the text.
  std::string huge(100000, '9');
  // Only checks that 100000 digits neither crash nor read past the string; the result is not
  // compared.
  parseFullAddress(a, huge, make(1, 1, 1, 0));
  parseAddress(a, huge, make(1, 1, 1, 0));
}

TEST(AddressParse, DefaultsMayBeTheDestination) {
  FidoAddress a = make(2, 240, 5, 0, "fidonet");
  // The same object is both destination and defaults; the domain "fidonet" is dropped because the
  // text has no @ part.
  parseFullAddress(a, "7", a);
  EXPECT_EQ(formatAddress5D(a), "2:240/7");
}

TEST(AddressParse, MainAddressIsTheDefault) {
  FidoAddress saved = mainAddress();
  // The overloads without defaults read mainAddress(), so the test sets it to 2:5020/100 and
  // restores it at the end.
  mainAddress() = make(2, 5020, 100, 0);
  FidoAddress a;
  parseAddress(a, "42");
  EXPECT_EQ(formatAddress4D(a), "2:5020/42");
  parseFullAddress(a, "x 1/2@dom");
  EXPECT_EQ(formatAddress5D(a), "2:1/2@dom");
  mainAddress() = saved;
}

// Zone 0 is left out of every form, the point appears only in 4D and 5D, the domain only in 5D;
// -32768 makes the longest prefix and suffix, 7 characters each.
TEST(AddressFormat, Forms) {
  struct Case {
    FidoAddress address;
    const char* d3;
    const char* d4;
    const char* d5;
  } cases[] = {
      {make(0, 240, 5, 0), "240/5", "240/5", "240/5"},
      {make(2, 240, 5, 0), "2:240/5", "2:240/5", "2:240/5"},
      {make(2, 240, 5, 7), "2:240/5", "2:240/5.7", "2:240/5.7"},
      {make(2, 240, 5, 7, "fidonet"), "2:240/5", "2:240/5.7", "2:240/5.7@fidonet"},
      {make(-32768, -32768, -32768, -32768), "-32768:-32768/-32768", "-32768:-32768/-32768.-32768",
       "-32768:-32768/-32768.-32768"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(formatAddress3D(c.address), c.d3);
    EXPECT_EQ(formatAddress4D(c.address), c.d4);
    EXPECT_EQ(formatAddress5D(c.address), c.d5);
  }
  EXPECT_EQ(zonePrefix(0), "");
  EXPECT_EQ(zonePrefix(-32768).size(), 7u);
  EXPECT_EQ(pointSuffix(0), "");
  EXPECT_EQ(pointSuffix(-32768).size(), 7u);
}

TEST(AddressCompare, SameAddress) {
  FidoAddress noZone = make(0, 240, 5, 0);
  FidoAddress copy = noZone;
  // An address with zone 0 never equals anything, not even its own copy, and a null pointer
  // compares unequal.
  EXPECT_FALSE(sameAddress4D(noZone, copy));
  EXPECT_FALSE(sameAddress4D(&noZone, nullptr));
  EXPECT_TRUE(sameAddress4D(make(2, 240, 5, 1), make(2, 240, 5, 1, "x")));
  EXPECT_FALSE(sameAddress4D(make(2, 240, 5, 1), make(2, 240, 5, 2)));
  EXPECT_TRUE(sameAddress5D(make(2, 240, 5, 0), make(2, 240, 5, 0)));
  EXPECT_TRUE(sameAddress5D(make(2, 240, 5, 0, "fidonet"), make(2, 240, 5, 0, "fidonet")));
  // 4D comparison ignores the domain; 5D comparison treats domains case-sensitively.
  EXPECT_FALSE(sameAddress5D(make(2, 240, 5, 0, "fidonet"), make(2, 240, 5, 0, "FidoNet")));
}

// Full address text needs nonzero zone and net, all three parts and no leading space;
// looksLikeAddress also accepts partial forms and the empty string but not a name.
TEST(AddressText, Tests) {
  struct Case {
    const char* text;
    bool full;
    bool looks;
  } cases[] = {
      {"2:240/5", true, true},     {"0:240/5", false, true}, {"2:0/5", false, true},
      {"240/5", false, true},      {"2:240", false, true},   {"2:240/5@fidonet", true, true},
      {"Joe Sysop", false, false}, {"", false, true},        {" 2:240/5", false, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(isFullAddressText(c.text), c.full) << c.text;
    EXPECT_EQ(looksLikeAddress(c.text), c.looks) << c.text;
  }
}

TEST(AddressAka, FirstMatchingPatternWins) {
  std::vector<AkaPattern> patterns = {
      {"2:*", make(2, 240, 5, 0, "fidonet")},
      {"*", make(1, 1, 1, 0)},
  };
  FidoAddress result;
  FidoAddress fallback = make(3, 3, 3, 0);
  // The first pattern that matches gives the result and true is returned.
  EXPECT_TRUE(matchAkaPattern(result, make(2, 240, 5, 0), fallback, patterns));
  EXPECT_EQ(formatAddress5D(result), "2:240/5@fidonet");
  EXPECT_TRUE(matchAkaPattern(result, make(1, 1, 1, 0), fallback, patterns));
  EXPECT_EQ(formatAddress5D(result), "1:1/1");

  std::vector<AkaPattern> domainOnly = {{"*@fidonet", make(2, 2, 2, 0)}};
  // With no match the result becomes the fallback and false is returned; "*@fidonet" needs the
  // domain to be present.
  EXPECT_FALSE(matchAkaPattern(result, make(2, 240, 5, 0), fallback, domainOnly));
  EXPECT_EQ(formatAddress5D(result), "3:3/3");
  EXPECT_TRUE(matchAkaPattern(result, make(2, 240, 5, 0, "fidonet"), fallback, domainOnly));
}

TEST(AddressNormalize, RelativeToDefaults) {
  // Short forms are completed from the given address: "7" keeps zone and net, ".1" keeps the node
  // too.
  EXPECT_EQ(normalizeAddressText("7", make(2, 240, 5, 0)), "2:240/7");
  EXPECT_EQ(normalizeAddressText(".1", make(2, 240, 5, 0)), "2:240/5.1");
}

}  // namespace
}  // namespace vt
