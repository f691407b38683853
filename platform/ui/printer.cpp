/*
 * Runs print jobs: Print has ChoosePages settle which pages are wanted, then PrintPages draws them
 * through a PainterDC on the printer. Cancelling ends the job silently, while a failure shows a
 * message box; both return false. One QPrinter serves all jobs of a Printer, so its settings carry
 * over from job to job.
 */
#include "platform/ui/printer.h"

#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <algorithm>

#include "platform/system/user_channel.h"
#include "platform/ui/painter_dc.h"
#include "platform/ui/printout.h"

namespace zefa::ui {
namespace {

// Not owned: whoever installs a printer keeps it alive as long as it is installed.
Printer* gProgramPrinter = nullptr;

}  // namespace

Printer* ProgramPrinter() { return gProgramPrinter; }

void SetProgramPrinter(Printer* printer) { gProgramPrinter = printer; }

Printer::Printer() : printer_(QPrinter::HighResolution) {}

Printer::Printer(const std::string& pdfFile) : printer_(QPrinter::HighResolution), toPdf_(true) {
  printer_.setOutputFormat(QPrinter::PdfFormat);
  printer_.setOutputFileName(QString::fromStdString(pdfFile));
}

bool Printer::Setup(QWidget* parent) {
  if (toPdf_) return true;
  QPageSetupDialog dialog(&printer_, parent);
  return dialog.exec() == QDialog::Accepted;
}

void Printer::SetOrientation(int orientation) {
  if (orientation == kPortrait) printer_.setPageOrientation(QPageLayout::Portrait);
  if (orientation == kLandscape) printer_.setPageOrientation(QPageLayout::Landscape);
}

int Printer::Orientation() const {
  return printer_.pageLayout().orientation() == QPageLayout::Landscape ? kLandscape : kPortrait;
}

bool Printer::Print(QWidget* parent, Printout& printout, bool prompt) {
  printer_.setDocName(QString::fromStdString(printout.Title()));
  const std::optional<PageRange> pages = ChoosePages(parent, printout, prompt && !toPdf_);
  if (!pages) return false;
  if (PrintPages(printout, *pages)) return true;
  User().MessageBox("\"" + printout.Title() + "\" could not be printed.", "Printer error", mb::kIconError);
  return false;
}

std::optional<Printer::PageRange> Printer::ChoosePages(QWidget* parent, Printout& printout, bool prompt) {
  int minPage = 0, maxPage = 0, selFromPage = 0, selToPage = 0;
  printout.GetDialogInfo(minPage, maxPage, selFromPage, selToPage);
  const bool hasRange = minPage >= 1 && maxPage >= minPage;
  const bool preselected = hasRange && selFromPage >= minPage && selToPage >= selFromPage;
  PageRange pages;
  if (hasRange) pages = {minPage, maxPage};
  // A preselection past the end is cut: pages 1 to 10 with 3 to 20 selected give 3 to 10.
  if (preselected) pages = {selFromPage, std::min(selToPage, maxPage)};
  if (!prompt) return pages;

  // Both cases are set, since the QPrinter may still hold the range of an earlier job.
  printer_.setPrintRange(preselected ? QPrinter::PageRange : QPrinter::AllPages);
  printer_.setFromTo(preselected ? pages.first : 0, preselected ? pages.last : 0);
  QPrintDialog dialog(&printer_, parent);
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, hasRange);
  if (hasRange) dialog.setMinMax(minPage, maxPage);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  // A last page below the first prints the first alone: 4 to 0 becomes 4 to 4. Without a known
  // range the dialog's pages are not read, and HasPage ends the run.
  if (hasRange && printer_.printRange() == QPrinter::PageRange && printer_.fromPage() >= 1)
    pages = {printer_.fromPage(), std::max(printer_.fromPage(), printer_.toPage())};
  else if (hasRange)
    pages = {minPage, maxPage};
  return pages;
}

bool Printer::PrintPages(Printout& printout, PageRange pages) {
  QPainter painter;
  if (!painter.begin(&printer_)) return false;
  const Rect pageRect{0, 0, printer_.width(), printer_.height()};
  bool paged = true;
  {
    // The inner block makes the context restore the painter before painter.end().
    PainterDC dc(painter);
    printout.SetPrintParams(&dc, {pageRect.Width(), pageRect.Height()});
    printout.BeginPrinting();
    printout.BeginDocument(pages.first, pages.last);
    for (int page = pages.first; page <= pages.last && printout.HasPage(page); ++page) {
      // begin() has already opened the first page, so pages 2 to 4 need a new page only before 3
      // and 4.
      if (page > pages.first) paged = printer_.newPage();
      if (!paged) break;
      printout.PrintPage(page, pageRect);
    }
    // Reached after a failed newPage() too, so that the printout's begin and end calls stay
    // paired.
    printout.EndDocument();
    printout.EndPrinting();
    printout.SetPrintParams(nullptr, {});
  }
  return painter.end() && paged;
}

}  // namespace zefa::ui
