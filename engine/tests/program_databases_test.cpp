// The nuclide and isomer databases deleted while the program runs, then put
// back: the nuclide table stays as last read (a new process would not start
// without it), the isomer table is closed as a new process leaves it; each is
// named once on the thread with a judge, and the isomer table opens again with its file.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/program_databases.h"
#include "foundation/followed_table_files.h"
#include "foundation/tests/database_fixture.h"
#include "platform/system/user_channel.h"
#include "settings/databases.h"
#include "testing/temp_folder.h"

namespace zefa {
namespace {

int MessagesNaming(const RecordingUserChannel& channel, const std::string& path) {
  int count = 0;
  for (const auto& message : channel.Messages())
    if (message.caption == kUnreadableTablesCaption && message.text.find(path) != std::string::npos) ++count;
  return count;
}

TEST(ProgramDatabases, DeletedThenPutBack) {
  testing::OpenedTable nuclides(gNuclideDatabase, kNuclideFieldCount, 7, {{16025, {"41", "S", "16", "-19.00858"}}});
  testing::OpenedTable isomers(gIsomerDatabase, kIsomerFieldCount, 10,
                               {{178720500, testing::IsomerFields("213.4", "2", "4.0", "81")}});
  auto* channel = new RecordingUserChannel;
  auto previous = InstallUserChannel(std::unique_ptr<UserChannel>(channel));
  int judged = 0;
  UseTableChangeJudge([&judged] { ++judged; });
  const std::string isomerFile = testing::ReadBytes(isomers.Dbf().path);

  for (const DBF* table : {gNuclideDatabase, gIsomerDatabase}) std::filesystem::remove(table->path);
  EXPECT_TRUE(FollowTableFiles()) << "the isomer table closed";
  EXPECT_TRUE(IsDatabaseOpen(gNuclideDatabase));
  EXPECT_EQ(gNuclideDatabase->recordCount, 1);
  EXPECT_FALSE(IsDatabaseOpen(gIsomerDatabase));
  EXPECT_FALSE(FollowTableFiles());
  for (const DBF* table : {gNuclideDatabase, gIsomerDatabase})
    EXPECT_EQ(MessagesNaming(*channel, table->path), 1) << table->path;

  testing::WriteBytes(isomers.Dbf().path, isomerFile);
  EXPECT_TRUE(FollowTableFiles());
  EXPECT_TRUE(IsDatabaseOpen(gIsomerDatabase));
  EXPECT_EQ(gIsomerDatabase->recordCount, 1);
  EXPECT_EQ(judged, 2);

  UseTableChangeJudge({});
  InstallUserChannel(std::move(previous));
}

}  // namespace
}  // namespace zefa
