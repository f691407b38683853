#include "foundation/column_text.h"

#include <gtest/gtest.h>

namespace zefa {
namespace {

TEST(ColumnText, ValuesAtTheirColumnsOverABlankLine) {
  const struct {
    std::string line;
    int column;
    const char* text;
    const char* result;
  } cases[] = {
      {"          ", 2, "ab", "  ab      "},  // the rest stays blank
      {"", 3, "xy", "   xy"},                 // lengthened with blanks
      {"   ", 1, "long", " long"},            // runs past the end
      {"  wide value", 2, "ab", "  ab e value"},  // its terminator blanks one character
      {"abcdef", 4, "", "abcd f"},
  };
  for (const auto& c : cases) {
    std::string line = c.line;
    WriteAt(line, c.column, c.text);
    EXPECT_EQ(line, c.result) << c.line << " @" << c.column;
  }
}

}  // namespace
}  // namespace zefa
