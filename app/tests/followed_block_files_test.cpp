// The files whose contents blocks hold, rewritten on disk between two commands
// as a user or another program rewrites them (the contents changed, the
// modification time put back; the file not chosen again): every rate the next
// command leaves registered is the one a new program process, started on the
// document that names the files, calculates. An edit made in the program's
// windows since the file was read is kept. The area is 42S and its
// neighbours in N of the default experiment.

#include <gtest/gtest.h>

#include <QApplication>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/frame.h"
#include "app/main_window.h"
#include "app/tests/file_edits.h"
#include "app/tests/followed_files_fixture.h"
#include "app/tests/window_walk.h"
#include "beamline/beam_line.h"
#include "beamline/block_kinds.h"
#include "beamline/calc_block.h"
#include "beamline/wedge_block.h"
#include "documents/block_part_reader.h"
#include "editors/nucleus_target/profile_storage_dialog.h"
#include "editors/nucleus_target/wedge_dialog.h"
#include "engine/result_registry.h"
#include "foundation/followed_table_files.h"
#include "foundation/matter_layer.h"
#include "foundation/text_format.h"
#include "platform/ui/command_ids.h"
#include "settings/global_objects.h"
#include "settings/program_paths.h"
#include "testing/gui_harness.h"
#include "testing/curved_profile_text.h"
#include "testing/temp_folder.h"
#include "testing/unreadable_files.h"
#include "views/comments_dialog.h"
#include "views/block_panel.h"

namespace zefa {
namespace {

using testing::ProgramTest;
using testing_support::ClickControl;
using testing_support::FollowedFilesTest;
using testing_support::RegisteredResults;
using testing_support::ResultsByEntry;
using testing_support::WriteKeepingTime;
using testing_support::TypeInto;
using testing_support::WhenNextModalShows;

constexpr const char* kFollowedProfileName = "followed.degra";
std::string FollowedProfileText(double edge) { return testing::CurvedProfileText("followed", edge); }

// An efficiency table of the rates: the same efficiency at every rate.
constexpr const char* kFollowedEfficiencyName = "followed.eff";
std::string FollowedEfficiencyText(double efficiency) {
  return Format("3 1 0\n-3 %.2f\n4 %.2f\n12 %.2f\n", efficiency, efficiency, efficiency);
}

std::string FollowedProfilePath() { return WedgeProfilePath(kFollowedProfileName); }
std::string FollowedEfficiencyPath() { return EfficiencyFilePath(kFollowedEfficiencyName); }

class FollowedBlockFiles : public FollowedFilesTest {
 public:
  using ProgramTest::Dialogs;
  using ProgramTest::Window;
  BLOCK_Wedge& Wedge() { return *static_cast<BLOCK_Wedge*>(FindBlockOfKind(kWedgeBlock, 1)); }
  // The first wedge (of no thickness in the default line) made 20 mg/cm2
  // thick with the curved profile of its own file, read as a document names
  // it; the line tuned again.
  void AttachProfile() {
    std::filesystem::create_directories(gDegraderFolder);
    testing::WriteBytes(FollowedProfilePath(), FollowedProfileText(1));
    BLOCK_Wedge& wedge = Wedge();
    wedge.SetShape(kCurvedShape);
    wedge.SetProfileInternal(0);
    wedge.SetProfileFileName(kFollowedProfileName);
    ASSERT_EQ(LoadWedgeProfile(&wedge, false, DocumentText(std::string()), 0), 1);
    wedge.SetThickness(20, kMgPerCm2);
    ASSERT_TRUE(Window().Command(kCmTuneOnBeamAxis));
  }
  // A delay block behind the stripper whose rate-efficiency table, in every
  // mass region, is read from its file as a document names it.
  void AttachEfficiency() {
    auto* delay = static_cast<BLOCK_Delay*>(CreateBlock(kDelayBlock, "Delay", gStripperBlock));
    std::filesystem::create_directories(std::filesystem::path(FollowedEfficiencyPath()).parent_path());
    testing::WriteBytes(FollowedEfficiencyPath(), FollowedEfficiencyText(0.5));
    delay->SetAvailable(kRateEfficiencyTable, true);
    for (int region = 0; region < kEfficiencyRegionCount; ++region) {
      EfficiencyFile& file = delay->Region(kRateEfficiencyTable, region).file;
      file.SetFileName(kFollowedEfficiencyName);
      ASSERT_EQ(file.Load(FollowedEfficiencyPath()), kEfficiencyLoaded);
    }
    gCalcBlock->Rebuild();
    Window().ResetAndRefreshAll();
    ASSERT_TRUE(Window().Command(kCmTuneOnBeamAxis));
  }
};

struct BlockFileCase {
  const char* name;
  std::function<void(FollowedBlockFiles&)> attach;
  std::function<void()> rewrite;
  // The file rewritten, named when it cannot be read.
  std::string (*path)();
  bool unreadable = false;
};
void PrintTo(const BlockFileCase& c, std::ostream* out) { *out << c.name; }

class RewrittenBlockFiles : public FollowedBlockFiles, public ::testing::WithParamInterface<BlockFileCase> {};

TEST_P(RewrittenBlockFiles, RatesOfThePreviousAreaAreThoseOfANewProcess) {
  GetParam().attach(*this);
  if (HasFatalFailure()) return;
  Command(kCmTransmissionPreviousArea);
  ASSERT_GE(gLastResultIndex, 2);
  const ResultsByEntry before = RegisteredResults();
  GetParam().rewrite();
  Command(kCmTransmissionPreviousArea);
  ExpectNewProcessRates(before, true);
  EXPECT_EQ(testing::MessagesNaming(Channel(), GetParam().path()), GetParam().unreadable ? 1 : 0);
}

const BlockFileCase kBlockFileCases[] = {
    {"WedgeProfile", [](FollowedBlockFiles& t) { t.AttachProfile(); },
     [] { WriteKeepingTime(FollowedProfilePath(), FollowedProfileText(3)); }, FollowedProfilePath},
    // A new process finds no profile and takes the wedge as homogeneous; the
    // command names the file.
    {"WedgeProfileDeleted", [](FollowedBlockFiles& t) { t.AttachProfile(); },
     [] { std::filesystem::remove(FollowedProfilePath()); }, FollowedProfilePath, true},
    {"DelayEfficiencyTable", [](FollowedBlockFiles& t) { t.AttachEfficiency(); },
     [] { WriteKeepingTime(FollowedEfficiencyPath(), FollowedEfficiencyText(0.25)); },
     FollowedEfficiencyPath},
};

std::string BlockFileCaseName(const ::testing::TestParamInfo<BlockFileCase>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Files, RewrittenBlockFiles, ::testing::ValuesIn(kBlockFileCases), BlockFileCaseName);

// The comment line of the profile edited in the wedge's curved-profile window
// (which writes the file again, as the program's own write), then the file
// rewritten from outside: the block keeps the window's edit.
TEST_F(FollowedBlockFiles, AnEditInTheProfileWindowIsKept) {
  AttachProfile();
  if (HasFatalFailure()) return;
  testing_support::WindowWalk walk;
  walk.TakeShownWindows();
  TShowBlock* panel = nullptr;
  for (TShowBlock* shown : Window().findChildren<TShowBlock*>())
    if (shown->Block() == &Wedge()) panel = shown;
  ASSERT_NE(panel, nullptr);
  walk.Walk([panel] { panel->OpenBlockDialog(); },
            [](QWidget& w) {
              WhenNextModalShows([](ui::Dialog& curved) {
                testing_support::WhenModalShows<ui::TCommentsDlg>([](ui::TCommentsDlg& comments) {
                  TypeInto(comments, 581, "edited here");
                  comments.Command(kIdOk);
                });
                ClickControl(curved, ui::kCommentsButton);
                ClickControl(curved, kIdOk);
              });
              ClickControl(w, ui::kCurvedProfileButton);
              ClickControl(w, kIdOk);
            });
  const CurvedProfile* edited = Wedge().GetCurvedProfile();
  ASSERT_NE(edited, nullptr);
  ASSERT_NE(edited->HeaderLine(6), nullptr);
  ASSERT_EQ(*edited->HeaderLine(6), "edited here");
  const double edge = edited->Tangents()->GetValue(0);
  WriteKeepingTime(FollowedProfilePath(), FollowedProfileText(3));
  Command(kCmRefreshSetupAndMenus);
  const CurvedProfile* kept = Wedge().GetCurvedProfile();
  ASSERT_NE(kept, nullptr);
  ASSERT_NE(kept->HeaderLine(6), nullptr);
  EXPECT_EQ(*kept->HeaderLine(6), "edited here");
  EXPECT_EQ(kept->Tangents()->GetValue(0), edge);
  EXPECT_EQ(edge, 1);
}

}  // namespace
}  // namespace zefa
