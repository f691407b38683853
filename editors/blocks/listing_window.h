#pragma once
// A modeless text result window with the given title and lines, deleted when closed.

#include <string>
#include <vector>

namespace zefa::ui {

void ShowListingWindow(const std::string& title, const std::vector<std::string>& lines);

}  // namespace zefa::ui
