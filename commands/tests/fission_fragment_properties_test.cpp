// Fission-fragment properties of one point on a stub model of 238U with
// values by hand: one fragment and both fragments of each item.

#include "commands/fission_fragment_properties.h"

#include <gtest/gtest.h>

#include <set>

namespace zefa {
namespace {

constexpr double kVelocityAt1 = 1.3880;   // 29.9792458 x 0.046299
constexpr double kVelocityAt15 = 1.6993;  // 29.9792458 x 0.056682

// 132Sn from 238U: partner 106Mo at scission. Final cross sections 10 mb,
// excited yields 4 mb; 12 and 8 MeV at scission; 1.0 and 1.5 MeV/u in the
// centre of mass; 3 nucleons (2 neutrons) emitted on the way to any final
// fragment, 2.6 (2) by any excited fragment.
class StubFissionModel : public FissionPropertySource {
 public:
  double FinalCrossSection(int z, int n) override { return absent.count(z * 1000 + n) ? 0 : 10; }
  double ExcitedYield(int, int) override { return 4; }
  void PairExcitation(const Celement&, double& own, double& partner) override { own = 12, partner = 8; }
  bool Kinematics(const Celement& fragment, Celement& partner, double& energy, double& partnerEnergy) override {
    partner = Celement(92 - fragment.GetZ(), 146 - fragment.GetN());
    energy = 1.0, partnerEnergy = 1.5;
    return open;
  }
  double NucleonsIn(const Celement&) override { return 3; }
  double NeutronsIn(const Celement&) override { return 2; }
  double NucleonsOut(int, int) override { return 2.6; }
  double NeutronsOut(int, int) override { return 2; }
  const Celement& Fissile() const override { return uranium_; }
  double FissileCrossSection() const override { return 100; }
  double Excitation() const override { return 20; }

  std::set<int> absent;
  bool open = true;

 private:
  Celement uranium_{92, 146};
};

TEST(FissionFragmentProperties, ValuesOfOneFragmentAndOfBothByHand) {
  StubFissionModel model;
  const std::vector<FissionPropertySource*> models = {&model};
  const Celement tin(50, 82);
  const struct {
    int item;
    double one;   // value of the fragment
    double both;  // with its partner
    double crossSection;
  } cases[] = {
      // 132 x 1.0; the partner 106Mo loses round(2.6) = 3 neutrons: + 103 x 1.5
      {kFissionItemKineticEnergy, 132, 132 + 103 * 1.5, 10},
      {kFissionItemVelocity, kVelocityAt1, kVelocityAt15, 10},
      {kFissionItemExcitation, 12, 20, 4},
      // the excited 135Sb (Z + 1, A + 3) has the partner 103Nb (41, 62)
      {kFissionItemNucleonsIn, 3, 6, 10},
      {kFissionItemNeutronsIn, 2, 4, 10},
      {kFissionItemChargeIn, 1, 2, 10},
      {kFissionItemNucleonsOut, 2.6, 5.2, 4},
      {kFissionItemNeutronsOut, 2, 4, 4},
      {kFissionItemChargeOut, 0.6, 1.2, 4},
  };
  for (const auto& c : cases) {
    for (const bool both : {false, true}) {
      const FissionPropertySums sums = FissionPropertyAt(c.item, both, tin, models);
      EXPECT_DOUBLE_EQ(sums.crossSection, c.crossSection) << c.item;
      EXPECT_NEAR(sums.weighted / sums.crossSection, both ? c.both : c.one, 5e-5) << c.item << " " << both;
    }
  }
}

TEST(FissionFragmentProperties, ClosedBreakupOrAPartnerWithoutCrossSectionGivesNothing) {
  StubFissionModel model;
  const std::vector<FissionPropertySource*> models = {&model, &model};
  const Celement tin(50, 82);
  EXPECT_DOUBLE_EQ(FissionPropertyAt(kFissionItemVelocity, true, tin, models).crossSection, 20);
  model.absent.insert(42 * 1000 + 61);  // the final partner 103Mo
  EXPECT_DOUBLE_EQ(FissionPropertyAt(kFissionItemVelocity, false, tin, models).crossSection, 20);
  const FissionPropertySums partnerless = FissionPropertyAt(kFissionItemVelocity, true, tin, models);
  EXPECT_EQ(partnerless.weighted, 0);
  EXPECT_EQ(partnerless.crossSection, 0);
  model.open = false;
  EXPECT_EQ(FissionPropertyAt(kFissionItemKineticEnergy, false, tin, models).crossSection, 0);
}

TEST(FissionFragmentProperties, VelocityFromTheEnergyPerNucleon) {
  EXPECT_NEAR(VelocityOfEnergyPerNucleon(1.0), 1.3880, 5e-5);
  EXPECT_EQ(VelocityOfEnergyPerNucleon(0), 0);
}

TEST(FissionFragmentProperties, ChartTitlesAndFragmentModeTexts) {
  for (int item = 0; item < kFissionPropertyItemCount; ++item)
    EXPECT_EQ(FissionPropertyChartAxisTitle("Protons (Z)", item),
              item <= kFissionItemChargeIn ? "Protons (Z)   -- final --" : "Protons (Z)   -- excited --")
        << item;
  EXPECT_STREQ(FissionFragmentModeText(kFissionItemVelocity, true), "velocity of CONJUGATED fragment");
  EXPECT_STREQ(FissionFragmentModeText(kFissionItemKineticEnergy, true), "sum of BOTH fragments");
  EXPECT_STREQ(FissionFragmentModeText(kFissionItemVelocity, false), "just ONE fragment");
}

}  // namespace
}  // namespace zefa
