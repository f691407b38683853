/*
 * Checks how TextLines splits a text at CR, LF and CR LF, and which bytes IsTextLine lets through.
 */
#include "foundation/text_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace zefa {
namespace {

TEST(TextLines, EveryLineEndEndsOneLine) {
  using Lines = std::vector<std::string_view>;
  struct Case {
    std::string text;
    Lines lines;
  };
  // LF CR is no pair: in "a\n\r" the LF ends the first line and the CR a second, empty one.
  const Case cases[] = {{"", {}},
                        {"a", {"a"}},
                        {"a\n", {"a"}},
                        {"a\r", {"a"}},
                        {"a\r\n", {"a"}},
                        {"a\r\nb\rc\nd", {"a", "b", "c", "d"}},
                        {"a\n\nb", {"a", "", "b"}},
                        {"a\r\rb", {"a", "", "b"}},
                        {"a\n\r", {"a", ""}},
                        {"\r\n\r\n", {"", ""}},
                        {" x \t\n", {" x \t"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(TextLines(c.text), c.lines);
  }
}

TEST(TextLines, ControlCharactersButTabsAreNoText) {
  EXPECT_TRUE(IsTextLine(""));
  // The last two bytes are one UTF-8 letter: they lie above 0x7f and pass as text.
  EXPECT_TRUE(IsTextLine("132Sn,\t12.5, n-\xc3\xa9"));
  // Appending the char itself keeps '\0' in the string, where a C string would end.
  for (const char c : {'\0', '\x01', '\x1a', '\x1f', '\x7f', '\r', '\n'})
    EXPECT_FALSE(IsTextLine(std::string("a") + c + "b")) << static_cast<int>(c);
}

}  // namespace
}  // namespace zefa
