/*
 * Runs the plot dialogs for Coulomb fission and abrasion fission on top of TPlotCSnewDlg. The
 * resource id given to the constructor sets crossSections_, which decides whether the
 * cross-section choice or the fragment quantity is shown and read back. Set-up lets the base class
 * go first, fills the controls with notifications suspended, and then calls the change handlers by
 * hand so that dependent controls agree. On acceptance the choices go into the shared records
 * before the base class does its own check.
 */
#include "plot/window/fission_plot_dialogs.h"

#include "deexcitation/af_fissile_region.h"
#include "foundation/mechanisms.h"
#include "foundation/text_format.h"
#include "platform/system/progress_gauge.h"
#include "platform/system/user_channel.h"
#include "plot/fission_plot_choice.h"
#include "plot/fission_plot_values.h"
#include "settings/program_options.h"

namespace zefa::ui {
namespace {

constexpr int kRegionChoiceCount = 5;

}  // namespace

// --- TFissionPlotDlg -----------------------------------------------------------

TFissionPlotDlg::TFissionPlotDlg(QWidget* parent, PlotTypeChoice& type, PlotRangeChoice& range,
                                 ModelPlotValues& values, int resourceId)
    : TPlotCSnewDlg(parent, type, range, kFusionResidue, resourceId),
      values_(values),
      working_(0, 1, 1),
      crossSections_(resourceId == kFissionPlotDialog) {
  for (int id : {kExcitationCalculationRadio, kExcitationManualRadio})
    OnCommand(id, [this] {
      if (IsReady()) ExcitationModeChanged();
    });
  OnChange(kFissionExcitationEdit, [this] { ExcitationEnergyChanged(); });
  OnQuantityChanged(*this, [this] { QuantityChanged(); });
}

void TFissionPlotDlg::ComputeModelValues() { ComputeCoulombFissionPlotValues(working_, values_); }

void TFissionPlotDlg::SetupWindow() {
  TPlotCSnewDlg::SetupWindow();
  TMyGauge gauge("Coulomb fission");
  gauge.Start();
  gauge.SetValue(20);
  {
    // Notifications stay suspended while the fields are filled, so the handlers do not run on
    // half-filled controls. The model values come first because the texts below are made from them
    // and ExcitationEnergyChanged interpolates in working_.
    const auto quiet = SuspendNotifications();
    ComputeModelValues();
    gauge.SetValue(70);
    if (crossSections_) {
      SetText(kFissionCrossSectionLabel, TidyPlotValue("%.1f", values_.crossSection));
      SetNumberField(kFissionDerivativeEdit, "d(CS)/dE", kAnyNumber);
      SetText(kFissionDerivativeEdit, TidyPlotValue("%.3g", values_.upper));
      ShowCrossSectionChoice(*this, range_.initialCrossSections);
    } else {
      ShowFragmentChoices(*this, type_, range_);
    }
    SetChecked(range_.fissionExcitation == 1 ? kExcitationManualRadio : kExcitationCalculationRadio);
    SetText(kFissionMeanExcitationLabel, TidyPlotValue("%.2f", values_.meanExcitation));
    SetText(kFissionBarrierLabel, TidyPlotValue("%.2f", values_.barrier));
    SetNumberField(kFissionExcitationEdit, "Excitation energy", InUnit(kNonNegativeRange, "MeV"));
    SetText(kFissionExcitationEdit, TidyPlotValue("%.2f", values_.lower));
    HideMethodList(*this);
  }
  // This reads the energy back from the field, so values_.lower becomes the rounded number shown:
  // a computed 12.346 turns into 12.35.
  ExcitationEnergyChanged();
  ExcitationModeChanged();
  gauge.SetValue(100);
  gauge.Finish();
  // Relabelling reads the checked quantity button, which ShowFragmentChoices has set by now.
  if (!crossSections_) QuantityChanged();
}

// The calculation button decides: whenever it is not checked the mode is manual, stored as 1. The
// two edit fields are open in manual mode alone, and the derivative field is touched just in the
// layout that has it.
void TFissionPlotDlg::ExcitationModeChanged() {
  const bool manual = !IsChecked(kExcitationCalculationRadio);
  range_.fissionExcitation = manual ? 1 : 0;
  {
    const auto quiet = SuspendNotifications();
    SetChecked(kExcitationManualRadio, manual);
  }
  EnableControl(kFissionExcitationEdit, manual);
  if (crossSections_) EnableControl(kFissionDerivativeEdit, manual);
}

// The label shows the calculated d(CS)/dE at the energy entered, as a guide beside the value typed
// by hand. Text that is no number counts as an energy of 0.
void TFissionPlotDlg::ExcitationEnergyChanged() {
  values_.lower = PlotNumberIn(Text(kFissionExcitationEdit));
  if (crossSections_)
    SetText(kFissionDerivativeLabel,
            TidyPlotValue("%.3g", working_.Interpolate(values_.lower, kInterpolateLagrange, false)));
}

void TFissionPlotDlg::QuantityChanged() { RelabelForQuantity(*this, "Conjugated fragment"); }

void TFissionPlotDlg::CheckAndAccept() {
  // values_.upper carries d(CS)/dE and values_.lower the excitation energy. The fragment layout
  // has no derivative field and stores 0.
  values_.upper = crossSections_ ? PlotNumberIn(Text(kFissionDerivativeEdit)) : 0;
  if (crossSections_)
    range_.initialCrossSections = CheckedCrossSectionChoice(*this);
  else
    ReadFragmentChoices(*this, range_);
  // The message informs and does not refuse: acceptance continues after it. With a calculated
  // excitation the comparison is skipped.
  if (range_.fissionExcitation == 1 && ExcitationNotAboveBarrier(values_.lower, values_.barrier))
    User().MessageBox("Fission barrier > Excitation energy", "Check cells!", mb::kOk | mb::kIconInformation);
  TPlotCSnewDlg::CheckAndAccept();
}

// --- T_AF_PlotDlg --------------------------------------------------------------

T_AF_PlotDlg::T_AF_PlotDlg(QWidget* parent, PlotTypeChoice& type, PlotRangeChoice& range, int resourceId)
    : TPlotCSnewDlg(parent, type, range, kFusionResidue, resourceId),
      region_(gAbrasionFissionPlotRegion),
      crossSections_(resourceId == kAbrasionFissionPlotDialog) {
  for (int i = 0; i < kRegionChoiceCount; ++i)
    OnCommand(kRegionRadio + i, [this] {
      if (IsReady()) RegionChanged();
    });
  OnQuantityChanged(*this, [this] { QuantityChanged(); });
}

void T_AF_PlotDlg::SetupWindow() {
  TPlotCSnewDlg::SetupWindow();
  {
    const auto quiet = SuspendNotifications();
    HideMethodList(*this);
    // The region remembered from an earlier dialog may be out of range, and it is used below to
    // form a control id.
    if (region_ < 0 || region_ >= kRegionChoiceCount) region_ = kWeightedAverageRegion;
    for (int i = 0; i < kAbrasionFissionRegionCount; ++i) {
      bool usable = false;
      if (gAfFissileRegion != nullptr) {
        const AF_FissileNucleus& nucleus = gAfFissileRegion->Nucleus(i);
        SetText(kRegionLabel + i, Format("%s*    Ex=%.0f MeV    CS=%.0f mb", nucleus.GetText().c_str(),
                                         nucleus.GetExcitationEnergy(), nucleus.GetCrossSection()));
        // A region can be chosen when its cross section is not negative and its bit is set in the
        // options: a mask of 5 admits regions 0 and 2. Without fissile region data each of these
        // buttons is disabled.
        usable = nucleus.GetCrossSection() >= 0 && (gOptions->AbrasionFissionRegions & (1 << i)) != 0;
      }
      EnableControl(kRegionRadio + i, usable);
      if (!usable && region_ == i) region_ = kWeightedAverageRegion;
    }
    // The button is checked after the loop because the loop may have replaced an unusable region
    // by the weighted average.
    SetChecked(kRegionRadio + region_);
    if (crossSections_)
      ShowCrossSectionChoice(*this, range_.initialCrossSections);
    else
      ShowFragmentChoices(*this, type_, range_);
  }
  UpdateAllRegionsChoice();
  if (!crossSections_) QuantityChanged();
}

void T_AF_PlotDlg::RegionChanged() {
  for (int i = 0; i < kRegionChoiceCount; ++i)
    if (IsChecked(kRegionRadio + i)) region_ = i;
}

void T_AF_PlotDlg::QuantityChanged() { RelabelForQuantity(*this, "Conjugated fragment"); }

// In a one-dimensional plot, limits of 40 and 40 allow the choice of all regions, while 40 and 42
// do so just for types beyond kLastLinePlotType. The fallback goes one way: when the choice is
// allowed again its button is enabled, but region_ stays at the weighted average.
void T_AF_PlotDlg::UpdateAllRegionsChoice() {
  const bool allowed = (!TwoDimensional() && range_.lower == range_.upper) || type_.type > kLastLinePlotType;
  EnableControl(kRegionRadio + kAllListedRegions, allowed);
  if (allowed || region_ != kAllListedRegions) return;
  region_ = kWeightedAverageRegion;
  const auto quiet = SuspendNotifications();
  SetChecked(kRegionRadio + region_);
}

void T_AF_PlotDlg::LowerLimitChanged() {
  // The base class goes first so that the check sees the limits as it leaves them; the two
  // overrides below keep the same order.
  TPlotCSnewDlg::LowerLimitChanged();
  UpdateAllRegionsChoice();
}

void T_AF_PlotDlg::UpperLimitChanged() {
  TPlotCSnewDlg::UpperLimitChanged();
  UpdateAllRegionsChoice();
}

void T_AF_PlotDlg::DimensionChanged() {
  TPlotCSnewDlg::DimensionChanged();
  UpdateAllRegionsChoice();
}

void T_AF_PlotDlg::CheckAndAccept() {
  if (crossSections_)
    range_.initialCrossSections = CheckedCrossSectionChoice(*this);
  else
    ReadFragmentChoices(*this, range_);
  // The region number travels in fissionExcitation, the field in which TFissionPlotDlg keeps its 0
  // or 1 for calculated or manual.
  range_.fissionExcitation = region_;
  TPlotCSnewDlg::CheckAndAccept();
  // The base call returns nothing, so a window no longer visible is the sign that it accepted. If
  // the dialog stays open, the remembered region keeps its former value.
  if (!isVisible()) gAbrasionFissionPlotRegion = region_;
}

}  // namespace zefa::ui
