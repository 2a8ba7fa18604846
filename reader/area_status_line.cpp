/*
 * Sets the main status line to the area's tag, 5D address and description, cut to the screen
 * width; without a main status line nothing happens.
 */
#include "reader/area_status_line.h"

#include <string>

#include "config/area_record.h"
#include "config/language.h"
#include "fido/address.h"
#include "ui/screen.h"
#include "ui/status_line.h"

namespace vt {

void showAreaStatusLine(const AreaRecord& area) {
  TMainStatusLine* line = mainStatusLine();
  if (line == nullptr) return;
  std::string text = languageFormat(Text::ReaderStatus,
                                    {area.tag, formatAddress5D(area.address), area.description});
  if (text.size() > static_cast<size_t>(screenWidth())) text.resize(screenWidth());
  line->setText(text);
}

}  // namespace vt
