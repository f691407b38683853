/*
 * Checks how target, foils and catcher are laid out for drawing along the beam axis: the builder
 * turns the settings into markers with z edges and half heights, plus a map from real to drawn
 * depth. One case keeps real thicknesses, where the map is the identity; another sets a minimum
 * drawn size, which stretches a thin foil. The last checks caption strings built from default
 * settings.
 */
#include "tools/setup/isol_catcher_picture.h"

#include <gtest/gtest.h>

namespace zefa {
namespace {

o_isol_catcher ConeCatcher(double minimumSize) {
  o_isol_catcher settings;
  settings.catcherRadius1 = 10;
  settings.catcherRadius2 = 17;
  settings.catcher = Compound(6, 7, kMillimetre);
  settings.minimumSize = minimumSize;
  return settings;
}

TEST(IsolCatcherPicture, RealThicknessesGiveSlicesOfTheConeAndAnIdentityMap) {
  const IsolCatcherPicture picture = BuildIsolCatcherPicture(ConeCatcher(0));
  ASSERT_EQ(picture.markers.size(), 8u);
  EXPECT_EQ(picture.markers[0].kind, kIsolTargetMarker);
  EXPECT_EQ(picture.markers[0].label, "T");
  EXPECT_DOUBLE_EQ(picture.markers[0].halfHeight, 20);
  const char* labels[] = {"C", "A", "T", "C", "H", "E", "R"};
  for (int m = 0; m < kIsolCatcherSlices; ++m) {
    const IsolLayerMarker& slice = picture.markers[m + 1];
    EXPECT_EQ(slice.kind, kIsolCatcherMarker);
    EXPECT_EQ(slice.label, labels[m]);
    // The cone widens from 10 to 17 mm over seven 1 mm slices, so slice m gets the radius at its
    // middle: 10.5 for the first, 16.5 for the last.
    EXPECT_NEAR(slice.halfHeight, 10.5 + m, 1e-12);
    EXPECT_NEAR(slice.z1, 52 + m, 1e-12);
  }
  const distribution2& map = *picture.depthMap;
  // GetN() is the index of the last node, hence the + 1 here and the <= in the loop below.
  EXPECT_EQ(map.GetN() + 1, static_cast<int>(picture.markers.size()) + 3);
  for (int i = 0; i <= map.GetN(); ++i) EXPECT_NEAR(map.GetValue(i), map.GetXAt(i), 1e-12);
  // 20 mm to the target, 2 mm of target, a 30 mm gap, 7 mm of catcher and a 2 mm margin give 61.
  EXPECT_NEAR(picture.xMax, 20 + 2 + 30 + 7 + 2, 1e-12);
  EXPECT_NEAR(picture.targetCentre, 21, 1e-12);
  EXPECT_EQ(IsolAxisTitle(0, 0), "Z  [mm]");
}

TEST(IsolCatcherPicture, ThinLayersAreDrawnAtTheMinimumSizeAndEmptyOnesNotAtAll) {
  o_isol_catcher settings = ConeCatcher(1);
  settings.layerUsed[0] = 1;
  settings.layers[0] = Compound(6, 0.1, kMillimetre);
  settings.layerUsed[4] = 1;  // used but of zero thickness
  const IsolCatcherPicture picture = BuildIsolCatcherPicture(settings);
  // The foil, the target and seven slices; layer 4 adds no marker.
  ASSERT_EQ(picture.markers.size(), 9u);
  const IsolLayerMarker& foil = picture.markers[0];
  EXPECT_EQ(foil.kind, kIsolLayerMarker);
  EXPECT_EQ(foil.label, "1");
  EXPECT_NEAR(foil.z2 - foil.z1, 1, 1e-12);
  // The foil's real 0.1 mm ends where 1 mm is drawn.
  distribution2 map = *picture.depthMap;
  // The foil starts at 20 mm, so its real end at 20.1 must map to the drawn end at 21.
  EXPECT_NEAR(map.Interpolate(20.1, 2, false), 21, 1e-9);
  EXPECT_EQ(IsolAxisTitle(0, 1)[1], '*');
  EXPECT_EQ(IsolAxisTitle(3, 1), "X  [mm]");
}

TEST(IsolCatcherPicture, NotesAndTitles) {
  o_isol_catcher settings;
  const std::array<std::string, 3> notes = IsolRunNotes(settings);
  EXPECT_EQ(notes[0].rfind("Projectile: ", 0), 0u);
  EXPECT_NE(notes[0].find("; I=6.2e+09 pps;   Fragment: "), std::string::npos);
  EXPECT_NE(notes[0].find(";   Reaction: Projectile Fragmentation"), std::string::npos);
  EXPECT_NE(notes[1].find(",  Radius : 20.0 mm;  Source-Target distance: 20.0 mm"), std::string::npos);
  EXPECT_NE(notes[2].find(",  Radius : 25.0-30.0 mm;  Target-Catcher distance: 30.0 mm"), std::string::npos);
  EXPECT_EQ(IsolWindowTitle(2), "Projectile stopping and reaction places");
}

}  // namespace
}  // namespace zefa
