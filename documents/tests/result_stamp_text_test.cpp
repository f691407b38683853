// The results' stamp holds the contents of the files a rate reads, not only
// their names: a wedge profile or an efficiency table read again under the
// same name after its file changed gives another stamp, the first contents
// again the first stamp.

#include "documents/result_stamp_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "beamline/beam_line.h"
#include "beamline/block_kinds.h"
#include "beamline/matter_blocks.h"
#include "beamline/degrader_profile.h"
#include "beamline/wedge_block.h"
#include "documents/block_key_table.h"
#include "documents/tests/document_fixture.h"
#include "settings/program_paths.h"
#include "testing/mutated_inputs.h"
#include "testing/temp_folder.h"

namespace zefa {
namespace {

using testing::DocumentTest;
using testing::SixteenStepProfileText;

// The stamp after each file text is written and read again under one name,
// as choosing the same file again in the block's dialog reads it.
void ExpectStampFollowsContents(const std::function<void(const std::string&)>& writeAndRead,
                                const std::string& first, const std::string& second) {
  writeAndRead(first);
  const std::string stamp = ResultStampText();
  writeAndRead(second);
  EXPECT_TRUE(ResultStampText() != stamp) << "changed under its name";
  writeAndRead(first);
  EXPECT_TRUE(ResultStampText() == stamp) << "the first contents again";
}

TEST_F(DocumentTest, AWedgeProfileKeptInItsOwnFileEntersTheStampByItsPoints) {
  ::zefa::testing::TempFolder folder;
  auto* wedge = static_cast<BLOCK_Wedge*>(FindBlockOfKind(kWedgeBlock, 1));
  ASSERT_NE(wedge, nullptr);
  wedge->SetShape(kCurvedShape);
  wedge->SetProfileInternal(0);
  wedge->SetProfileFileName("profile.degra");
  wedge->SetCurvedProfile(std::make_unique<CurvedProfile>());
  ExpectStampFollowsContents(
      [&](const std::string& text) {
        ASSERT_EQ(wedge->GetCurvedProfile()->Load(folder.Write("profile.degra", text)), 1);
      },
      SixteenStepProfileText(0.1), SixteenStepProfileText(0.12));
}

TEST_F(DocumentTest, AnEfficiencyTableEntersTheStampByItsPoints) {
  ::zefa::testing::TempFolder folder;
  const std::string savedWorkDir = gWorkDir;
  gWorkDir = folder.Path();
  std::filesystem::create_directories(folder.Path() + "/calibrations");
  auto* delay = static_cast<BLOCK_Delay*>(CreateBlock(kDelayBlock, nullptr, nullptr));
  ExpectStampFollowsContents(
      [&](const std::string& text) {
        ::zefa::testing::WriteBytes(folder.Path() + "/calibrations/rate.eff", text);
        KeyTable table = BuildBlockKeyTable(delay, nullptr, false);
        for (ConfigSection& section : table)
          for (ConfigKey& key : section.keys)
            if (section.name.ends_with("EffStruct_Rate") && key.name == "Reg0_f")
              testing::ApplyKeyValue(key, "rate.eff");
        ASSERT_TRUE(delay->Region(kRateEfficiencyTable, 0).file.HasCurve());
      },
      "2 0 0\n100 0.9\n1000 0.5\n", "2 0 0\n100 0.9\n1000 0.4\n");
  gWorkDir = savedWorkDir;
}

}  // namespace
}  // namespace zefa
