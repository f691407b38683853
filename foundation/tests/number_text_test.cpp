/*
 * Checks the conversion between numbers and text in both directions. Printed numbers are tidied by
 * TrimNumberText, or given enough digits by ExactNumberText and SignificantDigitsText. In the
 * other direction the token readers walk along one line: each returns the position where the next
 * call goes on, and null once nothing is left before the line end. The later tests cover words,
 * quoted texts, blanks, and the strict ReadNumberField, which refuses text that the token readers
 * would accept.
 */
#include "foundation/number_text.h"

#include <gtest/gtest.h>

#include <cmath>

#include "foundation/constants.h"

namespace zefa {
namespace {

TEST(TrimNumberText, TidiesPrintedNumbers) {
  struct Case {
    const char* text;
    const char* expected;
    int result;
  };
  // Zeros go only after a decimal point, so "100" stays. The exponent keeps its sign and loses
  // leading zeros: e+05 becomes e+5, while e+10 and e+100 stay. The result is 1 when the text ends
  // in '%', which is kept.
  const Case cases[] = {
      {"1.500000", "1.5", 0},
      {"2.000", "2", 0},
      {"100", "100", 0},
      {"0.000", "0", 0},
      {"-0.500", "-0.5", 0},
      {"100.0", "100", 0},
      {"1.200000e+05", "1.2e+5", 0},
      {"3.000e-07", "3e-7", 0},
      {"1.2E+05", "1.2E+5", 0},
      {"1e+05", "1e+5", 0},
      {"2.5e+10", "2.5e+10", 0},
      {"1.5e+100", "1.5e+100", 0},
      {"12.50%", "12.5%", 1},
      {"100.00%", "100%", 1},
      {"5%", "5%", 1},
      {"1.200e+05%", "1.2e+5%", 1},
      {"", "", 0},
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    EXPECT_EQ(TrimNumberText(text), c.result) << c.text;
    EXPECT_EQ(text, c.expected) << c.text;
  }
}

TEST(TrimNumberText, BlankFillKeepsTheLength) {
  struct Case {
    const char* text;
    const char* expected;
  };
  // What the trimming frees is filled at the end: "1.200000e+05" has 12 characters, so "1.2e+5" is
  // followed by six blanks.
  const Case cases[] = {
      {"1.500", "1.5  "},
      {"1.200000e+05", "1.2e+5      "},
      {"12.50%", "12.5% "},
      // The exponent ends before the '%', also when the '%' became a blank.
      {"1.200e+05%", "1.2e+5%   "},
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    TrimNumberText(text, ' ');
    EXPECT_EQ(text, c.expected) << c.text;
  }
}

// A file keeps a number in its format when that reads back exact, else the
// shortest text that does; what is not finite keeps its printed text.
TEST(ExactNumberText, FormatWhenExactElseRoundTrip) {
  // "%.3f" prints 0.1 as 0.100, which reads back as the same double and stays. A third would read
  // back as 0.333 and gets 16 digits. 3580 in "%6.1e" would become 3600, so it is written out.
  const struct {
    const char* format;
    double value;
    const char* text;
  } cases[] = {
      {"%.4f", 0.5, "0.5000"},
      {"%6.1e", 3600, "3.6e+03"},
      {"%6.1e", 3580, "3580"},
      {"%.3f", 0.1, "0.100"},
      {"%.3f", 1.0 / 3, "0.3333333333333333"},
      {"%.3g", -2.5e-7, "-2.5e-07"},
      {"%.2f", 1e-9, "1e-09"},
      {"%.3f", HUGE_VAL, "inf"},
  };
  for (const auto& c : cases) EXPECT_EQ(ExactNumberText(c.format, c.value), c.text) << c.format << " " << c.value;
  // This one takes text that is already printed: "1.2e+5" stands for 120000 exactly, but not for
  // 123000.
  EXPECT_EQ(ExactPrintedText("1.2e+5", 1.2e5), "1.2e+5");
  EXPECT_EQ(ExactPrintedText("1.2e+5", 1.23e5), "123000");
}

// A refused value is named with the digits that put it past its range, in the form four
// digits give it.
TEST(SignificantDigitsText, KeepsTheFormOfFourDigits) {
  // Seven digits alone would print 1000001 without an exponent. Four digits give 1e+06, so the
  // longer text keeps the exponent form.
  const struct {
    double value;
    int digits;
    const char* text;
  } cases[] = {
      {1000001, 4, "1e+06"},     {1000001, 7, "1.000001e+06"}, {1953125.5, 4, "1.953e+06"},
      {2.5, 4, "2.5"},           {999.99, 5, "999.99"},        {-1.0000002e-7, 8, "-1.0000002e-07"},
  };
  for (const auto& c : cases) EXPECT_EQ(SignificantDigitsText(c.value, c.digits), c.text) << c.value << " " << c.digits;
}

TEST(TokenReaders, ReadAChainedLine) {
  const char* line = "  (12, 34)";
  int value = 0;
  // Leading blanks and the bracket are skipped, and the position returned is the separator after
  // the number. The next call skips that comma itself, so calls can be chained without moving the
  // pointer.
  const char* next = ReadIntToken(value, line);
  EXPECT_EQ(value, 12);
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(*next, ',');
  next = ReadIntToken(value, next);
  EXPECT_EQ(value, 34);
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(*next, ')');
  // Only the closing bracket is left: the value becomes absent and the chain ends with null.
  next = ReadIntToken(value, next);
  EXPECT_EQ(value, kAbsent);
  EXPECT_EQ(next, nullptr);
  // No position: the value is left alone.
  value = 5;
  EXPECT_EQ(ReadIntToken(value, nullptr), nullptr);
  EXPECT_EQ(value, 5);
}

TEST(TokenReaders, MissingValuesWordsAndLineEnds) {
  int i = 0;
  // Null here does not mean failure: 12 was read, and the line ends right after it. A carriage
  // return ends the line in the same way.
  EXPECT_EQ(ReadIntToken(i, "12\nnext line"), nullptr);
  EXPECT_EQ(i, 12);
  EXPECT_EQ(ReadIntToken(i, "-7\r"), nullptr);
  EXPECT_EQ(i, -7);
  // A word in place of a number gives the absent value, but the position stays valid because more
  // text follows.
  EXPECT_NE(ReadIntToken(i, "Z 5"), nullptr);
  EXPECT_EQ(i, kAbsent);
  ReadIntToken(i, "99999999999");  // out of range is clamped
  EXPECT_EQ(i, std::numeric_limits<int>::max());

  double d = 0;
  const char* wordLine = "word 5";
  EXPECT_EQ(ReadDoubleToken(d, wordLine), wordLine + 4);
  EXPECT_EQ(d, kAbsentValue);
  EXPECT_EQ(ReadDoubleToken(d, ""), nullptr);
  EXPECT_EQ(d, kAbsentValue);
  ReadDoubleToken(d, "\t1.5e3|");
  EXPECT_EQ(d, 1500.0);
  // 'A' and 'z' are not word starts: they convert as numbers.
  ReadDoubleToken(d, "Abc");
  EXPECT_EQ(d, 0.0);
  ReadDoubleToken(d, "zeta");
  EXPECT_EQ(d, 0.0);

  float f = 0;
  ReadFloatToken(f, "[2.25]");
  EXPECT_EQ(f, 2.25f);
  ReadFloatToken(f, " ");
  EXPECT_EQ(f, -777.0f);
  // A value too large for float becomes infinite, whereas the int and short readers clamp to their
  // limit.
  ReadFloatToken(f, "-1e300");
  EXPECT_EQ(f, -std::numeric_limits<float>::infinity());

  std::int16_t s = 1;
  // Empty text gives 0 for a short, unlike the other readers, which give their absent mark. A word
  // still gives -777.
  ReadShortToken(s, "");
  EXPECT_EQ(s, 0);
  ReadShortToken(s, "Mass");
  EXPECT_EQ(s, -777);
  ReadShortToken(s, "{321}");
  EXPECT_EQ(s, 321);
  ReadShortToken(s, "70000");
  EXPECT_EQ(s, 32767);
}

TEST(TokenReaders, SeparatorSearches) {
  // The comma is at index 2, the newline at 5 and the semicolon at 7.
  const char* line = "ab,cd\nx;y";
  EXPECT_EQ(SkipSeparators(" ( ab"), std::string_view(" ( ab").data() + 3);
  EXPECT_EQ(SkipSeparators(" \t|\n"), nullptr);
  EXPECT_EQ(SkipSeparators(nullptr), nullptr);
  EXPECT_EQ(FindSeparator(line), line + 2);
  EXPECT_EQ(FindSeparator(line + 3), nullptr);  // the newline comes first
  EXPECT_EQ(FindCharInLine(line, 'd'), line + 4);
  EXPECT_EQ(FindCharInLine(line, 'x'), nullptr);
  EXPECT_EQ(FindLineEndOrSemicolon(line), line + 5);
  EXPECT_EQ(FindLineEndOrSemicolon(line + 6), line + 7);
  EXPECT_EQ(FindLineEndOrColon("a:b;"), std::string_view("a:b;").data() + 1);
  const char* plain = "abc";
  // Without a colon or newline the search stops at the terminating zero and does not return null.
  EXPECT_EQ(FindLineEndOrColon(plain), plain + 3);
}

TEST(ReadWord, StopsAtSeparatorsLineEndsAndTheLimit) {
  std::string word = "old";
  const char* text = "ABCDE";
  // The limit is the index of the last character taken: limit 2 gives three characters, and the
  // position returned is that of the 'C'.
  const char* next = ReadWord(word, text, 2);
  EXPECT_EQ(word, "ABC");
  EXPECT_EQ(next, text + 2);

  const char* line = "  Sn, rest";
  next = ReadWord(word, line, 10);
  EXPECT_EQ(word, "Sn");
  EXPECT_EQ(next, line + 4);

  next = ReadWord(word, "last", 10);
  EXPECT_EQ(word, "last");
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(*next, '\0');

  word = "kept";
  // Nothing but separators before the line end: null comes back and the old word is left.
  EXPECT_EQ(ReadWord(word, " ,\n", 10), nullptr);
  EXPECT_EQ(word, "kept");
}

TEST(ReadQuotedText, WithAndWithoutCopy) {
  const char* line = "name \"Lead target\" 12";
  // Without a target the result is the position just after the opening quote.
  EXPECT_EQ(ReadQuotedText(line), line + 6);
  EXPECT_EQ(ReadQuotedText("no quotes"), nullptr);
  EXPECT_EQ(ReadQuotedText(nullptr), nullptr);

  std::string source = line;
  std::string text;
  // This form writes into the line: the closing quote at index 17 becomes a zero and reading goes
  // on at 18. That is why the line is copied into a string first.
  char* next = ReadQuotedText(text, source.data());
  EXPECT_EQ(text, "Lead target");
  EXPECT_EQ(next, source.data() + 18);
  EXPECT_EQ(source[17], '\0');

  std::string unclosed = "x \"open";
  EXPECT_EQ(ReadQuotedText(text, unclosed.data()), nullptr);

  // A text of 99 characters is passed over without being copied, yet the position is still
  // returned. 98 is the longest that is copied.
  std::string tooLong = "\"" + std::string(99, 'a') + "\"";
  text = "kept";
  EXPECT_NE(ReadQuotedText(text, tooLong.data()), nullptr);
  EXPECT_EQ(text, "kept");
  std::string longest = "\"" + std::string(98, 'a') + "\"";
  ReadQuotedText(text, longest.data());
  EXPECT_EQ(text.size(), 98u);
}

TEST(StripBlanks, TrailingOrAllBlanks) {
  struct Case {
    const char* text;
    int mode;
    const char* expected;
  };
  // Mode 0 removes blanks at the end. Mode 1 removes them everywhere and cuts the text at the
  // first newline. Tabs stay in both, and the result is the new length.
  const Case cases[] = {
      {"a b  ", 0, "a b"},       {"   ", 0, ""},        {"x\t ", 0, "x\t"},
      {"a b c\nmore", 1, "abc"}, {" a\tb ", 1, "a\tb"}, {"", 1, ""},
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    EXPECT_EQ(StripBlanks(text, c.mode), static_cast<int>(std::string(c.expected).size()))
        << c.text;
    EXPECT_EQ(text, c.expected) << c.text;
  }
}

TEST(LowerCaseLine, LowersUpToTheFirstNewline) {
  std::string text = "AbC 1Z\nKEEP";
  EXPECT_EQ(LowerCaseLine(text), "abc 1z\nKEEP");
}

// A field is one finite decimal number or nothing; a token that is a number but not
// finite is told apart from a word.
TEST(NumberText, NumberFieldsAndNonFiniteTokens) {
  EXPECT_EQ(ReadNumberField(" 1.5e3 "), 1500);
  EXPECT_EQ(ReadNumberField("-2"), -2);
  // Hexadecimal numbers and nan are refused although the C conversion functions accept them, and
  // so is 1e400, which overflows.
  for (const char* refused : {"", "1.5x", "1 2", "nan", "-inf", "1e400", "word", "0x10", "-0X1p3"})
    EXPECT_FALSE(ReadNumberField(refused).has_value()) << refused;
  for (const char* number : {"inf", " -nan ", "1e400,", "Infinity 3"}) EXPECT_TRUE(IsNonFiniteNumberToken(number)) << number;
  // Only the first token counts, and it must be a number as a whole: "information" merely begins
  // like "inf".
  for (const char* other : {"", "3", "information", "word inf", "1e30"}) EXPECT_FALSE(IsNonFiniteNumberToken(other)) << other;
}

}  // namespace
}  // namespace zefa
