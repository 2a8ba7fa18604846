#include "writer/address_book.h"

#include <algorithm>

#include "base/text_helpers.h"
#include "fido/address.h"
#include "ui/collection.h"
#include "ui/list_viewer.h"

namespace vt {
namespace {

constexpr int kMaxRows = 19;

// text cut or padded with blanks to width characters.
std::string column(std::string_view text, size_t width) {
  std::string cell(text.substr(0, std::min(text.size(), width)));
  cell.resize(width, ' ');
  return cell;
}

// The list draws its rows from the first cell inside the frame, so the
// three columns fit between the frame's sides.
class AddressBookList : public TListViewer {
 public:
  using TListViewer::TListViewer;

  void drawItem(int index, uint8_t attribute) override {
    if (items && index >= 0 && index < items->count()) putStr(0, items->at(index), attribute);
  }
};

}  // namespace

const AddressBookEntry* findNickname(const std::vector<AddressBookEntry>& book,
                                     std::string_view name) {
  if (name.empty()) return nullptr;
  for (const AddressBookEntry& entry : book) {
    if (equalsNoCase(entry.nickname, name)) return &entry;
  }
  return nullptr;
}

std::optional<std::string_view> internetAddressOf(const AddressBookEntry& entry) {
  if (!entry.greetingName || entry.greetingName->empty()) return std::nullopt;
  return std::string_view(*entry.greetingName);
}

std::string addressBookLine(const AddressBookEntry& entry) {
  const std::string_view shownName = internetAddressOf(entry).value_or(entry.fullName);
  return column(entry.nickname, 12) + ' ' + column(shownName, 35) + ' ' +
         column(formatAddress5D(entry.address), 20);
}

int pickAddressBookEntry(const std::vector<AddressBookEntry>& book) {
  if (book.empty()) return -1;
  TCollection<std::string> lines;
  for (const AddressBookEntry& entry : book) lines.insert(addressBookLine(entry));
  const int rows = std::min(static_cast<int>(book.size()), kMaxRows);
  // Row 1 is the (empty) title row; the frame runs from row 2 to one row
  // below the rectangle.
  AddressBookList list(TRect(5, 1, 75, 1 + rows + 1), "", &lines, nullptr);
  return list.runPopup();
}

}  // namespace vt
