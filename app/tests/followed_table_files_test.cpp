// A table file edited on disk between two commands, as a user edits it (the
// contents changed, the modification time put back): every rate the next
// command leaves registered is the one a new program process, started on the
// edited files, calculates, and the registry holds the stamp of what is in
// force. The area is 42S and its neighbours in N of the default experiment.

#include <gtest/gtest.h>

#include <QApplication>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/frame.h"
#include "app/tests/file_edits.h"
#include "app/tests/followed_files_fixture.h"
#include "engine/result_registry.h"
#include "foundation/chart_tables.h"
#include "foundation/followed_table_files.h"
#include "plot/mc_records.h"
#include "platform/ui/command_ids.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"
#include "settings/secondary_reaction_switch.h"
#include "testing/temp_folder.h"
#include "testing/test_paths.h"
#include "testing/unreadable_files.h"

namespace zefa {
namespace {

using testing::MessagesNaming;
using testing::ProgramTest;
using testing_support::EditKeepingTime;
using testing_support::FollowedFilesTest;
using testing_support::RegisteredResults;
using testing_support::ResultsByEntry;

class FollowedTableFiles;

struct Case {
  const char* name;
  // Secondary reactions in the target on.
  bool secondary;
  // The edit of a table file.
  std::function<void(FollowedTableFiles&)> edit;
  // The commands between the edit and the comparison.
  std::function<void(FollowedTableFiles&)> between;
  // The edit changes the area's rates.
  bool entersRates;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class FollowedTableFiles : public FollowedFilesTest, public ::testing::WithParamInterface<Case> {
 protected:
  void SetUp() override {
    FollowedFilesTest::SetUp();
    gUseSecondaryReactions = GetParam().secondary ? 1 : 0;
  }
  void TearDown() override {
    gUseSecondaryReactions = savedSecondary_;
    FollowedFilesTest::TearDown();
  }

 private:
  int savedSecondary_ = gUseSecondaryReactions;
};

TEST_P(FollowedTableFiles, RatesAfterTheEditAreThoseOfANewProcess) {
  Command(kCmTransmissionPreviousArea);
  ASSERT_GE(gLastResultIndex, 2);
  const ResultsByEntry before = RegisteredResults();
  GetParam().edit(*this);
  GetParam().between(*this);
  ExpectNewProcessRates(before, GetParam().entersRates);
}

// The alpha-decay half-life of 8Be, which no rate of the area reads.
void Edit8Be(FollowedTableFiles& t) { EditKeepingTime(t.ProgramFile("bin/alpha_halflives.ztime"), "4004 8.19", "4004 9.19"); }

// 43S made "Doesn't exist" in the nuclide-state table, as another instance of the program saves it.
void Remove43S(FollowedTableFiles&) {
  const std::string path = NuclideStateTablePath();
  std::string text = testing::ReadBytes(path);
  std::size_t row = 0;
  for (int Z = 0; Z < 16; ++Z) row = text.find('\n', row) + 1;
  ASSERT_NE(text[row + 27], '0');
  const std::string from = text.substr(row, 40);
  std::string to = from;
  to[27] = '0';
  EditKeepingTime(path, from, to);
}

// The first ionization potential of sulphur 0.1 eV higher: the ions' masses and the line's rigidities change.
void RaiseSulphurPotential(FollowedTableFiles& t) {
  EditKeepingTime(t.ProgramFile("bin/ionization.csv"), "16,16,10.36001", "16,16,10.46001");
}

void PreviousArea(FollowedTableFiles& t) { t.Command(kCmTransmissionPreviousArea); }

const Case kCases[] = {
    // The secondary-reaction store is prepared after the tables are read again.
    {"PreviousAreaWithSecondaryReactions", true, Edit8Be, PreviousArea, false},
    // A Monte Carlo slice follows the tables first; the area then has nothing
    // to find, and would keep every nucleus it finds registered.
    {"MonteCarloSliceThenPreviousArea", false, Edit8Be,
     [](FollowedTableFiles& t) {
       McRecordSet slice;
       slice.FollowSettingsInForce();
       t.Command(kCmTransmissionPreviousArea);
     },
     false},
    // A table that cannot be read is empty, as in a new process.
    {"TableDeletedThenPreviousArea", true,
     [](FollowedTableFiles& t) { std::filesystem::remove(t.ProgramFile("bin/alpha_halflives.ztime")); },
     PreviousArea, false},
    {"NuclideStateTableThenPreviousArea", false, Remove43S, PreviousArea, true},
    {"IonizationTableThenPreviousArea", false, RaiseSulphurPotential, PreviousArea, true},
};

std::string CaseName(const ::testing::TestParamInfo<Case>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Commands, FollowedTableFiles, ::testing::ValuesIn(kCases), CaseName);

// Ways a table file cannot be read as a table, and one more between the
// folder and the fifo: no table in a regular file.
std::vector<testing::FileDamage> TableDamages() {
  std::vector<testing::FileDamage> damages = testing::FileDamages();
  damages.insert(damages.end() - 1, {"binary", [](const std::string& path) {
                                       std::filesystem::remove_all(path);
                                       testing::WriteBytes(path, std::string("\0\x01\xff\xfe\n\x7f", 6));
                                     }});
  return damages;
}

// The alpha-decay half-lives and the user barrier table of barrier model 4.
struct Table {
  const char* name;
  const char* file;
  int barrierModel;
};
void PrintTo(const Table& table, std::ostream* out) { *out << table.name; }
const Table kTables[] = {{"AlphaHalfLives", "bin/alpha_halflives.ztime", 1},
                         {"UserBarriers", "bin/fis-barrier-user.dat", 4}};

// The program started; the barrier model put back at the end.
class StartedProgram : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    ASSERT_EQ(Start(), 0);
    barrierModel_ = gOptions->FissionBarrierMode;
  }
  void TearDown() override {
    gOptions->FissionBarrierMode = barrierModel_;
    ProgramTest::TearDown();
  }
  void Command(int id) { App().Frame()->EvCommand(id); }

 private:
  int barrierModel_ = 0;
};

class UnreadableTableFiles : public StartedProgram, public ::testing::WithParamInterface<Table> {};

// Named when the next command begins, not again at the command after while
// the file stays as it is, again once it changed.
TEST_P(UnreadableTableFiles, AreNamedOnceUntilTheFileChanges) {
  gOptions->FissionBarrierMode = GetParam().barrierModel;
  const std::string path = ProgramFile(GetParam().file);
  int named = 0;
  for (const testing::FileDamage& damage : TableDamages()) {
    damage.make(path);
    Command(kCmRefreshSetupAndMenus);
    EXPECT_EQ(MessagesNaming(Channel(), path), ++named) << damage.name;
    Command(kCmRefreshSetupAndMenus);
    EXPECT_EQ(MessagesNaming(Channel(), path), named) << damage.name << ", the command after";
  }
}

std::string TableName(const ::testing::TestParamInfo<Table>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Tables, UnreadableTableFiles, ::testing::ValuesIn(kTables), TableName);

class UnreadableTableFilesOutOfForce : public StartedProgram {};

// The user barrier table is not named while another barrier model is in force.
TEST_F(UnreadableTableFilesOutOfForce, AreNotNamed) {
  gOptions->FissionBarrierMode = 1;
  const std::string path = ProgramFile("bin/fis-barrier-user.dat");
  std::filesystem::remove(path);
  Command(kCmRefreshSetupAndMenus);
  EXPECT_EQ(MessagesNaming(Channel(), path), 0);
}

}  // namespace
}  // namespace zefa
