/*
 * Draws two plots of a fragment's charge states behind a chosen layer of matter: the charge
 * fractions against energy and by model, and the mean charge against energy. Both begin with the
 * same dialogs, which pick the layer and the fragment, transmit the fragment and take its energy
 * curve after the layer. The fragment itself stays in the global gCalc, which the later steps read
 * for titles, notes and Z, so it must not be reassigned before the plot is finished. The computed
 * curves are then gathered into parallel lists and given to the plots of a new graph window.
 */
#include "commands/charge_state_energy_plots.h"

#include <optional>
#include <string>
#include <vector>

#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "beamline/transport_services.h"
#include "commands/plot_request_dialogs.h"
#include "editors/nucleus_target/choose_fragment_dialog.h"
#include "engine/charge_state_plot_curves.h"
#include "engine/transport_state.h"
#include "foundation/calculated_fragment.h"
#include "foundation/projectile.h"
#include "foundation/scoped_value.h"
#include "foundation/text_format.h"
#include "matter/charge_state_model_ranges.h"
#include "matter/charge_state_models.h"
#include "matter/charge_state_settings.h"
#include "platform/system/user_channel.h"
#include "platform/ui/command_target.h"
#include "plot/window/graph_window.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"

namespace zefa {

namespace {

constexpr int kFragmentText = 10;
constexpr int kTransmittedFragmentText = 14;
constexpr double kMarkerHalf = 0.001;

// The fragment and the layer both plots are about.
struct ChargePlotSubject {
  // Points at a block of the line and does not own it; the material beside it is a copy.
  BLOCK_Compound* block = nullptr;
  Compound material;
  double transmission = 0;
  distribution energy{0.0, 1.0, 2, "E-Distrib", "Reglage"};
  // Tells whether an energy curve was obtained. Without one the charge distribution plot gives the
  // curve weight 0 and uses the beam energy for its models.
  bool energyShown = false;

  // The format must hold exactly three %s, filled in order with the fragment, the block's label
  // and the material.
  std::string Title(const char* format) {
    return Format(format, gCalc->GetText(kFragmentText).c_str(), block->GetLabel().c_str(),
                  material.GetText(-1).c_str());
  }
  // Fills notes 0 and 1 and leaves note 2 to the calling plot. Without a target block an empty
  // compound stands in the reaction text.
  void SetNotes(TGraph& graph, bool transmitted) {
    Compound target = gTargetBlock ? gTargetBlock->Material() : Compound();
    graph.SetNote(Format("%s + %s", gProjectile->GetText(kFragmentText).c_str(), target.GetText(3).c_str()).c_str(), 0);
    graph.SetNote(Format("Calculations for %s ; Material %s",
                         gCalc->GetText(transmitted ? kTransmittedFragmentText : kFragmentText).c_str(),
                         material.GetText(-1).c_str())
                      .c_str(),
                  1);
  }
};

// The common start: the layer, the fragment and its transmission to there;
// none when a dialog was not accepted.
std::optional<ChargePlotSubject> ChooseSubject(QWidget* parent, bool clearMomenta) {
  BLOCK* chosen = nullptr;
  // The IsMatter test is what makes the cast to BLOCK_Compound below valid; a block of another
  // kind ends the command as a cancelled dialog does.
  if (ui::TInputAfterMaterialDlg(parent, chosen).Execute() != kIdOk || !chosen || !chosen->IsMatter())
    return std::nullopt;
  ChargePlotSubject subject;
  subject.block = static_cast<BLOCK_Compound*>(chosen);
  subject.material = subject.block->Material();
  // Done ahead of the transmission below, and only for the charge distribution plot; the mean
  // charge plot passes false and leaves the momentum curve as it is.
  if (clearMomenta && chosen->ExitMomentum()) chosen->ExitMomentum()->Clear();
  // Only informs the user: the command goes on with the layer as chosen.
  if (!(subject.block->MaterialThickness() > 0))
    User().MessageBox("Thickness of selected \n\rmaterial is equal to 0!", "Charge states plot",
                      mb::kOk | mb::kIconInformation);
  *gSelectedNucleus = *gSettingNucleus;
  // The dialog edits gSelectedNucleus in place, starting from the setting nucleus just copied into
  // it. After a cancel the selected nucleus therefore does not go back to what it was before the
  // command.
  if (ui::TCN2Dlg(parent, *gSelectedNucleus, "Choose Fragment <Charge State Plot>", 0, nullptr).Execute() != kIdOk)
    return std::nullopt;
  // From here on gCalc is the fragment of the plot; both callers read its text and Z after this
  // function has returned.
  gCalc->AssignSetting(*gSelectedNucleus);
  {
    // The transmission of the fragment whatever its rate.
    const ScopedValue<bool> anyRate(gNoRateThreshold, true);
    // The scope around this call ends right after it, so the rate threshold is back in force
    // before the energy curve is taken.
    subject.transmission = TransmitNucleus(*gCalc, nullptr, nullptr, true, true);
  }
  subject.energyShown = EnergyCurveAfterBlock(*gCalc, *chosen, subject.energy);
  return subject;
}

// The models' legends with the ranges they were fitted in for the fragment's Z.
std::vector<std::string> LegendsWithRanges(const std::vector<ChargePlotCurve>& models, int Z) {
  std::vector<std::string> legends;
  // The position in the list is passed on as the model number, the same numbering as the charge
  // state method in the options, so the models must come in that order.
  for (std::size_t m = 0; m < models.size(); ++m)
    legends.push_back(models[m].legend + ": " + ChargeModelRangeText(static_cast<int>(m), Z));
  return legends;
}

// Keeps the three lists the same length, since SetCurves gets one count for all of them. The curve
// and the name are stored as bare pointers, so their owners must live at least until that call.
void AddCurve(std::vector<distribution*>& curves, std::vector<const char*>& names, std::vector<double>& weights,
              distribution* curve, const char* name, double weight) {
  curves.push_back(curve);
  names.push_back(name);
  weights.push_back(weight);
}

}  // namespace

TGraph* CmChargeDistributions(QWidget* parent) {
  std::optional<ChargePlotSubject> subject = ChooseSubject(parent, true);
  if (!subject) return nullptr;
  const bool transmitted = subject->transmission > 0;
  const double beamEnergy = gProjectile->GetEnergy();
  // The models are evaluated at the mean energy behind the layer when there is a curve, otherwise
  // at the beam energy. The same value appears in the title of the second plot.
  const double modelEnergy = subject->energyShown ? subject->energy.Mean() : beamEnergy;

  auto* graph = new TGraph(parent, kPlotGridCurves, 1);
  graph->StartProgress();
  graph->SetTitle(subject->Title("%s equil.charge distr-n after %s (%s)").c_str());
  const ChargeDistributionCurves result =
      ComputeChargeDistributionCurves(*gCalc, subject->material, beamEnergy, modelEnergy,
                                      [graph](int percent) { graph->SetProgress(percent); });
  graph->StopProgress();
  graph->CreatePlots(2, false);

  std::vector<distribution*> curves;
  std::vector<const char*> names;
  std::vector<double> weights;
  // The fraction axis is in percent, hence the weight of 100 for the energy curve, or 0 when none
  // was obtained.
  AddCurve(curves, names, weights, &subject->energy, "E-Distr.", subject->energyShown ? 100.0 : 0.0);
  // Only the first `shown` charge states are drawn, each with the weight computed for it.
  for (int q = 0; q < result.shown; ++q)
    AddCurve(curves, names, weights, result.charges[q].curve.get(), result.charges[q].legend.c_str(),
             result.charges[q].weight);
  TMyPlot& energies = graph->Plot(0);
  // Takes the left half of the window. The energy axis ends at 95 % of the grid, so a grid up to
  // 200 MeV/u is shown to 190.
  energies.SetLayout(0, 1000, 500, 0, 0, result.grid.step, 0.95 * result.grid.last, 0, 95, true, true, false);
  energies.SetCurves(static_cast<int>(curves.size()), curves.data(), names.data(), weights.data(), kLegendAtCurves,
                     true, kDrawTwoPoint, false);
  energies.SetAxisTitles("Energy after material (MeV/u)", "Fraction (%)");
  energies.SetTitle("Fraction versus fragment energy");
  energies.SetXMarker(kMarkerHalf, subject->energy.PeakCentroid(1));
  energies.SetYMarker(kMarkerHalf, 100);

  // The lists are used again for the second plot, so the first plot must have been given its
  // curves before this point.
  curves.clear(), names.clear(), weights.clear();
  // Held in a variable because the name list takes pointers into these strings; a temporary would
  // leave them dangling.
  const std::vector<std::string> legends = LegendsWithRanges(result.models, gCalc->GetZ());
  for (std::size_t m = 0; m < result.models.size(); ++m)
    AddCurve(curves, names, weights, result.models[m].curve.get(), legends[m].c_str(), 1.0);
  TMyPlot& models = graph->Plot(1);
  // Takes the right half. The charge axis reaches one unit past the computed states on both sides,
  // and the fraction axis starts at a fifth of the lowest fraction: 0.01 % gives a start at 0.002
  // %.
  models.SetLayout(500, 1000, 1000, 0, 0, result.qLow - 1, result.qHigh + 1, 0.2 * result.fractionLow, 500, true,
                   true, false);
  models.SetCurves(static_cast<int>(curves.size()), curves.data(), names.data(), weights.data(), kLegendBox, true,
                   kDrawTwoPoint, true);
  models.SetAxisTitles("Charge state (Q+)", "Fraction (%)");
  std::string modelTitle = Format("Fragment energy = %.1f MeV/u", modelEnergy);
  const std::string outside = ChargeModelsOutsideRange(gCalc->GetZ(), modelEnergy);
  // The title names models only when the energy lies outside the range of at least one of them.
  if (!outside.empty()) modelTitle += "; outside their ranges: " + outside;
  models.SetTitle(modelTitle.c_str());
  models.SetXMarker(kMarkerHalf, gCalc->GetZ());
  models.SetYMarker(kMarkerHalf, 100);

  subject->SetNotes(*graph, transmitted);
  const int method = gOptions->ChargeStateMethod;
  // The note grows in steps: the method's number, then the width for the Leon model, the upper
  // boundary for a global model, and last the range in which the method was fitted for this Z.
  std::string note = Format("Charge Distribution Method is %d", method);
  if (method == kLeonModel) note += Format("; Coefficient Width=%.2f", gLeonCoefficients.width);
  if (IsGlobalChargeModel(method)) note += Format(";    \"GLOBAL\" options:  Upper Boundary=%.1f", gOptions->UBGlobal);
  note += Format("; fitted for %s, extrapolated beyond", ChargeModelRangeText(method, gCalc->GetZ()).c_str());
  graph->SetNote(note.c_str(), 2);
  graph->showMaximized();
  return graph;
}

TGraph* CmMeanChargePlot(QWidget* parent) {
  std::optional<ChargePlotSubject> subject = ChooseSubject(parent, false);
  if (!subject) return nullptr;
  const bool transmitted = subject->transmission != 0;
  const int Z = gCalc->GetZ();

  auto* graph = new TGraph(parent, kPlotGridCurves, 1);
  graph->StartProgress();
  graph->SetTitle(subject->Title("%s Mean Ionic Charge Q after %s (%s)").c_str());
  // Unlike the charge distributions this needs no single model energy: the mean charge is drawn
  // over the whole energy grid.
  const MeanChargeCurves result = ComputeMeanChargeCurves(*gCalc, subject->material, gProjectile->GetEnergy(),
                                                          [graph](int percent) { graph->SetProgress(percent); });
  graph->StopProgress();
  graph->CreatePlots(1, false);
  std::vector<distribution*> curves;
  std::vector<const char*> names;
  std::vector<double> weights;
  const std::vector<std::string> legends = LegendsWithRanges(result.models, Z);
  for (std::size_t m = 0; m < result.models.size(); ++m)
    AddCurve(curves, names, weights, result.models[m].curve.get(), legends[m].c_str(), 1.0);
  // The axis here is a charge, so the energy curve gets the weight Z where the other plot uses
  // 100. For Z = 36 that is 36 on an axis running from 0 to 37.
  AddCurve(curves, names, weights, &subject->energy, "E-Distr.", transmitted ? Z : 0.0);
  TMyPlot& plot = graph->Plot(0);
  plot.SetLayout(0, 1000, 1000, 0, 1, 0.001, 0.95 * result.grid.last, 0, Z + 1, false, true, false);
  plot.SetCurves(static_cast<int>(curves.size()), curves.data(), names.data(), weights.data(), kLegendBox, true,
                 kDrawTwoPoint, false);
  plot.SetAxisTitles("Energy after material (MeV/u)", "Qmean");
  plot.SetXMarker(kMarkerHalf, subject->energy.PeakCentroid(1));
  // Marks the charge Z, the fully stripped ion, which the mean charge cannot exceed.
  plot.SetYMarker(kMarkerHalf, Z);
  subject->SetNotes(*graph, transmitted);
  graph->SetNote(Format("\"GLOBAL\" options:  Upper Boundary=%.1f;  %s", gOptions->UBGlobal,
                        gOptions->EquilibriumMode == 0 ? "Equilibrium Charge state" : "use NonEquilibrium option")
                     .c_str(),
                 2);
  graph->showMaximized();
  return graph;
}

// The handlers keep the parent pointer, which must stay valid as long as the commands are bound,
// and drop the returned window.
void BindChargeStateEnergyPlots(ui::CommandTarget& target, QWidget* parent) {
  target.OnCommand(kCmChargeDistributions, [parent] { CmChargeDistributions(parent); });
  target.OnCommand(kCmMeanChargePlot, [parent] { CmMeanChargePlot(parent); });
}

}  // namespace zefa
