/*
 * Covers the way from point sizes to fonts: the rounding in MulDiv, the heights and weights of the
 * shared fonts, the families that stand in for missing faces, and the cache of device faces.
 * Expected heights are fixed numbers for a given resolution, so most cases do not depend on the
 * screen.
 */
#include "platform/ui/fonts.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <climits>
#include <memory>
#include <string>

#include "platform/ui/device_font.h"

namespace zefa::ui {
namespace {

TEST(FontsTest, MulDivRoundsHalfAwayFromZeroAndRefusesWhatItCannotCompute) {
  struct Case {
    int number, numerator, denominator, result;
  };
  // 8 x 96 / 72 is 10.67 and gives 11; 7.5 gives 8 and -7.5 gives -8. INT_MAX x 2 / 2 comes out
  // right, so the product must be wider than int. A zero denominator or a result that does not fit
  // gives -1.
  const Case cases[] = {
      {8, 96, 72, 11},   {10, 96, 72, 13},  {9, 96, 72, 12},  {8, 96, 60, 13}, {10, 96, 110, 9},
      {5, 3, 2, 8},      {-5, 3, 2, -8},    {5, 3, -2, -8},   {-5, -3, -2, -8}, {7, 1, 1, 7},
      {INT_MAX, 2, 2, INT_MAX}, {1, 1, 0, -1}, {INT_MAX, 2, 1, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MulDiv(c.number, c.numerator, c.denominator), c.result)
        << c.number << " * " << c.numerator << " / " << c.denominator;
  }
}

TEST(FontsTest, SharedFontsAreSizedFromPointsAndTheResolutionOrByLogicalHeight) {
  struct Case {
    SharedFont font;
    int dpiY;
    std::string face;
    int height;
    int weight;
  };
  // Negative heights follow the resolution: 10 points at 120 dpi are 16.67, hence -17. The tiny
  // fonts have a fixed height of 10, the same at 96 and 144 dpi.
  const Case cases[] = {
      {SharedFont::kTitle, 96, "Arial", -13, 700},         {SharedFont::kTitle2, 120, "Arial", -17, 700},
      {SharedFont::kMedium, 96, "Arial", -12, 400},        {SharedFont::kSmall, 96, "Arial", -11, 400},
      {SharedFont::kSmallBold, 96, "Arial", -11, 700},     {SharedFont::kSmallBold2, 144, "Arial", -16, 700},
      {SharedFont::kFixed, 96, "Couier", -11, 400},        {SharedFont::kTiny, 96, "Arial", 10, 400},
      {SharedFont::kTinyBold, 144, "Arial", 10, 700},      {SharedFont::kTimesTinyBold, 96, "Times", 10, 700},
      {SharedFont::kStatus, 96, "MS Sans Serif", -12, 400},
  };
  for (const Case& c : cases) {
    const FontSpec spec = SharedFontSpec(c.font, c.dpiY);
    EXPECT_EQ(spec.face, c.face) << static_cast<int>(c.font);
    EXPECT_EQ(spec.height, c.height) << static_cast<int>(c.font);
    EXPECT_EQ(spec.weight, c.weight) << static_cast<int>(c.font);
  }
  EXPECT_EQ(SharedFontSpec(SharedFont::kSmall), SharedFontSpec(SharedFont::kSmall, ScreenDpiY()));
}

TEST(FontsTest, PointsAndTextListHeightsFollowMulDiv) {
  EXPECT_EQ(PointsToHeight(10, 96), -13);
  EXPECT_EQ(PointsToHeight(7, 600), -58);
  EXPECT_EQ(TextListFontHeight(96), -13);
  // Ten points would give -17 at 120 dpi, so the text list has a scale of its own; both values fit
  // 8 x dpi / 60.
  EXPECT_EQ(TextListFontHeight(120), -16);
}

TEST(FontsTest, FacesMissingHereAreDrawnWithMetricCompatibleOnes) {
  struct Case {
    std::string face;
    QString family;
    bool fixedPitch;
  };
  const Case cases[] = {
      {"Arial", "Liberation Sans", false},        {"MS Sans Serif", "Liberation Sans", false},
      {"Times", "Liberation Serif", false},       {"Times New Roman", "Liberation Serif", false},
      {"Courier", "Liberation Mono", true},       {"Courier New", "Liberation Mono", true},
      {"Couier", "Liberation Mono", true},        {"DejaVu Sans", "DejaVu Sans", false},
  };
  for (const Case& c : cases) {
    FontSpec spec;
    spec.face = c.face;
    spec.height = -12;
    // QFontInfo tells which font is really used, not which was requested, so the Liberation and
    // DejaVu families must be installed for this test.
    const QFontInfo info(MakeDeviceFont(spec, 1.0, 1.0));
    EXPECT_EQ(info.family(), c.family) << c.face;
    EXPECT_EQ(info.fixedPitch(), c.fixedPitch) << c.face;
  }
}

TEST(FontsTest, SharedFacesKeepTheFacesUsedLast) {
  FontSpec used;
  used.height = -11;
  FontSpec unused = used;
  unused.height = -12;
  const std::shared_ptr<DeviceFace> usedFace = SharedDeviceFace(used, 1.0, 1.0);
  // Holding this pointer keeps the old face alive after the cache drops it, so a new face cannot
  // reuse its address and the last check stays meaningful.
  const std::shared_ptr<DeviceFace> unusedFace = SharedDeviceFace(unused, 1.0, 1.0);
  // The sign of the vertical scale does not matter for sharing: -1.0 finds the face made for 1.0.
  EXPECT_EQ(SharedDeviceFace(used, 1.0, -1.0), usedFace);
  // More new faces than are kept, the first one used between them.
  for (int height = -100; height > -140; --height) {
    FontSpec other = used;
    other.height = height;
    SharedDeviceFace(other, 1.0, 1.0);
    EXPECT_EQ(SharedDeviceFace(used, 1.0, 1.0), usedFace) << height;
  }
  EXPECT_NE(SharedDeviceFace(unused, 1.0, 1.0), unusedFace);
}

}  // namespace
}  // namespace zefa::ui
