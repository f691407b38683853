/*
 * Checks that known image ids render at their own size or at a requested one, and that an unknown
 * id yields an empty path and null images.
 */
#include "platform/ui/resource_images.h"

#include <gtest/gtest.h>

namespace zefa::ui {
namespace {

// True when some pixel of the image is not fully transparent.
bool HasInk(const QImage& image) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qAlpha(image.pixel(x, y)) != 0) return true;
  return false;
}

// The size alone would also hold for a blank image, so HasInk looks for a visible pixel; 96 x 64
// shows that the natural square shape is not forced.
TEST(ResourceImagesTest, KnownIdsRenderAtTheRequestedSize) {
  for (int id : {13397, 18593}) {
    const QImage natural = ResourceImage(id);
    EXPECT_EQ(natural.size(), QSize(24, 24)) << id;
    const QImage large = ResourceImage(id, QSize(96, 64));
    ASSERT_EQ(large.size(), QSize(96, 64)) << id;
    EXPECT_TRUE(HasInk(large)) << id;
    EXPECT_EQ(ResourcePixmap(id, QSize(48, 48)).size(), QSize(48, 48)) << id;
  }
}

TEST(ResourceImagesTest, AnUnknownIdGivesANullImage) {
  EXPECT_TRUE(ResourceImagePath(4711).isEmpty());
  EXPECT_TRUE(ResourceImage(4711).isNull());
  EXPECT_TRUE(ResourcePixmap(4711, QSize(16, 16)).isNull());
}

}  // namespace
}  // namespace zefa::ui
