// Every spectrum kind refuses a pipe, a device, a folder and a file above the
// spectrum limit at once, with an error, in its header reader and, for text
// kinds, in its data reader.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/system/user_file_limits.h"
#include "testing/refused_files.h"
#include "tools/spectra/tests/spectrum_test_support.h"

namespace zefa {
namespace {

bool SpectrumRefused(int dimension, int kind, const std::string& path) {
  G_spectre spectre(dimension, kind);
  spectre.SetFileName(path);
  SpectrumAxes axes;
  SpectrumRunHeader header;
  if (OpenAndReadHeader(spectre, axes, header) >= 0) return false;
  if (!spectre.IsText()) return true;
  axes.nx = axes.ny = 4;
  axes.xmax = axes.ymax = 3;
  std::vector<float> x(16), y(16);
  return (spectre.Is1D() ? ReadText1D(spectre, x, y, axes) : ReadText2DMatrix(spectre, y, axes)) < 0;
}

TEST(SpectrumReaders, RefuseFilesThatAreNotSpectraAtOnce) {
  testing::RecordedUser user;
  std::vector<testing::FileReader> readers;
  const int kindCounts[] = {6, 7};  // 1D and 2D kinds
  for (int dimension = 1; dimension <= 2; ++dimension)
    for (int kind = 0; kind < kindCounts[dimension - 1]; ++kind)
      readers.push_back({std::to_string(dimension) + "D kind " + std::to_string(kind), kSpectrumFileLimit,
                         [=](const std::string& path) { return SpectrumRefused(dimension, kind, path); }});
  EXPECT_EQ(testing::FilesNotRefusedPromptly(readers), std::vector<std::string>{});
}

}  // namespace
}  // namespace zefa
