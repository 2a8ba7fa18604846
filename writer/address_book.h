// The configured address book as header entry uses it: finding an entry by
// its nickname, the Internet address of a gateway entry, and the window
// that lists the entries to choose from.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/settings.h"

namespace vt {

// The first entry whose nickname equals name without regard to case, or null.
const AddressBookEntry* findNickname(const std::vector<AddressBookEntry>& book,
                                     std::string_view name);

// The Internet address of an entry written in the gateway form (the part
// after its nickname); none for an entry of the FidoNet form.
std::optional<std::string_view> internetAddressOf(const AddressBookEntry& entry);

// One row of the window: nickname, Internet address (or name) and address
// (5D) in columns of 12, 35 and 20 characters.
std::string addressBookLine(const AddressBookEntry& entry);

// The window at columns 5-75 whose frame starts on row 2, showing up to 19
// entries with a scroll bar. Answers the index of the chosen entry, or -1
// for Esc or an empty book.
int pickAddressBookEntry(const std::vector<AddressBookEntry>& book);

}  // namespace vt
