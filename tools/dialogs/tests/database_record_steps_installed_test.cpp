/*
 * Walks the installed nuclide table record by record to its last record and back to its first,
 * checking the key order on the way up and that neither direction raises a message.
 */
#include <gtest/gtest.h>

#include "data/tests/installed_data.h"
#include "testing/scripted_user.h"
#include "tools/dialogs/database_window_steps.h"

namespace zefa::ui {
namespace {

using testing::InstalledData;
using InstalledNuclideSteps = InstalledData;

TEST_F(InstalledNuclideSteps, RecordStepsCrossTheWholeTableBothWays) {
  testing_support::ScriptedUser user;
  DBF& table = *gNuclideDatabase;
  ASSERT_GT(table.recordCount, 3000);
  ASSERT_EQ(d_getrec(table, 1), kDbfOk);
  Celement nucleus;
  // Lower than the key of a real nucleus, so the first comparison passes.
  int previousKey = -1;
  // Starting on record 1, recordCount - 1 steps end on the last record: 3001 records would take
  // 3000 steps.
  for (int step = 1; step < table.recordCount; ++step) {
    ASSERT_TRUE(StepTableRecord(table, 1, kFieldA, kFieldZ, nucleus)) << step;
    ASSERT_GT(nucleus.GetZNCode(), previousKey) << step;  // every record a new nucleus, in key order
    previousKey = nucleus.GetZNCode();
  }
  EXPECT_EQ(table.currentRecord, table.recordCount);
  // A step beyond the end still succeeds and leaves the position unchanged.
  ASSERT_TRUE(StepTableRecord(table, 1, kFieldA, kFieldZ, nucleus));  // stays on the last
  EXPECT_EQ(table.currentRecord, table.recordCount);
  for (int step = 1; step < table.recordCount; ++step) ASSERT_TRUE(StepTableRecord(table, -1, kFieldA, kFieldZ, nucleus));
  EXPECT_EQ(table.currentRecord, 1);
  EXPECT_TRUE(user.Channel().Messages().empty());
}

}  // namespace
}  // namespace zefa::ui
