#include "deexcitation/af_fissile_region.h"

#include <gtest/gtest.h>

#include "foundation/projectile.h"

namespace zefa {
namespace {

class FissileNucleusTest : public ::testing::Test {
 protected:
  void SetUp() override { saved_ = gProjectile; }
  void TearDown() override { gProjectile = saved_; }
  Cproj* saved_ = nullptr;
  Cproj lightBeam_{5, 6, 5, 100, 1, 1};
};

// A light beam is held at Z 4, N 8; a region index out of range is the low region.
TEST_F(FissileNucleusTest, DefaultsFollowTheBeamWithinTheirFloors) {
  gProjectile = &lightBeam_;
  struct Case {
    int region;
    int z, n;
    double crossSection;
  };
  for (const Case& c : {Case{0, 5, 8, 300}, Case{1, 4, 8, 1000}, Case{2, 4, 8, 800}, Case{7, 5, 8, 300}}) {
    const AF_FissileNucleus fissile(c.region);
    EXPECT_EQ(fissile.GetZ(), c.z) << "region " << c.region;
    EXPECT_EQ(fissile.GetN(), c.n) << "region " << c.region;
    EXPECT_DOUBLE_EQ(fissile.GetCrossSection(), c.crossSection) << "region " << c.region;
    EXPECT_TRUE(fissile.IsDefault());
  }
}

TEST_F(FissileNucleusTest, WithoutBeamTheNucleusStaysAndSettingClearsTheDefault) {
  gProjectile = nullptr;
  AF_FissileNucleus fissile(1);
  EXPECT_EQ(fissile.GetZ(), 0);
  EXPECT_DOUBLE_EQ(fissile.GetExcitationEnergy(), 100);
  fissile.Set(Celement(92, 146), 50, 30, 4);
  EXPECT_EQ(fissile.GetZ(), 92);
  EXPECT_DOUBLE_EQ(fissile.GetSecondEnergy(), 4);
  EXPECT_FALSE(fissile.IsDefault());
}

// The regions are rebuilt for a beam change beyond 10 % in energy, another
// beam nucleus or another target; they change only when their nuclei or
// values differ from the new defaults.
TEST_F(FissileNucleusTest, ABeamChangeChangesTheRegionsOnlyWhenTheirNucleiOrValuesDiffer) {
  Cproj uranium(92, 146, 92, 1000, 1, 1);
  gProjectile = &uranium;
  AF_FissileRegion region;
  region.SetDefaults();
  EXPECT_FALSE(region.EnsureChangesRegions()) << "made for this beam";
  uranium.SetEnergy(500);
  EXPECT_FALSE(region.EnsureChangesRegions()) << "the same default nuclei at another energy";
  EXPECT_TRUE(region.Ensure(false));
  region.Nucleus(1).Set(Celement(90, 140), 50, 30, 4);  // a region the user set
  uranium.SetEnergy(1000);
  EXPECT_TRUE(region.EnsureChangesRegions());
  EXPECT_TRUE(region.Nucleus(1).IsDefault());
  Cproj lead(82, 126, 82, 1000, 1, 1);
  gProjectile = &lead;
  EXPECT_TRUE(region.EnsureChangesRegions()) << "another beam nucleus";
  EXPECT_EQ(region.Nucleus(0).GetZ(), 82);
  EXPECT_EQ(region.Nucleus(0).GetN(), 125);
}

}  // namespace
}  // namespace zefa
