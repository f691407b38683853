/*
 * Runs the search for the prefragment of an 40Ar fragment and checks that its mass stays within
 * physical limits and that the global evaporation channels read the same afterwards. The fixture
 * supplies the projectile and target through globals, and FindPrefragment returns a mass, fills a
 * nucleus and leaves further details in the fireball's Search() record.
 */
#include "reactions/prefragment_search.h"

#include <gtest/gtest.h>

#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "deexcitation/decay_widths.h"
#include "deexcitation/fireball.h"
#include "foundation/compound.h"
#include "foundation/projectile.h"
#include "settings/evaporation_settings.h"

namespace zefa {
namespace {

// 40Ar at 100 MeV/u on beryllium.
class PrefragmentSearch : public ::testing::Test {
 protected:
  void SetUp() override {
    // The tests write to these globals directly, so copies are kept for TearDown to put back.
    savedSettings_ = gEvaporationSettings;
    savedChannels_ = gEvaporationChannels;
    gProjectile = &beam_;
    gTargetBlock = new BLOCK_Cible("Target", 4, nullptr);
    gTargetBlock->Material() = Compound(4, 1000, kMicron);
    // Updated last, once the projectile and the target material are in place.
    fireball_.Update();
  }
  void TearDown() override {
    gEvaporationSettings = savedSettings_;
    gEvaporationChannels = savedChannels_;
    gProjectile = nullptr;
    delete gTargetBlock;
    gTargetBlock = nullptr;
  }

  EvaporationSettings savedSettings_;
  ChannelSwitches savedChannels_;
  Cproj beam_{18, 22, 18, 100.0, 1.0, kPnA};
  FireballSettings settings_ = kSecondFireballSettings;
  Fireball fireball_{&settings_};
};

// The path itself needs evaluated masses: see the installation-data tests.
TEST_F(PrefragmentSearch, SwitchesReadTheSameAfterTheSearch) {
  gEvaporationSettings.MethodSearchApf = kSearchAlongLine;
  // With three channels off, a search that switched them on and left them so would fail the final
  // comparison.
  gEvaporationChannels[kChannel1n] = 0;
  gEvaporationChannels[kChannel1p] = 0;
  gEvaporationChannels[kChannelAlpha] = 0;
  const ChannelSwitches before = gEvaporationChannels;
  Celement prefragment;
  const double mass = FindPrefragment(fireball_, Celement(18, 21), prefragment);
  // The fragment has mass 18 + 21 = 39 and the projectile 40, so the prefragment must lie between
  // them.
  EXPECT_GE(mass, 39.0);
  EXPECT_LE(mass, 40.0);
  EXPECT_EQ(gEvaporationChannels, before);
}

TEST_F(PrefragmentSearch, EveryMethodStaysBelowTheProjectile) {
  const ChannelSwitches before = gEvaporationChannels;
  // Three methods with two excitation choices give six runs, and the channels are compared after
  // each one, so a leak shows up at the combination that caused it.
  for (int method : {kSearchAlongLine, kSearchByEpax, kSearchByAbrasion})
    for (int excitation : {0, 1}) {
      gEvaporationSettings.MethodSearchApf = method;
      gEvaporationSettings.MethodExApf = excitation;
      Celement prefragment;
      const double mass = FindPrefragment(fireball_, Celement(14, 16), prefragment);
      // 30 is the mass of the fragment, 14 + 16. A prefragment can lose nucleons on the way to it
      // but not gain them.
      EXPECT_GE(mass, 30.0) << method << excitation;
      EXPECT_LE(mass, 40.0) << method << excitation;
      EXPECT_LE(prefragment.GetZ(), 18);
      EXPECT_LE(prefragment.GetN(), 22);
      EXPECT_GE(prefragment.GetA(), 30);
      const PrefragmentSearchResult& r = fireball_.Search();
      EXPECT_GT(r.expectedExcitation, 0.0);
      EXPECT_GE(r.chainWeight, 0.0);
      EXPECT_LE(r.chainWeight, 1.0);
      EXPECT_EQ(gEvaporationChannels, before);
    }
}

}  // namespace
}  // namespace zefa
