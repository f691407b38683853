/*
 * Edits the options of the radiation residue calculation held in gOptions. The constructor gives
 * the number fields their names and ranges, SetupWindow copies the options into the controls, and
 * CmOk copies the controls back, forcing counts and tolerances into bounds on the way. No option
 * is written before OK. The model, isotope and axis choices are radio groups with consecutive ids,
 * so an option's value is its button's offset from the group's first id.
 */
#include "tools/dialogs/radiation_settings_dialog.h"

#include <algorithm>

#include "foundation/text_format.h"
#include "settings/option_groups.h"
#include "settings/program_options.h"
#include "tools/nucleardata/radiation_integrator.h"
#include "tools/nucleardata/radiation_settings.h"

namespace zefa::ui {

namespace {

// The option group of the run options in the second changed-groups mask.
constexpr unsigned kRadiationOptionGroup = 2;

}  // namespace

TRadiationSettingsDlg::TRadiationSettingsDlg(QWidget* parent) : Dialog(parent, kRadiationSettingsDialog) {
  SetNumberField(kRadiationNimplantEdit, "N_Implant", kNonNegativeCountRange);
  SetNumberField(kRadiationNfinalEdit, "N_Decay", kNonNegativeCountRange);
  SetNumberField(kRadiationAbsErrEdit, "AbsError", kNonNegativeRange);
  SetNumberField(kRadiationRelErrEdit, "RelError", kNonNegativeRange);
  SetNumberField(kRadiationThresholdEdit, "Y_thrshld", kNonNegativeRange);
  SetNumberField(kRadiationNdistPlotEdit, "Maximum number of distributions", kNonNegativeCountRange);
  SetNumberField(kRadiationT12minEdit, "T1/2_min", InUnit(kNonNegativeRange, "s"));
  SetNumberField(kRadiationT12maxEdit, "T1/2_max", InUnit(kNonNegativeRange, "s"));
}

void TRadiationSettingsDlg::SetupWindow() {
  const ProgramOptions& o = *gOptions;
  // Cleared at each setup, so marking the options as defaults has to be chosen anew.
  SetChecked(kRadiationMakeDefault, false);
  SetChecked(kRadiationConservationCheck, o.RadiationConservation != 0);
  SetText(kRadiationNimplantEdit, Format("%d", o.RadiationNimplant));
  SetText(kRadiationNfinalEdit, Format("%d", o.RadiationNfinal));
  SetText(kRadiationAbsErrEdit, Format("%.3e", o.RadiationAbsErr));
  SetText(kRadiationRelErrEdit, Format("%.3e", o.RadiationRelErr));
  SetText(kRadiationThresholdEdit, Format("%.3e", o.RadiationYThreshold));
  SetText(kRadiationNdistPlotEdit, Format("%d", o.RadiationNdistPlot));
  SetText(kRadiationT12minEdit, Format("%.1e", o.RadiationT12min));
  SetText(kRadiationT12maxEdit, Format("%.1e", o.RadiationT12max));
  // A stored value outside its group checks no button here. ReadRadio then finds none checked and
  // keeps that value unless the user picks one.
  if (o.RadiationModel >= 0 && o.RadiationModel < kRadiationModelCount)
    SetChecked(kRadiationModelFirst + o.RadiationModel);
  if (o.RadiationIsotopesToPlot >= 0 && o.RadiationIsotopesToPlot < 3)
    SetChecked(kRadiationShownFirst + o.RadiationIsotopesToPlot);
  if (o.RadiationPlot2D >= 0 && o.RadiationPlot2D < 3) SetChecked(kRadiationAxesFirst + o.RadiationPlot2D);
}

void TRadiationSettingsDlg::ReadRadio(int first, int count, int& value) const {
  // The result is the offset from first: with first = 3031, a checked button 3033 gives 2.
  for (int i = 0; i < count; ++i)
    if (IsChecked(first + i)) value = i;
}

void TRadiationSettingsDlg::CmOk() {
  ProgramOptions& o = *gOptions;
  ReadRadio(kRadiationModelFirst, kRadiationModelCount, o.RadiationModel);
  ReadRadio(kRadiationShownFirst, 3, o.RadiationIsotopesToPlot);
  ReadRadio(kRadiationAxesFirst, 3, o.RadiationPlot2D);
  const auto number = [this](int id) { return *FieldNumber(id); };
  const auto integer = [&number](int id) { return static_cast<int>(number(id)); };
  // A grid count of 0 or 1 becomes 2, while 5 stays 5.
  const auto atLeastTwo = [](int n) { return n > 1 ? n : 2; };
  o.RadiationNimplant = atLeastTwo(integer(kRadiationNimplantEdit));
  o.RadiationNfinal = atLeastTwo(integer(kRadiationNfinalEdit));
  // Moves a value outside the range to the nearer limit without a message, so the stored value can
  // differ from the typed one.
  const auto within = [&number](int id, const QuantityRange& range) {
    return std::clamp(number(id), range.lo, range.hi);
  };
  o.RadiationAbsErr = within(kRadiationAbsErrEdit, kRadiationAbsErrRange);
  o.RadiationRelErr = within(kRadiationRelErrEdit, kRadiationRelErrRange);
  o.RadiationYThreshold = within(kRadiationThresholdEdit, kRadiationThresholdRange);
  const int curves = integer(kRadiationNdistPlotEdit);
  // The field accepts 0, but at least one curve is stored.
  o.RadiationNdistPlot = curves > 0 ? curves : 1;
  o.RadiationT12min = number(kRadiationT12minEdit);
  o.RadiationT12max = number(kRadiationT12maxEdit);
  o.RadiationConservation = IsChecked(kRadiationConservationCheck) ? 1 : 0;
  // The new values already apply through gOptions; the check box only decides whether their group
  // is marked as changed.
  if (IsChecked(kRadiationMakeDefault)) MarkOptionGroupChanged2(kRadiationOptionGroup);
  CloseWindow(kIdOk);
}

}  // namespace zefa::ui
