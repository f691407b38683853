// The input rays file a running Monte Carlo plot reads, rewritten on disk
// between two slices: the next slice prepares the run again, which reads the
// file as it is now from its first ray, as a run started on it now does, and
// the accepted count of rays is the file's. The stream the run holds open
// would go on with the old contents it has read ahead. A file deleted leaves
// no rays.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "foundation/followed_table_files.h"
#include "foundation/scoped_value.h"
#include "montecarlo/input_rays.h"
#include "montecarlo/tests/mc_run_fixture.h"
#include "plot/mc_records.h"
#include "plot/mc_run_request.h"
#include "settings/global_objects.h"
#include "settings/program_paths.h"
#include "testing/temp_folder.h"

namespace zefa {
namespace {

using testing::MonteCarloRunTest;

// Two rays at x = 1.5 mm (no spreads) and a third one commented out.
constexpr const char* kRays =
    "! Z N q x sx x' sx' y sy y' sy' E\n"
    "16 26 16 1.5 0 2 0 -0.5 0 -3 0 150 0\n"
    "16 26 16 1.5 0 2 0 -0.5 0 -3 0 150 0\n"
    "; 16 26 16 1.5 0 2 0 -0.5 0 -3 0 150 0\n";
// The same size: the rays at x = 2.5 mm, the third one taken.
constexpr const char* kRaysRewritten =
    "! Z N q x sx x' sx' y sy y' sy' E\n"
    "16 26 16 2.5 0 2 0 -0.5 0 -3 0 150 0\n"
    "16 26 16 2.5 0 2 0 -0.5 0 -3 0 150 0\n"
    "  16 26 16 2.5 0 2 0 -0.5 0 -3 0 150 0\n";

class McInputRaysFollowTest : public MonteCarloRunTest {
 protected:
  void SetUp() override {
    MonteCarloRunTest::SetUp();
    path_ = folder_.Path() + "/rays.inray";
    testing::WriteBytes(path_, kRays);
    // Accepted in the dialog; the command after it marks the file.
    gMcInputRaysFile = path_;
    gInputRayCount = CountInputRays(path_);
    FollowTableFiles();
  }
  void TearDown() override {
    gMcInputRaysFile.clear();
    gInputRayCount = 0;
    FollowTableFiles();
    MonteCarloRunTest::TearDown();
  }
  // x at the stripper of the next event.
  static double NextX(McRecordSet& records) {
    records.FollowSettingsInForce();  // as every slice begins
    const McEvent event = records.Next();
    EXPECT_EQ(event.code, 1);
    return event.first.x;
  }

  ScopedValue<int> started_{gInitStage, 9};
  testing::TempFolder folder_;
  std::string path_;
};

TEST_F(McInputRaysFollowTest, TheNextSliceReadsTheRewrittenFileFromItsFirstRay) {
  gOptions->McOutsideCikl = 1;
  McRunRequest request;
  request.nucleus = Setting();
  request.source = kMcInputRays;
  request.x = At(0, gStripperBlock);
  request.y = At(3, gStripperBlock);
  const std::unique_ptr<McRecordSet> records = MakeMcRecords(request);
  ASSERT_EQ(records->InitializeMCRecords(), 1);
  EXPECT_DOUBLE_EQ(NextX(*records), 1.5);
  EXPECT_EQ(gInputRayCount, 2);

  testing::WriteBytes(path_, kRaysRewritten);
  EXPECT_DOUBLE_EQ(NextX(*records), 2.5);
  EXPECT_EQ(gInputRayCount, 3);
  EXPECT_EQ(records->SetupChanges(), 1) << "the counts start afresh";
  EXPECT_DOUBLE_EQ(NextX(*records), 2.5);

  // Deleted: no rays, as accepting the file now gives; the run gives no more events.
  std::filesystem::remove(path_);
  EXPECT_TRUE(records->FollowSettingsInForce()) << "prepared again, the old file let go";
  EXPECT_EQ(gInputRayCount, 0);
  EXPECT_NE(records->Next().code, 1);
}

}  // namespace
}  // namespace zefa
