/*
 * Draws what the fission of the projectile gives near the setting fragment, either as yields at
 * six excitation energies or as functions of the excitation energy. Both plots take the projectile
 * as the fissile nucleus, count excitation from its barrier, and drive one FissionCS object
 * through a loop over energies. Weight scales the results by the electromagnetic fission channel
 * when that normalization is chosen. The projectile, target and setting fragment are globals, so
 * Ready must hold before anything else runs. The registered functions connect the plots and the
 * request dialog to their buttons.
 */
#include "editors/fission/fission_fragment_plots.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "deexcitation/electromagnetic_excitation.h"
#include "deexcitation/fission_barrier.h"
#include "deexcitation/fission_fragment_yields.h"
#include "editors/blocks/curve_plot_panels.h"
#include "editors/fission/coulomb_fission_dialog.h"
#include "editors/fission/excitation_function_plot_request.h"
#include "foundation/chart_tables.h"
#include "foundation/charge_state_setting.h"
#include "foundation/constants.h"
#include "foundation/projectile.h"
#include "foundation/text_format.h"
#include "numerics/distribution2.h"
#include "plot/window/graph_window.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"
#include "views/dialog_registry.h"

namespace zefa::ui {

namespace {

constexpr int kCoulombFissionMechanism = 3;
constexpr double kNegligibleWeight = 1e-20;
// MeV above the fission barrier, not absolute excitation energies; with a barrier of 6 the first
// curve is computed at 7 MeV.
constexpr std::array<double, 6> kYieldExcitations = {1, 3, 7, 15, 30, 70};
constexpr std::array<double, 12> kFunctionExcitations = {1, 3, 6, 9, 11, 15, 23, 30, 40, 60, 80, 110};
constexpr int kUnknownState = 15;
// Stands in for a count of 0; the search normally ends earlier, at the first unknown isotope on
// either side.
constexpr int kAllIsotopes = 100;

bool IsKnown(int Z, int N) {
  const int state = NuclideStateAt(Z, N);
  // State 15 is treated like no state at all, so such a nuclide ends the isotope search.
  return state > 0 && state != kUnknownState;
}

const char* CrossSectionTitle() {
  return gCoulombFissionNormalization == 0 ? "Cross section (mb)" : "d(CS)/d(Ex) [mb/MeV]";
}

// The EM fission channel over the excitation energy up to the limit, when the
// plots are normalized to it.
std::unique_ptr<distribution> FissionChannel(double limit) {
  // Null means that no weighting is wanted, and Weight then answers 1.
  if (gCoulombFissionNormalization != 1) return nullptr;
  auto channel = std::make_unique<distribution>(0, limit, -1);
  EMFissionProbability(false, *channel, gProjectile->GetEnergy(), limit);
  return channel;
}

double Weight(distribution* channel, double excitation) {
  if (channel == nullptr) return 1.0;
  const double w = channel->Interpolate(excitation, 3, false);
  // Tiny and negative interpolated values become exactly 0, so callers can skip the fission
  // calculation by testing the weight.
  return w < kNegligibleWeight ? 0 : w;
}

void SetNotes(TGraph& graph, const Celement& fissile) {
  // Projectile and target matter only to the electromagnetic excitation, so note 0 is left out
  // when the total is fixed at 1 mb.
  if (gCoulombFissionNormalization == 1)
    graph.SetNote(Format("%s + %s", gProjectile->GetText(10).c_str(), gTargetBlock->Material().GetText(3).c_str())
                      .c_str(),
                  0);
  graph.SetNote(Format("Fissile nucleus:  %s       Setting fragment:  %s", fissile.GetText(10).c_str(),
                       gSettingNucleus->GetText(10).c_str())
                    .c_str(),
                1);
  graph.SetNote(gCoulombFissionNormalization == 0 ? "Total fission cross section is normalized to 1 mb"
                                                  : "Normalized to fission deexcitation channel of EM excitation",
                2);
}

// Checked before a window is opened, because the code below dereferences all three pointers
// unchecked.
bool Ready() { return gProjectile != nullptr && gTargetBlock != nullptr && gSettingNucleus != nullptr; }

// The x span of the positive values, or the whole range when none.
std::array<double, 2> PositiveSpan(distribution& curve) {
  // The limits start crossed and stay so unless a positive value is met, which is how the test
  // after the loop recognises an empty curve. A single positive point at 40 gives {40, 40}.
  double low = 1e50, high = -1e50;
  for (int i = 0; i <= curve.GetN(); ++i)
    if (curve.GetValue(i) > 0) low = std::min(low, curve.GetX(i)), high = std::max(high, curve.GetX(i));
  if (high < low) return {curve.GetX(0), curve.GetX(curve.GetN())};
  return {low, high};
}

}  // namespace

// The barrier at L = 0 with the factor and model of the program options. Both plots add their
// excitation steps to it, so a change of model shifts the energies at which they are computed.
double ProjectileFissionBarrier(const Celement& projectile) {
  return FissionBarrier(projectile.GetA(), projectile.GetZ(), 0, gOptions->FissionBarrierFactor,
                        gOptions->FissionBarrierMode, false);
}

std::vector<int> ExcitationFunctionIsotopes(int Z, int N, int count) {
  const int wanted = count > 0 ? count : kAllIsotopes;
  // The setting isotope is always included, even when it is itself unknown.
  std::vector<int> neutrons = {N};
  int heavier = N, lighter = N;
  bool heavierOn = true, lighterOn = true;
  // Grows the list in turn to the heavier and the lighter side, and a side is closed for good at
  // its first unknown isotope, so the result has no gaps. From N = 80 with a count of 3 it takes
  // 81, then 79, and returns 79, 80, 81.
  while ((heavierOn || lighterOn) && static_cast<int>(neutrons.size()) < wanted) {
    if (heavierOn && IsKnown(Z, heavier + 1)) {
      neutrons.push_back(++heavier);
    } else {
      heavierOn = false;
    }
    if (lighterOn && lighter > 0 && IsKnown(Z, lighter - 1)) {
      neutrons.push_back(--lighter);
    } else {
      lighterOn = false;
    }
  }
  // The search order alternates between the sides; sorting lists the curves by rising neutron
  // number.
  std::sort(neutrons.begin(), neutrons.end());
  return neutrons;
}

TGraph* PlotFissionFragmentCrossSections(QWidget* parent, bool partial) {
  if (!Ready()) return nullptr;
  // A plain nucleus with the projectile's Z and N.
  const Celement fissile(gProjectile->GetZ(), gProjectile->GetN());
  const int Zp = fissile.GetZ(), Np = fissile.GetN(), Ap = fissile.GetA();
  const int Zf = gSettingNucleus->GetZ(), Nf = gSettingNucleus->GetN(), Af = gSettingNucleus->GetA();
  const double barrier = ProjectileFissionBarrier(fissile);
  TGraph* graph = OpenPlotWindow(parent, kPlotGridCurves, 0, "Fission fragment cross sections");
  FissionCS fission(fissile, kCoulombFissionMechanism);
  const std::unique_ptr<distribution> channel = FissionChannel(70);

  // Per plot: the x grid (Z, N or A) of its curves, and the kept maximum.
  const distribution neutronGrid(2, Np - 2, Np - 4), chargeGrid(2, Zp - 1, Zp - 3), massGrid(4, Ap - 3, Ap - 7);
  // The order must match the plot numbers used by the fill calls, titles and markers below. The
  // step counts give whole-number points: for Zp = 92 the charge grid runs from 2 to 91 in 89
  // steps.
  const std::array<const distribution*, 4> grids =
      partial ? std::array<const distribution*, 4>{&chargeGrid, &chargeGrid, &neutronGrid, &chargeGrid}
              : std::array<const distribution*, 4>{&neutronGrid, &neutronGrid, &chargeGrid, &massGrid};
  std::array<std::vector<distribution>, 4> curves;
  std::vector<std::string> names;
  std::vector<double> weights;
  std::array<double, 4> highest;
  highest.fill(-1e50);
  for (std::size_t k = 0; k < kYieldExcitations.size(); ++k) {
    graph->SetProgress(static_cast<int>(k * 100 / kYieldExcitations.size()));
    const double excitation = barrier + kYieldExcitations[k];
    const double w = Weight(channel.get(), excitation);
    names.push_back(Format("dEx=%-3.0f ", kYieldExcitations[k]));
    weights.push_back(w);
    // Added before the weight is tested, so a skipped energy still has an empty curve and the
    // curves stay in step with names and weights.
    for (int p = 0; p < 4; ++p) curves[p].emplace_back(*grids[p]);
    if (w <= 0) continue;
    // The energy is set first and the yields are computed from it; the values read by fill below
    // belong to this energy.
    fission.SetExcitationEnergy(excitation, false);
    fission.ComputeNeutronYields();
    fission.Compute(2, 200);
    const auto fill = [&](int p, const auto& value) {
      distribution& c = curves[p].back();
      for (int i = 0; i <= c.GetN(); ++i) {
        // Adding 0.5 before the cast rounds to the nearest whole number, so a grid value of
        // 41.9999 is read as 42 and not 41.
        c.SetValue(i, value(static_cast<int>(c.GetX(i) + 0.5)));
        // The curves keep unweighted values because the weights go to the panel separately; the
        // maximum must include the weight to fit what is drawn.
        highest[p] = std::max(highest[p], c.GetValue(i) * w);
      }
    };
    if (partial) {
      fill(1, [&](int z) { return fission.FragmentCrossSection(z, Nf, false); });
      fill(2, [&](int n) { return fission.FragmentCrossSection(Zf, n, false); });
      // Along a fixed mass number the neutron count is Af - z, so at z = Af and above there is no
      // fragment left to ask for.
      fill(3, [&](int z) { return z < Af ? fission.FragmentCrossSection(z, Af - z, false) : 0.0; });
      // Plot 0 shows fragments before corrections and evaporation, so both are switched off for
      // this fill. They are switched on again because the same object serves the next energy.
      fission.SetOddEvenCorrections(false);
      fission.SetPostScissionEvaporation(false);
      fill(0, [&](int z) { return fission.FragmentCrossSection(z, Nf, false); });
      fission.SetOddEvenCorrections(true);
      fission.SetPostScissionEvaporation(true);
    } else {
      fill(0, [&](int n) { return fission.PrimaryNeutronYield(n); });
      // Must come before the final yields are read in the next line.
      fission.ComputeFinalNeutronYields();
      fill(1, [&](int n) { return fission.FinalNeutronYield(n); });
      fill(2, [&](int z) { return fission.PrimaryChargeYield(z); });
      fill(3, [&](int a) { return fission.PrimaryMassYield(a); });
    }
  }
  graph->StopProgress();

  static constexpr const char* kSummaryTitles[] = {"Neutrons (Initial)", "Neutrons", "Protons", "Mass number"};
  static constexpr const char* kPartialTitles[] = {"Protons", "Protons", "Neutrons", "Protons"};
  static constexpr const char* kPartialNames[] = {"Ninit", "N", "Z", "A"};
  const std::array<int, 4> partialFixed = {Nf, Nf, Zf, Af};
  const std::array<int, 4> markers = partial ? std::array<int, 4>{Zf, Zf, Nf, Zf} : std::array<int, 4>{Nf, Nf, Zf, Af};
  graph->CreatePlots(4, false);
  for (int p = 0; p < 4; ++p) {
    std::vector<distribution*> pointers;
    for (distribution& c : curves[p]) pointers.push_back(&c);
    // Half a unit on each side keeps the first and last whole numbers off the frame.
    std::array<double, 2> span = {grids[p]->GetX(0) - 0.5, grids[p]->GetX(grids[p]->GetN()) + 0.5};
    if (partial) {
      // The last curve, at the highest excitation, sets the x range for all curves of the plot.
      // Positive values from 30 to 50 give 29.5 to 52.5.
      span = PositiveSpan(curves[p].back());
      span = {span[0] - 0.5, span[1] + 2.5};
    }
    const double yMax = highest[p];
    double yMin = 1e-13 * yMax;
    if (!partial && gCoulombFissionNormalization == 0) {
      distribution& first = curves[p].front();
      // The floor is 1% of the lowest-energy curve at the middle of its grid. That curve is always
      // computed here, as the weight is 1 under this normalization.
      yMin = 0.01 * first.GetValue(first.GetN() / 2);
    }
    const char* xTitle = partial ? kPartialTitles[p] : kSummaryTitles[p];
    const std::string title =
        partial ? Format("%s = %d", kPartialNames[p], partialFixed[p]) : Format("CS versus %s", xTitle);
    CurvePanel panel{kQuarterFrames[p], span[0], span[1], yMin, yMax, xTitle, CrossSectionTitle(), title, true,
                     partial ? kDrawSimpleLine : kDrawTwoPoint};
    FillCurvePanel(graph->Plot(p), panel, pointers, names, weights);
    // Marks the setting fragment's own Z, N or A, matching the x quantity of the plot.
    graph->Plot(p).SetXMarker(1e-4, markers[p]);
  }
  SetNotes(*graph, fissile);
  graph->show();
  return graph;
}

TGraph* PlotFissionFragmentExcitationFunctions(QWidget* parent, int showIntermediate, int isotopeCount) {
  if (!Ready()) return nullptr;
  const Celement fissile(gProjectile->GetZ(), gProjectile->GetN());
  const int Zf = gSettingNucleus->GetZ(), Nf = gSettingNucleus->GetN();
  const double barrier = ProjectileFissionBarrier(fissile);
  TGraph* graph = OpenPlotWindow(parent, kPlotGridCurves, 0, "Fission fragment excitation functions");
  FissionCS fission(fissile, kCoulombFissionMechanism);
  const std::unique_ptr<distribution> channel = FissionChannel(100);

  static constexpr const char* kVariants[] = {"final (corrections+evaporation)", "initial",
                                              "initial + odd-even corrections", "initial + evaporation"};
  // Odd-even corrections and post-scission evaporation of each variant.
  static constexpr bool kVariantSwitches[4][2] = {{true, true}, {false, false}, {true, false}, {false, true}};
  // With variants, four calculations of the setting fragment are drawn and isotopeCount is
  // ignored; otherwise there is one curve of final values per isotope.
  const bool variants = showIntermediate == 1;
  const std::vector<int> isotopes = variants ? std::vector<int>{} : ExcitationFunctionIsotopes(Zf, Nf, isotopeCount);
  const int count = variants ? 4 : static_cast<int>(isotopes.size());
  const int points = static_cast<int>(kFunctionExcitations.size());
  // Twelve energies make eleven steps. The energies are unevenly spaced, so PutPoint later writes
  // the real x of each point.
  std::vector<distribution2> curves(count, distribution2(barrier + kFunctionExcitations.front(),
                                                         barrier + kFunctionExcitations.back(), points - 1));
  std::vector<std::string> names;
  for (int c = 0; c < count; ++c)
    names.push_back(variants ? Format("%s - %s", gSettingNucleus->GetText(10).c_str(), kVariants[c])
                             : Celement(Zf, isotopes[c]).GetText(10));
  double lowest = 1e50, highest = -1e50;
  for (int k = 0; k < points; ++k) {
    graph->SetProgress(k * 100 / points);
    const double excitation = barrier + kFunctionExcitations[k];
    fission.SetExcitationEnergy(excitation, false);
    const double w = Weight(channel.get(), excitation);
    // A negligible weight leaves zeros, so the curves still get a point at this energy.
    std::vector<double> values(count, 0.0);
    if (w > 0) {
      fission.SetFineEnergyGrid(true);
      for (int c = 0; c < count; ++c) {
        // Isotope curves use variant 0, the final result with both corrections and evaporation.
        const int variant = variants ? c : 0;
        // The switches are set before the yields are computed, and the calculation is repeated for
        // each curve.
        fission.SetOddEvenCorrections(kVariantSwitches[variant][0]);
        fission.SetPostScissionEvaporation(kVariantSwitches[variant][1]);
        fission.ComputeNeutronYields();
        fission.Compute(Zf, Zf + 4);
        // The weight is multiplied in here, which is why the curve weights passed to the plot are
        // all 1.
        values[c] = fission.FragmentCrossSection(Zf, variants ? Nf : isotopes[c], false) * w;
      }
      fission.SetOddEvenCorrections(true);
      fission.SetPostScissionEvaporation(true);
    }
    for (int c = 0; c < count; ++c) {
      double v = values[c];
      // In curves after the first, a point below the curve's own value at the lowest energy is
      // marked absent: with 0.02 at the start, a later 0.01 is replaced.
      if (c > 0 && k > 0 && v < curves[c].GetValue(0)) v = kAbsentValue;
      curves[c].PutPoint(k, excitation, v);
      // The lower limit follows positive values alone, so zeros from skipped energies do not pull
      // it down.
      if (v > 0) lowest = std::min(lowest, v);
      highest = std::max(highest, v);
    }
  }
  graph->StopProgress();
  // Without a positive value lowest is still 1e50, and both limits become 1 in place of a crossed
  // range.
  if (highest < lowest) lowest = highest = 1;
  graph->CreatePlots(1, false);
  std::vector<distribution2*> pointers;
  std::vector<const char*> nameTexts;
  for (int c = 0; c < count; ++c) {
    curves[c].UpdateRange();
    pointers.push_back(&curves[c]);
    // These point into names, and pointers into curves, so neither vector may change size before
    // the plot has taken them.
    nameTexts.push_back(names[c].c_str());
  }
  const std::vector<double> weights(count, 1.0);
  TMyPlot& plot = graph->Plot(0);
  plot.SetCurvesFromDistributions(count, pointers.data(), nameTexts.data(), weights.data(), variants ? 1 : 0, true,
                                  kDrawSimpleLine, variants);
  // The x axis reaches 1 MeV beyond the data but not below 0: a barrier of 6 gives 5 to 117.
  plot.SetLayout(0, 1000, 1000, 0, 1, std::max(barrier - 1, 0.0), barrier + kFunctionExcitations.back() + 1, lowest,
                 highest, variants, true, false);
  plot.SetAxisTitles("Excitation energy (MeV)", CrossSectionTitle());
  // Marks the barrier, from which the excitation steps are counted.
  plot.SetXMarker(1e-4, barrier);
  SetNotes(*graph, fissile);
  graph->show();
  return graph;
}

void RegisterFissionFragmentPlots() {
  RegisterDialog(kFissionSummaryPlotButton, [](QWidget* parent, Creglage&) {
    return PlotFissionFragmentCrossSections(parent, false) ? kIdOk : kIdCancel;
  });
  RegisterDialog(kFissionPartialPlotButton, [](QWidget* parent, Creglage&) {
    return PlotFissionFragmentCrossSections(parent, true) ? kIdOk : kIdCancel;
  });
  RegisterDialog(kExcitationFunctionsRequest, [](QWidget* parent, Creglage&) {
    // The dialog writes its answers into these two globals on OK, and the plot button below reads
    // them, so the choice holds for later plots too.
    return T_NI_Dlg(parent, gExcitFunctionShowMode, gExcitFunctionIsotopeCount).Execute();
  });
  RegisterDialog(kExcitationFunctionPlotButton, [](QWidget* parent, Creglage&) {
    return PlotFissionFragmentExcitationFunctions(parent, gExcitFunctionShowMode, gExcitFunctionIsotopeCount)
               ? kIdOk
               : kIdCancel;
  });
}

}  // namespace zefa::ui
