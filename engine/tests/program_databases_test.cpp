// The nuclide and isomer databases damaged while the program runs, then put
// back: the nuclide table stays as last read (a new process would not start
// without it), the isomer table is closed as a new process leaves it; each is
// named once on the thread with a judge, and the isomer table opens again with its file.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/program_databases.h"
#include "foundation/followed_table_files.h"
#include "foundation/tests/database_fixture.h"
#include "platform/system/user_channel.h"
#include "settings/databases.h"
#include "testing/temp_folder.h"
#include "testing/unreadable_files.h"

namespace zefa {
namespace {

using testing::FileDamage;
using testing::MessagesNaming;

// Ways a database file cannot be read, and one more: records cut short.
std::vector<FileDamage> DatabaseDamages() {
  std::vector<FileDamage> damages = testing::FileDamages();
  damages.push_back({"cut short", [](const std::string& path) { std::filesystem::resize_file(path, 100); }});
  return damages;
}

TEST(ProgramDatabases, DamagedThenPutBack) {
  testing::OpenedTable nuclides(gNuclideDatabase, kNuclideFieldCount, 7, {{16025, {"41", "S", "16", "-19.00858"}}});
  testing::OpenedTable isomers(gIsomerDatabase, kIsomerFieldCount, 10,
                               {{178720500, testing::IsomerFields("213.4", "2", "4.0", "81")}});
  auto* channel = new RecordingUserChannel;
  auto previous = InstallUserChannel(std::unique_ptr<UserChannel>(channel));
  int judged = 0;
  UseTableChangeJudge([&judged] { ++judged; });
  DBF* const tables[] = {gNuclideDatabase, gIsomerDatabase};
  std::string files[2];
  for (int i = 0; i < 2; ++i) files[i] = testing::ReadBytes(tables[i]->path);

  const std::vector<FileDamage> damages = DatabaseDamages();
  int named = 0;
  for (const FileDamage& damage : damages) {
    for (DBF* table : tables) {
      std::filesystem::remove_all(table->path);
      testing::WriteBytes(table->path, "");  // each damage a file state of its own
      damage.make(table->path);
    }
    EXPECT_TRUE(FollowTableFiles()) << damage.name << ": the isomer table closed";
    EXPECT_EQ(gNuclideDatabase->recordCount, 1) << damage.name << ": the nuclide table held";
    EXPECT_FALSE(IsDatabaseOpen(gIsomerDatabase)) << damage.name;
    EXPECT_FALSE(FollowTableFiles()) << damage.name << ", the command after";
    ++named;
    for (const DBF* table : tables) EXPECT_EQ(MessagesNaming(*channel, table->path), named) << damage.name;

    for (int i = 0; i < 2; ++i) {
      std::filesystem::remove_all(tables[i]->path);
      testing::WriteBytes(tables[i]->path, files[i]);
    }
    EXPECT_TRUE(FollowTableFiles()) << damage.name << ": the isomer table opened again";
    EXPECT_TRUE(IsDatabaseOpen(gIsomerDatabase)) << damage.name;
    EXPECT_EQ(gIsomerDatabase->recordCount, 1) << damage.name;
  }
  EXPECT_EQ(judged, 2 * static_cast<int>(damages.size()));

  UseTableChangeJudge({});
  InstallUserChannel(std::move(previous));
}

}  // namespace
}  // namespace zefa
