/*
 * Checks the layout of one key line, with key, value, units and comment at fixed zero-based
 * columns, and the tidying of numbers that keeps their width.
 */
#include <gtest/gtest.h>

#include "foundation/text_format.h"
#include "documents/key_line.h"

namespace zefa {
namespace {

// The column where the text first appears in the line.
std::size_t Column(const std::string &line, const std::string &text) { return line.find(text); }

TEST(KeyLine, FixedColumns) {
  const std::string line = FormatKeyLine("Thickness", "100", "mg/cm2", "target");
  // The key is right-aligned: 9 letters start at 15, so the last is at 15 + 8 = 23.
  EXPECT_EQ(Column(line, "Thickness") + 8, 23u);  // last character in column 23
  EXPECT_EQ(line[25], '=');
  EXPECT_EQ(Column(line, "100"), 27u);
  EXPECT_EQ(Column(line, "mg/cm2"), 48u);
  EXPECT_EQ(Column(line, "; target"), 65u);
  EXPECT_EQ(line.size(), 65u + 8);
}

// Without units or comment the line ends at the value; units alone are still padded to column 65,
// where a comment would start (28 + 20 + 2 + 15).
TEST(KeyLine, LineEnds) {
  const std::string kLine = std::string(20, ' ') + "Mode = 2";
  struct Case {
    const char *units;
    const char *comment;
    std::string expected;
  } cases[] = {
      {"", "", kLine},
      {"mm", "", kLine + std::string(20, ' ') + "mm" + std::string(15, ' ')},
      {"", "note", kLine + std::string(37, ' ') + "; note"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(FormatKeyLine("Mode", "2", c.units, c.comment), c.expected) << c.units << c.comment;
}

TEST(KeyLine, ALongValueWidensTheLine) {
  const std::string line = FormatKeyLine("Name", std::string(30, 'v'), "mm");
  EXPECT_EQ(line.substr(27, 30), std::string(30, 'v'));
  EXPECT_EQ(line.substr(57, 4), " mm ");
  // The value ends at 56 and pushes the units to 58, yet padding still stops at 65.
  EXPECT_EQ(line.size(), 65u);
  const std::string commented = FormatKeyLine("Name", std::string(50, 'v'), "mm", "note");
  EXPECT_EQ(commented.substr(27, 50), std::string(50, 'v'));
  // Past column 65 single blanks separate the parts.
  EXPECT_EQ(commented.substr(77), " mm ; note");
}

TEST(KeyLine, TidiedNumbers) {
  EXPECT_EQ(TidyNumberWithBlanks(Format("%f", 1.5)), "1.5     ");
  EXPECT_EQ(TidyNumberWithBlanks(Format("%f", 100.0)), "100       ");
  EXPECT_EQ(TidyNumberWithBlanks(Format("%.1e", 2.5e-5)), "2.5e-5 ");
  // A three-digit exponent keeps its zeros, unlike e-05 above; two blanks make up for the dropped
  // ".0".
  EXPECT_EQ(TidyNumberWithBlanks("1.0e-005"), "1e-005  ");
  EXPECT_EQ(FormatKeyLine("Energy", TidyNumberWithBlanks(Format("%f", 1.5))),
            std::string(18, ' ') + "Energy = 1.5     ");
}

}  // namespace
}  // namespace zefa
