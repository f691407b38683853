// Post-scission evaporation of the primary fission fragments of a FissionCS:
// one de-excitation run per primary fragment above the suppression cut.
#include <algorithm>
#include <cstdio>

#include "deexcitation/evaporation_run.h"
#include "deexcitation/evaporation_settings_override.h"
#include "deexcitation/fission_fragment_excitation.h"
#include "deexcitation/fission_fragment_yields.h"
#include "deexcitation/fission_run_settings.h"
#include "foundation/constants.h"
#include "foundation/escape_poll.h"
#include "foundation/mechanisms.h"
#include "platform/system/progress_gauge.h"
#include "platform/system/user_channel.h"

namespace zefa {
namespace {

// Each run gets a narrow band about the fragment's energy instead of a single value: E = 50 gives
// 49.882 to 50.118. The lower edge is held at 0 for colder fragments.
constexpr double kExcitationHalfWindow = 0.118;  // MeV
constexpr int kCmRefreshSetup = 26203;
constexpr int kCmRefreshChart = 26204;

// The channels of a fragment's evaporation: 1n, 1p, a and Fis.
constexpr ChannelSwitches kPostScissionChannels = {1, 0, 1, 0, 1, 0, 0, 0, 1, 0, 0};

// The sums of one Z row of the evaporation.
struct RowSums {
  int fragments = 0;
  double killed = 0;
  double initial = 0;
  // The guard makes a row without evaporated fragments report 0 instead of dividing by zero.
  double KilledPercent() const { return initial > 1e-50 ? 100.0 * killed / initial : 0.0; }
};

}  // namespace

// The partner takes the protons and neutrons that the fragment leaves, so the pair adds up to this
// nucleus. E1 belongs to the fragment, E2 to the partner.
void FissionCS::FragmentPairExcitation(const Celement& fragment, double& E1, double& E2) const {
  const Celement partner(GetZ() - fragment.GetZ(), GetN() - fragment.GetN());
  FissionFragmentExcitation(fragment, partner, TotalExcitationEnergy(*this, fragment, partner), E1, E2);
}

// Needs the primary yields in place. The other matrices are added to and not cleared here, so they
// must be empty on entry. Returns 0 without touching them when the cross section is not positive.
double FissionCS::ComputePostScission(int lowestZ, int highestZ) {
  const double sigma = GetCrossSection();
  if (sigma <= 0) return 0.0;
  const double cut = SuppressionCut();
  const int Z = GetZ(), N = GetN();
  const int points = fineGrid_ ? 16 : 8;
  // Both limits are clamped so that Zhigh >= Zlow, which keeps rows at 1 or more for the gauge
  // division. For Z = 92 a request of 0 to 200 becomes 2 to 90, 89 rows.
  const int Zlow = std::min(std::max(lowestZ, 2), Z - 2);
  const int Zhigh = std::max(Zlow, std::min(highestZ, Z - 2));
  const int rows = Zhigh - Zlow + 1;
  FissionCSmatrix& primary = *Matrix(kPrimaryYields);
  FissionCSmatrix& final = *Matrix(kFinalYields);
  FissionCSmatrix& finalNucleons = *Matrix(kFinalNucleons);
  FissionCSmatrix& finalNeutrons = *Matrix(kFinalNeutrons);

  {
    const EvaporationSettingsOverride restore;
    UseFissionRunSettings(points, 1, kPostScissionChannels);
    // A flag left from an earlier calculation would end the loop at its first row.
    gAbortCalculation = 0;
    std::unique_ptr<TMyGauge> gauge;
    if (progressWindow_) {
      gauge = std::make_unique<TMyGauge>("Post-scission evaporation");
      gauge->SetText(gMechanismNames[std::clamp(mechanism_, 0, kMechanismCount - 1)]);
      gauge->Start();
    }
    RowSums previous;
    for (int z = Zlow; z <= Zhigh; ++z) {
      // The rows fill the first 90 % of the gauge, the normalisation below the rest.
      if (gauge) gauge->SetValue(90 * (z - Zlow) / rows);
      char text[96];
      // The counts are those of the previous row, since this one has not run yet.
      std::snprintf(text, sizeof text, "Calculating  Z=%d    NumN=%d     Killed=%.1f%%", z, previous.fragments,
                    previous.KilledPercent());
      User().SetStatusText(text);
      if (gAbortCalculation != 0) break;
      if (EscapePressed()) {
        gAbortCalculation = 1;
        break;
      }
      RowSums row;
      for (int n = 2; n <= N - 2; ++n) {
        const double y = primary.Get(z, n, true);
        // The second test still skips empty cells when the cut is 0.
        if (y < cut || y <= 0) continue;
        const Celement fragment(z, n);
        double E = 0, Epartner = 0;
        FragmentPairExcitation(fragment, E, Epartner);
        // Leaves the neutron loop only; the test at the top of the next row ends the outer one.
        if (gAbortCalculation != 0) break;
        const double Emin = std::max(0.0, E - kExcitationHalfWindow);
        // Set anew for each fragment, so a cooler one after a hot one gets the full number of
        // points back.
        gEvaporationSettings.NPevaporation = Emin > 400 ? points / 2 : points;
        ManagementAbrationAblation run(false, fragment, 0, kRunOneNucleus, false, std::max(2, z - 4),
                                       EvaporationFiles{}, Emin, E + kExcitationHalfWindow, y, kShapeGaussian,
                                       nullptr, 0);
        run.FindMaxResidue();
        ++row.fragments;
        row.killed += run.totalLost;
        row.initial += run.totalInit;
        Matrix(kPrimaryNucleons)->Add(z, n, static_cast<float>(run.meanEvaporated));
        Matrix(kPrimaryNeutrons)->Add(z, n, static_cast<float>(run.meanEvaporatedNeutrons));
        const double T = run.totalInit, K = run.totalLost;
        // Spreads the lost cross section over the surviving residues: T = 10 and K = 2 give f =
        // 1.25. Once 90 % or more is lost f stays 1, which bounds the factor below 10.
        const double f = 0.9 * T > K && T > 0 ? T / (T - K) : 1.0;
        for (AbraAbla* r = run.First(); r != nullptr; r = run.Next()) {
          const double q = f * r->csRest;
          if (q < cut || q <= 0) continue;
          final.Add(r->GetZ(), r->GetN(), static_cast<float>(q));
          // Weighted by yield here, because several fragments can feed one residue; the division
          // by the summed yield follows after the loop.
          finalNucleons.Add(r->GetZ(), r->GetN(), static_cast<float>(q * (fragment.GetA() - r->GetA())));
          finalNeutrons.Add(r->GetZ(), r->GetN(), static_cast<float>(q * (n - r->GetN())));
        }
      }
      previous = row;
    }

    // Residues reach below Zlow: every row of the final matrix is normalised.
    double nucleons = 0, neutrons = 0, nucleonWeight = 0, neutronWeight = 0;
    for (int z = 2; z <= Z - 2; ++z) {
      if (gauge) gauge->SetValue(90 + 10 * (z - 2) / (Z - 3));
      for (int n = 2; n <= N - 2; ++n) {
        const double F = final.Get(z, n, true);
        if (F <= 1e-50) continue;
        // The overall mean adds v before its division by F: F = 2 and v = 6 store 3 in the cell
        // but add 6 and 2 to the sums. Residues with no nucleon lost enter neither sum.
        if (const double v = finalNucleons.Get(z, n, true); v > 0) {
          finalNucleons.Set(z, n, static_cast<float>(v / F), true);
          nucleons += v;
          nucleonWeight += F;
        }
        if (const double v = finalNeutrons.Get(z, n, true); v > 0) {
          finalNeutrons.Set(z, n, static_cast<float>(v / F), true);
          neutrons += v;
          neutronWeight += F;
        }
      }
    }
    meanNucleons_ = nucleonWeight > 1e-50 ? nucleons / nucleonWeight : 0.0;
    meanNeutrons_ = neutronWeight > 1e-50 ? neutrons / neutronWeight : 0.0;
    if (gauge) gauge->Finish();
  }
  User().SetStatusText("");
  User().SendMainWindowCommand(kCmRefreshSetup);
  User().SendMainWindowCommand(kCmRefreshChart);
  lowestPostScissionZ_ = Zlow;
  // An aborted run still passes through the normalisation with its partial sums, but reports
  // kAbsentValue and does not set hasPostScission_.
  if (gAbortCalculation != 0) {
    meanNucleons_ = kAbsentValue;
    return kAbsentValue;
  }
  hasPostScission_ = true;
  return meanNucleons_;
}

}  // namespace zefa
