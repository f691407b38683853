/*
 * Checks the text formats of spectra: VOTH text, plain number columns, Root macros and matrices
 * written with scaling. Typically a test puts a file into a temporary folder, through a writer or
 * as literal text, reads its header and then reads the data into buffers of the size found there.
 * The header has to come first, because the axes it fills in are handed to the data reader. Bin
 * widths arrive separately, through the globals gSpectrumBinX and gSpectrumBinY.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tools/spectra/spectrum_reader.h"
#include "tools/spectra/spectrum_writer.h"
#include "tools/spectra/tests/spectrum_test_support.h"

namespace zefa {
namespace {

using testing::Lines;
using testing::TempFolder;

// A 3 x 2 word matrix whose only non-zero cell is (2, 1) = 5.
const std::vector<std::int16_t> kMatrix = {0, 0, 0, 0, 0, 5};

TEST(VOTHText, WritesHeaderDataAndEndLineAndReadsBack) {
  TempFolder folder;
  G_spectre out(2, 0, kWordValues);
  out.SetFileName(folder / "m.spa");
  ASSERT_EQ(WriteAscii2DShort(true, out, kMatrix, testing::RunHeaderFor(out, 3, 2), nullptr), kSpectrumTextOk);
  const auto lines = Lines(folder.Read("m.spa"));
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[0], "\"X_Y\" (3 2)");
  EXPECT_TRUE(lines[1].starts_with("*** "));
  EXPECT_EQ(lines[2], " 1");
  EXPECT_EQ(lines[3], "2 word");
  EXPECT_EQ(lines[4], "(\"X\" \"Y\")");
  EXPECT_EQ(lines[5], std::string(44, '-'));
  // Zero cells get no line. Index 5 in rows of 3 is x = 5 % 3 = 2 and y = 5 / 3 = 1, and the line
  // of -1 values closes the data.
  EXPECT_EQ(lines[6], "(2 1) 5");
  EXPECT_EQ(lines[7], "(-1 -1) -1");

  // The descriptor starts with floats, so finding words after the header read shows that the
  // file's "2 word" line replaced them.
  G_spectre in(2, 0, kFloatValues);
  in.SetFileName(folder / "m.spa");
  SpectrumAxes axes;
  SpectrumRunHeader header;
  EXPECT_EQ(in.SetHandle(OpenAndReadHeader(in, axes, header)), kSpectrumTextOk);
  EXPECT_EQ(axes.nx, 3);
  EXPECT_EQ(axes.ny, 2);
  EXPECT_EQ(in.WordKind(), kWordValues);
  EXPECT_EQ(header.Text(SpectrumRunHeader::kYTitle, 32), "Y");
  // The date has the form dd-Mon-yyyy, so the character at index 2 is the dash after the day.
  EXPECT_EQ(header.Field(SpectrumRunHeader::kDate, 12).substr(2, 5).front(), '-');
  // The nines would survive in any cell the reader left alone; the comparison shows that cells
  // without a line are set to zero.
  std::vector<std::int16_t> back(6, 9);
  EXPECT_EQ(ReadText2DMatrix(in, back, axes), kSpectrumTextOk);
  EXPECT_EQ(back, kMatrix);
}

TEST(VOTHText, FloatValuesReadIntoSaturatedChannels) {
  TempFolder folder;
  G_spectre out(2, 0, kFloatValues);
  out.SetFileName(folder / "f.spa");
  const std::vector<float> values = {2.5e3f, 0, 1.5e6f, 0, 0, 7.75f};
  ASSERT_EQ(WriteAscii2DFloat(false, out, values, testing::RunHeaderFor(out, 3, 2), nullptr), kSpectrumTextOk);
  EXPECT_EQ(Lines(folder.Read("f.spa"))[7], "(2 0) 1.5e+06");
  G_spectre in(2, 0, kWordValues);
  in.SetFileName(out.FileName());
  SpectrumAxes axes;
  SpectrumRunHeader header;
  ASSERT_EQ(OpenAndReadHeader(in, axes, header), kSpectrumTextOk);
  EXPECT_EQ(in.WordKind(), kFloatValues);
  std::vector<std::int16_t> back(6);
  ASSERT_EQ(ReadText2DMatrix(in, back, axes), kSpectrumTextOk);
  // Reading into 16-bit cells drops the fraction, 7.75 to 7, and holds 1.5e6 at 32767 instead of
  // letting it wrap.
  EXPECT_EQ(back, (std::vector<std::int16_t>{2500, 0, 32767, 0, 0, 7}));
  // The same descriptor is read again, so each read has to find the start of the data by itself.
  // Float cells keep the values uncut.
  std::vector<float> floats(6, -1.0f);
  ASSERT_EQ(ReadText2DMatrix(in, floats, axes), kSpectrumTextOk);
  EXPECT_EQ(floats, values);
  std::vector<std::int16_t> row(3);
  ASSERT_EQ(ReadText2DRow(in, row, 1, axes), kSpectrumTextOk);
  EXPECT_EQ(row, (std::vector<std::int16_t>{0, 0, 7}));
}

TEST(VOTHText, HeaderReadCodes) {
  TempFolder folder;
  const std::string rest = "*** Dec 14 00:10:05 2026\n 1\n";
  struct Case {
    const char* text;
    int code;
  };
  // The texts fail at successive steps: the quoted name, the bracketed sizes, a dimension that
  // disagrees with the number of sizes, then the word kind. The two oversized cases differ, one
  // having 40000 channels on an axis and the other 9000 x 9000, which is 81 million cells. The
  // last text is valid despite its \r\n line ends and one-digit day.
  const Case cases[] = {
      {"no quotes (3 2)\n", kSpectrumNoName},
      {"\"n\" 3 2\n", kSpectrumNoSizes},
      {"\"n\" (3 2)\n*** Dec 14 00:10:05 2026\n 1\n1 word\n", kSpectrumBadDimension},
      {"\"n\" (3 2)\n*** Dec 14 00:10:05 2026\n 1\n2\n", kSpectrumNoWordKind},
      {"\"n\" (3 2)\n*** Dec 14 00:10:05 2026\n 1\n2 byte\n", kSpectrumBadWordKind},
      {"\"n\" (0)\n*** Dec 14 00:10:05 2026\n 1\n1 long\n", kSpectrumFewChannels},
      {"\"n\" (40000 2)\n*** Dec 14 00:10:05 2026\n 1\n2 long\n", kSpectrumTooLarge},
      {"\"n\" (9000 9000)\n*** Dec 14 00:10:05 2026\n 1\n2 long\n", kSpectrumTooLarge},
      {"\"n\" (5)\r\n*** Dec 4 00:10:05 2026\r\n 1\r\n1 float\r\n(\"E\")\r\n----\r\n", kSpectrumTextOk},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    G_spectre s(2, 0, kWordValues);
    s.SetFileName(folder.Write("h.spa", c.text));
    SpectrumAxes axes;
    SpectrumRunHeader header;
    EXPECT_EQ(ReadVOTHAsciiHeader(s, axes, header), c.code);
  }
  // The file of the last case is still in the folder. Its single size and "1 float" must turn a
  // two-dimensional word descriptor into a one-dimensional float one, and "Dec 4" gains a leading
  // zero.
  G_spectre s(2, 0, kWordValues);
  s.SetFileName(folder / "h.spa");
  SpectrumAxes axes;
  SpectrumRunHeader header;
  ReadVOTHAsciiHeader(s, axes, header);
  EXPECT_TRUE(s.Is1D());
  EXPECT_EQ(s.WordKind(), kFloatValues);
  EXPECT_EQ(header.Field(SpectrumRunHeader::kDate, 11), "04-Dec-2026");
  EXPECT_EQ(header.Text(SpectrumRunHeader::kXTitle, 16), "E");
}

TEST(VOTHText, ChannelNumbersOutsideTheSpectrumChangeNothing) {
  TempFolder folder;
  G_spectre s(1, 2, kLongValues);
  s.SetFileName(folder.Write("v.spa", "\"n\" (5)\n*** Dec 14 00:10:05 2026\n 1\n1 long\n(\"X\")\n" +
                                          std::string(44, '-') + "\n(-5) 7\n(9) 7\n(2) 4\n(-1) -1\n"));
  SpectrumAxes axes;
  SpectrumRunHeader header;
  ASSERT_EQ(OpenAndReadHeader(s, axes, header), kSpectrumTextOk);
  std::vector<float> x(5), y(5);
  ASSERT_EQ(ReadText1D(s, x, y, axes), kSpectrumTextOk);
  // Channels -5 and 9 lie outside 0..4 and are dropped. The negative one does not end the data
  // either, as only the -1 line does, so (2) 4 after it is still read.
  EXPECT_EQ(y, (std::vector<float>{0, 0, 4, 0, 0}));
  EXPECT_EQ(x[4], 4);
}

TEST(PlainText2D, WritesChannelGridAndReadsBack) {
  TempFolder folder;
  G_spectre out(2, 4, kWordValues);
  out.SetFileName(folder / "m.txt");
  // With axes given, cells are written by axis value instead of channel number. The x step is (10
  // - 0) / (3 - 1) = 5, so channel 2 becomes 10; y channel 1 of 2 becomes 5.
  const SpectrumAxes axes{3, 2, 0, 10, 0, 5};
  ASSERT_EQ(WriteAscii2DShort(false, out, kMatrix, testing::RunHeaderFor(out, 3, 2), &axes), kSpectrumTextOk);
  EXPECT_EQ(Lines(folder.Read("m.txt")),
            (std::vector<std::string>{"3 2 0 - header: dimension x,y ", "0.000000 10.000000 0 - header: x-axis (min,max)",
                                      "0.000000 5.000000 0 - header: y-axis (min,max)", "10 5 5"}));
  const std::vector<float> floats = {0, 0.5f, 0, -1, 0, 2.5f};
  ASSERT_EQ(WriteAscii2DFloat(false, out, floats, testing::RunHeaderFor(out, 3, 2), &axes), kSpectrumTextOk);
  EXPECT_EQ(Lines(folder.Read("m.txt")).back(), "10 5 2.5");
}

TEST(PlainText2D, HeaderRangesAndRefusals) {
  TempFolder folder;
  G_spectre s(2, 5, kWordValues);
  SpectrumAxes axes;
  SpectrumRunHeader header;
  // Without a header line the sizes follow from the coordinates: x runs from 2 to 4, giving 3
  // channels, and y from 3 to 7, giving 5. Commas, brackets and tabs all pass as separators.
  s.SetFileName(folder.Write("a.dat", "2,3,1\n(4\t7) 2\r\n"));
  ASSERT_EQ(ReadTextHeader(s, axes, header), kSpectrumTextOk);
  EXPECT_EQ(axes.nx, 3);
  EXPECT_EQ(axes.ny, 5);
  EXPECT_EQ(header.Int(SpectrumRunHeader::kXmin), 2);
  std::vector<std::int16_t> m(15);
  ASSERT_EQ(ReadText2DMatrix(s, m, axes), kSpectrumTextOk);
  EXPECT_EQ(m[0], 1);
  // Cells count from the start of each range: (4, 7) is column 4 - 2 = 2 in row 7 - 3 = 4.
  EXPECT_EQ(m[4 * 3 + 2], 2);

  // Two lines are enough to be refused, since x from 0 to 100000 would need 100001 channels.
  s.SetFileName(folder.Write("b.dat", "0 0 1\n100000 0 1\n"));
  EXPECT_EQ(ReadTextHeader(s, axes, header), kSpectrumTooLarge);
  s.SetFileName(folder.Write("c.dat", "words only\n"));
  EXPECT_EQ(ReadTextHeader(s, axes, header), kSpectrumFewChannels);
}

TEST(PlainText1D, CountsLinesAndBinWidth) {
  TempFolder folder;
  std::string text = "energy counts\n";
  // The x values step by 2 from 10 to 10 + 2 * 99 = 208, and y is i % 7, so y[10] is 3. The title
  // line must not count as a channel, and the third column is ignored.
  for (int i = 0; i < 100; ++i) text += std::to_string(10 + 2 * i) + " " + std::to_string(i % 7) + " 99\n";
  G_spectre s(1, 1, kFloatValues);
  s.SetFileName(folder.Write("s.dat", text));
  SpectrumAxes axes;
  SpectrumRunHeader header;
  ASSERT_EQ(OpenAndReadHeader(s, axes, header), kSpectrumTextOk);
  EXPECT_EQ(axes.nx, 100);
  EXPECT_DOUBLE_EQ(gSpectrumBinX, 2.0);
  std::vector<float> x(100), y(100);
  ASSERT_EQ(ReadText1D(s, x, y, axes), kSpectrumTextOk);
  EXPECT_EQ(x[99], 208);
  EXPECT_EQ(y[10], 3);
}

TEST(RootMacro, TwoDimensionalHeaderSplitsTheTitle) {
  TempFolder folder;
  G_spectre s(2, 6, kWordValues);
  s.SetFileName(folder.Write("h.root", "{\nTH2F *h2 = new TH2F(\"h\",\"X:Y\",100,0,100,50,0,50);\n"
                                       "h2->SetBinContent(205,40000);\nh2->SetBinContent(-3,1);\n}\n"));
  SpectrumAxes axes;
  SpectrumRunHeader header;
  ASSERT_EQ(OpenAndReadHeader(s, axes, header), kSpectrumTextOk);
  EXPECT_EQ(s.histogramName, "h");
  // The title "X:Y" is split at the colon: the first part goes to secondTitle, the second to
  // title.
  EXPECT_EQ(s.secondTitle, "X");
  EXPECT_EQ(s.title, "Y");
  EXPECT_DOUBLE_EQ(gSpectrumBinX, 1.0);
  EXPECT_DOUBLE_EQ(gSpectrumBinY, 1.0);
  EXPECT_EQ(axes.nx, 100);
  EXPECT_EQ(axes.ymax, 50);
  // Root macros hold 16-bit cells at 32000, not at the 32767 seen with VOTH text. A row takes 102
  // bins because Root adds an underflow and an overflow bin to the 100, and bin -3 must be passed
  // over.
  std::vector<std::int16_t> m(100 * 50);
  ASSERT_EQ(ReadText2DMatrix(s, m, axes), kSpectrumTextOk);
  EXPECT_EQ(m[1 * 100 + 0], 32000);  // bin 205 = (0 + 1) + 102 (1 + 1)
  std::vector<float> f(100 * 50);
  ASSERT_EQ(ReadText2DMatrix(s, f, axes), kSpectrumTextOk);
  EXPECT_EQ(f[1 * 100 + 0], 40000);  // floats are not cut
  EXPECT_EQ(RootBin2D(0, 1, 100), 205);
}

TEST(RootMacro, HeaderCodes) {
  TempFolder folder;
  struct Case {
    int dimension;
    const char* text;
    int code;
  };
  // The constructor arguments are checked one after the other, and a name or title without quotes
  // counts as missing. A range whose ends are equal, such as 5,5, is empty. A single channel is
  // too few; in two dimensions the code also tells which axis is short.
  const Case cases[] = {
      {1, "nothing\n", kRootNoConstructor},         {1, "TH1F(h,t,3,0,3)\n", kRootNoName},
      {1, "TH1F(\"h\",t,3,0,3)\n", kRootNoTitle},   {1, "TH1F(\"h\",\"t\")\n", kRootNoChannelCount},
      {1, "TH1F(\"h\",\"t\",3,0)\n", kRootNoRange}, {1, "TH1D(\"h\",\"t\",3,5,5)\n", kRootEmptyRange},
      {1, "TH1F(\"h\",\"t\",1,0,3)\n", kSpectrumFewChannels},
      {1, "TH1F(\"h\",\"t\",40000,0,3)\n", kSpectrumTooLarge},
      {2, "TH2F(\"h\",\"t\",1,0,3,4,0,1)\n", kRootFewChannelsX},
      {2, "TH2D(\"h\",\"t\",3,0,3,1,0,1)\n", kRootFewChannelsY},
      {2, "TH2F(\"h\",\"t\",3,0,3,4,0)\n", kRootNoRange},
      {2, "TH2F(\"h\",\"t\",3,0,3,4,1,1)\n", kRootEmptyRange},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    G_spectre s;
    // Root macros are kind 5 in one dimension and kind 6 in two.
    s.SetDimensionAndKind(c.dimension, c.dimension == 1 ? 5 : 6);
    s.SetFileName(folder.Write("h.root", c.text));
    SpectrumAxes axes;
    SpectrumRunHeader header;
    EXPECT_EQ(ReadTextHeader(s, axes, header), c.code);
  }
}

TEST(RootMacro, OneDimensionalMacroWritesOneLinePerValueAndReadsBack) {
  TempFolder folder;
  G_spectre s(1, 5, kLongValues);
  s.histogramName = "h";
  s.title = "E";
  s.SetFileName(folder / "h.root");
  SpectrumRunHeader header;
  FillRunHeader(header, s);
  header.SetInt(SpectrumRunHeader::kNx, 3);
  header.SetInt(SpectrumRunHeader::kXmax, 3);
  std::FILE* file = std::fopen(s.FileNameText(), "w");
  WriteRootMacroHead(file, s, header);
  const double values[] = {0, 5, 0};
  // Root counts bins from 1, bin 0 being the underflow, hence i + 1. Only the value at i = 1 is
  // non-zero, so one call writes bin 2.
  for (int i = 0; i < 3; ++i)
    if (values[i] != 0) WriteRootBinLine(file, s, i + 1, values[i]);
  WriteRootMacroEnd(file, s);
  // The text may still sit in the stream's buffer, so the file has to be closed before it is read
  // back.
  std::fclose(file);
  const auto lines = Lines(folder.Read("h.root"));
  ASSERT_EQ(lines.size(), 5u);
  // The head ends without a line break, so the first bin call shares the constructor's line.
  EXPECT_EQ(lines[3], "TH1F *hZEFA = new TH1F(\"h\",\"E\",3,0,3);     hZEFA->SetBinContent(2,5);");
  EXPECT_EQ(lines[4], "   hZEFA->Draw(\"\"); }");

  SpectrumAxes axes;
  ASSERT_EQ(OpenAndReadHeader(s, axes, header), kSpectrumTextOk);
  std::vector<float> x(3), y(3);
  ASSERT_EQ(ReadText1D(s, x, y, axes), kSpectrumTextOk);
  EXPECT_EQ(y, (std::vector<float>{0, 5, 0}));
  // x holds bin centres: the second bin runs from 1 to 2.
  EXPECT_FLOAT_EQ(x[1], 1.5f);
}

TEST(MatrixSpectrum, ScalingMapsTheLargestValueToTheTopChannel) {
  TempFolder folder;
  // Scaling sends 4e-3 to 32767 and starts at 0.9999e-3, just below the smallest positive value.
  // So 1e-3 lands at about 1, 2e-3 at about 10923, and the negative value at 0.
  const std::vector<double> m = {0.0, 2e-3, 1e-3, -4.0, 4e-3, 0.0};
  ASSERT_EQ(WriteMatrixSpectrum(folder / "m.spa", 0, m, 3, 2, -7.5, 7.5, true), kSpectrumTextOk);
  G_spectre s(2, 0, kWordValues);
  s.SetFileName(folder / "m.spa");
  SpectrumAxes axes;
  SpectrumRunHeader header;
  ASSERT_EQ(OpenAndReadHeader(s, axes, header), kSpectrumTextOk);
  std::vector<std::int16_t> back(6);
  ReadText2DMatrix(s, back, axes);
  EXPECT_GE(back[4], 32766);
  EXPECT_EQ(back[3], 0);
  EXPECT_LE(back[2], 1);
  EXPECT_NEAR(back[1], (2e-3 - 0.9999e-3) * 32767 / (4e-3 - 0.9999e-3), 1.0);

  // With no positive value there is nothing to scale, and all cells become zero and get no line.
  const std::vector<double> negative = {-1, -2, -3, -4};
  ASSERT_EQ(WriteMatrixSpectrum(folder / "n.spa", 0, negative, 2, 2, 0, 1, true), kSpectrumTextOk);
  EXPECT_EQ(Lines(folder.Read("n.spa")).size(), 7u);  // header and end line only
  // Four values cannot fill 3 x 2 cells, so the call is refused.
  EXPECT_EQ(WriteMatrixSpectrum(folder / "w.spa", 0, negative, 3, 2, 0, 1, true), -1);
}

TEST(TextWriters, RefuseOtherKindsAndUnwritablePaths) {
  testing::RecordedUser user;
  TempFolder folder;
  G_spectre s(2, 2, kFloatValues);
  s.SetFileName(folder / "x.grd");
  SpectrumRunHeader header = testing::RunHeaderFor(s, 3, 2);
  // Kind 2 in two dimensions is a binary grid, which the text writer turns down with -4; kind 0
  // below is text and gets as far as opening the file.
  EXPECT_EQ(WriteAscii2DShort(true, s, kMatrix, header, nullptr), -4);
  s.SetKind(0);
  s.SetFileName(folder / "missing/x.spa");
  EXPECT_EQ(WriteAscii2DShort(true, s, kMatrix, header, nullptr), -2);
  ASSERT_EQ(user->Messages().size(), 2u);
  EXPECT_EQ(user->Messages()[0].text, "Error spectr format for ASCII-writing!");
  EXPECT_TRUE(user->Messages()[1].text.starts_with("Opening error!\n" + (folder / "missing/x.spa") + ": "))
      << user->Messages()[1].text;
  EXPECT_EQ(user->Messages()[1].caption, "\"ZEFA++\" -  Attention!");
  // The first argument decides whether a failure is shown to the user: with false the code is the
  // same, but no third message appears.
  EXPECT_EQ(WriteAscii2DShort(false, s, kMatrix, header, nullptr), -2);
  EXPECT_EQ(user->Messages().size(), 2u);
}

}  // namespace
}  // namespace zefa
