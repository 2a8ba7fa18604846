/*
 * Produces a pseudo-random nodelist and a matching point list of a requested size. Every choice
 * comes from one mt19937 seeded by the caller, so the same seed gives the same text.
 * generateNodelists makes about a tenth of the entries points and the rest nodes. It draws a roll
 * per step that picks a new zone, region, host, comment or plain node line, and Generator
 * assembles each comma-separated line from fixed name tables. Points attach to random nodes, any
 * left over go under extra hosts at the end, and both texts end in CRLF lines and a 0x1A byte.
 */
#include "tests/support/nodelist_generator.h"

#include <array>
#include <random>

namespace vt::bench {

namespace {

constexpr std::array kGiven = {"John", "Jane",   "Peter", "Anna",    "Hans",   "Erika",  "Max",
                               "Lena", "Karl",   "Maria", "Thomas",  "Sabine", "Bruce",  "Olivia",
                               "Jack", "Stefan", "Franz", "Michael", "Andrea", "Ronald", "Kees",
                               "Ward", "Bob",    "Tom",   "Mark"};
constexpr std::array kFamily = {
    "Smith",    "Doe",      "Mueller", "Schmidt",  "Schneider", "Fischer",  "Weber",    "Meyer",
    "Wagner",   "Becker",   "Schulz",  "Hoffmann", "Jansen",    "de Vries", "van Dijk", "Bakker",
    "Visser",   "Smit",     "Brown",   "Wilson",   "Taylor",    "Johnson",  "Walker",   "Wright",
    "Robinson", "Thompson", "Garcia",  "Martinez", "Rossi",     "Russo"};
constexpr std::array kPlaces = {"Munich",  "Augsburg", "Berlin",  "Hamburg", "Amsterdam",
                                "Utrecht", "Vienna",   "Zurich",  "London",  "Leeds",
                                "Sydney",  "Perth",    "Toronto", "Boston",  "Moscow",
                                "Prague",  "Milan",    "Madrid",  "Oslo",    "Helsinki"};
constexpr std::array kWords = {"Sample", "Digital", "Mail",       "Echo",       "Alpine", "Harbour",
                               "Night",  "Owl",     "Crossroads", "Lighthouse", "Byte",   "Board",
                               "System", "Link",    "Gateway",    "Tower"};
constexpr std::array kFlags = {
    "CM,XA,V34,IBN",          "XA,V32B,V42B", "CM,XW,IBN,INA:f.example.net", "XA", "MO,IBN",
    "CM,XA,V34,V42B,IBN,ITN", "XX,V32T,U,ENC"};
constexpr std::array kSpeeds = {"300", "9600", "33600"};

class Generator {
 public:
  explicit Generator(uint32_t seed) : random_(seed) {}

  // Takes the raw 32-bit output modulo n; n must be non-zero.
  size_t pick(size_t n) { return static_cast<size_t>(random_() % n); }
  template <class Array>
  const char* any(const Array& items) {
    return items[pick(items.size())];
  }

  std::string underscored(std::string text) {
    for (char& c : text)
      if (c == ' ') c = '_';
    return text;
  }
  std::string sysop() { return underscored(std::string(any(kGiven)) + " " + any(kFamily)); }
  // Two words and a number from 0 to 99 joined by underscores, such as Night_Owl_42.
  std::string system() {
    return std::string(any(kWords)) + "_" + any(kWords) + "_" + std::to_string(pick(100));
  }
  // One draw in eight gives -Unpublished-. Otherwise the parts are a prefix from zone*10+1 to
  // zone*10+8 (zone 2 gives 21-28), then 20-99, then 100000-999999.
  std::string phone(int zone) {
    if (pick(8) == 0) return "-Unpublished-";
    return std::to_string(zone * 10 + 1 + static_cast<int>(pick(8))) + "-" +
           std::to_string(20 + pick(80)) + "-" + std::to_string(100000 + pick(900000));
  }
  // The fields are keyword, number, system, place, sysop, phone, speed and flags; an empty keyword
  // gives a plain node or point line.
  std::string line(const std::string& keyword, int number, int zone) {
    return keyword + "," + std::to_string(number) + "," + system() + "," + any(kPlaces) + "," +
           sysop() + "," + phone(zone) + "," + any(kSpeeds) + "," + any(kFlags) + "\r\n";
  }

 private:
  std::mt19937 random_;
};

}  // namespace

GeneratedLists generateNodelists(size_t entries, uint32_t seed) {
  Generator g(seed);
  GeneratedLists lists;
  // For example, entries 25 gives 2 points and 23 nodes.
  size_t points = entries / 10;
  size_t nodes = entries - points;
  lists.nodelist =
      ";A Generated nodelist for benchmarks and tests -- Day number 123 : 12345\r\n;A\r\n";
  lists.pointList = ";A Generated Points24 list\r\n";
  int zone = 0;
  int region = 0;
  int net = 0;
  int hostNet = 0;
  int node = 0;
  size_t pointNet = 0;
  // Comment lines do not raise nodeEntries, so the loop ends after exactly nodes entry lines.
  while (lists.nodeEntries < nodes) {
    size_t roll = g.pick(1000);
    // The first entry is always a zone. After that, rolls 0-1 of 1000 start a new zone and reset
    // region to zone*10, host nets to zone*100 and net to zone.
    if (lists.nodeEntries == 0 || roll < 2) {
      ++zone;
      region = zone * 10;
      hostNet = zone * 100;
      net = zone;
      node = 0;
      lists.nodelist += ";S\r\n;S Zone " + std::to_string(zone) + "\r\n;S\r\n";
      lists.nodelist += g.line("Zone", zone, zone);
      ++lists.nodeEntries;
      continue;
    }
    // Rolls 2-11 add a region whose number becomes the current net.
    if (roll < 12) {
      lists.nodelist += ";\r\n" + g.line("Region", ++region, zone);
      net = region;
      node = 0;
      ++lists.nodeEntries;
      continue;
    }
    // Rolls 12-59 add a host, numbered upward from zone*100+1.
    if (roll < 60) {
      net = ++hostNet;
      lists.nodelist += ";\r\n" + g.line("Host", net, zone);
      node = 0;
      ++lists.nodeEntries;
      continue;
    }
    // Rolls 60-69 add a comment that is not counted as an entry.
    if (roll < 70) {
      lists.nodelist += ";S a comment line inside the net\r\n";
      continue;
    }
    // Node numbers rise by 1-3 within a net, so they ascend with gaps.
    node += 1 + static_cast<int>(g.pick(3));
    // Seven of the eleven choices are empty, so most nodes are plain.
    static const char* const kinds[] = {"", "", "", "", "", "", "", "Hub", "Pvt", "Hold", "Down"};
    lists.nodelist += g.line(kinds[g.pick(std::size(kinds))], node, zone);
    ++lists.nodeEntries;
    // While points remain, one node in twenty gets a host line in the point list, addressed
    // zone:net/node with net 20001 upward. It is followed by 1-15 points numbered from 1.
    if (lists.pointEntries < points && g.pick(20) == 0) {
      // Some points for this node.
      lists.pointList += "Host," + std::to_string(20000 + ++pointNet) + "," + std::to_string(zone) +
                         ":" + std::to_string(net) + "/" + std::to_string(node) + "," +
                         g.any(kPlaces) + "," + g.sysop() + ",-Unpublished-,300,XA\r\n";
      size_t count = 1 + g.pick(15);
      for (size_t p = 1; p <= count && lists.pointEntries < points; ++p) {
        lists.pointList += g.line(g.pick(10) == 0 ? "Pvt" : "", static_cast<int>(p), zone);
        ++lists.pointEntries;
      }
    }
  }
  // Points of one more boss when the nodes did not take them all.
  int extraNet = 30000;
  // When the nodes did not take all the points, the rest go in blocks of up to 1000 under hosts
  // addressed 1:30000/1, 1:30001/1 and so on.
  while (lists.pointEntries < points) {
    lists.pointList +=
        "Host,30000,1:" + std::to_string(extraNet) + "/1,Perth,Bob_Walker,-Unpublished-,300,XA\r\n";
    for (int p = 1; p <= 1000 && lists.pointEntries < points; ++p) {
      lists.pointList += g.line("", p, 1);
      ++lists.pointEntries;
    }
    ++extraNet;
  }
  lists.nodelist += ";E End of the generated list\r\n\x1A";
  lists.pointList += "\x1A";
  return lists;
}

}  // namespace vt::bench
