/*
 * Edits the coefficients in the shared evaporation settings while the window is open, so the
 * distance shown follows the typing. SetupWindow copies the coefficients before it fills the
 * cells; after that an edit passes through CoefficientsChanged, which reads the three cells,
 * stores them and recomputes the distance. CmCancel puts the copy back, while CmOk has just the
 * two mass limits left to store.
 */
#include "editors/mechanisms/evaporation_auto_dialog.h"

#include <optional>

#include "platform/ui/button_glyphs.h"
#include "platform/ui/cell_numbers.h"
#include "platform/system/number_conversion.h"
#include "foundation/quantity_ranges.h"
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
constexpr const char* kCoefficientNames[] = {"a0", "a1", "a2"};

}  // namespace

TApfAutoDlg::TApfAutoDlg(QWidget* parent, double Ax) : Dialog(parent, kEvaporationAutoDialog), Ax_(Ax) {
  SetButtonGlyphs(*this, {{kIdOk, 18593}, {kIdCancel, 18594}});
  for (std::size_t i = 0; i < kCoefficientCells.size(); ++i) {
    SetNumberField(kCoefficientCells[i], kCoefficientNames[i], kAnyNumber);
    OnChange(kCoefficientCells[i], [this] { CoefficientsChanged(); });
  }
  SetNumberField(kAutoBoundLimit, "Unbound nuclei mass limit", kNonNegativeCountRange);
  SetNumberField(kAutoPairingLimit, "Pairing and shell mass limit", kNonNegativeCountRange);
}

void TApfAutoDlg::SetupWindow() {
  EvaporationSettings& e = gEvaporationSettings;
  // Taken before the cells are filled, so Cancel returns to the values the dialog opened with.
  saved_ = e.TunnelingAuto;
  for (std::size_t i = 0; i < kCoefficientCells.size(); ++i) {
    SetTextLimit(kCoefficientCells[i], kEvaporationAutoCellLimit);
    SetText(kCoefficientCells[i], TidyNumber("%.5f", e.TunnelingAuto[i]));
  }
  SetText(kAutoBoundLimit, Format("%d", e.Auto_A_Bound));
  SetText(kAutoPairingLimit, Format("%d", e.Auto_A_Pairing));
  SetText(kAutoDistance, Format("%.2f", CoulombBarrierDistance(Ax_)));
}

// Stores the three coefficients together or not at all: if a1 cannot be read, a new a0 is not
// stored either and the distance shows a dash.
void TApfAutoDlg::CoefficientsChanged() {
  std::array<double, 3> typed{};
  for (std::size_t i = 0; i < kCoefficientCells.size(); ++i) {
    const std::optional<double> value = FieldNumber(kCoefficientCells[i]);
    if (!value) {
      SetText(kAutoDistance, "-");
      return;
    }
    typed[i] = *value;
  }
  // The distance call is passed the mass alone, so the coefficients must be in the settings before
  // it runs.
  for (std::size_t i = 0; i < typed.size(); ++i) gEvaporationSettings.TunnelingAuto[i] = typed[i];
  SetText(kAutoDistance, Format("%.2f", CoulombBarrierDistance(Ax_)));
}

void TApfAutoDlg::CmOk() {
  CloseWindow(kIdOk);
  gEvaporationSettings.Auto_A_Bound = ClampToInt(*FieldNumber(kAutoBoundLimit));
  gEvaporationSettings.Auto_A_Pairing = ClampToInt(*FieldNumber(kAutoPairingLimit));
  if (IsChecked(kAutoMakeDefault)) MarkOptionGroupChanged(kEvaporationAutoOptionGroup);
}

void TApfAutoDlg::CmCancel() {
  // The mass limits need no restoring, because this dialog writes them in CmOk alone.
  gEvaporationSettings.TunnelingAuto = saved_;
  Dialog::CmCancel();
}

void TApfAutoDlg::CmHelp() { OpenHelpDocument("4_18/zefa_4_18.html#g221"); }

}  // namespace zefa::ui
