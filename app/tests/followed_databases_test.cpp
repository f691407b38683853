// The nuclide database saved by another program between two commands (the
// contents changed, the modification time put back), and the program's own
// edit of it: every rate the next command leaves registered is the one a new
// program process, started on the database as it is on disk, calculates; the
// program's own write keeps the other program's change and is no change from
// outside. The area is 42S and its neighbours in N of the default experiment.

#include <gtest/gtest.h>

#include <string>

#include "app/frame.h"
#include "app/tests/file_edits.h"
#include "app/tests/followed_files_fixture.h"
#include "engine/result_registry.h"
#include "foundation/mass_model.h"
#include "foundation/nucleus.h"
#include "foundation/nuclide_database.h"
#include "platform/dbase/dbase.h"
#include "platform/ui/command_ids.h"
#include "settings/databases.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"
#include "testing/temp_folder.h"
#include "tools/nucleardata/nuclide_record.h"

namespace zefa {
namespace {

using testing_support::EditKeepingTime;
using testing_support::FollowedFilesTest;
using testing_support::RegisteredResults;
using testing_support::ResultsByEntry;

// The record of 41S as another instance of the program saves it with a mass
// excess 5 MeV higher (A, symbol, Z and the mass excess in MeV side by side).
constexpr const char* k41SBefore = " 41S  16-19.00858";
constexpr const char* k41SAfter = " 41S  16-14.00858";
// The mass tables hold single precision: MeV.
constexpr double kStoredPrecision = 1e-5;

class FollowedDatabases : public FollowedFilesTest {
 protected:
  std::string Database() const { return ProgramFile("bin/zefa2016.dbf"); }
  void SaveFromOutside() { EditKeepingTime(Database(), k41SBefore, k41SAfter); }
};

TEST_F(FollowedDatabases, ASaveByAnotherProgramThenPreviousArea) {
  Command(kCmTransmissionPreviousArea);
  ASSERT_GE(gLastResultIndex, 2);
  const ResultsByEntry before = RegisteredResults();
  SaveFromOutside();
  Command(kCmTransmissionPreviousArea);
  EXPECT_NEAR(gMassModel->GetMassExcess(Celement(16, 25)), -14.00858, kStoredPrecision) << "the working masses";
  ExpectNewProcessRates(before, true);
}

// The program's own edit after another program's save: the edit is written
// onto the file as the other program left it, counted once, and not taken as
// a change from outside at the next command; the area then equals a new
// process's on the file with both changes.
TEST_F(FollowedDatabases, AnOwnEditAfterASaveByAnotherProgramKeepsIt) {
  Command(kCmTransmissionPreviousArea);
  ASSERT_GE(gLastResultIndex, 2);
  const ResultsByEntry before = RegisteredResults();
  SaveFromOutside();
  const Celement sulphur43(16, 27);
  ASSERT_TRUE(FindInNuclideDatabase(sulphur43));
  NuclideRecordCells cells = ReadNuclideRecord(*gNuclideDatabase);
  constexpr int kMassExcessCell = 16684;
  const double excess43 = std::stod(cells.texts.at(kMassExcessCell)) + 1;
  cells.texts[kMassExcessCell] = std::to_string(excess43);
  ASSERT_EQ(WriteNuclideRecord(sulphur43, cells), kDbfOk);

  const std::string file = testing::ReadBytes(Database());
  EXPECT_NE(file.find(k41SAfter), std::string::npos) << "the other program's change written over";
  const unsigned changes = d_changes();
  const unsigned masses = MassTableChanges();
  Command(kCmTransmissionPreviousArea);
  EXPECT_EQ(d_changes(), changes) << "the own write taken as a change from outside";
  EXPECT_EQ(MassTableChanges(), masses);
  EXPECT_EQ(gNuclideDatabase->rereads, 1u) << "the other program's save, read once";
  EXPECT_NEAR(gMassModel->GetMassExcess(sulphur43), excess43, kStoredPrecision);
  ExpectNewProcessRates(before, true);
}

}  // namespace
}  // namespace zefa
