/*
 * Builds the built-in key bindings by copying rows of (key, modifier, context, command) into the
 * shared table returned by bindingTable(), one entry per row, each running a single command with
 * no arguments. On builds other than Windows, a second small array is appended after the main one.
 * Nine digit entries come last, each holding two chained commands. Every call appends and nothing
 * is removed or replaced, so rows added later sit behind earlier entries for the same key and
 * context. defaultBindingCount reports the size of the main array alone.
 */
#include <iterator>
#include <string>
#include <utility>

#include "config/command_table.h"
#include "config/key_bindings.h"

namespace vt {
namespace {

// One compile-time row, so the table is built without any start-up code. context is a single
// character ('A', 'L', 'R' or 'E' in the rows below) that append copies unchanged into
// BindingEntry.context. command becomes the only command of its entry.
struct DefaultBinding {
  KeyCode key;
  // Holds one of the k...Modifier constants used in the rows. The digit entries added in
  // addDefaultBindings never set a modifier, so they keep the BindingEntry default.
  int modifier;
  char context;
  uint16_t command;
};

// The built-in bindings, in the order they are searched. A key listed twice
// in one context gives two entries; the first one answers.
// clang-format off
constexpr DefaultBinding kDefaultBindings[] = {
    {0x1C0D, kNoModifier, 'A', 0xF5A2},
    {0x4D00, kNoModifier, 'A', 0x75E5},
    {0x011B, kNoModifier, 'L', 0xFC0C},
    {0x1E00, kAltModifier, 'L', 0xFC0C},
    {0x1C0D, kNoModifier, 'L', 0x5938},
    {0x0023, kNoModifier, 'L', 0xBC25},
    {0x260C, kNoModifier, 'L', 0xFE9E},
    {0x011B, kNoModifier, 'R', 0x8458},
    {0x006C, kNoModifier, 'R', 0x8458},
    {0x2600, kAltModifier, 'R', 0x8458},
    {0x4300, kNoModifier, 'R', 0x8458},
    {0x0023, kNoModifier, 'R', 0x59C4},
    {0x1E00, kAltModifier, 'A', 0x184C},
    {0x011B, kNoModifier, 'A', 0x477E},
    {0x2D00, kAltModifier, 'A', 0x477E},
    {0x6B00, kAltModifier, 'A', 0x477E},
    {0x1011, kCtrlModifier, 'A', 0xBF72},
    {0x3000, kAltModifier, 'A', 0x6AD0},
    {0x1800, kAltModifier, 'A', 0xD8C0},
    {0x4700, kNoModifier, 'A', 0x7ED6},
    {0x8400, kCtrlModifier, 'A', 0x7ED6},
    {0x4F00, kNoModifier, 'A', 0xC1C0},
    {0x7600, kCtrlModifier, 'A', 0xC1C0},
    {0x4800, kNoModifier, 'A', 0x06F1},
    {0x5000, kNoModifier, 'A', 0x2C92},
    {0x4900, kNoModifier, 'A', 0xCDD7},
    {0x5100, kNoModifier, 'A', 0x0E6A},
    {0x2400, kAltModifier, 'A', 0x0A0D},
    {0x7300, kCtrlModifier, 'A', 0x0A0D},
    {0x7400, kCtrlModifier, 'A', 0x0A0D},
    {0x2200, kAltModifier, 'A', 0x0BE4},
    {0x2E00, kAltModifier, 'A', 0xB59A},
    {0x1F00, kAltModifier, 'A', 0xA58C},
    {0x1900, kAltModifier, 'A', 0x2559},
    {0x3920, kNoModifier, 'A', 0x1EA8},
    {0x5200, kNoModifier, 'A', 0x1EA8},
    {0x1400, kAltModifier, 'A', 0x1EA8},
    {0x1300, kAltModifier, 'A', 0x6163},
    {0x1100, kAltModifier, 'A', 0xC4E9},
    {0x3200, kAltModifier, 'A', 0x1E0A},
    {0x1600, kAltModifier, 'A', 0xA3BC},
    {0x2D00, kAltModifier, 'L', 0x7F90},
    {0x6B00, kAltModifier, 'L', 0x7F90},
    {0x1800, kAltModifier, 'L', 0x819B},
    {0x0F00, kShiftModifier, 'L', 0xFB3C},
    {0x0E08, kNoModifier, 'L', 0xFB3C},
    {0x9400, kCtrlModifier, 'L', 0x9327},
    {0x8400, kCtrlModifier, 'L', 0xEE0A},
    {0x4700, kNoModifier, 'L', 0xEE0A},
    {0x7600, kCtrlModifier, 'L', 0x989B},
    {0x4F00, kNoModifier, 'L', 0x989B},
    {0x5000, kNoModifier, 'L', 0x75C9},
    {0x4D00, kNoModifier, 'L', 0x75C9},
    {0x9B00, kAltModifier, 'L', 0x6CBB},
    {0x9D00, kAltModifier, 'L', 0x28BF},
    {0x4800, kNoModifier, 'L', 0x5FAA},
    {0x4B00, kNoModifier, 'L', 0x5FAA},
    {0x4900, kNoModifier, 'L', 0x948C},
    {0x5100, kNoModifier, 'L', 0x5731},
    {0x9B00, kAltModifier, 'L', 0xB8DD},
    {0x9D00, kAltModifier, 'L', 0x144C},
    {0x0073, kNoModifier, 'L', 0x26E4},
    {0x1F00, kAltModifier, 'L', 0x26E4},
    {0x1600, kAltModifier, 'L', 0xFAE7},
    {0x1011, kCtrlModifier, 'L', 0x879C},
    {0x260C, kNoModifier, 'L', 0xFE9E},
    {0xA500, kAltModifier, 'L', 0xA39D},
    {0x1312, kCtrlModifier, 'L', 0xA39D},
    {0x2000, kAltModifier, 'L', 0xA39D},
    {0x002E, kNoModifier, 'L', 0xA39D},
    {0x1C0A, kCtrlModifier, 'L', 0xF62B},
    {0x0F09, kNoModifier, 'L', 0xF62B},
    {0x3920, kNoModifier, 'L', 0x8E74},
    {0x3002, kCtrlModifier, 'L', 0x1B02},
    {0x1500, kAltModifier, 'L', 0x8410},
    {0x0079, kNoModifier, 'L', 0x8410},
    {0x6100, kCtrlModifier, 'L', 0x8410},
    {0x6B00, kAltModifier, 'R', 0x3684},
    {0x2D00, kAltModifier, 'R', 0x3684},
    {0x0078, kNoModifier, 'R', 0x3684},
    {0x1E01, kCtrlModifier, 'R', 0x6C7E},
    {0x2E00, kAltModifier, 'R', 0xF303},
    {0x0063, kNoModifier, 'R', 0xF303},
    {0x3C00, kNoModifier, 'R', 0xF303},
    {0x2308, kCtrlModifier, 'R', 0x0BF5},
    {0x1709, kCtrlModifier, 'R', 0x4482},
    {0x151A, kCtrlModifier, 'R', 0xF0DB},
    {0x1414, kCtrlModifier, 'R', 0xFAA2},
    {0x1615, kCtrlModifier, 'R', 0x366D},
    {0x180F, kCtrlModifier, 'R', 0xEA79},
    {0x240A, kCtrlModifier, 'R', 0xA41B},
    {0x2200, kAltModifier, 'R', 0x847B},
    {0x0067, kNoModifier, 'R', 0x847B},
    {0x5B00, kShiftModifier, 'R', 0xF957},
    {0x3200, kAltModifier, 'R', 0xF957},
    {0x006D, kNoModifier, 'R', 0xF957},
    {0x2000, kAltModifier, 'R', 0xD7EC},
    {0x0064, kNoModifier, 'R', 0xD7EC},
    {0x5300, kNoModifier, 'R', 0xD7EC},
    {0x1800, kAltModifier, 'R', 0x4C76},
    {0x260C, kNoModifier, 'R', 0xFCD6},
    {0x006F, kNoModifier, 'R', 0x4C76},
    {0x6700, kCtrlModifier, 'R', 0x4C76},
    {0x2106, kCtrlModifier, 'R', 0xD1EF},
    {0x1F13, kCtrlModifier, 'R', 0x3734},
    {0x2100, kAltModifier, 'R', 0xD63C},
    {0x0066, kNoModifier, 'R', 0xD63C},
    {0x5900, kShiftModifier, 'R', 0x5DA7},
    {0x6A00, kAltModifier, 'R', 0x5DA7},
    {0x3D00, kNoModifier, 'R', 0x5DA7},
    {0x0F00, kShiftModifier, 'R', 0x937E},
    {0x0E08, kNoModifier, 'R', 0x937E},
    {0x9400, kCtrlModifier, 'R', 0xFB65},
    {0x002D, kNoModifier, 'R', 0xBE2F},
    {0x7300, kCtrlModifier, 'R', 0xBE2F},
    {0x002B, kNoModifier, 'R', 0x0A61},
    {0x7400, kCtrlModifier, 'R', 0x0A61},
    {0x9B00, kAltModifier, 'R', 0x86BE},
    {0x9D00, kAltModifier, 'R', 0xC2BA},
    {0xA500, kAltModifier, 'R', 0xCBDF},
    {0x1312, kCtrlModifier, 'R', 0xCBDF},
    {0x002E, kNoModifier, 'R', 0xCBDF},
    {0x003C, kNoModifier, 'R', 0x008A},
    {0x7700, kCtrlModifier, 'R', 0x008A},
    {0x003E, kNoModifier, 'R', 0x2BF2},
    {0x7500, kCtrlModifier, 'R', 0x2BF2},
    {0x2207, kCtrlModifier, 'R', 0xEAFE},
    {0x310E, kCtrlModifier, 'R', 0xAC4E},
    {0x4D00, kNoModifier, 'R', 0xA14F},
    {0x1910, kCtrlModifier, 'R', 0x3190},
    {0x4B00, kNoModifier, 'R', 0xBE31},
    {0x5D00, kShiftModifier, 'R', 0xAB6D},
    {0x4400, kNoModifier, 'R', 0xAB6D},
    {0x8500, kNoModifier, 'R', 0xAB6D},
    {0x8600, kNoModifier, 'R', 0xBD6B},
    {0x1600, kAltModifier, 'R', 0x370A},
    {0x320D, kCtrlModifier, 'R', 0x370A},
    {0x7000, kAltModifier, 'R', 0x6FF0},
    {0x1F00, kAltModifier, 'R', 0x6FF0},
    {0x0073, kNoModifier, 'R', 0x6FF0},
    {0x3000, kAltModifier, 'R', 0x1414},
    {0x0062, kNoModifier, 'R', 0x1414},
    {0x3100, kAltModifier, 'R', 0xED66},
    {0x3F00, kNoModifier, 'R', 0xED66},
    {0x006E, kNoModifier, 'R', 0xED66},
    {0x1C0D, kNoModifier, 'R', 0xBEEA},
    {0x4F00, kNoModifier, 'R', 0x6CDF},
    {0x4700, kNoModifier, 'R', 0xDE65},
    {0x5000, kNoModifier, 'R', 0xB1B9},
    {0x9100, kCtrlModifier, 'R', 0xB1B9},
    {0x4800, kNoModifier, 'R', 0xF16C},
    {0x8D00, kCtrlModifier, 'R', 0xF16C},
    {0x5100, kNoModifier, 'R', 0xE253},
    {0x4900, kNoModifier, 'R', 0x21EE},
    {0x1E00, kAltModifier, 'R', 0x31E1},
    {0x0061, kNoModifier, 'R', 0x31E1},
    {0x1200, kAltModifier, 'R', 0x9CAA},
    {0x0065, kNoModifier, 'R', 0x9CAA},
    {0x5200, kNoModifier, 'R', 0x9CAA},
    {0x1011, kCtrlModifier, 'R', 0xCE88},
    {0x1000, kAltModifier, 'R', 0xB9FB},
    {0x3E00, kNoModifier, 'R', 0xB9FB},
    {0x0071, kNoModifier, 'R', 0xB9FB},
    {0x0400, kCtrlModifier, 'R', 0xB9FB},
    {0x1300, kAltModifier, 'R', 0xCB90},
    {0x3D00, kNoModifier, 'R', 0xCB90},
    {0x0072, kNoModifier, 'R', 0xCB90},
    {0x1C0A, kCtrlModifier, 'R', 0x1C2E},
    {0x0F09, kNoModifier, 'R', 0x1C2E},
    {0x2F00, kAltModifier, 'R', 0x4C00},
    {0x0076, kNoModifier, 'R', 0x4C00},
    {0x260C, kNoModifier, 'R', 0xFCD6},
    {0x6200, kCtrlModifier, 'R', 0x4C00},
    {0x2500, kAltModifier, 'R', 0xC9E1},
    {0x006B, kNoModifier, 'R', 0xC9E1},
    {0x6300, kCtrlModifier, 'R', 0xC9E1},
    {0x2300, kAltModifier, 'R', 0x9E4C},
    {0x0068, kNoModifier, 'R', 0x9E4C},
    {0x6400, kCtrlModifier, 'R', 0x9E4C},
    {0x1900, kAltModifier, 'R', 0xF09C},
    {0x0070, kNoModifier, 'R', 0xF09C},
    {0x6500, kCtrlModifier, 'R', 0xF09C},
    {0x3920, kNoModifier, 'R', 0x6B95},
    {0x2F16, kCtrlModifier, 'R', 0x8576},
    {0x0075, kNoModifier, 'R', 0x41B4},
    {0x6000, kCtrlModifier, 'R', 0x41B4},
    {0x1400, kAltModifier, 'R', 0x8B1E},
    {0x0074, kNoModifier, 'R', 0x8B1E},
    {0x2E03, kCtrlModifier, 'R', 0x5461},
    {0x2D18, kCtrlModifier, 'R', 0x1F38},
    {0x5700, kShiftModifier, 'R', 0xF56D},
    {0x1312, kCtrlModifier, 'R', 0xF56D},
    {0x1100, kAltModifier, 'R', 0xAD95},
    {0x4100, kNoModifier, 'R', 0xAD95},
    {0x0077, kNoModifier, 'R', 0xAD95},
    {0x4700, kNoModifier, 'E', 0x868F},
    {0x4F00, kNoModifier, 'E', 0x031F},
    {0x4D00, kNoModifier, 'E', 0x9C7F},
    {0x5000, kNoModifier, 'E', 0x2F54},
    {0x7300, kCtrlModifier, 'E', 0xFB28},
    {0x7400, kCtrlModifier, 'E', 0x99EB},
    {0x4800, kNoModifier, 'E', 0x5C41},
    {0x4B00, kNoModifier, 'E', 0xEE6F},
    {0x8400, kCtrlModifier, 'E', 0x27C5},
    {0x7700, kCtrlModifier, 'E', 0x27C5},
    {0x7600, kCtrlModifier, 'E', 0xA255},
    {0x7500, kCtrlModifier, 'E', 0xA255},
    {0x4900, kNoModifier, 'E', 0xC23E},
    {0x5100, kNoModifier, 'E', 0x0183},
    {0x5300, kNoModifier, 'E', 0x3589},
    {0x0F09, kNoModifier, 'E', 0xEB9F},
    {0x0E08, kNoModifier, 'E', 0xF7F4},
    {0x5200, kNoModifier, 'E', 0xC1FD},
    {0x2C19, kCtrlModifier, 'E', 0xBA72},
    {0x1500, kAltModifier, 'E', 0xBA72},
    {0x0600, kCtrlModifier, 'E', 0x512E},
    {0x4000, kNoModifier, 'E', 0x512E},
    {0x1615, kCtrlModifier, 'E', 0xBA8F},
    {0x1C0D, kNoModifier, 'E', 0xBF54},
    {0x1E00, kAltModifier, 'E', 0xC149},
    {0x2E00, kAltModifier, 'E', 0x902C},
    {0x2000, kAltModifier, 'E', 0x458A},
    {0x1900, kAltModifier, 'E', 0x9951},
    {0x1700, kAltModifier, 'E', 0x3206},
    {0x1300, kAltModifier, 'E', 0x3206},
    {0x3D00, kNoModifier, 'E', 0x3206},
    {0x1100, kAltModifier, 'E', 0x1EE8},
    {0x1600, kAltModifier, 'E', 0xC9ED},
    {0x320D, kCtrlModifier, 'E', 0xC9ED},
    {0x7A00, kAltModifier, 'E', 0x6896},
    {0x7900, kAltModifier, 'E', 0x6854},
    {0x7800, kAltModifier, 'E', 0x8EAB},
    {0x1600, kAltModifier, 'E', 0x30C2},
    {0x6000, kCtrlModifier, 'E', 0x30C2},
    {0x3000, kAltModifier, 'E', 0x8652},
    {0x2C00, kAltModifier, 'E', 0x57CC},
    {0x011B, kNoModifier, 'E', 0x3232},
    {0x3C00, kNoModifier, 'E', 0xB40F},
    {0x1F00, kAltModifier, 'E', 0xB40F},
    {0x151A, kCtrlModifier, 'E', 0xB40F},
    {0x1800, kAltModifier, 'E', 0xB291},
    {0x0069, kNoModifier, 'R', 0x8F5B},
    {0x1700, kAltModifier, 'R', 0x8F5B},
    {0x6600, kCtrlModifier, 'R', 0x8F5B},
};
// clang-format on

#ifndef _WIN32
// A terminal sends Ctrl+H as Backspace (where that is its erase key) and
// Ctrl+I as Tab, so the reader's commands on those keys get a second key that
// every terminal can send. (Ctrl+M arrives as Enter too; its commands already
// have Alt+U.)
constexpr DefaultBinding kTerminalAlternatives[] = {
    {0x4000, kNoModifier, 'R', 0x0BF5},  // F6: ReadChangeHeader (also Ctrl+H)
    {0x4200, kNoModifier, 'R', 0x4482},  // F8: ReadChangeTagline (also Ctrl+I)
};
#endif

// Turns one row into a BindingEntry whose command list has one element with an empty argument
// list, then moves it onto the end of bindingTable(). It never looks for an entry that already has
// the same key, modifier and context, so repeated rows become separate entries and only their
// position in the table tells them apart.
void append(const DefaultBinding& binding) {
  BindingEntry entry;
  entry.key = binding.key;
  entry.modifier = binding.modifier;
  entry.context = binding.context;
  entry.commands.push_back({binding.command, {}});
  bindingTable().push_back(std::move(entry));
}

}  // namespace

// Appends without clearing. Anything already in bindingTable() stays in front of these entries,
// and a second call adds a full second copy behind the first. The entries go in three groups in a
// fixed order: the main array, then (outside Windows) the terminal alternatives, then the digits.
// On a build other than Windows the table therefore grows by defaultBindingCount() + 2 + 9
// entries, and on Windows by defaultBindingCount() + 9.
void addDefaultBindings() {
  // Rows are appended in array order, so the order of the array is kept exactly in the table.
  for (const DefaultBinding& binding : kDefaultBindings) append(binding);
#ifndef _WIN32
  // These come after the whole main array, so each only adds another key for its command. Nothing
  // bound earlier is replaced.
  for (const DefaultBinding& binding : kTerminalAlternatives) append(binding);
#endif
  // The digits start "go to message number" in the reader and type
  // themselves into its input box.
  for (char digit = '1'; digit <= '9'; ++digit) {
    // The key is the digit's own character code, so '5' gives KeyCode 0x35. The modifier is left
    // at the BindingEntry default, and the context is the reader's 'R'.
    BindingEntry entry;
    entry.key = static_cast<KeyCode>(digit);
    entry.context = 'R';
    // The go-to command is pushed first and the macro second, so the macro sits behind it in the
    // entry's command list.
    entry.commands.push_back({command::kReadGotoMsgno, {}});
    // The macro's single argument is the pressed digit as a one-character string; pressing '7'
    // gives the argument "7".
    entry.commands.push_back({command::kReadMacro, {std::string(1, digit)}});
    bindingTable().push_back(std::move(entry));
  }
}

// std::size gives the element count of the main array at compile time. This covers the main array
// only. It leaves out the two terminal alternatives and the nine digit entries, so it is less than
// the number of entries that addDefaultBindings appends.
size_t defaultBindingCount() {
  return std::size(kDefaultBindings);
}

}  // namespace vt
