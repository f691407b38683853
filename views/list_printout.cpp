/*
 * Splits a list of lines into printed pages. SetPrintParams must run with a DC before pages are
 * counted or printed, since it sets the pitch, margin and page length the other methods use.
 */
#include "views/list_printout.h"

#include <algorithm>
#include <utility>

#include "platform/ui/fonts.h"

namespace zefa {

int ListPageCount(int lineCount, int linesPerPage) {
  // 130 lines at 60 a page give 2 full pages plus 1 for the rest; 40 lines or none give 1.
  // linesPerPage must not be zero.
  const int full = lineCount / linesPerPage;
  return std::max(1, full) + (lineCount > linesPerPage && lineCount % linesPerPage != 0 ? 1 : 0);
}

TListPrintout::TListPrintout(std::string title, const std::vector<std::string>& lines)
    : ui::Printout(std::move(title)), lines_(lines) {}

void TListPrintout::SetPrintParams(ui::DC* dc, ui::Size pageSize) {
  ui::Printout::SetPrintParams(dc, pageSize);
  // Without a DC the previous measurements stay.
  if (dc == nullptr) return;
  ui::FontSpec font;
  font.face = "Courier New";
  font.height = ui::PointsToHeight(7, dc->LogPixelsY());
  dc->SelectFont(font);
  const ui::TextMetrics metrics = dc->GetTextMetrics();
  pitch_ = std::max(1, metrics.height);
  margin_ = 5 * metrics.aveCharWidth;
  linesPerPage_ = std::max(1, pageSize.cy / pitch_);
  pageCount_ = ListPageCount(static_cast<int>(lines_.size()), linesPerPage_);
}

bool TListPrintout::HasPage(int page) { return page >= 1 && page <= pageCount_; }

void TListPrintout::PrintPage(int page, const ui::Rect&) {
  const int count = static_cast<int>(lines_.size());
  const int first = linesPerPage_ * (page - 1);
  const int end = std::min(linesPerPage_ * page, count);
  for (int i = first; i < end; ++i) PrintDC()->TextOut({margin_, pitch_ * (i - first)}, lines_[i]);
}

}  // namespace zefa
