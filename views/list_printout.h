#pragma once
// TListPrintout: text lines printed page by page in 7-point "Courier New",
// as the text windows print them.

#include <string>
#include <vector>

#include "platform/ui/printout.h"

namespace zefa {

// Pages of lineCount lines at linesPerPage a page: at least one, the last one partly filled.
int ListPageCount(int lineCount, int linesPerPage);

class TListPrintout : public ui::Printout {
 public:
  // The lines are not copied: they must outlive the printout.
  TListPrintout(std::string title, const std::vector<std::string>& lines);

  int LinesPerPage() const { return linesPerPage_; }
  int PageCount() const { return pageCount_; }

  // Selects the printout font and measures the pages on the printer.
  void SetPrintParams(ui::DC* dc, ui::Size pageSize) override;
  bool HasPage(int page) override;
  void PrintPage(int page, const ui::Rect& rect) override;

 private:
  const std::vector<std::string>& lines_;
  int pitch_ = 1;
  int margin_ = 0;
  int linesPerPage_ = 1;
  int pageCount_ = 1;
};

}  // namespace zefa
