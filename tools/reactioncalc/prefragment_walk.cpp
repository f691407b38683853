/*
 * Estimates which prefragments of a beam feed a chosen final nucleus, and how strongly.
 * WalkPrefragments steps over the Z-N rectangle between the two nuclei, gates each cell by an
 * abrasion weight, turns the excitation method's mean and width into an energy window and runs an
 * evaporation from that cell. The run's cross section for the final nucleus becomes the cell's
 * value, and the sum, means and maximum are gathered in the same pass. The global abort flag ends
 * the walk between cells, leaving a partial result that PrefragmentLog can still rank.
 */
#include "tools/reactioncalc/prefragment_walk.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "deexcitation/abrasion_probability.h"
#include "deexcitation/evaporation_run.h"
#include "deexcitation/excitation_corrections.h"
#include "deexcitation/fireball.h"
#include "deexcitation/prefragment_excitation.h"
#include "foundation/escape_poll.h"
#include "foundation/text_format.h"
#include "platform/system/progress_gauge.h"

namespace zefa {
namespace {

constexpr double kPrefragmentHalfWidth = 1.1775;  // of sigma: the window's half-width at half maximum
constexpr int kFirstTimedCell = 4;

// Mean and width of the prefragment's excitation by the method; false when the method gives none.
bool PrefragmentWindow(Fireball& fireball, const Celement& prefragment, int method, double& E, double& s) {
  E = 0;
  // A width still negative after the switch means the method gave none, which the final test
  // rejects.
  s = -1;
  switch (method) {
    case 1: PrefragmentShellHoleEnergy(fireball, prefragment, E, s, -1); break;
    case 2: PrefragmentHoleDistribution(fireball, prefragment, E, s, nullptr); break;
    case 3: PrefragmentConvolution(fireball, prefragment, E, s, -1); break;
    default: return false;
  }
  // Tested before the thermal correction and again after it, so that neither step can pass on a
  // window without positive energy.
  if (E <= 0) return false;
  ThermalExcitationRatio(prefragment, E, s);
  return s >= 0 && E > 0;
}

}  // namespace

// The current cell is not finished yet, so the rate comes from counted - 1 cells: 30 s at cell 4
// of 13 gives 30 * 9 / 3 = 90 s, "00:01:30". The first cell shows zero, which also avoids dividing
// by zero.
std::string RemainingTimeText(double elapsedSeconds, int cells, int counted) {
  const long seconds = counted > 1 ? std::lround(elapsedSeconds * (cells - counted) / (counted - 1)) : 0;
  return Format("it remains %02ld:%02ld:%02ld", seconds / 3600, seconds / 60 % 60, seconds % 60);
}

PrefragmentWalk WalkPrefragments(const Celement& beam, const Celement& finalNucleus, const Celement& target,
                                 Fireball& fireball, int excitationMethod, bool parentWindow, TMyGauge* gauge) {
  PrefragmentWalk walk;
  const int Zp = beam.GetZ(), Np = beam.GetN(), Zf = finalNucleus.GetZ(), Nf = finalNucleus.GetN();
  const int cells = (Zp - Zf + 1) * (Np - Nf + 1);
  // The direct comparisons are needed because two negative spans multiply to a positive count: a
  // final nucleus with three more protons and neutrons than the beam gives (-2) * (-2) = 4.
  if (Np < Nf || Zp < Zf || cells < 2) return walk;
  walk.walked = true;
  walk.methodSupported = excitationMethod >= 1 && excitationMethod <= 3;
  if (gauge != nullptr) gauge->Start();
  const auto start = std::chrono::steady_clock::now();
  double momentN = 0, momentZ = 0;
  int counted = 0;
  for (int Z = Zp; Z >= Zf && gAbortCalculation == 0; --Z)
    for (int N = Nf; N <= Np && gAbortCalculation == 0; ++N) {
      walk.cells.push_back({Z, N, 0});
      // The beam itself is no prefragment; its cell is already stored and keeps 0.
      if (Z == Zp && N == Np) continue;
      ++counted;
      if (gauge != nullptr && counted >= kFirstTimedCell) {
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        gauge->SetText(RemainingTimeText(elapsed.count(), cells, counted));
        gauge->SetValue(counted * 100 / cells);
      }
      const Celement prefragment(Z, N);
      double eLow = 0, eHigh = 0;
      const double weight = PrefragmentExcitationDistribution(fireball, prefragment.GetA(), eLow, eHigh, false) *
                            AbrasionCombinatorialProbability(prefragment.GetA(), Z, beam.GetA(), Zp, target.GetA(),
                                                             target.GetZ());
      double E = 0, s = -1;
      // The weight serves as a gate here and is not multiplied into the value. The negated
      // comparison also drops a NaN, and an unsupported method leaves the cell at 0.
      if (!(weight > 0) || !walk.methodSupported || !PrefragmentWindow(fireball, prefragment, excitationMethod, E, s))
        continue;
      // The lower end is held at 0: E = 5 and s = 6 give a window from 0 to about 12.07 MeV.
      const ManagementAbrationAblation run(parentWindow, prefragment, 0, kRunOneNucleus, false, Zf,
                                           EvaporationFiles{}, std::max(E - kPrefragmentHalfWidth * s, 0.0),
                                           E + kPrefragmentHalfWidth * s, kPrefragmentCS, 0, &finalNucleus, 0);
      const double value = run.GetCrossSection(finalNucleus.GetA(), Zf);
      if (!(value > 0)) continue;
      walk.cells.back().value = value;
      walk.sum += value;
      momentN += (N - Nf) * value;
      momentZ += (Z - Zf) * value;
      // The strict comparison keeps the first cell in walk order when two are equal.
      if (value > walk.mostProbableValue) {
        walk.mostProbableValue = value;
        walk.mostProbable = prefragment;
      }
    }
  // Without a contribution the means stay at -1, which a real mean cannot be, as the differences
  // are never negative.
  if (walk.sum > 0) {
    walk.meanDN = momentN / walk.sum;
    walk.meanDZ = momentZ / walk.sum;
  }
  if (gauge != nullptr) gauge->Finish();
  return walk;
}

std::string PrefragmentLog(const PrefragmentWalk& walk, const std::string& title, const std::vector<std::string>& notes) {
  const std::string rule(32, '-');
  std::string log = title + "\n";
  for (const std::string& note : notes)
    if (!note.empty()) log += note + "\n";
  log += rule + "\n ~  |  A  |  Z |  N |   CS,mb   |\n";
  std::vector<PrefragmentCell> ranked;
  for (const PrefragmentCell& c : walk.cells)
    if (c.value > 0) ranked.push_back(c);
  // The stable sort leaves equal values in walk order, so the ranking is reproducible.
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const PrefragmentCell& a, const PrefragmentCell& b) { return a.value > b.value; });
  for (std::size_t i = 0; i < ranked.size(); ++i)
    log += Format("%3d| %3d | %2d | %2d | %8.3e |\n", static_cast<int>(i + 1), ranked[i].Z + ranked[i].N, ranked[i].Z,
                  ranked[i].N, ranked[i].value);
  return log + rule + "\n";
}

}  // namespace zefa
