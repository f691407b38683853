/*
 * Edits two numbers that belong to the caller and are held by reference. The constructor sets the
 * field ranges, SetupWindow fills the fields, and CmOk writes both numbers back after the fields
 * have passed their check, so until then the caller's values stay as they were.
 */
#include "tools/dialogs/isotope_location_dialog.h"

#include "platform/ui/button_glyphs.h"
#include "platform/ui/cell_numbers.h"

namespace zefa::ui {

TKAVOisoDlg::TKAVOisoDlg(QWidget* parent, double& days, int& minEvents, int resourceId)
    : Dialog(parent, resourceId), days_(days), minEvents_(minEvents) {
  SetButtonGlyphs(*this, {{kIdOk, 18593}, {kIdCancel, 18594}});
  SetNumberField(kIsotopeLocationDaysEdit, "Number of days to run", InUnit(kNonNegativeRange, "days"));
  SetNumberField(kIsotopeLocationEventsEdit, "Minimum number of events", kNonNegativeCountRange);
  SetTextLimit(kIsotopeLocationDaysEdit, 30);
  SetTextLimit(kIsotopeLocationEventsEdit, 30);
}

void TKAVOisoDlg::SetupWindow() {
  SetText(kIsotopeLocationDaysEdit, TidyNumber("%.5f", days_));
  SetText(kIsotopeLocationEventsEdit, TidyNumber("%d", minEvents_));
}

void TKAVOisoDlg::CmOk() {
  if (!NumbersValid()) return;
  // Both fields are dereferenced without a test, which relies on NumbersValid above.
  const double days = *FieldNumber(kIsotopeLocationDaysEdit);
  const int events = static_cast<int>(*FieldNumber(kIsotopeLocationEventsEdit));
  days_ = days > 0 ? days : 1.0;
  minEvents_ = events > 0 ? events : 1;
  CloseWindow(kIdOk);
}

}  // namespace zefa::ui
