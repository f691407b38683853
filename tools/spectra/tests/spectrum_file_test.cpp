/*
 * Checks the spectrum descriptor, the run header filled from it and the axes record, down to codes
 * and byte offsets. A descriptor gets a dimension, a kind and a word kind, and its predicates and
 * combined code are read back. FillRunHeader then turns a descriptor into header bytes, which are
 * compared at numeric offsets. The header tests share the global gSpectrumRunNumber, so each sets
 * it before its first fill.
 */
#include "tools/spectra/spectrum_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <regex>

namespace zefa {
namespace {

TEST(SpectrumDescriptor, KindsSetWordKindBinaryFlagAndCode) {
  G_spectre grid(2, 0, kWordValues);
  // The kind can override the constructor: kind 2 in two dimensions forces 4-byte floats although
  // words were asked for.
  grid.SetKind(2);
  EXPECT_EQ(grid.WordKind(), kFloatValues);
  EXPECT_EQ(grid.WordSize(), 4);
  EXPECT_TRUE(grid.IsBinary());
  EXPECT_EQ(grid.FormatCode(), 1222);
  EXPECT_TRUE(grid.IsSurpher());

  G_spectre text(1, 3, kLongValues);
  text.SetKind(0);
  EXPECT_EQ(text.FormatCode(), 120);
  EXPECT_TRUE(text.IsText());

  G_spectre none(1, 0, kDoubleValues);
  // Kind 6 brings no word kind of its own, so the doubles from the constructor stay.
  none.SetKind(6);
  EXPECT_EQ(none.WordKind(), kDoubleValues);
  EXPECT_EQ(none.WordSize(), 8);
}

TEST(SpectrumDescriptor, FormatPredicatesFollowDimensionAndKind) {
  struct Case {
    int dimension, kind;
    bool votText, votBinary, berun, root, binary;
  };
  // A kind number has a meaning only together with its dimension: kind 3 is BERUN in two
  // dimensions but VOTH binary in one.
  const Case cases[] = {{2, 0, true, false, false, false, false}, {2, 1, false, true, false, false, true},
                        {2, 3, false, false, true, false, true},  {2, 6, false, false, false, true, false},
                        {1, 2, true, false, false, false, false}, {1, 3, false, true, false, false, true},
                        {1, 4, false, false, true, false, true},  {1, 5, false, false, false, true, false}};
  for (const Case& c : cases) {
    G_spectre s;
    s.SetDimensionAndKind(c.dimension, c.kind);
    SCOPED_TRACE(c.dimension * 10 + c.kind);
    EXPECT_EQ(s.IsVOTHAscii(), c.votText);
    EXPECT_EQ(s.IsVOTHBinary(), c.votBinary);
    EXPECT_EQ(s.IsBERUN(), c.berun);
    EXPECT_EQ(s.IsRoot(), c.root);
    EXPECT_EQ(s.IsBinary(), c.binary);
  }
}

TEST(SpectrumDescriptor, HandleStatesAndCopy) {
  G_spectre s(2, 4, kWordValues);
  EXPECT_EQ(s.Handle(), G_spectre::kNewHandle);
  s.Close();
  EXPECT_EQ(s.Handle(), G_spectre::kClosedHandle);
  // Only a closed or new descriptor takes a handle; the value returned is the one held afterwards.
  EXPECT_EQ(s.SetHandle(kSpectrumTextOk), kSpectrumTextOk);
  EXPECT_EQ(s.SetHandle(5), kSpectrumTextOk);  // a held handle stays
  s.Close();
  EXPECT_EQ(s.Handle(), G_spectre::kClosedHandle);

  s.SetFileName("/home/user/a.spa");
  s.histogramName = "h";
  s.secondTitle = "X";
  G_spectre copy;
  copy.CopyFrom(s);
  EXPECT_EQ(copy.FormatCode(), s.FormatCode());
  EXPECT_EQ(copy.FileName(), "/home/user/a.spa");
  EXPECT_EQ(copy.histogramName, "h");
  EXPECT_EQ(copy.secondTitle, "X");
}

TEST(SpectrumRunHeaderFill, TwoDimensionalWordSpectrumLayout) {
  using H = SpectrumRunHeader;
  // The fill writes the current number and then advances the global, so the header holds 100 and
  // the counter 101.
  gSpectrumRunNumber = 100;
  G_spectre s(2, 0, kWordValues);
  SpectrumRunHeader h;
  FillRunHeader(h, s);
  EXPECT_EQ(gSpectrumRunNumber, 101);
  EXPECT_EQ(h.Word(0), 3);
  EXPECT_EQ(h.Int(2), 100);
  // Fields are padded to their width: "RUN = 100" has nine characters and the tenth is a blank.
  EXPECT_EQ(h.Field(18, 10), "RUN = 100 ");
  EXPECT_EQ(h.Int(34), 1);
  EXPECT_EQ(h.Field(38, 2), "2D");
  EXPECT_EQ(h.Field(50, 16), "X_Y             ");
  EXPECT_TRUE(std::regex_match(h.Field(66, 10), std::regex(R"(\d\d-\d\d-\d\d\d\d)")));
  EXPECT_TRUE(std::regex_match(h.Field(78, 8), std::regex(R"(\d\d:\d\d:\d\d)")));
  EXPECT_EQ(h.Int(86), 1);
  EXPECT_EQ(h.Int(90), 32767);
  EXPECT_EQ(h.Int(94), 32767);
  EXPECT_EQ(h.Int(98), 16);
  EXPECT_EQ(h.Field(102, 3), "I*2");
  EXPECT_EQ(h.Text(H::kXTitle, H::kXTitleWidth), "X");
  EXPECT_EQ(h.Text(H::kYTitle, H::kYTitleWidth), "Y");
  EXPECT_EQ(h.Word(258), 1);
  EXPECT_EQ(h.Bytes()[6], ' ');  // blanks between the fields
}

TEST(SpectrumRunHeaderFill, OneDimensionalAndCounterWrap) {
  using H = SpectrumRunHeader;
  // 9999 is the last run number; the fill after it starts again at 1.
  gSpectrumRunNumber = 9999;
  G_spectre s(1, 4, kLongValues);
  SpectrumRunHeader h;
  FillRunHeader(h, s);
  EXPECT_EQ(h.Int(2), 9999);
  EXPECT_EQ(h.Int(94), 0);
  EXPECT_EQ(h.Field(38, 2), "1D");
  EXPECT_EQ(h.Text(H::kYTitle, H::kYTitleWidth), "Events");
  EXPECT_EQ(h.Field(102, 3), "I*4");
  FillRunHeader(h, s);
  EXPECT_EQ(h.Int(2), 1);
}

TEST(SpectrumAxesRecord, RoundTripsThroughItsBytes) {
  const SpectrumAxes axes{1024, 300, -1.5, 2.25, 0, 1e6};
  const auto bytes = axes.Encode();
  // The sizes are stored low byte first after four leading bytes: 1024 is 0x0400, giving 00 04,
  // and 300 is 0x012C, so 2C comes next.
  EXPECT_EQ(bytes[4], 0x00);
  EXPECT_EQ(bytes[5], 0x04);
  EXPECT_EQ(bytes[6], 0x2C);
  const SpectrumAxes back = SpectrumAxes::Decode(bytes.data());
  EXPECT_EQ(back.nx, 1024);
  EXPECT_EQ(back.ny, 300);
  EXPECT_EQ(back.xmin, -1.5);
  EXPECT_EQ(back.xmax, 2.25);
  EXPECT_EQ(back.ymax, 1e6);
}

}  // namespace
}  // namespace zefa
