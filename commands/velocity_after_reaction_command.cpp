/*
 * Turns the current beam, target and setting fragment into a graph window that compares velocity
 * models in two plots. CmVelocityAfterReaction first sorts out the cases without a plot of its
 * own, then asks for the chart line, and packs beam, target, material and angle into one
 * VelocityReaction. That object feeds two calculations, one along the chart line and one over
 * energy, whose results share a curve order, so a single table of names labels both plots. Beam,
 * target block, setting fragment and options are read from globals, not passed in, so the helpers
 * depend on the checks made at the start of the command.
 */
#include "commands/velocity_after_reaction_command.h"

#include <algorithm>
#include <array>
#include <string>

#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "commands/fission_property_command.h"
#include "commands/velocity_after_reaction.h"
#include "foundation/charge_state_setting.h"
#include "foundation/compound.h"
#include "foundation/mechanisms.h"
#include "foundation/projectile.h"
#include "foundation/text_format.h"
#include "platform/system/user_channel.h"
#include "plot/chart_axes.h"
#include "plot/plot_type_choice.h"
#include "plot/window/cross_section_plot_type_dialog.h"
#include "plot/window/graph_window.h"
#include "reactions/fragment_velocity.h"
#include "reactions/fragmentation_settings.h"
#include "reactions/fusion_compound.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"

namespace zefa {
namespace {

// The position in this table is the curve index used by SetVelocityCurves, so reordering the names
// without the curves would mislabel the legend. Slot 3 is filled at run time, once the angle is
// known.
constexpr std::array<const char*, kVelocityCurveCount> kVelocityCurveNames = {
    "Borrel et al., Z. Phys. A314 (1983) 191",
    "Rami et al., NPA 444 (1985) 325",
    "Rami et al., NPA 444 (1985) 325 + prefragment option",
    "",  // the two-body line carries the angle
    "Velocity from Convolution  - max",
    "Velocity from Convolution  - mean",
    "Morrissey, PRC 39 (1989) 460",
    "velocity being used in calculations of the code",
};
// Indexed by gOptions->VelocityMethod, so the order has to follow the values of that option.
constexpr std::array<const char*, 6> kVelocityModelNames = {"Constant",    "Borrel",            "Rami",
                                                            "Convolution", "Two-body reaction", "Morrissey"};
constexpr int kHighestLineValue = 330;

// Relies on the fission mechanisms having consecutive values, with both ends included. A mechanism
// numbered between the two limits counts as fission.
bool IsFissionMainMechanism(int mechanism) {
  return mechanism >= kFusionFission && mechanism <= kAbrasionFissionHigh;
}

// Asks for the chart line; the upper limit, which this dialog does not show,
// stays as the user left it for the other plot-type dialogs.
bool AskChartLine(QWidget* parent, PlotTypeChoice& type, PlotRangeChoice& range) {
  // Saved before the dialog is built and put back after it closes, on cancel as well as on OK, so
  // the limit set below does not outlast this call.
  const int remembered = gLocalLineValue2;
  ui::TPlotCS2Dlg dialog(parent, type, range, kPlotTypeSingleValueDialog);
  type.axisMarker = kNoAxisChoice;
  range.upper = kHighestLineValue;
  const bool ok = dialog.Execute() == kIdOk;
  gLocalLineValue2 = remembered;
  return ok;
}

// The running-axis value of the beam, or of the compound nucleus of fusion-residue.
int MarkerPosition(int fixedKind, int runningKind) {
  const Celement* reference = gProjectile;
  // Without a computed compound nucleus the marker falls back to the projectile, so reference
  // stays valid under fusion-residue too.
  if (gOptions->MainMechanism == kFusionResidue && gFusionCompound) reference = gFusionCompound;
  int running = 0, unused = 0;
  AxisValuesOfNucleus(reference->GetZ(), reference->GetN(), fixedKind, runningKind, false, running, unused);
  return running;
}

void SetVelocityCurves(TMyPlot& plot, VelocityCurves& curves, const std::array<std::string, kVelocityCurveCount>& names) {
  // All three arrays have kVelocityCurveCount slots, so curves may hold no more entries than that.
  // With fewer, the spare slots stay null and are not announced, because SetCurves gets the actual
  // curve count.
  std::array<distribution*, kVelocityCurveCount> pointers{};
  std::array<const char*, kVelocityCurveCount> namePointers{};
  std::array<double, kVelocityCurveCount> weights{};
  for (std::size_t c = 0; c < curves.curves.size(); ++c) {
    pointers[c] = &curves.curves[c];
    namePointers[c] = names[c].c_str();
    weights[c] = 1.0;
  }
  plot.SetCurves(static_cast<int>(curves.curves.size()), pointers.data(), namePointers.data(), weights.data(),
                 kLegendBox, true, kDrawTwoPoint, false);
}

std::string VelocityNote(const VelocityReaction& reaction) {
  const int model = gOptions->VelocityMethod;
  // The clamp only protects the table lookup: a method of 9 would be shown as Morrissey and -1 as
  // Constant. The comparison with kVelocityTwoBody uses the value as it is.
  std::string note = Format("Velocity : %s;  ", kVelocityModelNames[std::clamp(model, 0, 5)]);
  if (model == kVelocityTwoBody)
    note += Format("Angle (beam-spectrometer) : %.2f deg", reaction.angleLab);
  else
    note += Format("Flag of Exceeding : %s", gFragmentationSettings.velocityExceed ? "YES" : "NO");
  return note + Format(";   A_beam/2 symmetry : %s", gOptions->VelocitySymmetry ? "YES" : "NO");
}

}  // namespace

TGraph* CmVelocityAfterReaction(QWidget* parent) {
  // Everything below dereferences these three pointers without testing them again.
  if (!gProjectile || !gTargetBlock || !gSettingNucleus) return nullptr;
  // Decided before the dialog and the composite-target message, so neither appears under fission.
  if (IsFissionMainMechanism(gOptions->MainMechanism)) return PlotFissionFragmentProperties(parent);
  Compound& material = gTargetBlock->Material();
  if (material.UsedComponentCount() > 1)
    User().MessageBox("The target is composite!", "Warning!", mb::kOk | mb::kIconInformation);
  PlotTypeChoice type;
  PlotRangeChoice range;
  if (!AskChartLine(parent, type, range)) return nullptr;

  // When there is no target nucleus a default Celement stands in, while the material is still
  // handed over.
  const VelocityReaction reaction{*gProjectile, TargetNucleus().value_or(Celement()), &material,
                                  LabAngleDegrees(gBeamAngleX)};
  const double E = gProjectile->GetEnergy();
  // Only the lower limit matters here: it is the value held fixed along the chart line, for
  // example the Z of an isotope line.
  const int fixedKind = type.type, runningKind = type.axis, fixedValue = range.lower;
  auto* graph = new TGraph(parent, kPlotGridCurves, 1, 0);
  graph->show();
  graph->SetTitle("Fragment Velocity after the reaction");
  graph->StartProgress();
  // Both calculations report to the same progress bar, so it is stopped only after the second one
  // has finished.
  const VelocityProgress progress = [graph](int percent) { graph->SetProgress(percent); };
  VelocityCurves line = ChartLineVelocityCurves(reaction, fixedKind, runningKind, fixedValue, E, progress);
  VelocityCurves energy = EnergyVelocityCurves(reaction, *gSettingNucleus, E, progress);
  const int marker = MarkerPosition(fixedKind, runningKind);
  graph->StopProgress();
  graph->CreatePlots(2, false);

  std::array<std::string, kVelocityCurveCount> names;
  std::copy(kVelocityCurveNames.begin(), kVelocityCurveNames.end(), names.begin());
  names[3] = Format("Two-body reaction; AngleLab=%.1f deg", reaction.angleLab);
  TMyPlot& left = graph->Plot(0);
  const double lo = line.curves.empty() ? 0 : line.curves[0].GetXmin();
  const double hi = line.curves.empty() ? 1 : line.curves[0].GetXmax();
  // Limits in reversed order would give an inverted axis. Setting both to 1 makes the vertical
  // range 0.98 to 1.02 after the margins below.
  if (line.low > line.high) line.low = line.high = 1;
  // The horizontal axis ends shortly after the marker, or at the last point if that comes first.
  // With a marker at 20 and curves up to 40 it ends at 22.4; with curves up to 21 it ends at 21.4.
  left.SetLayout(0, 1000, 500, 0, 1, lo - 0.4, std::min<double>(hi, marker + 2) + 0.4, line.low - 0.02,
                 line.high + 0.02, false, true, false);
  SetVelocityCurves(left, line, names);
  left.SetAxisTitles(gChartAxisSymbols[runningKind], "Velocities relation");
  left.SetXMarker(0.25, marker);

  TMyPlot& right = graph->Plot(1);
  // The array of names is reused for the energy plot; the other labels, including the angle in
  // slot 3, stay the same.
  names[kVelocityInUseCurve] = "velocity of the center-of-mass";
  right.SetLayout(500, 1000, 1000, 0, 1, 5, energy.curves[0].GetXmax(), energy.low - 0.02, energy.high + 0.1, false,
                  true, false);
  SetVelocityCurves(right, energy, names);
  right.SetAxisTitles("Energy, MeV/u", "Velocities relation");

  const std::string target = reaction.target.GetText(10);
  graph->SetNote(Format("LEFT PLOT =>  %s + %s -> %s=%d", gProjectile->GetText(10).c_str(), target.c_str(),
                        gChartAxisSymbols[fixedKind], fixedValue)
                     .c_str(),
                 0);
  graph->SetNote(Format("RIGHT PLOT =>  %s + %s -> %s (versus energy)", gProjectile->GetText(10).c_str(),
                        target.c_str(), gSettingNucleus->GetText(10).c_str())
                     .c_str(),
                 1);
  graph->SetNote(VelocityNote(reaction).c_str(), 2);
  return graph;
}

}  // namespace zefa
