// Whether a name or address belongs to the user: the one test behind the
// personal marks of the message list and the header panel, the received flag
// the reader sets, and the search for personal mail.
#pragma once

#include <string_view>

#include "config/settings.h"
#include "fido/address.h"
#include "platform/console/code_page.h"

namespace vt {

// The names compared without regard to case: ASCII letters and the letters
// of the OEM code page (accented Latin, Greek, Cyrillic) fold together.
bool equalsNoCaseOem(std::string_view a, std::string_view b,
                     platform::CodePage page = platform::CodePage::Cp437);

// The code page the screen cells are kept in (VELTRM_CODEPAGE), read once.
platform::CodePage screenCodePage();

// One of the configured user names: the identities of the settings and the
// profile's own identity (when given and set).
bool isUserName(std::string_view name, const Settings& s, const SettingsProfile* profile = nullptr);
// One of the own addresses: the configured AKAs and the identities'
// addresses, compared as 4D addresses (zone 0 matches nothing).
bool isOwnAddress(const FidoAddress& address, const Settings& s,
                  const SettingsProfile* profile = nullptr);
// A user name, and, when an address is given, an own address as well.
bool isPersonal(std::string_view name, const FidoAddress* address, const Settings& s,
                const SettingsProfile* profile = nullptr);

}  // namespace vt
