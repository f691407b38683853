#pragma once
// A document as the printer prints it: a title, the page range the print
// dialog offers, whether a page exists, and the drawing of one page on the
// printer's drawing context. A print job calls, in this order:
// SetPrintParams (the context), BeginPrinting, BeginDocument, then HasPage and
// PrintPage for each page, EndDocument, EndPrinting, SetPrintParams (none).

#include <string>
#include <utility>

#include "platform/ui/dc.h"
#include "platform/ui/geometry.h"

namespace zefa::ui {

class Printout {
 public:
  explicit Printout(std::string title) : title_(std::move(title)) {}
  Printout(const Printout&) = delete;
  Printout& operator=(const Printout&) = delete;
  virtual ~Printout() = default;

  const std::string& Title() const { return title_; }

  // The pages the print dialog offers (minPage..maxPage) and preselects
  // (selFromPage..selToPage; 0 preselects them all). All four 0, as here: no
  // page range; pages print from 1 on while HasPage answers true.
  virtual void GetDialogInfo(int& minPage, int& maxPage, int& selFromPage, int& selToPage);
  // The printer's drawing context and its page size in device units, given
  // before the job's first hook; a null context after the last.
  virtual void SetPrintParams(DC* dc, Size pageSize);
  virtual void BeginPrinting() {}
  // The job prints at most the pages startPage..endPage (INT_MAX without a
  // page range).
  virtual void BeginDocument(int startPage, int endPage);
  // Whether the page exists; here page 1 only.
  virtual bool HasPage(int page);
  // Draws the page on PrintDC(); rect is the printable page in device units.
  virtual void PrintPage(int page, const Rect& rect) = 0;
  virtual void EndDocument() {}
  virtual void EndPrinting() {}

 protected:
  // The printer's drawing context while a job runs, else null.
  DC* PrintDC() const { return dc_; }
  Size PageSize() const { return pageSize_; }

 private:
  std::string title_;
  DC* dc_ = nullptr;
  Size pageSize_{};
};

}  // namespace zefa::ui
