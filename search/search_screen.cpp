#include "search/search_screen.h"

namespace vt {

bool editSearch() {
  return false;
}

}  // namespace vt
