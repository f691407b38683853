/*
 * Checks that binary spectra survive a round trip: rows are written from floats, the file is
 * opened again, and the rows come back as floats, 16-bit or 32-bit integers. A descriptor carries
 * the format, the file name and the handle, and the header must be written before the first row.
 * In the formats with records, two filler bytes follow every 2048 data bytes, so writer and reader
 * each carry a position within the record from row to row. The remaining tests cover conversions
 * that lose something and headers that must be refused.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include "tools/spectra/binary_rows.h"
#include "tools/spectra/spectrum_reader.h"
#include "tools/spectra/spectrum_writer.h"
#include "tools/spectra/tests/spectrum_test_support.h"

namespace zefa {
namespace {

using testing::TempFolder;

// Writes ny rows of nx values through a fresh descriptor of the 2D kind and word kind.
void WriteSpectrum(G_spectre& s, const std::vector<float>& values, int nx, int ny, const SpectrumAxes& axes) {
  // A failed ASSERT leaves only this helper, not the calling test, which then goes on with an
  // incomplete file.
  ASSERT_GE(CreateBinarySpectrum(s), 0);
  if (s.IsSurpher()) {
    const auto bytes = axes.Encode();
    ASSERT_EQ(::write(s.Handle(), bytes.data(), bytes.size()), 200);
  }
  if (s.IsBERUN()) {
    ASSERT_EQ(::write(s.Handle(), testing::RunHeaderFor(s, nx, ny).Bytes(), 260), 260);
  }
  // The position starts at 0 after the header, whose bytes do not count towards the first record.
  // It is handed on from row to row because records do not end where rows do.
  int position = 0;
  for (int r = 0; r < ny; ++r)
    ASSERT_GT(WriteBinaryRowFromFloat(s, std::span(values).subspan(static_cast<std::size_t>(r * nx), nx), position), 0);
  s.Close();
}

// Opens the file the descriptor wrote as a new input of the same format; the held handle.
int Reopen(G_spectre& in, const G_spectre& written, SpectrumAxes& axes, SpectrumRunHeader& header) {
  // The copy brings over the format and file name that OpenAndReadHeader needs. A negative result
  // is its error code.
  in.CopyFrom(written);
  return in.SetHandle(OpenAndReadHeader(in, axes, header));
}

TEST(BerunRecords, RowsAreCutAtTheRecordEnd) {
  TempFolder folder;
  G_spectre s(2, 3, kWordValues);
  s.SetFileName(folder / "r.2d");
  std::vector<float> row(1100);
  for (std::size_t i = 0; i < row.size(); ++i) row[i] = static_cast<float>(i) - 300;
  ASSERT_GE(CreateBinarySpectrum(s), 0);
  int position = 0;
  // 1100 words are 2200 bytes, plus one filler of 2 where the row crosses byte 2048; 2200 - 2048 =
  // 152 bytes then lie in the second record.
  EXPECT_EQ(WriteBinaryRowFromFloat(s, row, position), 2202);
  EXPECT_EQ(position, 152);
  EXPECT_EQ(WriteBinaryRowFromFloat(s, row, position), 2202);
  s.Close();
  const std::string bytes = folder.Read("r.2d");
  ASSERT_EQ(bytes.size(), 4404u);
  // The fillers are zero. The second one follows 2048 more data bytes after the first: 2050 + 2048
  // = 4098.
  EXPECT_EQ(bytes.substr(2048, 2), std::string(2, '\0'));
  EXPECT_EQ(bytes.substr(4098, 2), std::string(2, '\0'));

  // Opened directly, since this file has rows but no header to read.
  const int handle = ::open(s.FileNameText(), O_RDONLY);
  ASSERT_GE(s.SetHandle(handle), 0);
  std::vector<std::int16_t> back(1100);
  position = 0;
  EXPECT_EQ(ReadBinaryRowAsShort(s, back, position), 2202);
  EXPECT_EQ(position, 152);
  EXPECT_EQ(back[1099], 799);
  EXPECT_EQ(ReadBinaryRowAsShort(s, back, position), 2202);
  EXPECT_EQ(back[0], -300);
  // Must exist before the failing read, so that the message is recorded. The third row lies past
  // the end of the file.
  testing::RecordedUser user;
  EXPECT_EQ(ReadBinaryRowAsShort(s, back, position), -1);
  EXPECT_EQ(user->Messages().at(0).text, "Reading error!");
}

TEST(BerunRecords, ALongRowCrossesSeveralRecords) {
  TempFolder folder;
  G_spectre s(1, 4, kLongValues);
  s.SetFileName(folder / "long.1d");
  ASSERT_GE(CreateBinarySpectrum(s), 0);
  std::vector<float> row(1500);  // 6000 bytes
  for (std::size_t i = 0; i < row.size(); ++i) row[i] = static_cast<float>(i * 3);
  // Starts as if 100 bytes of the record were already used, so the first filler comes after 1948
  // bytes and the next after 2048 more.
  int position = 100;
  EXPECT_EQ(WriteBinaryRowFromFloat(s, row, position), 6000 + 2 * 2);  // fillers after bytes 1948 and 3996
  EXPECT_EQ(position, (100 + 6000) % 2048);
  s.Close();
  const int handle = ::open(s.FileNameText(), O_RDONLY);
  G_spectre in(1, 4, kLongValues);
  ASSERT_GE(in.SetHandle(handle), 0);
  std::vector<std::int32_t> back(1500);
  // The reader has to start from the writer's position; otherwise it would take filler bytes for
  // data and shift all later values.
  position = 100;
  EXPECT_EQ(ReadBinaryRowAsLong(in, back, position), 6004);
  EXPECT_EQ(back[1499], 4497);
  EXPECT_EQ(back[600], 1800);
}

TEST(BinarySpectra, WriteAndReadBackExactlyPerWordKind) {
  TempFolder folder;
  const int nx = 700, ny = 4;
  std::vector<float> values(nx * ny);
  // Whole numbers from -1000 to 1000 fit in 16 bits and are exact as floats, so the same
  // comparison holds for all three word kinds.
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = static_cast<float>(static_cast<int>(i * 37 % 2001) - 1000);
  for (int wordKind : {kWordValues, kLongValues, kFloatValues}) {
    SCOPED_TRACE(wordKind);
    G_spectre s(2, 3, wordKind);
    s.SetFileName(folder / "s.2d");
    WriteSpectrum(s, values, nx, ny, {});
    G_spectre in(2, 3, wordKind);
    in.SetFileName(s.FileName());
    SpectrumAxes axes;
    SpectrumRunHeader header;
    ASSERT_GE(in.SetHandle(OpenAndReadHeader(in, axes, header)), 0);
    EXPECT_EQ(axes.nx, nx);
    EXPECT_EQ(axes.ny, ny);
    std::vector<float> back(values.size());
    int position = 0;
    for (int r = 0; r < ny; ++r)
      ASSERT_GT(ReadBinaryRowAsFloat(in, std::span(back).subspan(static_cast<std::size_t>(r * nx), nx), position), 0);
    EXPECT_EQ(back, values);
    in.Close();
  }
}

TEST(BinarySpectra, SurpherGridRoundTripsItsAxes) {
  TempFolder folder;
  G_spectre s(2, 2, kFloatValues);
  s.SetFileName(folder / "g.grd");
  const std::vector<float> values = {1.5f, -2, 3, 4, 5, 6.25f};
  // The axes are given as nx, ny, xmin, xmax, ymin, ymax.
  WriteSpectrum(s, values, 3, 2, {3, 2, -1.5, 4.5, 10, 30});
  G_spectre in;
  SpectrumAxes axes;
  SpectrumRunHeader header;
  ASSERT_GE(Reopen(in, s, axes, header), 0);
  EXPECT_EQ(axes.nx, 3);
  EXPECT_EQ(axes.ny, 2);
  EXPECT_EQ(axes.xmin, -1.5);
  EXPECT_EQ(axes.ymax, 30);
  EXPECT_DOUBLE_EQ(gSpectrumBinX, 7.0 / 3);  // (xmax - xmin + 1) / nx
  // Reading the header also sets the global bin widths: (30 - 10 + 1) / 2 = 10.5.
  EXPECT_DOUBLE_EQ(gSpectrumBinY, 10.5);
  // The run header holds whole numbers, so -1.5 is cut towards zero.
  EXPECT_EQ(header.Int(SpectrumRunHeader::kXmin), -1);
  std::vector<std::int32_t> row(3);
  int position = 0;
  ASSERT_EQ(ReadBinaryRowAsLong(in, row, position), 12);
  // Reading floats as integers drops the fraction: 1.5 becomes 1 and is not rounded to 2.
  EXPECT_EQ(row, (std::vector<std::int32_t>{1, -2, 3}));
}

TEST(BinarySpectra, LongCountsSaturateInSixteenBits) {
  TempFolder folder;
  G_spectre s(1, 4, kLongValues);
  s.SetFileName(folder / "c.1d");
  ASSERT_GE(CreateBinarySpectrum(s), 0);
  ASSERT_EQ(::write(s.Handle(), testing::RunHeaderFor(s, 3, 0).Bytes(), 260), 260);
  int position = 0;
  const std::vector<float> counts = {70000, -70000, 12};
  WriteBinaryRowFromFloat(s, counts, position);
  s.Close();
  G_spectre in;
  SpectrumAxes axes;
  SpectrumRunHeader header;
  ASSERT_GE(Reopen(in, s, axes, header), 0);
  // The header was written with ny 0, as for a single row, and is read back as one row.
  EXPECT_EQ(axes.ny, 1);
  std::vector<std::int16_t> row(3);
  position = 0;
  ReadBinaryRowAsShort(in, row, position);
  // Counts beyond 16 bits stop at the limits; wrapping round would have turned 70000 into 4464.
  EXPECT_EQ(row, (std::vector<std::int16_t>{32767, -32768, 12}));
}

TEST(BinarySpectra, HeadersAskingForTooMuchAreRefused) {
  TempFolder folder;
  G_spectre s(2, 3, kWordValues);
  s.SetFileName(folder / "big.2d");
  ASSERT_GE(CreateBinarySpectrum(s), 0);
  // Only the header is written: the size it asks for is enough for the refusal, before any row is
  // read.
  ASSERT_EQ(::write(s.Handle(), testing::RunHeaderFor(s, 40000, 2).Bytes(), 260), 260);
  s.Close();
  G_spectre in;
  SpectrumAxes axes;
  SpectrumRunHeader header;
  EXPECT_EQ(Reopen(in, s, axes, header), kSpectrumTooLarge);

  G_spectre missing(2, 2, kFloatValues);
  missing.SetFileName(folder / "none.grd");
  EXPECT_EQ(missing.SetHandle(OpenAndReadHeader(missing, axes, header)), -1);
  G_spectre shortFile(2, 2, kFloatValues);
  shortFile.SetFileName(folder.Write("short.grd", "abc"));
  // Three bytes cannot hold the 200-byte header, so the file opens but the result is still
  // negative.
  EXPECT_LT(shortFile.SetHandle(OpenAndReadHeader(shortFile, axes, header)), 0);
}

}  // namespace
}  // namespace zefa
