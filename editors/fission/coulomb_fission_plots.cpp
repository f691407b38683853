/*
 * Computes and draws two plot windows on electromagnetic excitation of the global projectile on
 * the global target. PlotEMExcitation scans the excitation energy at one beam energy, running the
 * evaporation model on the beam nucleus at each point; PlotEMCrossSectionsVersusEnergy integrates
 * the excitation at a few beam energies instead. The first changes the global evaporation settings
 * while it works, so its guard object must exist before the first change. Both collect axis limits
 * while filling the curves, and RegisterCoulombFissionPlots makes both available under their
 * button ids.
 */
#include "editors/fission/coulomb_fission_plots.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "deexcitation/abra_abla.h"
#include "deexcitation/electromagnetic_excitation.h"
#include "deexcitation/evaporation_run.h"
#include "deexcitation/evaporation_settings_override.h"
#include "editors/fission/coulomb_fission_dialog.h"
#include "editors/fission/fission_fragment_plots.h"
#include "foundation/projectile.h"
#include "foundation/text_format.h"
#include "numerics/distribution.h"
#include "numerics/distribution2.h"
#include "plot/window/graph_window.h"
#include "settings/evaporation_settings.h"
#include "views/dialog_registry.h"

namespace zefa::ui {
namespace {

constexpr double kLowExcitation = 2, kHighExcitation = 38;
constexpr int kExcitationIntervals = 32;
// 1n, 1p, fission and gamma.
constexpr ChannelSwitches kPlotChannels = {1, 0, 1, 0, 0, 0, 0, 0, 1, 0, 1};
constexpr std::array<const char*, 4> kResonanceNames = {"GDR", "GQR-IS", "GQR-IV", "Sum"};
constexpr std::array<const char*, 3> kPhotonNames = {"E1   ", "M1   ", "E2   "};
// Channels of groups C and D: fission, then 1n..4n.
constexpr std::array<const char*, 5> kChannelNames = {"fission  ", "1n", "2n", "3n", "4n"};
// Two opposite corners of each plot as x, y, x, y, on a scale where 0 to 1000 spans the window.
// Plots 0 and 1 share the x range 0 to 500, plots 2 and 3 the range 500 to 1000.
constexpr double kFrames[4][4] = {{0, 1000, 500, 500}, {0, 500, 500, 0}, {500, 1000, 1000, 500}, {500, 500, 1000, 0}};

// Evaporation points of a run by the excitation above the barrier.
int EvaporationPoints(double aboveBarrier) {
  // Fewer points are used the further the energy lies above the barrier. With a barrier of 6, E =
  // 8 gives 32 points, E = 20 gives 16 and E = 38 gives 8. The limits are strict, so exactly 20
  // above still gives 16, and energies below the barrier fall through to 32.
  if (aboveBarrier > 50) return 4;
  if (aboveBarrier > 20) return 8;
  if (aboveBarrier > 3) return 16;
  return 32;
}

// The lowest positive and the highest value taken.
struct PositiveExtremes {
  double low = 1e50, high = -1e50;
  void Take(double v) {
    // Zeros stay out of low because it becomes the bottom of a logarithmic axis: after 0, 3 and
    // 12, low is 3 and high is 12. Without a positive value low stays at 1e50.
    if (v > 0) low = std::min(low, v);
    high = std::max(high, v);
  }
};

// Only raw pointers and the number of curves are handed on, so names must hold at least one entry
// per curve. The index picks the frame and has to be 0 to 3.
void FillPlot(TMyPlot& plot, int index, std::vector<distribution>& curves, const std::vector<const char*>& names,
              int legend, double xLow, double xHigh, double yLow, double yHigh, bool yLog, const char* xTitle,
              const char* yTitle, const char* title) {
  std::vector<distribution*> pointers;
  for (distribution& c : curves) pointers.push_back(&c);
  const std::vector<double> weights(curves.size(), 1.0);
  plot.SetCurves(static_cast<int>(curves.size()), pointers.data(), names.data(), weights.data(), legend, true, 1,
                 false);
  const double* f = kFrames[index];
  plot.SetLayout(f[0], f[1], f[2], f[3], 1, xLow, xHigh, yLow, yHigh, yLog, true, false);
  plot.SetAxisTitles(xTitle, yTitle);
  plot.SetTitle(title);
}

}  // namespace

TGraph* PlotEMExcitation(QWidget* parent) {
  if (gProjectile == nullptr || gTargetBlock == nullptr) return nullptr;
  // Has to stand before the assignments below, so that what it brings back is the user's settings
  // and not the plot's.
  const EvaporationSettingsOverride restore;
  gEvaporationSettings.NPevaporation = 16;
  gEvaporationChannels = kPlotChannels;
  const Celement beam(gProjectile->GetZ(), gProjectile->GetN());
  const Compound& target = gTargetBlock->Material();
  const double energy = gProjectile->GetEnergy();
  const double barrier = ProjectileFissionBarrier(beam);

  // Each curve gets 32 intervals and therefore 33 points; over 2 to 38 MeV the step is 1.125 MeV.
  const auto grid = [](int count, double low, double high) {
    return std::vector<distribution>(count, distribution(low, high, kExcitationIntervals, "MeV"));
  };
  std::vector<distribution> resonances = grid(4, kLowExcitation, kHighExcitation);
  // These curves run over the adiabaticity parameter, not over energy. Their ends are its values
  // at 2 and 38 MeV, and as it is proportional to E, point i stands for the same energy here as in
  // the other grids.
  std::vector<distribution> photons =
      grid(3, AdiabaticityParameter(kLowExcitation, beam, target, energy),
           AdiabaticityParameter(kHighExcitation, beam, target, energy));
  // Index 0 is fission, 1 to 4 are the losses of that many neutrons, and 5 is the total
  // excitation; the probabilities have the first five only.
  std::vector<distribution> channels = grid(6, kLowExcitation, kHighExcitation);
  std::vector<distribution> probabilities = grid(5, kLowExcitation, kHighExcitation);

  auto* graph = new TGraph(parent, kPlotGridCurves, 0);
  graph->SetTitle("Electromagnetic excitation");
  graph->StartProgress();
  PositiveExtremes a, b;
  const double step = resonances[0].GetStep();
  // The bound is inclusive because 32 intervals have 33 points.
  for (int i = 0; i <= kExcitationIntervals; ++i) {
    graph->SetProgress(i * 100 / kExcitationIntervals);
    const double E = resonances[0].GetX(i);
    for (int j = 0; j < 4; ++j) {
      resonances[j].SetValue(i, EMExcitationFunction(E, beam, target, energy, j));
      a.Take(resonances[j].GetValue(i));
    }
    for (int k = 0; k < 3; ++k) {
      photons[k].SetValue(i, VirtualPhotonNumber(E, beam, target, energy, k));
      b.Take(photons[k].GetValue(i));
    }
    const double sum = resonances[kAllResonances].GetValue(i);
    channels[5].SetValue(i, sum);
    // Replaces the 16 set above by a number suited to this energy; it must be set before the run
    // is constructed, since the run works under the global settings.
    gEvaporationSettings.NPevaporation = EvaporationPoints(E - barrier);
    // The run covers a window half a step wide around E, for example 1.71875 to 2.28125 MeV at E =
    // 2. It starts from the total excitation at E as its cross section, so its results share the
    // unit of dSigma/dE and can be divided by that total.
    const ManagementAbrationAblation run(false, beam, 0, kRunOneNucleus, true, beam.GetZ() - 1, EvaporationFiles{},
                                         E - step / 4, E + step / 4, sum, kShapeGaussian, nullptr, 0);
    channels[0].SetValue(i, run.totalToDaughter[kChannelFission]);
    // The loss of k neutrons is read as the residue with mass number A - k and unchanged Z.
    for (int k = 1; k <= 4; ++k) channels[k].SetValue(i, run.GetCrossSection(beam.GetA() - k, beam.GetZ()));
    // A zero total gives probability 0 instead of a division by zero; 50 out of 200 gives 0.25.
    for (int k = 0; k < 5; ++k) probabilities[k].SetValue(i, sum > 0 ? channels[k].GetValue(i) / sum : 0);
  }
  graph->StopProgress();
  for (auto* group : {&resonances, &photons, &channels, &probabilities})
    for (distribution& d : *group) d.ResetStatistics();
  // Leaves a tenth of room at both ends. The same limits serve the channels plot, which also
  // contains the total, so plots 0 and 2 can be compared directly.
  const double minA = 0.9 * a.low, maxA = 1.1 * a.high;
  graph->CreatePlots(4, false);
  const std::vector<const char*> resonanceNames(kResonanceNames.begin(), kResonanceNames.end());
  const std::vector<const char*> photonNames(kPhotonNames.begin(), kPhotonNames.end());
  std::vector<const char*> channelNames(kChannelNames.begin(), kChannelNames.end());
  // Copied before the total's name is added, because the probabilities have five curves and the
  // channels six.
  const std::vector<const char*> probabilityNames = channelNames;
  channelNames.push_back("dSigma/dE");
  FillPlot(graph->Plot(0), 0, resonances, resonanceNames, 1, kLowExcitation, kHighExcitation, minA, maxA, true,
           "Energy (MeV)", "dSigma/dE (mb/MeV)", "Diff. cross section");
  FillPlot(graph->Plot(1), 1, photons, photonNames, 0, photons[0].GetX(0), photons[0].GetX(kExcitationIntervals), b.low, b.high,
           true, "X= E*R / G*h_bar*v", "N", "equivalent photons number");
  FillPlot(graph->Plot(2), 2, channels, channelNames, 0, kLowExcitation, kHighExcitation, minA, maxA, true,
           "Energy (MeV)", "dSigma/dE (mb/MeV)", "deexcitation channels");
  FillPlot(graph->Plot(3), 3, probabilities, probabilityNames, 0, kLowExcitation, kHighExcitation, minA / maxA, 1,
           false, "Energy (MeV)", "Pf  or  Pxn", "deexcitation probabilities");
  // Plot 1 is left out because its horizontal axis is not in MeV, so the barrier has no place on
  // it.
  for (int p : {0, 2, 3}) graph->Plot(p).SetXMarker(1e-4, barrier);
  graph->Plot(3).SetYMarker(1e-4, 1);

  distribution& fission = channels[0];
  // Integrating mb/MeV over MeV gives mb; the total excitation below is scaled by 0.001 to barn,
  // so 5000 mb reads 5.000.
  const double fissionCs = fission.IntegralSimpson();
  fission.ComputeMeanAndSigma();
  graph->SetNote(Format("%s (%.1f MeV/u) + %s", gProjectile->GetText(10).c_str(), energy,
                        gTargetBlock->Material().GetText(3).c_str())
                     .c_str(),
                 0);
  graph->SetNote(
      Format("Total EM excitation cross section: %.3f barn", 0.001 * channels[5].IntegralSimpson()).c_str(), 1);
  graph->SetNote(Format("Fission ==>  CS: %.1f mb       <E>: %.1f MeV       sigma(E): %.1f MeV       Barrier(%s): "
                        "%.1f MeV",
                        fissionCs, std::max(fission.Mean(), 0.0), fission.Sigma(), beam.GetText().c_str(), barrier)
                     .c_str(),
                 2);
  graph->show();
  return graph;
}

TGraph* PlotEMCrossSectionsVersusEnergy(QWidget* parent) {
  if (gProjectile == nullptr || gTargetBlock == nullptr) return nullptr;
  // The energies are unevenly spaced, so each point is set with its own x. The curves below are
  // made with 6 intervals for these 7 points; a change to the list needs that number changed too.
  constexpr std::array<double, 7> kBeamEnergies = {20, 50, 100, 300, 700, 1500, 3000};
  constexpr double kExcitationLimit = 60;
  // total EM, EM Fission (plot 0); <Ex> fission, sigma (d_Ex) (plot 1)
  std::vector<distribution2> curves(4, distribution2(kBeamEnergies.front(), kBeamEnergies.back(), 6));
  auto* graph = new TGraph(parent, kPlotGridCurves, 0);
  graph->SetTitle("Electromagnetic & EM Fission cross sections");
  graph->StartProgress();
  double fissionLow = 1e50, totalHigh = -1e50, widthLow = 1e50, meanHigh = -1e50;
  for (std::size_t i = 0; i < kBeamEnergies.size(); ++i) {
    graph->SetProgress(static_cast<int>(i * 100 / kBeamEnergies.size()));
    const double Eb = kBeamEnergies[i];
    distribution fission(0, kExcitationLimit, -1), total(0, kExcitationLimit, -1);
    EMFissionProbability(false, fission, Eb, kExcitationLimit);
    FillEMExcitation(total, Eb, kExcitationLimit);
    fission.ComputeMeanAndSigma();
    // The order here is the order of the curves and of their names: the first two go to the left
    // plot, the last two to the right one.
    const double values[4] = {total.IntegralSimpson(), fission.IntegralSimpson(), std::max(fission.Mean(), 0.0),
                              fission.Sigma()};
    for (int c = 0; c < 4; ++c) curves[c].SetPoint(static_cast<int>(i), Eb, values[c]);
    // Negative results are kept out of the lower limits of the axes, while zero is accepted
    // because these axes are linear.
    if (values[1] >= 0) fissionLow = std::min(fissionLow, values[1]);
    totalHigh = std::max(totalHigh, values[0]);
    if (values[3] >= 0) widthLow = std::min(widthLow, values[3]);
    meanHigh = std::max(meanHigh, values[2]);
  }
  graph->StopProgress();
  for (distribution2& c : curves) c.UpdateRange();
  graph->CreatePlots(2, false);
  const char* names[] = {"total EM", "EM Fission", "<Ex> fission", "sigma (d_Ex)"};
  const double weights[] = {1, 1};
  // Puts the right edge at 3100, so the last point at 3000 does not sit on the frame.
  const double xHigh = kBeamEnergies.back() + 100;
  distribution2* crossSections[] = {&curves[0], &curves[1]};
  distribution2* energies[] = {&curves[2], &curves[3]};
  TMyPlot& left = graph->Plot(0);
  left.SetCurvesFromDistributions(2, crossSections, names, weights, 1, true, 3, true);
  left.SetLayout(0, 1000, 500, 0, 1, 0, xHigh, fissionLow, 1.1 * totalHigh, false, true, false);
  left.SetAxisTitles("Projectile Energy (MeV/u)", "Cross section (mb)");
  left.SetTitle("cross sections");
  TMyPlot& right = graph->Plot(1);
  // The offset of 2 skips the cross-section names, so the mean and the width get their own.
  right.SetCurvesFromDistributions(2, energies, names + 2, weights, 1, true, 3, true);
  right.SetLayout(500, 1000, 1000, 0, 1, 0, xHigh, widthLow, meanHigh + 1, false, true, false);
  right.SetAxisTitles("Projectile Energy (MeV/u)", "Average fission deexcitation energy (MeV)");
  right.SetTitle("Average fission deexcitation energy");
  const std::string target = gTargetBlock->Material().GetText(3);
  graph->SetNote(Format("%s + %s", gProjectile->GetText(10).c_str(), target.c_str()).c_str(), 1);
  graph->show();
  return graph;
}

// The dialog's buttons look the plots up by these ids, so this has to run before they are used.
// The handlers ignore the nucleus they receive, as the plots take the global projectile, and a
// plot that returns null is reported as cancelled.
void RegisterCoulombFissionPlots() {
  RegisterFissionFragmentPlots();
  RegisterDialog(kEmExcitationPlotButton, [](QWidget* parent, Creglage&) {
    return PlotEMExcitation(parent) ? kIdOk : kIdCancel;
  });
  RegisterDialog(kEmVersusEnergyPlotButton, [](QWidget* parent, Creglage&) {
    return PlotEMCrossSectionsVersusEnergy(parent) ? kIdOk : kIdCancel;
  });
}

}  // namespace zefa::ui
