/*
 * Checks that numbers are read and printed with a decimal point whatever locale is set. The
 * readers take the number at the start of a text, ignore what follows it and give 0 when there is
 * none. The locale belongs to the whole process, so the tests that change it set it again before
 * they end.
 */
#include "platform/system/number_conversion.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/system/decimal_point.h"

namespace zefa {
namespace {

TEST(TextToLong, ReadsTheLeadingInteger) {
  struct Case {
    const char* text;
    long value;
  };
  // Only decimal digits count: "0x10" stops at the x and gives 0, and "1.9" stops at the point and
  // gives 1.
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
  // A comma ends the number, so "0.9707,3" gives 0.9707.
  const Case cases[] = {{"1.5", 1.5},    {" -1.303e-5", -1.303e-5}, {"2.", 2.0},
                        {"x", 0.0},      {"0.9707,3", 0.9707},      {"1e-30", 1e-30}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(TextToDouble(c.text), c.value) << c.text;
}

TEST(TextToDouble, IgnoresTheLocale) {
  if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) GTEST_SKIP() << "no German locale";
  EXPECT_DOUBLE_EQ(TextToDouble("1.5"), 1.5);
  std::setlocale(LC_NUMERIC, "C");
}

// As the Qt application leaves the locale under a German environment, and as
// the program then puts it.
TEST(UseDecimalPointNumbers, PrintfAndStrtodTakeThePointUnderAUsersLocale) {
  // Copied into a string, because the next setlocale call may overwrite the text behind the
  // returned pointer.
  const std::string before = std::setlocale(LC_ALL, nullptr);
  if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) GTEST_SKIP() << "no German locale";
  UseDecimalPointNumbers();
  char printed[16];
  std::snprintf(printed, sizeof printed, "%.2f", 1.25);
  EXPECT_STREQ(printed, "1.25");
  EXPECT_EQ(std::strtod("1.25", nullptr), 1.25);
  std::setlocale(LC_ALL, before.c_str());
}

}  // namespace
}  // namespace zefa
