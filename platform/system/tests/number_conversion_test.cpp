#include "platform/system/number_conversion.h"

#include <gtest/gtest.h>

#include <clocale>

namespace zefa {
namespace {

TEST(TextToLong, ReadsTheLeadingInteger) {
  struct Case {
    const char* text;
    long value;
  };
  const Case cases[] = {{"42", 42},   {"  -2", -2}, {"+7", 7},      {"16777088l", 16777088},
                        {"1.9", 1},   {"abc", 0},   {"", 0},        {"0x10", 0},
                        {"12 ; c", 12}};
  for (const Case& c : cases) EXPECT_EQ(TextToLong(c.text), c.value) << c.text;
}

TEST(TextToDouble, ReadsTheLeadingNumberWithAPoint) {
  struct Case {
    const char* text;
    double value;
  };
  const Case cases[] = {{"1.5", 1.5},    {" -1.303e-5", -1.303e-5}, {"2.", 2.0},
                        {"x", 0.0},      {"0.9707,3", 0.9707},      {"1e-30", 1e-30}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(TextToDouble(c.text), c.value) << c.text;
}

TEST(TextToDouble, IgnoresTheLocale) {
  if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) GTEST_SKIP() << "no German locale";
  EXPECT_DOUBLE_EQ(TextToDouble("1.5"), 1.5);
  std::setlocale(LC_NUMERIC, "C");
}

}  // namespace
}  // namespace zefa
