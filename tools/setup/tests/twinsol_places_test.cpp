/*
 * Checks the named places along a solenoid, first for a single coil and then in the list built for
 * a whole model, where coil offsets shift them.
 */
#include "tools/setup/twinsol_places.h"

#include <gtest/gtest.h>

#include "beamline/twin_solenoid.h"

namespace zefa {
namespace {

TEST(TwinsolPlaces, NamedPlacesOfTheDefaultCoil) {
  const o_solenoid coil;
  const struct {
    const char* label;
    // With a coil length of 0.5944 the centre lies at 0.2972, and the L and R places sit 0.001 to
    // either side of the coil's ends. At the entrance x1L stops at 0 instead of going negative.
    double z;
  } expected[] = {{"x0 ", 0}, {"x1L", 0}, {"x1R", 0.001}, {"xC ", 0.2972},
                  {"x2L", 0.5934}, {"x2R", 0.5954}, {"xF ", 0.5944}};
  for (int k = 0; k < o_solenoid::kPlaceCount; ++k) {
    EXPECT_STREQ(o_solenoid::PlaceLabel(k), expected[k].label);
    EXPECT_NEAR(coil.Place(k, false), expected[k].z, 1e-12) << k;
  }
}

TEST(TwinsolPlaces, ListsNameTheUsedCoilsByNumber) {
  G_twinsol model;
  model.coils[0].firstHalf = 0.5;
  model.coils[2].enabled = true;
  model.UpdateOffsets();
  const std::vector<TwinsolPlace> places = TwinsolPlaces(model);
  // Two used coils with seven places apiece, plus the closing plot distance, make 15.
  ASSERT_EQ(places.size(), 15u);
  EXPECT_EQ(places[0].label, "1-st solenoid: x0 ");
  EXPECT_NEAR(places[1].z, 0.5 - 0.2972 - 0.001, 1e-12);
  EXPECT_TRUE(places[1].InCoil());
  EXPECT_EQ(places[6].label, "1-st solenoid: xF ");
  EXPECT_EQ(places[7].label, "3-nd solenoid: x0 ");
  // The third coil starts where the first one ends, at 0.5 + 0.2972 = 0.7972, since the unused
  // second coil takes no length.
  EXPECT_NEAR(places[7].z, 0.5 + 0.2972, 1e-12);
  EXPECT_FALSE(places[7].InCoil());
  EXPECT_EQ(places[13].label, "3-nd solenoid: xF ");
  EXPECT_EQ(places[14].label, "Distance to plot rays");
  EXPECT_DOUBLE_EQ(places[14].z, model.maxDistance);
  // An index beyond the list falls back to its last entry.
  EXPECT_EQ(TwinsolPlaceIndex(places, 100), 14);
}

}  // namespace
}  // namespace zefa
