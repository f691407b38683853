// The peak-search window's file names and window by hand values.

#include "tools/spectra/bi_file_names.h"

#include <gtest/gtest.h>

namespace zefa {
namespace {

// The same ending can mean different kinds per dimension: .txt is kind 4 in 2D and 0 in 1D, and
// .grd has no 1D kind. Case does not matter, and a name without a dot gives -1.
TEST(BiFileNames, KindsComeFromTheFilterPatterns) {
  struct Case {
    const char* path;
    int dimension, kind;
  };
  for (const Case& c : {Case{"/runs/run12R3.2d", 2, 3}, Case{"run12R3.2D", 2, 3}, Case{"a.grd", 2, 2},
                        Case{"a.txt", 2, 4}, Case{"a.root", 2, 6}, Case{"a.txt", 1, 0}, Case{"a.SPC", 1, 3},
                        Case{"a.1d", 1, 4}, Case{"a.grd", 1, -1}, Case{"a.xyz", 2, -1}, Case{"txt", 1, -1}})
    EXPECT_EQ(SpectrumKindOfFile(c.path, c.dimension), c.kind) << c.path << " " << c.dimension;
}

TEST(BiFileNames, OutputAndResultNamesFollowTheInput) {
  struct Case {
    const char* input;
    int dimension, kind;
    const char* output;
    const char* result;
  };
  // The output name takes the digit after R one further, with 9 wrapping to 0, or puts a b before
  // the last extension; the result name swaps that extension for .bir. A dot or an R in a folder
  // name must not count.
  const Case cases[] = {{"/s/run12R3.2d", 2, 3, "/s/run12R4.2D", "/s/run12R3.bir"},
                        {"run12R9.2d", 2, 3, "run12R0.2D", "run12R9.bir"},
                        {"/s/spec.txt", 1, 0, "/s/specb.txt", "/s/spec.bir"},
                        {"a.b.spa", 2, 0, "a.bb.spa", "a.b.bir"},
                        {"runR7.1d", 1, 4, "runR8.1D", "runR7.bir"},
                        {"/Runs/e7.1d", 1, 4, "/Runs/e7.1D", "/Runs/e7.bir"},  // no 'R' in the name: kept
                        {"v.spc", 1, 3, "v.spc", "v.bir"},
                        {"/a.d/spec", 2, 4, "/a.d/spec", "/a.d/spec.bir"}};
  for (const Case& c : cases) {
    EXPECT_EQ(BiOutputFileName(c.input, c.dimension, c.kind), c.output) << c.input;
    EXPECT_EQ(BiResultFileName(c.input), c.result) << c.input;
  }
}

TEST(BiFileNames, WindowIsFittedIntoTheAxes) {
  struct Case {
    double low, high, axisLow, axisHigh, fittedLow, fittedHigh;
  };
  // A window partly outside is cut to the axis; one that misses it wholly, such as 300 to 400 on 0
  // to 255, becomes the whole axis.
  for (const Case& c : {Case{-10000, 10000, 0, 255, 0, 255}, Case{10, 20, 0, 255, 10, 20},
                        Case{300, 400, 0, 255, 0, 255}, Case{-50, -10, 0, 255, 0, 255}}) {
    double low = c.low, high = c.high;
    FitBiWindow(low, high, c.axisLow, c.axisHigh);
    EXPECT_EQ(low, c.fittedLow) << c.low << " " << c.high;
    EXPECT_EQ(high, c.fittedHigh) << c.low << " " << c.high;
  }
}

}  // namespace
}  // namespace zefa
