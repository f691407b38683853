/*
 * Evaluates a prefragment's excitation energy under four models, shows the results side by side
 * and scales the chosen mean by the thermalization factor. An edit goes from its cell into a
 * setting, then ShowAllModels reruns the models on gFireball, fills means_ and derives the final
 * value from it. Some settings are written straight to globals and copied to saved_ beforehand so
 * that Cancel can undo them; the others stay in members until OK is accepted.
 */
#include "editors/mechanisms/prefragment_excitation_dialog.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "deexcitation/excitation_corrections.h"
#include "foundation/model_ranges.h"
#include "deexcitation/fireball.h"
#include "platform/ui/button_glyphs.h"
#include "platform/ui/cell_numbers.h"
#include "editors/mechanisms/reaction_text.h"
#include "foundation/projectile.h"
#include "foundation/text_format.h"
#include "platform/ui/shell_open.h"
#include "settings/option_groups.h"

namespace zefa::ui {

namespace {

// Bounds the method buttons and the clamp of method_. The sizes of kMethodCells and means_ are
// spelled out separately and have to change with it.
constexpr int kMethodCount = 4;
constexpr int kPrefragmentExcitationOptionGroup = 5;

// A number cell bound to a setting.
struct PrefragmentExcitationNumberCell {
  int id;
  // Points at the global setting itself, so a write through it takes effect at once.
  double* field;
  const char* format;
  const char* name;
  QuantityRange range;
};

// The live number cells of the fireball settings and the abrasion factor.
std::array<PrefragmentExcitationNumberCell, 8> PrefragmentExcitationLiveCells() {
  // The constructor, FillCells and LiveSettingChanged all walk this table, so a new row is
  // connected, shown and written back without further code. The array size in the return type has
  // to grow with it. The pointers outlive the returned array because they refer to globals.
  FireballSettings& f = gFireballSettings;
  return {{{kSurfaceGamma, &f.surfaceCoefficient, "%.3f", "gamma", InUnit(kNonNegativeRange, "MeV/fm2")},
           {kSigmaCoefficientA, &f.sigmaCoefficient, "%.3f", "sigma coef.", InUnit(kNonNegativeRange, "MeV")},
           {kFactorCoefficient1, &f.factorCoefficient1, "%.3f", "c1", kAnyNumber},
           {kFactorCoefficient2, &f.factorCoefficient2, "%.3f", "c2", kAnyNumber},
           {kFrictionCoefficient1, &f.frictionCoefficient1, "%.3f", "coef1", kAnyNumber},
           {kFrictionCoefficient2, &f.frictionCoefficient2, "%.3f", "coef2", kAnyNumber},
           {kThermalizationTime, &f.thermalizationTime, "%.3f", "Equilibration time coefficient",
            kThermalizationTimeRange},
           {kAbrasionFactor, &gExcitationModelOptions.abrasionFactor, "%.5f", "Global Abrasion Cross-Section Factor",
            kAbrasionFactorRange}}};
}

// The live switches.
std::array<std::pair<int, int*>, 4> PrefragmentExcitationLiveSwitches() {
  FireballSettings& f = gFireballSettings;
  return {{{kFrictionUse, &f.friction},
           {kGeometricCorrection, &f.geometricCorrection},
           {kThermalization, &f.thermalization},
           {kLimitTemperature, &gExcitationModelOptions.limitTemperature}}};
}

// Cells read-only unless the method is the given one.
struct MethodCells {
  int method;
  std::array<int, 6> cells;
  // Number of entries in use. The row for method 1 has one real id and five zeros, which must not
  // be treated as controls.
  int count;
};
constexpr std::array<MethodCells, 4> kMethodCells = {{
    {0, {kSurfaceGamma, kSigmaCoefficientA, kFactorCoefficient1, kFactorCoefficient2, kFrictionCoefficient1,
         kFrictionCoefficient2}, 6},
    {1, {kHoleDepth}, 1},
    {2, {kEnergyCoefficientFirst, kEnergyCoefficientFirst + 1, kEnergyCoefficientFirst + 2, kSigmaCoefficientFirst,
         kSigmaCoefficientFirst + 1, kSigmaCoefficientFirst + 2}, 6},
    {3, {kMeanTemperature}, 1},
}};

std::string Number(double value) { return TidyNumber("%.2f", value); }

}  // namespace

// The model C record is copied here, while the other private settings are read in SetupWindow.
TApfExDlg::TApfExDlg(QWidget* parent, Celement& prefragment, int mode, int* result, int resourceId)
    : TCNSDlg(parent, prefragment, "Excitation Energy of prefragment", mode, result, true, resourceId),
      record_(gPrefragmentSettings) {
  SetButtonGlyphs(*this, {{kIdOk, 18593}, {kIdCancel, 18594}});
  for (int i = 0; i < kMethodCount; ++i) OnCommand(kMethodFirst + i, [this, i] { MethodChosen(i); });
  // The handler rereads the whole table, so it does not need to know which cell changed.
  for (const PrefragmentExcitationNumberCell& cell : PrefragmentExcitationLiveCells()) OnChange(cell.id, [this] { LiveSettingChanged(); });
  for (const auto& [id, field] : PrefragmentExcitationLiveSwitches()) OnCommand(id, [this] { LiveSettingChanged(); });
  for (int id : {kHoleDepth, kMeanTemperature}) OnChange(id, [this] { PrivateSettingChanged(); });
  for (int i = 0; i < 3; ++i) {
    OnChange(kEnergyCoefficientFirst + i, [this] { PrivateSettingChanged(); });
    OnChange(kSigmaCoefficientFirst + i, [this] { PrivateSettingChanged(); });
  }
  // Choice() is evaluated at the click, so the plot uses edits that are not stored yet.
  OnCommand(kExcitationMassPlot, [this] { PlotExcitationByMass(edited_, Choice()); });
  OnCommand(kExcitationChargePlot, [this] { PlotExcitationByCharge(edited_, Choice()); });
}

void TApfExDlg::SetupWindow() {
  TCNSDlg::SetupWindow();
  SetText(kExcitationReaction, ProjectileOnTargetText());
  // Taken before the cells are filled and can be edited, so Cancel returns to the values the
  // dialog opened with.
  saved_ = {gFireballSettings, gExcitationModelOptions.abrasionFactor, gExcitationModelOptions.limitTemperature};
  // method_ indexes means_, so a stored value outside 0..3 is pulled in: 7 becomes 3 and -1
  // becomes 0.
  method_ = std::clamp(gExcitationModelOptions.method, 0, kMethodCount - 1);
  holeDepth_ = gExcitationModelOptions.holeDepth;
  meanTemperature_ = gExcitationModelOptions.meanTemperature;
  FillCells();
  ReadOnlyStates();
  // Set after filling, because ShowAllModels returns at once until the dialog is ready.
  SetReady(true);
  FinishSetup();
}

void TApfExDlg::FillCells() {
  // Held until the function returns. Otherwise the first SetText could call LiveSettingChanged,
  // which would read the switches before they are set and write 0 over the global values.
  const auto suspended = SuspendNotifications();
  for (const PrefragmentExcitationNumberCell& cell : PrefragmentExcitationLiveCells()) {
    SetNumberField(cell.id, cell.name, cell.range);
    SetText(cell.id, TidyNumber(cell.format, *cell.field));
  }
  for (const auto& [id, field] : PrefragmentExcitationLiveSwitches()) SetChecked(id, *field != 0);
  SetNumberField(kHoleDepth, "Hole depth", InUnit(kNonNegativeRange, "MeV"));
  SetText(kHoleDepth, TidyNumber("%.3f", holeDepth_));
  SetNumberField(kMeanTemperature, "Mean temperature", InUnit(kNonNegativeRange, "MeV"));
  SetText(kMeanTemperature, TidyNumber("%.3f", meanTemperature_));
  for (int i = 0; i < 3; ++i) {
    SetNumberField(kEnergyCoefficientFirst + i, "E* CB" + std::to_string(i), kAnyNumber);
    SetNumberField(kSigmaCoefficientFirst + i, "sigma CB" + std::to_string(i), kAnyNumber);
    SetText(kEnergyCoefficientFirst + i, TidyNumber("%.4f", record_.energyByAbradedMass[i]));
    SetText(kSigmaCoefficientFirst + i, TidyNumber("%.4f", record_.widthByAbradedMass[i]));
  }
  SetChecked(kMethodFirst + method_);
  SetChecked(kExcitationMakeDefault, false);
}

void TApfExDlg::MethodChosen(int method) {
  // The four buttons stand in the groups of their models: one is kept on here.
  method_ = method;
  for (int i = 0; i < kMethodCount; ++i) SetChecked(kMethodFirst + i, i == method_);
  ReadOnlyStates();
  // The means of all four models are already in means_, so a change of method needs no new model
  // run.
  ShowExcitationInCode();
}

void TApfExDlg::ReadOnlyStates() {
  // With method 2, for example, the six CB coefficients are editable and the cells of the other
  // three models are read-only.
  for (const MethodCells& m : kMethodCells)
    for (int i = 0; i < m.count; ++i) SetReadOnly(m.cells[i], m.method != method_);
  // A check box rather than a number cell, so it is disabled here instead of being listed in
  // kMethodCells.
  EnableControl(kFrictionUse, method_ == 0);
}

void TApfExDlg::LiveSettingChanged() {
  for (const PrefragmentExcitationNumberCell& cell : PrefragmentExcitationLiveCells())
    if (const std::optional<double> value = FieldNumber(cell.id)) *cell.field = *value;
  for (const auto& [id, field] : PrefragmentExcitationLiveSwitches()) *field = IsChecked(id) ? 1 : 0;
  ShowAllModels();
}

void TApfExDlg::PrivateSettingChanged() {
  // As with the live cells, a cell without a number keeps the previous value, but the results stay
  // in members until OK.
  holeDepth_ = FieldNumber(kHoleDepth).value_or(holeDepth_);
  meanTemperature_ = FieldNumber(kMeanTemperature).value_or(meanTemperature_);
  for (int i = 0; i < 3; ++i) {
    record_.energyByAbradedMass[i] = FieldNumber(kEnergyCoefficientFirst + i).value_or(record_.energyByAbradedMass[i]);
    record_.widthByAbradedMass[i] = FieldNumber(kSigmaCoefficientFirst + i).value_or(record_.widthByAbradedMass[i]);
  }
  ShowAllModels();
}

int TApfExDlg::AbradedNucleons() const {
  // The absolute value also covers a prefragment heavier than the projectile. Masses 48 and 40
  // give 8; without a projectile the count is 0.
  return gProjectile ? std::abs(gProjectile->GetA() - edited_.GetA()) : 0;
}

ExcitationModelChoice TApfExDlg::Choice() const { return {holeDepth_, meanTemperature_, record_}; }

void TApfExDlg::ShowAllModels() {
  // Without a fireball nothing is computed, and means_ keeps its earlier values, zero at first.
  if (!IsReady() || gFireball == nullptr) return;
  const bool thermalization = gFireballSettings.thermalization != 0;
  for (int id : {kThermalizationFactorText, kThermalizationTimeLabel, kThermalizationTimeUnit, kThermalizationTime})
    ShowControl(id, thermalization);
  ShowModelA();
  ShowModelB();
  ShowModelC();
  ShowModelD();
  // Has to come last, since it reads the entry of means_ that the calls above have just filled.
  ShowExcitationInCode();
}

void TApfExDlg::ShowModelA() {
  means_[0] = PrefragmentExcitation(*gFireball, edited_.GetA(), true, false, true);
  const LocatedPrefragment& located = gFireball->Located();
  SetText(kMeanA, Number(means_[0]));
  SetText(kFactorA, Number(located.surfaceFactor));
  // The width grows with the square root of the abraded nucleons: a coefficient of 10 and 9
  // nucleons give 30. A count of 0 is taken as 1, which shows the coefficient itself.
  SetText(kSigmaA, Number(gFireballSettings.sigmaCoefficient * std::sqrt(std::max(1, AbradedNucleons()))));
  SetText(kChordP, Number(located.projectileChord));
  SetText(kChordT, Number(located.targetChord));
  // With friction off, a blank replaces the number from an earlier run.
  SetText(kFrictionEnergy, gFireballSettings.friction ? Number(located.frictionEnergy) : std::string(" "));
}

void TApfExDlg::ShowModelB() {
  double sigma = 0;
  // Fills means_[1] and sigma through references, using the hole depth from the dialog rather than
  // the stored one.
  PrefragmentShellHoleEnergy(*gFireball, edited_, means_[1], sigma, holeDepth_);
  SetText(kMeanB, Number(means_[1]));
  SetText(kSigmaB, Number(sigma));
  SetText(kMeanPerHoleB, Number(gFireball->HoleModel().MeanCoefficient()));
  SetText(kSigmaPerHoleB, Number(gFireball->HoleModel().SigmaCoefficient()));
}

void TApfExDlg::ShowModelC() {
  double sigma = 0;
  // Passes the edited copy of the record, so unsaved coefficients already show in the result.
  PrefragmentHoleDistribution(*gFireball, edited_, means_[2], sigma, &record_);
  SetText(kMeanC, Number(means_[2]));
  SetText(kSigmaC, Number(sigma));
}

void TApfExDlg::ShowModelD() {
  double sigma = 0;
  PrefragmentConvolution(*gFireball, edited_, means_[3], sigma, meanTemperature_);
  const int abraded = AbradedNucleons();
  // At least 1, so the divisions below are defined when nothing is abraded.
  const double d = abraded >= 2 ? abraded : 1;
  SetText(kMeanD, Number(means_[3]));
  SetText(kSigmaD, Number(sigma));
  SetText(kMeanPerNucleonD, Number(means_[3] / d));
  // The mean is divided by the count but the width by its root: for 4 nucleons, a mean of 52 gives
  // 13 and a width of 26 also gives 13.
  SetText(kSigmaPerNucleonD, Number(sigma / std::sqrt(d)));
}

void TApfExDlg::ShowExcitationInCode() {
  const double mean = means_[method_];
  // Stays 1 with thermalization off, so the plain model mean is shown. With a factor of 0.8, a
  // mean of 50 appears as 40.00.
  double factor = 1;
  if (gFireballSettings.thermalization && gFireball) {
    const LocatedPrefragment& located = gFireball->Located();
    factor = ThermalizationFactor(mean, edited_.GetA(), located.projectileChord, located.targetChord);
  }
  SetText(kExcitationInCode, Format("%.2f", mean * factor));
  SetText(kThermalizationFactorText, Format("Thermalization factor = %.2f", factor));
}

void TApfExDlg::CmOk() {
  TCNSDlg::CmOk();
  // The base class may decline the OK; the private settings are then left unstored and the dialog
  // keeps its copies.
  if (result() != kIdOk) return;
  gExcitationModelOptions.method = method_;
  gExcitationModelOptions.holeDepth = holeDepth_;
  gExcitationModelOptions.meanTemperature = meanTemperature_;
  // The live settings are missing from this list because they were written to their globals during
  // editing.
  gPrefragmentSettings = record_;
  if (IsChecked(kExcitationMakeDefault)) MarkOptionGroupChanged(kPrefragmentExcitationOptionGroup);
}

void TApfExDlg::CmCancel() {
  // Undoes the live edits before the base class handles the cancel. The method, hole depth, mean
  // temperature and record need no undo, as only an accepted OK stores them.
  gFireballSettings = saved_.fireball;
  gExcitationModelOptions.abrasionFactor = saved_.abrasionFactor;
  gExcitationModelOptions.limitTemperature = saved_.limitTemperature;
  TCNSDlg::CmCancel();
}

void TApfExDlg::CmHelp() { OpenHelpDocument("6_4/zefa++_6_4.pdf#page=13"); }

}  // namespace zefa::ui
