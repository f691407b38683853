// The batch of the initial-fissile-nuclei search over a Z-N list: one stage II
// per fragment, codes the reader left at -777 skipped, Escape ending the batch.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/escape_poll.h"
#include "tools/reactioncalc/initial_fissile_nuclei.h"
#include "tools/reactioncalc/tests/initial_fissile_fixture.h"

namespace zefa {
namespace {

using IfnBatchTest = testing::InitialFissileNucleiFixture;

int LogRows(const std::string& path) {
  const std::string text = testing::ReadBytes(path);
  return static_cast<int>(std::count(text.begin(), text.end(), '\n')) - 1;  // less the header
}

TEST_F(IfnBatchTest, OneStageTwoPerFragmentAndShrunkRowsSkipped) {
  gOptions->AbrasionFissionCSthreshold = 30;  // only 237U is used
  auto search = Counted(Celement(50, 82));
  ASSERT_EQ(search->Used(), 1);
  const std::string list = folder_.Write("three.ZN", "! fragments\n50 82\n40 60 1.5\n46 70\n");
  std::vector<int> shown;
  // Four rows counted, three left in the file: the last code stays -777.
  search->RunBatch(list, 4, [&] { shown.push_back(search->FinalFragment().GetZNCode()); });
  EXPECT_EQ(shown, (std::vector<int>{50082, 40060, 46070}));
  EXPECT_EQ(LogRows(search->logPath), 3);
  EXPECT_EQ(search->State(), 2);
  EXPECT_FALSE(search->InBatch());
}

TEST_F(IfnBatchTest, EscapeDuringTheSecondFragmentEndsTheBatch) {
  gOptions->AbrasionFissionCSthreshold = 30;
  gIfnSettings.showAfterBatchRun = true;
  auto search = Counted(Celement(50, 82));
  const std::string list = folder_.Write("three.ZN", "50 82\n40 60\n46 70\n");
  int computed = 0;
  search->RunBatch(list, 3, [&] {
    if (++computed == 1) Recorder().QueueEscapes(1);
    EXPECT_EQ(gAbortCalculation, computed == 2 ? 1 : 0);
  });
  EXPECT_EQ(computed, 2);
  EXPECT_EQ(LogRows(search->logPath), 2);
  EXPECT_EQ(search->Elements().front().finalCS, 0);  // the second fragment counts 0
  EXPECT_EQ(gAbortCalculation, 0);
}

TEST_F(IfnBatchTest, NothingWithoutRows) {
  auto search = Counted(Celement(50, 82));
  search->RunBatch(folder_.Write("empty.ZN", "! nothing\n"), 0, [] { FAIL(); });
  search->RunBatch(folder_.Write("empty2.ZN", "! nothing\n"), 2, [] { FAIL(); });
  EXPECT_EQ(search->State(), 1);
  EXPECT_FALSE(search->InBatch());
}

}  // namespace
}  // namespace zefa
