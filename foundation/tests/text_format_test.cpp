/*
 * Checks that Format pads and cuts like printf, and returns an empty text or one of 5001
 * characters whole.
 */
#include "foundation/text_format.h"

#include <gtest/gtest.h>

namespace zefa {
namespace {

TEST(Format, PrintsWithCFormats) {
  EXPECT_EQ(Format("%2d%.2s", 4, "He"), " 4He");
  EXPECT_EQ(Format("%.4e", 6241509125.883257), "6.2415e+09");
  EXPECT_EQ(Format("%s", ""), "");
  const std::string longText(5000, 'x');
  EXPECT_EQ(Format("%s!", longText.c_str()).size(), 5001u);
}

}  // namespace
}  // namespace zefa
