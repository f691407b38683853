/*
 * Defaults for a document of one page without a page range: the context stored here is what
 * PrintDC() later returns.
 */
#include "platform/ui/printout.h"

namespace zefa::ui {

void Printout::GetDialogInfo(int& minPage, int& maxPage, int& selFromPage, int& selToPage) {
  minPage = maxPage = selFromPage = selToPage = 0;
}

void Printout::SetPrintParams(DC* dc, Size pageSize) {
  dc_ = dc;
  pageSize_ = pageSize;
}

void Printout::BeginDocument(int, int) {}

bool Printout::HasPage(int page) { return page == 1; }

}  // namespace zefa::ui
