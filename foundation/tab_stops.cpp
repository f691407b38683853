/*
 * Goes left to right, so each tab's column already counts the blanks put in for earlier tabs.
 */
#include "foundation/tab_stops.h"

namespace zefa {

int ExpandTabs(std::string& line) {
  int count = 0;
  for (std::size_t tab = line.find('\t'); tab != std::string::npos; tab = line.find('\t', tab)) {
    const std::size_t blanks = kTabStopWidth - tab % kTabStopWidth;
    line.replace(tab, 1, blanks, ' ');
    tab += blanks;
    ++count;
  }
  return count;
}

}  // namespace zefa
