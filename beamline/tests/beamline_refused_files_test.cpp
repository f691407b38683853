// The calibration and efficiency readers refuse a pipe, a device, a folder
// and a file above their limit at once.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "beamline/calibration_table.h"
#include "beamline/efficiency_file.h"
#include "platform/system/user_file_limits.h"
#include "testing/refused_files.h"

namespace zefa {
namespace {

TEST(BeamLineFileReaders, RefuseFilesThatAreNotTheirsAtOnce) {
  const std::vector<std::string> taken = testing::FilesNotRefusedPromptly({
      {"calibration", kCalibrationFileLimit,
       [](const std::string& path) {
         CalibrationTable table;
         return table.Read(path) == CalibrationStatus::kAbsent && table.Empty();
       }},
      {"efficiency", kEfficiencyFileLimit,
       [](const std::string& path) { return EfficiencyFile().Load(path) == kEfficiencyOpenError; }},
  });
  EXPECT_EQ(taken, std::vector<std::string>{});
}

}  // namespace
}  // namespace zefa
