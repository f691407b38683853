// The plot's file readers refuse a pipe, a device, a folder and a file above
// their limit at once.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/system/user_file_limits.h"
#include "plot/contour.h"
#include "plot/peak_list.h"
#include "testing/refused_files.h"

namespace zefa {
namespace {

TEST(PlotFileReaders, RefuseFilesThatAreNotTheirsAtOnce) {
  const std::vector<std::string> taken = testing::FilesNotRefusedPromptly({
      {"contour", kContourFileLimit,
       [](const std::string& path) { return Contour(path.c_str()).GetPointCount() == Contour::kNotOpened; }},
      {"peak list", kPeakListFileLimit, [](const std::string& path) { return ReadPeakFile(path, 10).empty(); }},
  });
  EXPECT_EQ(taken, std::vector<std::string>{});
}

}  // namespace
}  // namespace zefa
