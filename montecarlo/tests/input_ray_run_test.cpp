// Events fed from an input rays file: the ray's values taken as they stand (sigmas of 0 or
// -777 give no spread, a start time of -777 is 0), a ray without energy lost in the target,
// the file recycled at its end or the run ended there.

#include <string>
#include <vector>

#include "montecarlo/input_rays.h"
#include "montecarlo/tests/mc_run_fixture.h"
#include "platform/system/user_file_limits.h"
#include "testing/refused_files.h"
#include "testing/temp_folder.h"

namespace zefa {
namespace {

using testing::MonteCarloRunTest;

class InputRayRunTest : public MonteCarloRunTest {
 protected:
  void SetUp() override {
    MonteCarloRunTest::SetUp();
    path_ = folder_.Path() + "/rays.txt";
    testing::WriteBytes(path_,
                       "! Z N q x sx x' sx' y sy y' sy' E sE t st\n"
                       "16 26 16 1.5 0 2 -777 -0.5 0 -3 0 150 -777 -777 -777\n"
                       "16 26 16 0 0 0 0 0 0 0 0 0 0\n");
  }
  // x at the stripper against Y' there.
  MC_TransPlot Run() { return MC_TransPlot(Setting(), 0, At(0, gStripperBlock), At(3, gStripperBlock)); }

  testing::TempFolder folder_;
  std::string path_;
};

// The line with energy 0 is no ray: the run passes over it.
TEST_F(InputRayRunTest, RaysAreTakenAsTheyStand) {
  gOptions->McOutsideCikl = 1;
  MC_TransPlot run = Run();
  run.SetInputRays(path_);
  ASSERT_EQ(run.PrepareIsotope(), kPreparedInputRays);
  double x = 0, y = 0;
  for (int round = 0; round < 2; ++round) {
    ASSERT_EQ(run.TransportEvent(x, y), 1);
    EXPECT_DOUBLE_EQ(x, 1.5);
    EXPECT_NEAR(y, -3, 1e-9);
    const RayQuantities& at = *run.QuantitiesAt(gStripperBlock);
    EXPECT_DOUBLE_EQ(at[7], 150);
    EXPECT_DOUBLE_EQ(at[16], 0);
  }
}

TEST_F(InputRayRunTest, RunEndsWithTheFileWithoutRecycling) {
  gOptions->McOutsideCikl = 0;
  MC_TransPlot run = Run();
  run.SetInputRays(path_);
  ASSERT_EQ(run.PrepareIsotope(), kPreparedInputRays);
  double x = 0, y = 0;
  EXPECT_EQ(run.TransportEvent(x, y), 1);
  EXPECT_EQ(run.TransportEvent(x, y), kInputRaysEnd);
}

TEST_F(InputRayRunTest, MissingFileLeavesTheRunUnready) {
  MC_TransPlot run = Run();
  run.SetInputRays(folder_.Path() + "/none.txt");
  EXPECT_EQ(run.PrepareIsotope(), kPreparedNoInputRays);
  double x = 1, y = 1;
  EXPECT_EQ(run.TransportEvent(x, y), -1);
}

TEST_F(InputRayRunTest, FilesThatAreNotRaysAreRefusedAtOnce) {
  const std::vector<std::string> taken = testing::FilesNotRefusedPromptly({
      {"count", kRaysFileLimit, [](const std::string& path) { return CountInputRays(path) == -1; }},
      {"run", kRaysFileLimit,
       [this](const std::string& path) {
         MC_TransPlot run = Run();
         run.SetInputRays(path);
         return run.PrepareIsotope() == kPreparedNoInputRays;
       }},
  });
  EXPECT_EQ(taken, std::vector<std::string>{});
}

}  // namespace
}  // namespace zefa
