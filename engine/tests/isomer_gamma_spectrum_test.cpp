/*
 * Checks how isomer levels become Gaussian gamma lines, and how the reference curve and the text
 * table are built. The fixture fills two stores: calculated nuclei in the result registry and
 * isomer entries made from such nuclei. A nucleus needs both to give lines. Each line points at
 * the level it came from, so the isomer entries must outlive the lines.
 */
#include "engine/isomer_gamma_spectrum.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/isomer_levels.h"
#include "engine/result_registry.h"
#include "foundation/calculated_fragment.h"
#include "engine/tests/isomer_line_fixture.h"
#include "testing/test_paths.h"

namespace zefa {
namespace {

// 178Hf registered twice (5e4 and 2e3 pps), 208Pb with an isomer entry only.
class IsomerGammaSpectrum : public testing_fixtures::IsomerLine {
 protected:
  void SetUp() override {
    IsomerLine::SetUp();
    for (double rate : {5e4, 2e3}) {
      Ccalc entry(72, 106);
      entry.SetResult(kSlotAllReactionsRate, rate);
      gResults[++gLastResultIndex] = std::make_unique<Ccalc>(entry);
      gResultRateSum += rate;
    }
    Ccalc lead(82, 126);
    lead.SetResult(kSlotAllReactionsRate, 10);
    // Lead goes in first, so hafnium gets index 1, which the tests rely on when they read
    // kIsomerResultBase + 1.
    ASSERT_EQ(RegisterIsomerResult(lead), 0);
    ASSERT_EQ(RegisterIsomerResult(*gResults[0]), 1);
  }
};

// For 100 the width is 0.0316 + 0.6401 = 0.6717. For -3000 the formula would give -0.31, so the
// floor of 0.1 applies exactly.
TEST(GammaResolution, LinearInEnergyWithAFloor) {
  struct Case { double energy; double sigma; double tolerance; };
  for (const Case& c : {Case{100, 0.672, 5e-4}, Case{10, 0.643, 5e-4}, Case{1330, 0.00031623 * 1330 + 0.6401, 1e-12},
                        Case{-3000, 0.1, 0}})
    EXPECT_NEAR(GammaResolution(c.energy), c.sigma, c.tolerance) << c.energy;
}

TEST_F(IsomerGammaSpectrum, LinesOfNucleiWithARegistryEntry) {
  const std::vector<GammaLine> lines = IsomerGammaLines(nullptr);
  ASSERT_EQ(lines.size(), 2u);  // lead has no registry entry
  const Cisomer& hafnium = static_cast<const Cisomer&>(*gAuxResults[kIsomerResultBase + 1]);
  for (int i = 0; i < 2; ++i) {
    const GammaLine& line = lines[i];
    EXPECT_EQ(line.level, &hafnium.GetLevel(i));
    EXPECT_EQ(line.fragmentRate, 5e4);  // the first entry of the nucleus
    EXPECT_DOUBLE_EQ(line.gammaRate, line.level->detected * 5e4);
    // The weight is the peak height of a Gaussian whose area is gammaRate, while the curve itself
    // is normalised to 1 at its centre, point 16.
    EXPECT_DOUBLE_EQ(line.weight, line.gammaRate / (std::sqrt(2 * std::numbers::pi) * line.sigma));
    const distribution curve = GammaLineCurve(line);
    EXPECT_DOUBLE_EQ(curve.GetValue(16), 1.0);
    EXPECT_NEAR(curve.GetX(16), line.level->gammaEnergy, 1e-9);
    EXPECT_NEAR(curve.GetX(32) - curve.GetX(0), 12 * line.sigma, 1e-9);
    // Point 0 lies six sigma below the centre, hence exp(-6 * 6 / 2); a further factor of 1e-10
    // pulls the end of the curve down.
    EXPECT_NEAR(curve.GetValue(0), 1e-10 * std::exp(-18.0), 1e-22);
  }
  EXPECT_EQ(GammaLineLegend(lines[1]).substr(GammaLineLegend(lines[1]).size() - 6), ": 1000");
  EXPECT_EQ(IsomerGammaLines(&hafnium).size(), 2u);
  EXPECT_TRUE(IsomerGammaLines(&static_cast<const Celement&>(*gAuxResults[kIsomerResultBase])).empty());
}

TEST_F(IsomerGammaSpectrum, ReferenceCurveAndTable) {
  const distribution reference = GammaReferenceCurve();
  const distribution spectrum = ReferenceGammaSpectrum();
  EXPECT_EQ(reference.GetN(), 500);
  EXPECT_EQ(reference.GetValue(250), spectrum.GetValue(250));
  // The last point is lowered by the same 1e-10, while the inner point 250 is taken over
  // unchanged.
  EXPECT_DOUBLE_EQ(reference.GetValue(500), spectrum.GetValue(500) * 1e-10);
  EXPECT_EQ(IsomerGammaTable(), testing::ReadSourceFile("engine/tests/golden/isomer_gamma_table.txt"));
}

}  // namespace
}  // namespace zefa
