// TGraph's printing: the whole window, header and plots, on the program's
// printer, painted by the window's own Paint into the page's print area.
#include "platform/ui/printer.h"
#include "plot/window/graph_window.h"
#include "views/window_printout.h"

namespace zefa {

void TGraph::PrintWithLayout(int layout) {
  gPrintAreaMode = layout;
  CmPrint();
}

void TGraph::CmPrint() {
  ui::Printer* printer = ui::ProgramPrinter();
  if (!printer) return;
  printer->SetOrientation(gPrintAreaMode == 1 ? ui::kLandscape : ui::kPortrait);
  TWindowPrintout printout(windowTitle().toStdString(), *this);
  printout.SetScaleToWindow(false);
  printer->Print(this, printout, true);
}

}  // namespace zefa
