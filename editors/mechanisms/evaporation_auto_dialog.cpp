#include "editors/mechanisms/evaporation_auto_dialog.h"

#include "platform/ui/button_glyphs.h"
#include "platform/ui/cell_numbers.h"
#include "platform/system/number_conversion.h"
#include "foundation/text_format.h"
#include "platform/ui/shell_open.h"
#include "foundation/coulomb_barriers.h"
#include "settings/evaporation_settings.h"
#include "settings/option_groups.h"

namespace zefa::ui {

namespace {

constexpr int kEvaporationAutoOptionGroup = 4;
constexpr int kEvaporationAutoCellLimit = 14;
// The cells of a0, a1 and a2.
constexpr std::array<int, 3> kCoefficientCells = {kAutoA0, kAutoA1, kAutoA2};

}  // namespace

TApfAutoDlg::TApfAutoDlg(QWidget* parent, double Ax) : Dialog(parent, kEvaporationAutoDialog), Ax_(Ax) {
  SetButtonGlyphs(*this, {{kIdOk, 18593}, {kIdCancel, 18594}});
  for (int id : kCoefficientCells) OnChange(id, [this] { CoefficientsChanged(); });
}

void TApfAutoDlg::SetupWindow() {
  EvaporationSettings& e = gEvaporationSettings;
  saved_ = e.TunnelingAuto;
  for (std::size_t i = 0; i < kCoefficientCells.size(); ++i) {
    SetFilter(kCoefficientCells[i], " 0-9.+eE-");
    SetTextLimit(kCoefficientCells[i], kEvaporationAutoCellLimit);
    SetText(kCoefficientCells[i], TidyNumber("%.5f", e.TunnelingAuto[i]));
  }
  SetText(kAutoBoundLimit, Format("%d", e.Auto_A_Bound));
  SetText(kAutoPairingLimit, Format("%d", e.Auto_A_Pairing));
  SetText(kAutoDistance, Format("%.2f", CoulombBarrierDistance(Ax_)));
}

void TApfAutoDlg::CoefficientsChanged() {
  for (std::size_t i = 0; i < kCoefficientCells.size(); ++i)
    gEvaporationSettings.TunnelingAuto[i] = CellDouble(Text(kCoefficientCells[i]));
  SetText(kAutoDistance, Format("%.2f", CoulombBarrierDistance(Ax_)));
}

void TApfAutoDlg::CmOk() {
  CloseWindow(kIdOk);
  gEvaporationSettings.Auto_A_Bound = ClampToInt(CellDouble(Text(kAutoBoundLimit)));
  gEvaporationSettings.Auto_A_Pairing = ClampToInt(CellDouble(Text(kAutoPairingLimit)));
  if (IsChecked(kAutoMakeDefault)) MarkOptionGroupChanged(kEvaporationAutoOptionGroup);
}

void TApfAutoDlg::CmCancel() {
  gEvaporationSettings.TunnelingAuto = saved_;
  Dialog::CmCancel();
}

void TApfAutoDlg::CmHelp() { OpenHelpDocument("4_18/zefa_4_18.html#g221"); }

}  // namespace zefa::ui
