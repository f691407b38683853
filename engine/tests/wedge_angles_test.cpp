#include "engine/wedge_angles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "beamline/tests/block_kind_fixture.h"
#include "matter/range_table.h"
#include "matter/residual_energy.h"
#include "engine/wedge_thickness.h"
#include "foundation/kinematics.h"
#include "numerics/distribution.h"

namespace zefa {
namespace {

using testing::BlockKindTest;
using testing::FixedMomentumDipole;

// A curve on x = x0, x0 + 1, ... with the given values.
distribution Curve(double x0, const std::vector<double>& values) {
  const int n = static_cast<int>(values.size()) - 1;
  distribution curve(x0, x0 + n, n);
  for (int i = 0; i <= n; ++i) curve.PutValue(i, values[i]);
  return curve;
}

TEST(MinimumByTwoLines, CrossingOfTheLinesBesideTheLowestPoint) {
  struct Case {
    const char* what;
    double x0;
    std::vector<double> values;
    double expected;
  };
  const Case cases[] = {
      {"|x - 0.3|", -2, {2.3, 1.3, 0.3, 0.7, 1.7}, 0.3},
      {"lowest first", 0, {0, 1, 2, 3}, kNoWedgeAngle},
      {"lowest last", 0, {3, 2, 1, 0}, kNoWedgeAngle},
      // Lowest at index 1, its left neighbour lower: the left line is the right one mirrored.
      {"mirrored left", 0, {1, 0, 2, 4}, 0.75},
      // Lowest at N - 1, right neighbour not higher than the left: the right line mirrored.
      {"mirrored right", 0, {5, 3, 1.5, 0, 1}, 19.0 / 6},
      {"left line not falling", 0, {0.5, 1, 0, 2, 3}, kNoWedgeAngle},
      {"absent points are never the lowest", 0, {2, 1, 0.5, 1.5, 2.5, kNoWedgeAngle}, 1.75},
      {"a line through an absent point", 0, {kNoWedgeAngle, 0.5, 0, 1, 2}, kNoWedgeAngle},
      {"nothing computed", 0, {kNoWedgeAngle, kNoWedgeAngle, kNoWedgeAngle}, kNoWedgeAngle},
  };
  for (const Case& c : cases) {
    const double found = MinimumByTwoLines(Curve(c.x0, c.values));
    if (c.expected == kNoWedgeAngle)
      EXPECT_EQ(found, kNoWedgeAngle) << c.what;
    else
      EXPECT_NEAR(found, c.expected, 1e-12) << c.what;
  }
}

// A beryllium wedge behind the stripper; the record as the wedge dialog fills it.
class WedgeFormulaTest : public BlockKindTest {
 protected:
  void SetUp() override {
    BlockKindTest::SetUp();
    setting_ = Creglage(16, 26, 16);
    setting_.ResizeChargeStates();
    wedge_ = static_cast<BLOCK_Wedge*>(Add(kWedgeBlock, "Wedge"));
    wedge_->Material().SetThickness(500, kMgPerCm2);
    record_ = std::make_unique<BLOCK_Wedge_Dlg>(wedge_);
    record_->slitLower = -20;
    record_->slitUpper = 20;
    record_->dispersion = 30;  // mm/%
    record_->energyIn = 150;
    record_->energyOut = 110;
  }
  double RangeAtMomentum(double p) {
    return Range(setting_, NucleusEnergyFromMomentum(setting_, p, 0), wedge_->Material());
  }

  BLOCK_Wedge* wedge_ = nullptr;
  std::unique_ptr<BLOCK_Wedge_Dlg> record_;
};

TEST_F(WedgeFormulaTest, WithoutSlitsOrDispersionNoAngle) {
  for (auto open : {+[](BLOCK_Wedge_Dlg& r) { r.slitLower = -1000; }, +[](BLOCK_Wedge_Dlg& r) { r.slitUpper = 1000; },
                    +[](BLOCK_Wedge_Dlg& r) { r.dispersion = 1e-11; }}) {
    BLOCK_Wedge_Dlg record(wedge_);
    record.slitLower = -20, record.slitUpper = 20, record.dispersion = 30;
    record.energyIn = 150, record.energyOut = 110;
    open(record);
    double achromatic = 1, monochromatic = 1;
    WedgeAnglesFromFormulae(achromatic, monochromatic, record);
    EXPECT_EQ(achromatic, kNoWedgeAngle);
    EXPECT_EQ(monochromatic, kNoWedgeAngle);
  }
}

TEST_F(WedgeFormulaTest, UnitTransferGivesOnlyTheMonochromaticAngle) {
  double achromatic = 0, monochromatic = 0;
  WedgeAnglesFromFormulae(achromatic, monochromatic, *record_);
  EXPECT_EQ(achromatic, kNoWedgeAngle);
  // The monochromatic thickness is R(p_in) - R_a with p_in = (1 + x / D_w / 100) P_b:
  // its slope over x is dR/dp P_b / D_w / 100, at the opening's centre.
  const double pb = NucleusMomentumFromEnergy(setting_, record_->energyIn, 0);
  const double dp = 1e-3 * pb;
  const double slope = (RangeAtMomentum(pb + dp) - RangeAtMomentum(pb - dp)) / (2 * dp) * 0.01 * pb / 30;
  const double expected = slope / wedge_->Material().GetDensity() * 10;
  EXPECT_GT(expected, 0);
  EXPECT_NEAR(monochromatic / expected, 1, 5e-3);

  record_->dispersion = -30;  // the other way round: the wedge turns too
  WedgeAnglesFromFormulae(achromatic, monochromatic, *record_);
  EXPECT_NEAR(monochromatic / -expected, 1, 5e-3);
}

TEST_F(WedgeFormulaTest, ThicknessFromOpticsBringsTheFragmentToTheNextDipole) {
  EXPECT_FALSE(WedgeThicknessFromOptics(*record_).has_value());  // no field element downstream
  auto* degrader = static_cast<BLOCK_Compound*>(Add(kMaterialBlock, "Degrader"));
  degrader->Material().SetThickness(200, kMgPerCm2);
  auto* dipole = new FixedMomentumDipole(NucleusMomentumFromEnergy(setting_, 100, 0));
  BLOCK_Wedge_Dlg record(wedge_);
  record.energyIn = 150;
  const std::optional<double> thickness = WedgeThicknessFromOptics(record);
  ASSERT_TRUE(thickness.has_value());
  // Forward through the wedge of that thickness and the degrader: the dipole's energy.
  const double afterWedge = ResidualEnergy(setting_, 150, wedge_->Material(), *thickness);
  const double atDipole = ResidualEnergy(setting_, afterWedge, degrader->Material(), 200);
  EXPECT_NEAR(atDipole, dipole->EnergyAfter(setting_, -1, 0), 1e-2);  // the range tables' own error
  EXPECT_GT(*thickness, 0);

  wedge_->SetEnabled(false);  // the walk upstream from the dipole would never meet it
  EXPECT_FALSE(WedgeThicknessFromOptics(record).has_value());
  wedge_->SetEnabled(true);
}

}  // namespace
}  // namespace zefa
