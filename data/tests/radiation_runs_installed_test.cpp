// Radiation residue runs on the installed chart, half-lives and branching
// ratios with the default settings, every integrator, against the exact
// solution of each run's own rate equations. The whole chart, every nuclide
// alone and all together, is swept by BM_EveryNuclideImplantedAlone and
// BM_EveryNuclideImplantedTogether (bench/), every nuclide alone against the
// exact solution by BM_EveryNuclideImplantedAloneAgainstTheExactSolution.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numeric>
#include <utility>
#include <vector>

#include "data/tests/installed_data.h"
#include "foundation/half_lives.h"
#include "foundation/scoped_value.h"
#include "numerics/numerical_error.h"
#include "settings/program_options.h"
#include "tools/nucleardata/radiation_integrator.h"
#include "tools/nucleardata/radiation_model.h"
#include "tools/nucleardata/radiation_run.h"
#include "tools/nucleardata/radiation_settings.h"
#include "tools/nucleardata/tests/radiation_exact_solution.h"

namespace zefa {
namespace {

using testing::InstalledData;
using testing::kProgramDir;

constexpr double kDay = 86400;
// The step limit of the explicit methods: lower, they hand over to the stiff one sooner.
constexpr int32_t kExplicitWorkLimit = 2000;

class InstalledRadiationRuns : public InstalledData {
 protected:
  InstalledRadiationRuns() {
    const char* tables[] = {"beta_halflives.ztime", "alpha_halflives.ztime", "branching_ratio.zbase"};
    for (int i = 0; i < 3; ++i) gHalfLifeTableFiles[i] = kProgramDir + "/bin/" + tables[i];
    LoadHalfLifeTables();
    *gOptions = ProgramOptions{};
    gRadiationIrradiation = RadiationIrradiation{};
    gRadiationIrradiation.time = kDay;
    gRadiationIrradiation.decayTime = 30 * kDay;
    gRadiationAll = std::make_unique<Radiation>();
  }
  ~InstalledRadiationRuns() override {
    for (auto& table : gHalfLifeTables) table.reset();
    gRadiationAll.reset();
    gRadiationRun.reset();
    SetCurrentRadiation(nullptr);
    gRadiationIrradiation = RadiationIrradiation{};
    *gOptions = ProgramOptions{};
  }

  // Every member of the run at the points within 1e-3 of the exact amounts
  // (testing_fixtures::ExactAmountsOfTheRun), or the absolute tolerance and
  // twice the threshold: an amount near it kept by one and set to 0 by the
  // other differs by up to the threshold, and what it fed by as much.
  static void ExpectExactAmounts(const RadiationResidueRun& run, const std::vector<int>& points,
                                 const testing_fixtures::ExactAmounts& exact) {
    const Radiation& model = *gRadiationRun;
    const double absolute = gOptions->RadiationAbsErr + 2 * gOptions->RadiationYThreshold;
    for (std::size_t r = 0; r + 1 < run.residues.size(); ++r) {
      const int i = model.IndexOfCode(run.residues[r]);
      for (std::size_t k = 0; k < points.size(); ++k) {
        const double value = run.curves[r].GetValue(points[k]), expected = exact[k][i];
        if (std::fabs(value - expected) <= 1e-3 * expected + absolute) continue;
        ADD_FAILURE() << "member Z " << NuclideCodeZ(run.residues[r]) << " N " << NuclideCodeN(run.residues[r])
                      << " at point " << points[k] << ": " << value << " atoms, exactly " << expected;
        break;
      }
    }
  }
  // Runs with the integrator model, the explicit ones at kExplicitWorkLimit steps.
  class ChosenIntegrator {
   public:
    explicit ChosenIntegrator(int model)
        : model_(gOptions->RadiationModel, model),
          limit_(gIntegrationWorkLimit, model < kRadiationFirstStiffModel ? kExplicitWorkLimit : gIntegrationWorkLimit) {}

   private:
    ScopedValue<int> model_;
    ScopedValue<int32_t> limit_;
  };
  // Implants the nucleus of code alone with the default integrator: every
  // member at every point within 1e-3 of the exact solution. False for a
  // nucleus below the shortest half-life (the run says it is unbound) and a
  // failed run.
  static bool ImplantedAloneMeetsTheExactSolution(int code, RadiationResidueRun& run) {
    const int result = run.Calculate(RadiationImplant{0, NuclideCodeZ(code), NuclideCodeN(code), {}});
    if (result == kRadiationUnbound) return false;
    EXPECT_EQ(result, 1);
    if (result != 1) return false;
    std::vector<int> points(run.nimplant + run.nfinal);
    std::iota(points.begin(), points.end(), 1);
    ExpectExactAmounts(run, points, testing_fixtures::ExactAmountsOfTheRun(run, points));
    return true;
  }
  // The end of the irradiation and of the decay.
  static std::vector<int> EndPoints(const RadiationResidueRun& run) {
    return {run.nimplant, run.nimplant + run.nfinal};
  }
};

// 1e10 /s for 1 d and 30 d of decay. The nuclides where runs failed (224Ac
// with integrators 0 to 3, 228Pa and 228U, 168Au in the pre-stage of
// integrator 2), those that were off between the ends (78Rb, 214Bi, 139Pr,
// and 151Er, whose amounts lived on where the equations give none) and every
// 663rd nuclide of the chart, each with every integrator: every run ends,
// with results at every point or, for a nucleus below the shortest
// half-life, the message that it is unbound. The exact amounts at every
// point are computed once for the members the integrators share.
TEST_F(InstalledRadiationRuns, ASampleOfNuclidesImplantedAloneEndsAndMeetsTheExactSolutionWithEveryIntegrator) {
  std::vector<int> sample = {NuclideCode(89, 135), NuclideCode(91, 137), NuclideCode(92, 136), NuclideCode(79, 89),
                             NuclideCode(37, 41),  NuclideCode(83, 131), NuclideCode(59, 80),  NuclideCode(68, 83)};
  for (int i = 0; i < gRadiationAll->Count(); i += 663) sample.push_back(gRadiationAll->CodeAt(i));
  gRadiationIrradiation.rate = 1e10;
  for (const int code : sample) {
    const int Z = NuclideCodeZ(code), N = NuclideCodeN(code);
    std::vector<int> followed;
    testing_fixtures::ExactAmounts exact;
    for (int model = 0; model < kRadiationModelCount; ++model) {
      SCOPED_TRACE(::testing::Message() << "Z " << Z << " N " << N << ", integrator " << model);
      const ChosenIntegrator chosen(model);
      RadiationResidueRun run;
      const int result = run.Calculate(RadiationImplant{0, Z, N, {}});
      if (result == kRadiationUnbound) {
        EXPECT_GT(gRadiationAll->Nuclide(gRadiationAll->IndexOfCode(code)).lambda, gRadiationAll->LambdaMax());
        continue;
      }
      ASSERT_EQ(result, 1);
      std::vector<int> points(run.nimplant + run.nfinal);
      std::iota(points.begin(), points.end(), 1);
      if (run.residues != followed) {
        followed = run.residues;
        exact = testing_fixtures::ExactAmountsOfTheRun(run, points);
      }
      ExpectExactAmounts(run, points, exact);
    }
  }
}

// Every nuclide of thorium and protactinium (Z 90 and 91) at once, each at
// 1e3 and at 1 /s, with every integrator: the run ends, every member within
// 1e-3 of the exact solution. No threshold drops small amounts (and what
// they would feed): every amount is the integrator's.
TEST_F(InstalledRadiationRuns, ARegionOfTheChartImplantedAtLowRatesMeetsTheExactSolutionWithEveryIntegrator) {
  gOptions->RadiationYThreshold = 0;
  for (const double rate : {1e3, 1.0}) {
    SCOPED_TRACE(::testing::Message() << rate << " /s");
    RadiationImplant detector{2, 0, 0, std::vector<double>(gRadiationAll->Count(), 0.0)};
    for (int i = 0; i < gRadiationAll->Count(); ++i) {
      const int Z = NuclideCodeZ(gRadiationAll->CodeAt(i));
      if (Z >= 90 && Z <= 91) detector.detectorRates[i] = rate;
    }
    std::vector<int> followed;
    testing_fixtures::ExactAmounts exact;
    for (int model = 0; model < kRadiationModelCount; ++model) {
      SCOPED_TRACE(::testing::Message() << "integrator " << model);
      const ChosenIntegrator chosen(model);
      RadiationResidueRun run;
      ASSERT_EQ(run.Calculate(detector), 1);
      if (followed.empty()) {
        followed = run.residues;
        exact = testing_fixtures::ExactAmountsOfTheRun(run, EndPoints(run));
      }
      ASSERT_EQ(run.residues, followed);
      ExpectExactAmounts(run, EndPoints(run), exact);
    }
  }
}

// The nuclides of the chart whose chains, implanted alone at rate for 1 d
// and followed for 30 d more, pass so few atoms through a member the stiff
// steps of a day leave out (lambda of 1 /s and more) that its equilibrium
// amount lies below the threshold, the run setting it to 0 at each point,
// while its daughter, a thousand times longer-lived, holds more than the
// threshold: a weak branch or a long-lived member on the way (237Am, whose
// 0.025 % alpha branch reaches 217At behind 233U and 229Th). The atoms
// through a member: rate x 1 d, spread over the 31 d, times the branches on
// the way and, for each member, the share of its atoms that decays within
// the 31 d (the largest over the paths).
std::vector<int> ChainsThroughAHeldMemberBelowTheThreshold(const Radiation& chart, double rate, double threshold) {
  constexpr double kRun = 31 * kDay, kHeldLambda = 1, kLongerLived = 1e-3;
  // Members fed still less pass too few atoms on for any daughter to notice.
  constexpr double kNegligible = 1e-8;
  const auto passing = [&](int i) {
    const double lambda = chart.Nuclide(i).lambda;
    return lambda > chart.LambdaMax() ? 1.0 : std::min(1.0, std::max(lambda, 0.0) * kRun);
  };
  std::vector<int> codes;
  for (int x = 0; x < chart.Count(); ++x) {
    if (chart.Nuclide(x).lambda > chart.LambdaMax()) continue;
    std::vector<double> share(chart.Count(), 0.0);
    share[x] = 1;
    std::vector<int> open = {x};
    while (!open.empty()) {
      std::vector<int> next;
      for (const int i : open)
        for (const RadLink& link : chart.Nuclide(i).daughters) {
          if (!(link.ratio > 0) || link.target < 0) continue;
          const double reached = share[i] * link.ratio * passing(link.target);
          if (reached <= share[link.target] * (1 + 1e-12)) continue;
          share[link.target] = reached;
          next.push_back(link.target);
        }
      open = std::move(next);
    }
    const auto held = [&](int f) {
      const double lambda = chart.Nuclide(f).lambda;
      if (f == x || lambda < kHeldLambda || lambda > chart.LambdaMax()) return false;
      const double equilibrium = rate * kDay * share[f] / kRun / lambda;
      if (!(equilibrium < threshold && equilibrium > kNegligible * threshold)) return false;
      for (const RadLink& link : chart.Nuclide(f).daughters) {
        if (!(link.ratio > 0) || link.target < 0) continue;
        const double daughter = chart.Nuclide(link.target).lambda;
        if (daughter > chart.LambdaMin() && daughter < kLongerLived * lambda &&
            equilibrium * lambda / daughter > threshold)
          return true;
      }
      return false;
    };
    for (int f = 0; f < chart.Count(); ++f)
      if (held(f)) {
        codes.push_back(chart.CodeAt(x));
        break;
      }
  }
  return codes;
}

class ChainsThroughAHeldMember : public InstalledRadiationRuns, public ::testing::WithParamInterface<double> {};

// With the default integrator, 1 d + 30 d at 1e8 and 1e10 /s: every nuclide
// whose chain passes a held member below the threshold (the threshold set
// 217At to 0 under 221Fr, and its return to equilibrium within a step, in
// 213Bi of 2e-6 atoms, collapsed the steps of 237Am and of the five that
// decay into it) and every 829th nuclide of the chart ends, and meets the
// exact solution at every point.
TEST_P(ChainsThroughAHeldMember, NuclidesImplantedAloneEndAndMeetTheExactSolution) {
  const double rate = GetParam();
  gRadiationIrradiation.rate = rate;
  gRadiationAll->UpdateHalfLifeBounds();
  std::vector<int> nuclides =
      ChainsThroughAHeldMemberBelowTheThreshold(*gRadiationAll, rate, gOptions->RadiationYThreshold);
  // 237Am and the five that decay into it.
  const std::vector<std::pair<int, int>> failedBefore = {{95, 142}, {96, 141}, {97, 140},
                                                         {98, 143}, {99, 142}, {100, 145}};
  if (rate == 1e10) {
    for (const auto& [Z, N] : failedBefore)
      EXPECT_NE(std::find(nuclides.begin(), nuclides.end(), NuclideCode(Z, N)), nuclides.end()) << Z + N;
  }
  // The size of the class on the installed chart, as docs/VALIDATION.md states it.
  EXPECT_EQ(nuclides.size(), rate == 1e10 ? 37u : 36u);
  for (int i = 0; i < gRadiationAll->Count(); i += 829) nuclides.push_back(gRadiationAll->CodeAt(i));
  for (const int code : nuclides) {
    SCOPED_TRACE(::testing::Message() << "Z " << NuclideCodeZ(code) << " N " << NuclideCodeN(code));
    RadiationResidueRun run;
    ImplantedAloneMeetsTheExactSolution(code, run);
  }
}

INSTANTIATE_TEST_SUITE_P(Rates, ChainsThroughAHeldMember, ::testing::Values(1e8, 1e10));

// Whether the decays of every member of the run end in the run: then its atoms are those implanted.
bool NoAtomLeaves(const Radiation& run) {
  for (int i = 0; i < run.Count(); ++i) {
    const double lambda = run.Nuclide(i).lambda;
    if (!(lambda > run.LambdaMin()) || lambda > run.LambdaMax()) continue;
    for (const DecayShare& d : DecayDestinations(run, i))
      if (d.target == kRadiationDeparted) return false;
  }
  return true;
}

// 1 s of implantation at 1e10 /s on 4 points, then 30 y of decay on the
// coarsest decay grids, 2 and 3 points in turn from one nuclide to the next
// (the first step after the irradiation is a thousandth of an interval of
// hours to years, over which every member shorter-lived than minutes is
// held in equilibrium with its feeders, an implant with none passing all its
// atoms on), with the default integrator: every nuclide of the held-member
// class above, 214Po, 215Po and every 553rd nuclide of the chart ends, every
// member within 1e-3 of the exact solution at every point; where no decay
// leads out of the run, the atoms present are those implanted.
TEST_F(InstalledRadiationRuns, AShortImplantationFollowedOnCoarseDecayGridsKeepsEveryAtom) {
  constexpr double kRate = 1e10, kYear = 31556926;
  gRadiationIrradiation.rate = kRate;
  gRadiationIrradiation.time = 1;
  gRadiationIrradiation.decayTime = 30 * kYear;
  gOptions->RadiationNimplant = 4;
  gRadiationAll->UpdateHalfLifeBounds();
  std::vector<int> nuclides =
      ChainsThroughAHeldMemberBelowTheThreshold(*gRadiationAll, kRate, gOptions->RadiationYThreshold);
  // 214Po and 215Po on both grids.
  nuclides.insert(nuclides.end(),
                  {NuclideCode(84, 130), NuclideCode(84, 131), NuclideCode(84, 131), NuclideCode(84, 130)});
  for (int i = 0; i < gRadiationAll->Count(); i += 553) nuclides.push_back(gRadiationAll->CodeAt(i));
  for (std::size_t k = 0; k < nuclides.size(); ++k) {
    const int code = nuclides[k];
    gOptions->RadiationNfinal = 2 + k % 2;
    SCOPED_TRACE(::testing::Message() << "Z " << NuclideCodeZ(code) << " N " << NuclideCodeN(code) << ", Nfinal "
                                      << gOptions->RadiationNfinal);
    RadiationResidueRun run;
    if (!ImplantedAloneMeetsTheExactSolution(code, run) || !NoAtomLeaves(*gRadiationRun)) continue;
    for (int p = 1; p <= run.nimplant + run.nfinal; ++p) {
      double atoms = 0;
      for (const distribution2& curve : run.curves) atoms += curve.GetValue(p);
      EXPECT_NEAR(atoms, kRate * std::min(run.activity->GetXAt(p), 1.0), 1e-9 * kRate) << "point " << p;
    }
  }
}

}  // namespace
}  // namespace zefa
