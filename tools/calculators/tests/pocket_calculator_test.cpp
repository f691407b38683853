// The pocket calculator: key sequences and what the display shows.

#include "tools/calculators/pocket_calculator.h"

#include <gtest/gtest.h>

#include <string>

namespace zefa {
namespace {

std::string Keys(const std::string& keys, bool degrees = true) {
  PocketCalculator calculator;
  calculator.SetDegrees(degrees);
  for (char key : keys) calculator.Press(key == '\n' ? kCalculatorEnter : key);
  return calculator.Display();
}

TEST(PocketCalculator, KeySequences) {
  struct Case {
    const char* keys;
    const char* shown;
  };
  const Case cases[] = {
      {"2+3*4=", "20"},                          // left to right, no precedence
      {"200+10%", "220"},                        // percent of the accumulator
      {"200*10%", "20"},                         // percent as a factor
      {"5/0=", "Error"},                         // stays until C
      {"5/0=7+1=", "Error"},
      {"5/0=C", "0"},
      {"9Q", "3"},
      {"9Q5", "35"},                             // digits extend a function's result
      {"5+9Q=", "3"},                            // the function drops the pending sum
      {"123456789+0=", "1.23456789e+08"},
      {"5-5=", "0.00000000e+00"},
      {"30I", "0.5"},                            // degrees
      {"1.000001+0=", "1.000001"},
      {"1.00001+0=", "1.00001"},
      {"0.1+0.2=", "0.3"},
      {"1.5=", "1.5"},                           // "=" leaves typed text as typed
      {"2X10=", "1024"},
      {"0X2=", "Error"},
      {"1Q_", "-1"},
      {"4_+1\n", "-3"},                          // Enter acts as "="
      {"100G", "2"},
      {"0N", "Error"},
      {"2A", "Error"},
      {"123\b\b", "1"},
      {"7\b", "0"},
      {"1..5", "1.5"},
  };
  for (const Case& c : cases) EXPECT_EQ(Keys(c.keys), c.shown) << c.keys;
}

TEST(PocketCalculator, AngleUnitsAndConversions) {
  EXPECT_EQ(Keys("180R"), "3.14159265359");  // degrees shown converted to radians
  EXPECT_EQ(Keys("180D"), "180");            // already degrees: unchanged
  EXPECT_EQ(Keys("1S", false), "0.5403023058681");
  PocketCalculator calculator;
  for (char key : std::string("0.5A")) calculator.Press(key);
  EXPECT_EQ(calculator.Display(), "30");
}

TEST(PocketCalculator, TypingStopsAtTheLimit) {
  const std::string typed = Keys(std::string(30, '7'));
  EXPECT_EQ(typed, std::string(kCalculatorTypedLimit, '7'));
}

TEST(PocketCalculator, ResultTextDropsOnlyRoundingNoise) {
  struct Case {
    double x;
    const char* text;
    bool negative;
  };
  const Case cases[] = {{1.0000000000001, "1", false},  // noise in the last printed decimal
                        {1.000001, "1.000001", false},
                        {-2.5, "2.5", true},
                        {1e-9, "1.00000000e-09", false},
                        {-3e9, "3.00000000e+09", true}};
  for (const Case& c : cases) {
    bool negative = !c.negative;
    EXPECT_EQ(CalculatorResultText(c.x, negative), c.text) << c.x;
    EXPECT_EQ(negative, c.negative) << c.x;
  }
}

}  // namespace
}  // namespace zefa
