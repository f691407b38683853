#include "reactions/secondary_reactions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <utility>

#include "foundation/chart_tables.h"
#include "foundation/constants.h"
#include "foundation/scoped_value.h"
#include "platform/system/user_channel.h"
#include "reactions/abrasion_ablation_cross_section.h"
#include "reactions/tests/secondary_reaction_fixture.h"
#include "settings/calculation_depth.h"
#include "settings/program_paths.h"
#include "testing/temp_folder.h"

namespace zefa {
namespace {

using testing::SecondaryReactionFixture;

enum Curve : int { kTotal, kPrimary, kSecondary, kLost, kWithoutCorrections };

// Every nucleus of the window Z 16..19, N 20..24 exists.
class SecondaryReactions : public SecondaryReactionFixture {
 protected:
  void SetUp() override {
    SecondaryReactionFixture::SetUp();
    AllocateChartTables();
    for (int Z = 15; Z <= 19; ++Z)
      for (int N = 19; N <= 24; ++N) SetNuclideState(Celement(Z, N), 1);
    savedLastZ_ = gAbrasionAblationDefaultLastZ;
  }
  void TearDown() override {
    AllocateChartTables();
    gAbrasionAblationDefaultLastZ = savedLastZ_;
    EXPECT_EQ(gCalculationDepth, 0);
    SecondaryReactionFixture::TearDown();
  }

  // Runs the calculation on the target's own material; returns its result.
  int Run(Base_SR& store, int kind, const Celement* corner1 = nullptr, const Celement* corner2 = nullptr) {
    const Compound material = gTargetBlock->Material();
    return ComputeSecondaryReactions(&store, nullptr, material, kind, count_, corner1, corner2);
  }
  // The amount of the selected nucleus at the exit of the calculation thickness.
  static double AtExit(int curve) { return gSecondaryTransmissions[0][curve]->GetValue(8); }

  int count_ = 0;

 private:
  int savedLastZ_ = 130;
};

TEST_F(SecondaryReactions, FollowTheWindowAndKeepTheSelectedNucleus) {
  EXPECT_EQ(Run(store0_, kSelectedNucleusRun), 4 * 5);  // Z 16..19, N 20..24
  EXPECT_EQ(count_, 20);                                // the beam and 19 other nuclei
  EXPECT_EQ(gAbrasionAblationDefaultLastZ, 16);
  ASSERT_EQ(store0_.Count(), 1);
  EXPECT_TRUE(store0_.NucleusAt(0)->IsSameNucleus(selected_));
  EXPECT_EQ(store0_.Mechanism(), 0);
  EXPECT_GT(store0_.FactorAtTarget(selected_, true), 1.0);

  // The beam, the target material and its thickness are as they were.
  EXPECT_TRUE(gProjectile->IsSameNucleus(Celement(18, 22)));
  EXPECT_DOUBLE_EQ(gTargetBlock->MaterialThickness(), 100);
  EXPECT_EQ(gTargetBlock->Material().GetComponentZ(0), 4);

  // The curves span the calculation thickness, 1.5 x the target at NP = 16.
  EXPECT_DOUBLE_EQ(gSecondaryTransmissions[0][kTotal]->GetXmax(), 150);
  EXPECT_DOUBLE_EQ(AtExit(kTotal), AtExit(kPrimary) + AtExit(kSecondary));
  // The window sum starts with the beam alone.
  EXPECT_DOUBLE_EQ(gSecondaryTransmissions[1][kTotal]->GetValue(0), 1);
  EXPECT_DOUBLE_EQ(gSecondaryTransmissions[1][kSecondary]->GetValue(0), 0);
}

// Two reactions in a row: for a thin target the secondary amount of a fragment
// two nucleons below the beam grows as the square of the thickness, the primary
// amount linearly, so their ratio vanishes with the thickness.
TEST_F(SecondaryReactions, TheSecondaryAmountGrowsAsTheSquareOfAThinTarget) {
  const std::vector<double> thicknesses = {0.01, 0.02, 0.04};
  std::vector<std::pair<double, double>> amounts;
  for (double t : thicknesses) {
    SetTargetThickness(t);
    ASSERT_GT(Run(store0_, kSelectedNucleusRun), 0);
    amounts.emplace_back(AtExit(kPrimary), AtExit(kSecondary));
    ASSERT_GT(amounts.back().second, 0);
  }
  for (size_t i = 1; i < amounts.size(); ++i) {
    EXPECT_NEAR(amounts[i].first / amounts[i - 1].first, 2, 1e-4);
    EXPECT_NEAR(amounts[i].second / amounts[i - 1].second, 4, 1e-4);
  }
  EXPECT_LT(amounts[0].second / amounts[0].first, 1e-5);

  SetTargetThickness(0);
  ASSERT_GT(Run(store0_, kSelectedNucleusRun), 0);
  // A target of no thickness is taken 1e-5 mg/cm2 thick.
  EXPECT_NEAR(AtExit(kSecondary) / amounts[0].second, 1e-6, 1e-9);
  EXPECT_DOUBLE_EQ(store0_.FactorAtTarget(selected_, false), 1.0);
}

TEST_F(SecondaryReactions, ThickerTargetsRaiseTheFactor) {
  double previous = 1;
  for (double t : {100.0, 1000.0, 4000.0}) {
    SetTargetThickness(t);
    ASSERT_GT(Run(store1_, kRangeRun), 0);
    const double factor = store1_.FactorAtTarget(selected_, true);
    EXPECT_GT(factor, previous) << t;
    previous = factor;
  }
}

TEST_F(SecondaryReactions, ARangeRunStoresEveryNucleusOfItsWindow) {
  const Celement corner1(18, 22), corner2(16, 20);
  EXPECT_EQ(Run(store1_, kRangeRun, &corner1, &corner2), 5 * 6);  // Z 15..19, N 19..24
  EXPECT_EQ(count_, 30);
  EXPECT_EQ(store1_.Count(), count_);
  EXPECT_TRUE(store1_.NucleusAt(0)->IsSameNucleus(*gProjectile));
  // A second run under the same settings keeps the stored factors.
  const double factor = store1_.FactorAtTarget(selected_, true);
  SetTargetThickness(50);
  Run(store1_, kRangeRun, &corner1, &corner2);
  SetTargetThickness(100);
  EXPECT_DOUBLE_EQ(store1_.FactorAtTarget(selected_, true), factor);
}

TEST_F(SecondaryReactions, HalfThePointsAreDepthSteps) {
  const std::vector<std::pair<int, double>> cases = {{16, 150}, {15, 100}};  // NP, calculation thickness
  for (const auto& [points, thickness] : cases) {
    gSecondaryReactionPoints = points;
    ASSERT_GT(Run(store0_, kSelectedNucleusRun), 0);
    EXPECT_EQ(gSecondaryTransmissions[0][kTotal]->GetN(), points / 2) << points;
    EXPECT_DOUBLE_EQ(gSecondaryTransmissions[1][kTotal]->GetXmax(), thickness) << points;
  }
}

TEST_F(SecondaryReactions, WithoutTheSelectedNucleusTheCurvesFollowTheBeam) {
  SetNuclideState(selected_, 0);
  ASSERT_EQ(Run(store0_, kSelectedNucleusRun), 20);
  EXPECT_EQ(count_, 19);
  EXPECT_EQ(store0_.Count(), 0);
  const distribution& total = *gSecondaryTransmissions[0][kTotal];
  EXPECT_DOUBLE_EQ(total.GetValue(0), 1);
  EXPECT_LT(total.GetValue(8), 1);
  EXPECT_GT(total.GetValue(8), 0.9);
  EXPECT_DOUBLE_EQ(gSecondaryTransmissions[0][kWithoutCorrections]->GetValue(8), 1);
}

TEST_F(SecondaryReactions, EscapeStopsTheRunAndInvalidatesTheStore) {
  auto channel = std::make_unique<RecordingUserChannel>();
  channel->QueueEscapes(1);
  std::unique_ptr<UserChannel> previous = InstallUserChannel(std::move(channel));
  store0_.Add(Celement(17, 20), distribution(0, 150, 8));
  EXPECT_EQ(Run(store0_, kSelectedNucleusRun), -1);
  InstallUserChannel(std::move(previous));
  EXPECT_EQ(gAbortCalculation, 1);
  EXPECT_EQ(store0_.Mechanism(), kAbsent);
  EXPECT_EQ(store0_.Count(), 0);
  EXPECT_TRUE(gProjectile->IsSameNucleus(Celement(18, 22)));
  EXPECT_DOUBLE_EQ(gTargetBlock->MaterialThickness(), 100);
}

TEST_F(SecondaryReactions, InvalidRequestsAreRefused) {
  EXPECT_EQ(ComputeSecondaryReactions(nullptr, nullptr, gTargetBlock->Material(), 1, count_, nullptr, nullptr), -1);
  EXPECT_EQ(Run(store1_, 3), -1);
  gSecondaryReactionPoints = 1;
  EXPECT_EQ(Run(store1_, kRangeRun), -1);
  EXPECT_EQ(store1_.Count(), 0);
}

// A chain beam (40Ar) -> X (39Cl) -> Y (38Cl) with constant cross sections; every
// other nucleus of the window is neither made nor makes anything.
class ConstantChain : public SecondaryReactionCrossSections {
 public:
  static constexpr double kSigmaP = 3000, kSigmaXY = 5000;  // mb
  static constexpr double kSigmaR0 = 60000, kSigmaRX = 100000, kSigmaRY = 40000;
  void FromBeam(const Creglage& nucleus, double& model, double& used) override {
    model = used = IsX(nucleus.GetZ(), nucleus.GetN()) ? kSigmaP : 0.0;
  }
  double Reaction(const Celement& nucleus, double) override {
    if (IsX(nucleus.GetZ(), nucleus.GetN())) return kSigmaRX;
    if (IsY(nucleus.GetZ(), nucleus.GetN())) return kSigmaRY;
    return nucleus.IsSameNucleus(Celement(18, 22)) ? kSigmaR0 : 70000;
  }
  double FromParent(EPAX&, int Z, int A, int) override {
    return IsX(gProjectile->GetZ(), gProjectile->GetN()) && IsY(Z, A - Z) ? kSigmaXY : 0.0;
  }
  static bool IsX(int Z, int N) { return Z == 17 && N == 22; }
  static bool IsY(int Z, int N) { return Z == 17 && N == 21; }
};

class SecondaryReactionsAgainstTheChain : public SecondaryReactions {
 protected:
  void SetUp() override {
    SecondaryReactions::SetUp();
    previous_ = InstallSecondaryReactionCrossSections(std::make_unique<ConstantChain>());
  }
  void TearDown() override {
    InstallSecondaryReactionCrossSections(std::move(previous_));
    SecondaryReactions::TearDown();
  }
  // Target atoms per mb at point k of the curves.
  double Depth(int k) const {
    return gTargetBlock->Material().AtomsPerMillibarn() * k / (gSecondaryReactionPoints / 2);
  }
  // Relative deviation of Y's secondary amount at the exit from the Bateman solution.
  double BatemanDeviation(int points) {
    gSecondaryReactionPoints = points;
    EXPECT_GT(Run(store0_, kTargetOutputRun), 0);
    const double x = Depth(points / 2);
    const double a = ConstantChain::kSigmaR0, b = ConstantChain::kSigmaRX, c = ConstantChain::kSigmaRY;
    const double bateman = ConstantChain::kSigmaP * ConstantChain::kSigmaXY *
                           (std::exp(-a * x) / ((b - a) * (c - a)) + std::exp(-b * x) / ((a - b) * (c - b)) +
                            std::exp(-c * x) / ((a - c) * (b - c)));
    return std::fabs(gSecondaryTransmissions[0][kSecondary]->GetValue(points / 2) / bateman - 1);
  }

  testing::TempFolder folder_;
  ScopedValue<std::string> workDirectory_{gPaths[kWorkDirectoryPath], folder_.Path()};
  std::unique_ptr<SecondaryReactionCrossSections> previous_;
};

TEST_F(SecondaryReactionsAgainstTheChain, PrimaryAmountIsTheExactTwoStepSolution) {
  Creglage x(17, 22);
  gSelectedNucleus = &x;
  ASSERT_GT(Run(store0_, kTargetOutputRun), 0);
  const double a = ConstantChain::kSigmaR0, b = ConstantChain::kSigmaRX;
  for (int k = 1; k <= 8; ++k) {
    const double depth = Depth(k);
    const double exact = ConstantChain::kSigmaP / (a - b) * (std::exp(-depth * b) - std::exp(-depth * a));
    EXPECT_NEAR(gSecondaryTransmissions[0][kPrimary]->GetValue(k), exact, 1e-9 * exact) << k;
  }
  EXPECT_GT(Depth(8) * b, 0.5);  // the losses matter
}

TEST_F(SecondaryReactionsAgainstTheChain, SecondaryAmountApproachesTheBatemanSolution) {
  const double coarse = BatemanDeviation(64), fine = BatemanDeviation(256);
  EXPECT_LT(fine, coarse);
  EXPECT_LT(fine, 0.03);
}

TEST_F(SecondaryReactions, ATargetOutputRunReportsTheContributions) {
  testing::TempFolder folder;
  const ScopedValue<std::string> workDirectory(gPaths[kWorkDirectoryPath], folder.Path());
  EXPECT_EQ(Run(store0_, kTargetOutputRun), 20);

  // The curves span the real thickness.
  EXPECT_DOUBLE_EQ(gSecondaryTransmissions[0][kTotal]->GetXmax(), 100);
  ASSERT_EQ(static_cast<int>(gSecondaryParentList.size()), count_);
  EXPECT_TRUE(gSecondaryParentList[0].IsSameNucleus(*gProjectile));
  EXPECT_EQ(gSecondaryParentList[0].crossSection, 0);
  double contributions = 0;
  for (const Ccross& parent : gSecondaryParentList) contributions += parent.crossSection;
  EXPECT_GT(contributions, 0);
  EXPECT_NE(folder.Read("contribution.txt").find("CONTRIBUTION OF SECONDARY REACTIONS  in output of 38Cl"),
            std::string::npos);
  gSecondaryParentList.clear();
}

}  // namespace
}  // namespace zefa

namespace zefa {
namespace {

TEST(TwoStepAmount, PrimaryAmountOfTheExactTwoStepSolution) {
  // sigmaP = 30 mb from a beam of sigmaR0 = 1500 mb, the product lost with sigmaRX.
  const double sigmaP = 30, sigmaR0 = 1500;
  for (double sigmaRX : {900.0, 1499.0, 2100.0}) {
    for (double x : {1e-6, 1e-4, 5e-4, 2e-3}) {
      const double exact = sigmaP / (sigmaR0 - sigmaRX) * (std::exp(-x * sigmaRX) - std::exp(-x * sigmaR0));
      EXPECT_NEAR(TwoStepAmount(x, sigmaR0, sigmaRX, sigmaP), exact, 1e-9 * exact) << sigmaRX << " " << x;
    }
  }
  // Equal reaction cross sections: the limit x sigmaP e^(-x sigmaR).
  for (double x : {1e-6, 1e-4, 2e-3}) {
    const double limit = x * sigmaP * std::exp(-x * sigmaR0);
    EXPECT_NEAR(TwoStepAmount(x, sigmaR0, sigmaR0, sigmaP), limit, 1e-12 * limit);
    EXPECT_NEAR(TwoStepAmount(x, sigmaR0, sigmaR0 + 5e-11, sigmaP), limit, 1e-9 * limit);
    // Just outside the tolerance the difference formula agrees with the limit.
    EXPECT_NEAR(TwoStepAmount(x, sigmaR0, sigmaR0 + 1e-3, sigmaP) / limit, 1.0, 1e-5);
  }
}

}  // namespace
}  // namespace zefa
