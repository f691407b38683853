/*
 * Keeps four cells in step: two angles, each shown in mrad and in degrees. A change in one cell
 * runs Convert, which rewrites only the cell beside it. The caller's two variables are held by
 * reference, so they must outlive the dialog, and they are written only on OK.
 */
#include "editors/design_matrices/angle_converter_dialog.h"

#include "platform/ui/button_glyphs.h"
#include "platform/ui/cell_numbers.h"
#include "foundation/constants.h"

namespace zefa::ui {

namespace {

enum : int { kHorizontalMrad = 6065, kHorizontalDegrees = 6066, kVerticalMrad = 6067, kVerticalDegrees = 6068 };

}  // namespace

TAngleDM_Dlg::TAngleDM_Dlg(QWidget* parent, double& horizontal, double& vertical, int resourceId)
    : Dialog(parent, resourceId), horizontal_(horizontal), vertical_(vertical) {
  const struct {
    int id;
    const char* name;
    QuantityRange range;
  } fields[] = {{kHorizontalMrad, "Horizontal angle", kAngleMradRange},
                {kHorizontalDegrees, "Horizontal angle", kAngleRange},
                {kVerticalMrad, "Vertical angle", kAngleMradRange},
                {kVerticalDegrees, "Vertical angle", kAngleRange}};
  for (const auto& field : fields) {
    SetNumberField(field.id, field.name, field.range);
    SetTextLimit(field.id, 12);
  }
  OnChange(kHorizontalMrad, [this] { Convert(kHorizontalMrad, kHorizontalDegrees, true); });
  OnChange(kHorizontalDegrees, [this] { Convert(kHorizontalDegrees, kHorizontalMrad, false); });
  OnChange(kVerticalMrad, [this] { Convert(kVerticalMrad, kVerticalDegrees, true); });
  OnChange(kVerticalDegrees, [this] { Convert(kVerticalDegrees, kVerticalMrad, false); });
  SetButtonGlyphs(*this, {{kIdOk, 18593}, {kIdCancel, 18594}});
}

void TAngleDM_Dlg::SetupWindow() {
  // The dialog is made ready before the cells are filled, because only the mrad cells are written
  // here and their change handlers supply the degrees.
  SetReady(true);
  SetText(kHorizontalMrad, TidyNumber("%.2f", horizontal_));
  SetText(kVerticalMrad, TidyNumber("%.2f", vertical_));
}

void TAngleDM_Dlg::Convert(int changed, int partner, bool fromMrad) {
  const std::optional<double> typed = FieldNumber(changed);
  // Notifications stay off until the return; otherwise writing the partner would convert back and
  // overwrite the cell being typed in with a rounded value.
  auto quiet = SuspendNotifications();
  if (!typed) {
    SetText(partner, "-");
    return;
  }
  const double value = *typed;
  // 10 mrad gives 10 x 0.001 x 57.2958 = 0.573 degrees; 1 degree gives 17.45 mrad.
  if (fromMrad)
    SetText(partner, TidyNumber("%.3f", value * 0.001 * kRadToDeg));
  else
    SetText(partner, TidyNumber("%.2f", value * kDegToRad * 1000));
}

void TAngleDM_Dlg::CmOk() {
  // The result is read from the cell text, so a starting value of 12.3456 mrad comes back as 12.35
  // even if nothing was typed.
  horizontal_ = CellDouble(Text(kHorizontalMrad));
  vertical_ = CellDouble(Text(kVerticalMrad));
  CloseWindow(kIdOk);
}

}  // namespace zefa::ui
