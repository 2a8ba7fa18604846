// The information and hex view of the reader.
#include <algorithm>
#include <memory>
#include <string>

#include "config/area_record.h"
#include "reader/info_view.h"
#include "reader/message_reader.h"

namespace vt {

void TMessageReader::toggleHexView() {
  hexView_ = !hexView_;
  if (!current_) return;
  top_ = 0;
  reload();
}

void TMessageReader::layoutInfoView() {
  const AreaRecord* record = area();
  const uint8_t baseType = record != nullptr ? record->baseType() : kBaseMsg;
  totals_ = {};
  for (std::string& text : infoViewLines(*current_, record, baseType, profile())) {
    DisplayLine line;
    line.kind = DisplayKind::Info;
    // The string stays where it is when the line moves: text keeps pointing
    // into it.
    line.owned = std::make_unique<std::string>(std::move(text));
    line.text = line.owned->data();
    line.length = static_cast<uint32_t>(line.owned->size());
    display_.push_back(std::move(line));
  }
  maxTop_ = std::max(static_cast<int>(display_.size()) - height + 1, 0);
}

}  // namespace vt
