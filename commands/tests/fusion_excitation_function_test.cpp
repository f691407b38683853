// The fusion excitation function on a stub reaction: the stop rule of the
// residue runs, Escape, the labels, the remaining time and the file's text.

#include "commands/fusion_excitation_function.h"

#include <gtest/gtest.h>

#include <cmath>

#include "foundation/escape_poll.h"

namespace zefa {
namespace {

// Fusion cross sections of 100 mb at every energy; a residue peaked at an
// excitation of 40 MeV, falling by a factor of 10 per 2 MeV on both sides.
struct StubReaction {
  // Returns the two functions that the builder calls: one gives the fusion values at an energy,
  // the other performs a residue run. The excitation equals the energy, so the peak lies at energy
  // 40; at 36 with a formation of 100 the residue is 100 x 10^-2 = 1 mb. The second function keeps
  // a pointer to this stub to count its runs, so the stub must outlive the model.
  ExcitationFunctionModel Model() {
    return {[](double energy) {
              FusionEnergyPoint point;
              point.excitation = energy;
              point.formation = 100;
              point.fusion = {100, 100, 100, 100};
              point.beamPerNucleon = energy / 10;
              return point;
            },
            [this](double excitation, double formation) {
              ++runs;
              // Imitates Escape pressed during a run. The run is already counted and still returns
              // its values, so it is up to the builder to drop them.
              if (runs == abortAtRun) gAbortCalculation = 1;
              return DeexcitationChannels{formation * std::pow(10.0, -std::abs(excitation - 40) / 2), 5, 6};
            }};
  }
  int runs = 0;
  // The count is at least 1 when compared, so -1 means no abort.
  int abortAtRun = -1;
};

// The 32 points are intervals: a full scan has 33 energies, with indices 0 to 32, and an even step
// of (80 - 20) / 32 = 1.875.
ExcitationFunctionRequest Request(bool residual, bool fissionChannels) {
  ExcitationFunctionRequest request;
  request.residual = residual;
  request.fissionChannels = fissionChannels;
  request.lower = 20;
  request.upper = 80;
  request.points = 32;
  request.residueText = "252No";
  return request;
}

// The first energy whose residue is five orders below the largest one.
int FirstFarBelowPeak(const ExcitationFunctionData& data) {
  const distribution2& residue = data.curves[kResidueCurve];
  double largest = 0;
  for (int i = 0; i <= residue.GetN(); ++i) {
    // The largest value is the one met so far, so the rising side below the peak cannot trigger
    // the stop. On an even grid the largest is about 48.7 at 40.625; the value 0.001 at 50 is
    // still within five orders, and 51.875, index 17, is the first one below.
    largest = std::max(largest, residue.GetValue(i));
    if (residue.GetValue(i) * 1e5 < largest) return i;
  }
  return -1;
}

TEST(FusionExcitationFunction, ResidueRunsStopFiveOrdersBelowTheirLargestValueUnlessTheFissionChannelsAreShown) {
  StubReaction stub;
  const ExcitationFunctionData data = BuildExcitationFunction(Request(true, false), stub.Model());
  const int stop = FirstFarBelowPeak(data);
  ASSERT_GT(stop, 0);
  // The run that falls below the limit is itself counted and keeps its value, hence one more than
  // its index; only the energies after it are 0.
  EXPECT_EQ(data.deexcitationRuns, stop + 1);
  const distribution2& residue = data.curves[kResidueCurve];
  for (int i = stop + 1; i <= residue.GetN(); ++i) EXPECT_EQ(residue.GetValue(i), 0) << i;
  // The fusion curves are complete.
  for (int i = 0; i <= residue.GetN(); ++i) EXPECT_EQ(data.curves[kBassFusionCurve].GetValue(i), 100) << i;

  StubReaction shown;
  const ExcitationFunctionData all = BuildExcitationFunction(Request(true, true), shown.Model());
  // With the fission channels shown the stop rule is off and every one of the 33 energies is run,
  // although the residue falls just as far.
  EXPECT_EQ(all.deexcitationRuns, 33);
  EXPECT_DOUBLE_EQ(all.weights[kFirstChanceFissionCurve], 1);
  EXPECT_DOUBLE_EQ(all.curves[kBreakupCurve].GetValue(32), 6);
}

TEST(FusionExcitationFunction, EscapeStopsOnlyTheResidueRuns) {
  StubReaction stub;
  stub.abortAtRun = 3;
  const ExcitationFunctionData data = BuildExcitationFunction(Request(true, true), stub.Model());
  // The builder has to clear the abort flag itself, or the next calculation would find it set.
  EXPECT_EQ(gAbortCalculation, 0);
  EXPECT_EQ(data.deexcitationRuns, 3);
  const distribution2& residue = data.curves[kResidueCurve];
  EXPECT_GT(residue.GetValue(1), 0);
  // The third run, at index 2, was interrupted, so its result is dropped as well; indices 0 and 1
  // keep theirs.
  for (int i = 2; i <= residue.GetN(); ++i) EXPECT_EQ(residue.GetValue(i), 0) << i;
  for (int c = 0; c < 4; ++c) EXPECT_EQ(data.curves[c].GetValue(32), 100) << c;
  EXPECT_DOUBLE_EQ(data.curves[kQuantumFusionCurve].GetXAt(0), 20);
}

TEST(FusionExcitationFunction, WithoutResidueNorChannelsNoRunAndNoResidueCurve) {
  StubReaction stub;
  const ExcitationFunctionData data = BuildExcitationFunction(Request(false, false), stub.Model());
  EXPECT_EQ(stub.runs, 0);
  EXPECT_EQ(data.weights, (std::array<double, kExcitationCurveCount>{1, 1, 1, 1, 0, 0, 0}));
  // The four visible curves are flat at 100, and the expected range still has a height, from 100
  // to 101.
  EXPECT_DOUBLE_EQ(data.values.high, 101);
  EXPECT_DOUBLE_EQ(data.values.low, 100);
}

TEST(FusionExcitationFunction, LabelsFollowTheCaptureOptionAndTheOneBarnFlag) {
  ExcitationFunctionRequest request = Request(true, true);
  const std::array<std::string, kExcitationCurveCount> plain = {
      "Fusion - Bass(classic)", "Fusion - QuantMechan", "Total - Bass", "Total - Kox", "252No",
      "Fusion-Fission",         "Fusion-Breakup"};
  EXPECT_EQ(ExcitationCurveLabels(request), plain);
  // Both options are switched on together. "Total - Kox" is the one label that stays the same, and
  // "-> norm" is added only to the residue and its two competing channels.
  request.capture = true;
  request.oneBarn = true;
  const std::array<std::string, kExcitationCurveCount> capture = {
      "Capture - Fus.Bass(classic)", "Capture - Fus.QuantMechan", "Compound formation", "Total - Kox", "252No -> norm",
      "Comp.-Fission -> norm",       "Comp.-Breakup -> norm"};
  EXPECT_EQ(ExcitationCurveLabels(request), capture);
}

TEST(FusionExcitationFunction, RemainingTimeWeighsTheFirstEnergiesThreeTimes) {
  // (N + 1 - i + 1) t / i f with f from 3 at i = 0 to 1 at i = N.
  EXPECT_EQ(ExcitationRemainingText(2, 4, 10), "it remains 00:00:40");    // 4 x 5 x 2
  // The factor is 3 - 2 x 1/32 = 2.9375, giving 9693.75 s, which is shown rounded to the nearest
  // second.
  EXPECT_EQ(ExcitationRemainingText(1, 32, 100), "it remains 02:41:34");  // 33 x 100 x 2.9375
  // Before the first energy is done there is no time per energy to extrapolate from, so the text
  // is empty.
  EXPECT_EQ(ExcitationRemainingText(0, 32, 5), "");
}

TEST(FusionExcitationFunction, FileHasTheHeaderAndOneRowPerEnergy) {
  const ExcitationFileHeader header{"48Ca", 208, "Pb", "254No", 4.5, 5.25};
  // Energies are written with three decimals and cross sections with three significant digits, so
  // 1.23456e-4 becomes 0.000123 and zero a bare 0. N is the number of rows.
  const std::string text = ExcitationFunctionFileText(header, {{4.5, 0.0}, {4.875, 1.23456e-4}, {5.25, 12.5}});
  EXPECT_EQ(text,
            "! beam: 48Ca\n"
            "! target: 208Pb\n"
            "! reaction: FusionResidual\n"
            "! fragment: 254No\n"
            "! N=3\n"
            "! Low=4.500\n"
            "! High=5.250\n"
            "4.500 0\n"
            "4.875 0.000123\n"
            "5.250 12.5\n");
}

}  // namespace
}  // namespace zefa
