#include "tools/dialogs/isotope_location_dialog.h"

#include "platform/ui/button_glyphs.h"
#include "platform/ui/cell_numbers.h"

namespace zefa::ui {

TKAVOisoDlg::TKAVOisoDlg(QWidget* parent, double& days, int& minEvents, int resourceId)
    : Dialog(parent, resourceId), days_(days), minEvents_(minEvents) {
  SetButtonGlyphs(*this, {{kIdOk, 18593}, {kIdCancel, 18594}});
  SetFilter(kIsotopeLocationDaysEdit, "0-9.eE+ -");
  SetTextLimit(kIsotopeLocationDaysEdit, 30);
  SetTextLimit(kIsotopeLocationEventsEdit, 30);
}

void TKAVOisoDlg::SetupWindow() {
  SetText(kIsotopeLocationDaysEdit, TidyNumber("%.5f", days_));
  SetText(kIsotopeLocationEventsEdit, TidyNumber("%d", minEvents_));
}

void TKAVOisoDlg::CmOk() {
  const double days = CellDouble(Text(kIsotopeLocationDaysEdit));
  const int events = CellInt(Text(kIsotopeLocationEventsEdit));
  days_ = days > 0 ? days : 1.0;
  minEvents_ = events > 0 ? events : 1;
  CloseWindow(kIdOk);
}

}  // namespace zefa::ui
