/*
 * Checks the conversion between version texts, their parts and the single integer code, including
 * missing, negative and oversized parts.
 */
#include <gtest/gtest.h>

#include "settings/version_number.h"

namespace zefa {
namespace {

TEST(VersionNumber, CodesOfVersionTexts) {
  // Oversized parts are clamped: 6.12345.99999 becomes 6.99.999, so its code is 600000 + 99000 +
  // 999 = 699999.
  struct Case {
    const char *text;
    int code;
    int codeWithoutBuild;
  } cases[] = {
      {"11.2.122", 1102122, 1102000}, {"6.0.0", 600000, 600000}, {"11.2", 1102000, 1102000},
      {"11.1.900", 1101900, 1101000}, {"7", 700000, 700000},     {"", 0, 0},
      {"99999999999.1.1", 2000001001, 2000001000}, {"-3.-1.-7", 0, 0}, {"6.12345.99999", 699999, 699000},
  };
  for (const Case &c : cases) {
    // Starts from 9.9.9 so that parts missing in the text must be reset: "7" has to give 700000,
    // not 709009.
    VersionNumber version(9, 9, 9);
    version.Parse(c.text);
    EXPECT_EQ(version.Code(), c.code) << c.text;
    EXPECT_EQ(version.CodeWithoutBuild(), c.codeWithoutBuild) << c.text;
  }
}

TEST(VersionNumber, SetCodeSplitsTheCode) {
  VersionNumber version;
  version.SetCode(1102122);
  EXPECT_EQ(version.major, 11);
  EXPECT_EQ(version.minor, 2);
  EXPECT_EQ(version.build, 122);
  VersionNumber own;
  own.Parse(kProgramVersionText);
  EXPECT_EQ(own.Code(), VersionNumber(11, 2, 122).Code());
}

}  // namespace
}  // namespace zefa
