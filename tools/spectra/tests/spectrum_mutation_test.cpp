// Readers and the peak search on cut, flipped and otherwise spoilt files: no
// read outside the arrays, sizes within the limits, a clean code on failure.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "testing/mutated_inputs.h"
#include "tools/spectra/bi_search.h"
#include "tools/spectra/spectrum_reader.h"
#include "tools/spectra/spectrum_writer.h"
#include "tools/spectra/tests/spectrum_test_support.h"

namespace zefa {
namespace {

using testing::TempFolder;

// Reads the whole file the way the plot windows do; the header result.
int ReadWhole(G_spectre& s) {
  SpectrumAxes axes;
  SpectrumRunHeader header;
  const int result = s.SetHandle(OpenAndReadHeader(s, axes, header));
  // A VOTH binary header with no channels leaves nothing to size a row by, so the read stops
  // there. Its result is still passed on and counts as a success if it is not negative.
  if (result < 0 || (s.IsVOTHBinary() && axes.nx == 0)) {
    s.Close();
    return result;
  }
  // An accepted header must already keep the limits, because nx and ny size the buffers below. ny
  // has no lower check, as a one-dimensional spectrum need not set it.
  EXPECT_GE(axes.nx, 1);
  EXPECT_LE(axes.nx, kMaxSpectrumChannels);
  EXPECT_LE(axes.ny, kMaxSpectrumChannels);
  EXPECT_LE(static_cast<long>(axes.nx) * axes.ny, kMaxSpectrumCells);
  // Without the floor of 1, a negative ny would become a huge unsigned row count.
  const auto nx = static_cast<std::size_t>(axes.nx), ny = static_cast<std::size_t>(std::max(axes.ny, 1));
  if (s.Is1D()) {
    std::vector<float> x(nx), y(nx);
    if (s.IsBinary()) {
      int position = 0;
      ReadBinaryRowAsFloat(s, y, position);
    } else {
      ReadText1D(s, x, y, axes);
    }
  } else if (s.IsBinary()) {
    std::vector<std::int16_t> row(nx);
    int position = 0;
    // The reading happens in the condition, so the body is empty. The loop ends at the first row
    // that fails, as in a cut file with fewer rows than its header announces.
    for (std::size_t r = 0; r < ny && ReadBinaryRowAsShort(s, row, position) >= 0; ++r) {
    }
  } else {
    // The buffer holds exactly the cells announced by the header, so a spoilt cell number has no
    // spare room to land in.
    std::vector<std::int16_t> matrix(nx * ny);
    ReadText2DMatrix(s, matrix, axes);
    std::vector<std::int16_t> row(nx);
    // Row numbers start at 0, so a file with a single row is asked here for a row it does not
    // have.
    if (s.Kind() != 6) ReadText2DRow(s, row, 1, axes);
  }
  s.Close();
  return result;
}

// A well-formed file that the spoilt variants are made from, with the dimension and kind that
// select its reader.
struct Sound {
  const char* name;
  int dimension;
  int kind;
  std::string text;
};

std::vector<Sound> SoundFiles() {
  const std::string dashes(44, '-');
  std::string berun(260, ' ');
  {
    SpectrumRunHeader h;
    G_spectre d(2, 3, kWordValues);
    FillRunHeader(h, d);
    // The sizes must agree with the 12 cells appended below, 4 x 3.
    h.SetInt(SpectrumRunHeader::kNx, 4);
    h.SetInt(SpectrumRunHeader::kNy, 3);
    berun.assign(reinterpret_cast<const char*>(h.Bytes()), 260);
    // The braces build a string of two characters, i and 0, which is one 16-bit cell with its low
    // byte first. Parentheses would mean a repeat count and a character instead.
    for (int i = 0; i < 12; ++i) berun += std::string{static_cast<char>(i), 0};
  }
  std::string grid;
  {
    const auto bytes = SpectrumAxes{3, 2, 0, 2, 0, 1}.Encode();
    grid.assign(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // Six cells of a 3 x 2 grid at 4 bytes each make the 24 bytes.
    grid += std::string(24, '\x3f');
  }
  return {
      {"v2.spa", 2, 0,
       "\"X_Y\" (4 3)\n*** Dec 14 00:10:05 2026\n 1\n2 word\n(\"X\" \"Y\")\n" + dashes +
           "\n(1 1) 5\n(2 1) 7\n(3 2) 1\n(-1 -1) -1\n"},
      {"v1.spa", 1, 2, "\"X\" (6)\n*** Dec 14 00:10:05 2026\n 1\n1 long\n(\"X\")\n" + dashes + "\n(2) 5\n(3) 9\n(-1) -1\n"},
      {"p2.txt", 2, 4,
       "3 2 0 - header: dimension x,y \n0.000000 2.000000 0 - header: x-axis (min,max)\n"
       "0.000000 1.000000 0 - header: y-axis (min,max)\n1 1 5\n2 0 3\n"},
      {"p1.txt", 1, 0, "x y\n0 1\n1 4\n2 9\n3 4\n4 1\n"},
      {"r2.root", 2, 6,
       "{\nTH2F *h = new TH2F(\"h\",\"X:Y\",4,0,4,3,0,3);\n h->SetBinContent(8,5);\n h->SetBinContent(15,2);\n}\n"},
      {"r1.root", 1, 5, "{\nTH1F *h = new TH1F(\"h\",\"E\",5,0,5);     h->SetBinContent(2,5);\n h->Draw(\"\"); }"},
      {"b.2d", 2, 3, berun},
      {"g.grd", 2, 2, grid},
  };
}

TEST(SpoiltSpectrumFiles, ReadersHoldAndKeepTheLimits) {
  TempFolder folder;
  for (const Sound& sound : SoundFiles()) {
    SCOPED_TRACE(sound.name);
    {
      G_spectre s;
      s.SetDimensionAndKind(sound.dimension, sound.kind);
      s.SetFileName(folder.Write(sound.name, sound.text));
      // The unspoilt file has to read first. Otherwise its variants could all fail at the header
      // and the data readers would never be tried.
      ASSERT_GE(ReadWhole(s), 0) << "the sound file reads";
    }
    const auto variants = zefa::testing::MutatedInputs(sound.text, 120);
    for (std::size_t v = 0; v < variants.size(); ++v) {
      SCOPED_TRACE(v);
      testing::RecordedUser user;
      G_spectre s;
      s.SetDimensionAndKind(sound.dimension, sound.kind);
      s.SetFileName(folder.Write(sound.name, variants[v]));
      // The result is ignored because a variant may still be readable; the limits are checked
      // inside ReadWhole.
      ReadWhole(s);
    }
  }
}

TEST(SpoiltSpectrumFiles, PeakSearchHolds) {
  TempFolder folder;
  for (const Sound& sound : SoundFiles()) {
    SCOPED_TRACE(sound.name);
    const auto variants = zefa::testing::MutatedInputs(sound.text, 60, 7);
    for (std::size_t v = 0; v < variants.size(); ++v) {
      SCOPED_TRACE(v);
      testing::RecordedUser user;
      G_spectre in, out;
      in.SetDimensionAndKind(sound.dimension, sound.kind);
      in.SetFileName(folder.Write(sound.name, variants[v]));
      // The copy brings the input's file name along, so the output needs its own name straight
      // after, or the search would be pointed at its own input.
      out.CopyFrom(in);
      out.SetFileName(folder / "model");
      BiSearchContext context;
      context.input = &in;
      context.output = &out;
      context.resultPath = folder / "r.bir";
      context.createOutput = true;
      BiSettings settings;
      settings.xsigma = settings.ysigma = 1;
      settings.minbipeak = 1;
      const int result = RunBiSearch(context, settings);
      // A search either completes or gives a negative code; any other value fails the test.
      EXPECT_TRUE(result == kBiSearchDone || result < 0) << result;
    }
  }
}

TEST(SpoiltPeakSearchSettings, AreBroughtBackToSoundValues) {
  TempFolder folder;
  const Sound sound = SoundFiles()[0];
  G_spectre in(2, 0, kWordValues), out(2, 0, kWordValues);
  in.SetFileName(folder.Write(sound.name, sound.text));
  out.SetFileName(folder / "model.spa");
  BiSearchContext context;
  context.input = &in;
  context.output = &out;
  context.resultPath = folder / "r.bir";
  context.createOutput = true;
  BiSettings settings;
  // These values cannot be used as they stand: a zero step, a width that is not a number, an
  // infinite lower bound. The test asks only that the search completes, not which values replace
  // them.
  settings.stepave = 2000000000;
  settings.bi_step = 0;
  settings.minbipeak = -3;
  settings.sigave = 0;
  settings.xsigma = std::nan("");
  settings.xmin = -std::numeric_limits<double>::infinity();
  settings.siglevel = 7;
  EXPECT_EQ(RunBiSearch(context, settings), kBiSearchDone);
}

}  // namespace
}  // namespace zefa
