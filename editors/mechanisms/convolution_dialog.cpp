#include "editors/mechanisms/convolution_dialog.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "foundation/model_ranges.h"
#include "platform/ui/command_ids.h"
#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "platform/ui/button_glyphs.h"
#include "platform/ui/cell_numbers.h"
#include "editors/mechanisms/convolution_analysis.h"
#include "editors/mechanisms/friedman_width_dialog.h"
#include "editors/mechanisms/reaction_text.h"
#include "foundation/charge_state_setting.h"
#include "foundation/kinematics.h"
#include "foundation/projectile.h"
#include "foundation/text_format.h"
#include "platform/ui/shell_open.h"
#include "plot/window/graph_window.h"
#include "reactions/fragment_velocity.h"
#include "reactions/fragmentation_settings.h"
#include "reactions/momentum_comparison.h"
#include "reactions/momentum_width.h"
#include "reactions/parallel_momentum.h"
#include "settings/global_objects.h"
#include "settings/option_groups.h"
#include "settings/point_count.h"
#include "settings/program_options.h"

namespace zefa::ui {

namespace {

constexpr int kVariants = 3;
constexpr int kConvolutionOptionGroup = 9;  // "Convolution"
constexpr std::array<const char*, 3> kWidthModelNames = {"Goldhaber", "Morrissey", "Friedman"};

double Energy() { return gProjectile->GetEnergy(); }

}  // namespace

TConvolutionDlg::TConvolutionDlg(QWidget* parent) : Dialog(parent, kConvolutionDialog) {
  SetButtonGlyphs(*this, {{kIdOk, 18593}, {kIdCancel, 18594}});
  for (int i = 0; i < kVariants; ++i) {
    OnCommand(kConvolutionMethodFirst + i, [this] { MethodChanged(); });
    OnChange(kConvolutionCoefFirst + i, [this] { CellsChanged(); });
    OnChange(kConvolutionShiftFirst + i, [this] { CellsChanged(); });
  }
  OnChange(kConvolutionSigma, [this] { SigmaChanged(); });
  OnCommand(kConvolutionPlot1D, [this] { CmPlot1D(); });
  OnCommand(kConvolutionAnalysis, [this] {
    if (!RefuseInvalid()) PlotConvolutionAnalysis(this);
  });
}

void TConvolutionDlg::SetupWindow() {
  const ProgramOptions& o = *gOptions;
  SetText(kConvolutionReactionLine, ReactionLineText());
  p0_ = NucleusMomentumFromEnergy(*gSettingNucleus, Energy(), 0);
  SetText(kConvolutionP0, Format("%.0f", p0_));
  saved_ = {o.ConvolutionMethod, o.ConvolutionCoef, o.ConvolutionShift, gFragmentationSettings.convolutionSigma};
  FillCells();
  SetChecked(kConvolutionMethodFirst + std::clamp(o.ConvolutionMethod, 0, kVariants - 1));
  SetReady(true);
  Writable();
  CheckValidity();
  ShowComparison();
  ComputeResults();
}

void TConvolutionDlg::FillCells() {
  const ProgramOptions& o = *gOptions;
  for (int i = 0; i < kVariants; ++i) {
    SetNumberField(kConvolutionCoefFirst + i, "Coefficient " + std::to_string(i + 1), kConvolutionCoefficientRange);
    SetNumberField(kConvolutionShiftFirst + i, "Shift " + std::to_string(i + 1), kConvolutionShiftRange);
    SetText(kConvolutionCoefFirst + i, TidyNumber("%.4f", o.ConvolutionCoef[i]));
    SetText(kConvolutionShiftFirst + i, TidyNumber("%.4f", o.ConvolutionShift[i]));
  }
  SetNumberField(kConvolutionSigma, "Sigma", kConvolutionSigmaRange);
  SetText(kConvolutionSigma, TidyNumber("%.2f", gFragmentationSettings.convolutionSigma));
  SetText(kConvolutionSurface, TidyNumber("%.3f", kSurfaceCoefficientG));
  SetReadOnly(kConvolutionSurface);
  SetChecked(kConvolutionMakeDefault, false);
}

void TConvolutionDlg::ShowComparison() {
  const Creglage& fragment = *gSettingNucleus;
  const int widthModel = ComparisonWidthModel();
  SetText(kConvolutionWidthModel, kWidthModelNames[std::clamp(widthModel, 0, 2)]);
  std::string coefficient = " ";
  if (widthModel == kWidthGoldhaber || widthModel == kWidthMorrissey) {
    double sigma = widthModel == kWidthGoldhaber ? gFragmentationSettings.goldhaberSigma0
                                                 : gFragmentationSettings.morrisseySigma;
    for (int kind : {kCoulombWidthCorrection, kParticleMassWidthCorrection})
      sigma = MomentumWidthCorrection(kind, sigma, fragment, true);
    coefficient = Format("%.1f", sigma);
  }
  SetText(kConvolutionWidthCoefficient, coefficient);
}

void TConvolutionDlg::CellsChanged() {
  ProgramOptions& o = *gOptions;
  for (int i = 0; i < kVariants; ++i) {
    o.ConvolutionCoef[i] = FieldNumber(kConvolutionCoefFirst + i).value_or(o.ConvolutionCoef[i]);
    o.ConvolutionShift[i] = FieldNumber(kConvolutionShiftFirst + i).value_or(o.ConvolutionShift[i]);
  }
  CheckValidity();
  ComputeResults();
}

void TConvolutionDlg::SigmaChanged() {
  const std::optional<double> sigma = FieldNumber(kConvolutionSigma);
  if (sigma) gFragmentationSettings.convolutionSigma = *sigma;
  CheckValidity();
  if (!sigma) return;
  ShowComparison();
  ComputeResults();
}

void TConvolutionDlg::MethodChanged() {
  if (!IsReady()) return;
  for (int i = 0; i < kVariants; ++i)
    if (IsChecked(kConvolutionMethodFirst + i)) gOptions->ConvolutionMethod = i;
  Writable();
}

void TConvolutionDlg::Writable() {
  for (int i = 0; i < kVariants; ++i) {
    const bool chosen = i == gOptions->ConvolutionMethod;
    SetReadOnly(kConvolutionCoefFirst + i, !chosen);
    SetReadOnly(kConvolutionShiftFirst + i, !chosen);
  }
}

void TConvolutionDlg::CheckValidity() {
  // Each cell holds a number its field takes (of the coefficients' and shifts' ranges).
  valid_ = kConvolutionCoefficientRange.Contains(kSurfaceCoefficientG) && FieldNumber(kConvolutionSigma).has_value();
  for (int i = 0; i < kVariants; ++i)
    valid_ = valid_ && FieldNumber(kConvolutionCoefFirst + i).has_value() &&
             FieldNumber(kConvolutionShiftFirst + i).has_value();
  ShowControl(kConvolutionError, !valid_);
  for (int i = 0; i < kVariants; ++i) EnableControl(kConvolutionMethodFirst + i, valid_);
}

void TConvolutionDlg::ComputeResults() {
  if (!IsReady() || !valid_) return;
  const Creglage& fragment = *gSettingNucleus;
  const double E = Energy();
  SetText(kConvolutionVelocityRatio,
          Format("%.3f", FragmentVelocityRatioByModel(*gProjectile, fragment, E, ComparisonVelocityModel(), true,
                                                      gTargetBlock->Material(), false)));
  SetText(kConvolutionComparisonWidth,
          Format("%.1f", MomentumWidth(fragment, ComparisonWidthModel(), true, false) * GammaFromEnergy(E)));
  const int method = gOptions->ConvolutionMethod;
  for (int i = 0; i < kVariants; ++i) {
    gOptions->ConvolutionMethod = i;
    ParallelMomentumDistribution(fragment, E, -1, 1.0);
    const MomentumDistributionResult& r = gMomentumDistributionResult;
    SetText(kConvolutionEsFirst + i, Format("%.1f", r.separationEnergy));
    SetText(kConvolutionTauFirst + i, Format("%.1f", r.tailSlope));
    SetText(kConvolutionPeakMomentumFirst + i, Format("%.0f", r.meanVelocityRatio * p0_));
    SetText(kConvolutionMeanRatioFirst + i, Format("%.3f", r.meanVelocityRatio));
    SetText(kConvolutionPeakRatioFirst + i, Format("%.3f", r.peakVelocityRatio));
    SetText(kConvolutionFwhmSigmaFirst + i, Format("%.1f", r.sigma));
  }
  gOptions->ConvolutionMethod = method;
}

bool TConvolutionDlg::RefuseInvalid() {
  if (valid_) return false;
  User().MessageBox("Error!", "Check cells!", mb::kOk | mb::kIconError);
  return true;
}

void TConvolutionDlg::CmPlot1D() {
  if (RefuseInvalid()) return;
  const Creglage& fragment = *gSettingNucleus;
  auto* graph = new TGraph(nullptr, kPlotGridCurves, 0);
  graph->show();
  graph->SetTitle("Momentum distributions");
  graph->StartProgress();
  MomentumComparison c = CompareMomentumDistributions(fragment, Energy(), gDefaultBinCount);
  graph->SetProgress(60);
  std::vector<distribution*> curves;
  std::vector<const char*> names;
  double xMin = c.centre;
  double xMax = c.centre;
  double yMax = 0;
  for (int i = 0; i < MomentumComparison::kCurves; ++i) {
    distribution& curve = c.curves[i];
    curves.push_back(&curve);
    names.push_back(c.names[i].c_str());
    xMin = std::min(xMin, curve.LowX());
    xMax = std::max(xMax, curve.HighX());
    yMax = std::max(yMax, curve.MaxValue() * c.factors[i]);
  }
  graph->SetProgress(90);
  graph->CreatePlots(1, false);
  TMyPlot& plot = graph->Plot(0);
  plot.SetLayout(0, 1000, 900, 0, 0, xMin, xMax, 0, yMax, false, true, false);
  plot.SetCurves(MomentumComparison::kCurves, curves.data(), names.data(), c.factors.data(), kLegendBox, true,
                 kDrawSimpleLine, false);
  plot.SetAxisTitles("P [MeV/c]", "Yields [%]");
  plot.SetXMarker(0.1, p0_);
  graph->SetNote((ProjectileOnTargetText() + ", Settings on " + fragment.GetText()).c_str(), 0);
  const int method = gOptions->ConvolutionMethod;
  graph->SetNote(Format("Velocity: Convolution #%d-> v/v0(mean)=%s  and  model %d -> v/v0=%.3f", method,
                        Text(kConvolutionMeanRatioFirst + method).c_str(), ComparisonVelocityModel(), c.velocityRatio)
                     .c_str(),
                 1);
  const ProgramOptions& o = *gOptions;
  const bool goldhaber = ComparisonWidthModel() == kWidthGoldhaber;
  graph->SetNote(Format("Momentum width: \"Convolution\" & \"%s\"; %s=%.1f; Correction: %s=%s; %s=%s",
                        kWidthModelNames[std::clamp(ComparisonWidthModel(), 0, 2)], goldhaber ? "Sigma0" : "SigmaM",
                        goldhaber ? gFragmentationSettings.goldhaberSigma0 : gFragmentationSettings.morrisseySigma,
                        "Coulomb energy", o.SigmaCorr[0] ? "Yes" : "No", "Projectile mass",
                        o.SigmaCorr[1] ? "Yes" : "No")
                     .c_str(),
                 2);
  graph->SetProgress(100);
  graph->StopProgress();
}

void TConvolutionDlg::CmOk() {
  if (RefuseInvalid()) return;
  CloseWindow(kIdOk);
  if (gRenewChargeStateDisplay) gRenewChargeStateDisplay();
  SendToParent(*this, kCmRefreshSetupAndMenus);
  SendToParent(*this, kCmClearCalculations);
  if (IsChecked(kConvolutionMakeDefault)) MarkOptionGroupChanged(kConvolutionOptionGroup);
}

void TConvolutionDlg::CmCancel() {
  ProgramOptions& o = *gOptions;
  o.ConvolutionMethod = saved_.method;
  o.ConvolutionCoef = saved_.coefficients;
  o.ConvolutionShift = saved_.shifts;
  gFragmentationSettings.convolutionSigma = saved_.sigma;
  Dialog::CmCancel();
}

void TConvolutionDlg::CmHelp() { OpenHelpDocument("4_9/zefa_4_9.htm"); }

}  // namespace zefa::ui
