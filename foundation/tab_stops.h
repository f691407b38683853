#pragma once
// Tab stops every 10 columns, as the report and text windows lay out their lines.

#include <string>

namespace zefa {

inline constexpr int kTabStopWidth = 10;

// Replaces each tab by blanks up to the next multiple of kTabStopWidth columns,
// counted from the start of the line (a tab at a multiple gives 10 blanks).
// Returns the number of tabs replaced.
int ExpandTabs(std::string& line);

}  // namespace zefa
