/*
 * Puts the given lines into a parentless heap window that frees itself on close, so the caller
 * gets no pointer and has nothing to delete.
 */
#include "editors/blocks/listing_window.h"

#include "views/list_win.h"

namespace zefa::ui {

void ShowListingWindow(const std::string& title, const std::vector<std::string>& lines) {
  auto* window = new TListWin(nullptr, "", false);
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->setWindowTitle(QString::fromStdString(title));
  for (const std::string& line : lines) window->AddLine(line);
  window->UpdateExtents();
  window->show();
}

}  // namespace zefa::ui
