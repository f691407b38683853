// The rigidity and wedge selection plots on the default experiment with a
// dipole put directly behind the stripper (the third block of the line): the
// plot id of a found block, the question for a code that names no block, the
// plot options offered on Yes, and a block behind a Faraday cup.

#include "commands/selection_plot_commands.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/tests/program_fixture.h"
#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "commands/plot_options_dialog.h"
#include "settings/global_objects.h"
#include "settings/plot_options.h"
#include "testing/gui_harness.h"

namespace zefa::ui {
namespace {

using testing::ProgramTest;

class SelectionPlotCommandsTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    ASSERT_EQ(Start(), 0);
  }
  // Blocks inserted behind the stripper in this order, renumbered.
  void Insert(std::vector<int> kinds) {
    BLOCK* after = gStripperBlock;
    for (int kind : kinds) {
      inserted_.emplace_back(CreateBlock(kind, nullptr, after));
      after = inserted_.back().get();
      BLOCK::Renumber(kind);
    }
  }
  std::vector<int> Run(int command) {
    std::vector<int> plotted;
    CmSelectionPlot(command, &Window(), [&plotted](int id) { plotted.push_back(id); });
    return plotted;
  }
  void TearDown() override {
    inserted_.clear();
    ProgramTest::TearDown();
  }
  std::vector<std::unique_ptr<BLOCK>> inserted_;
};

TEST_F(SelectionPlotCommandsTest, PlotsAtTheBlockOrAsksOrRefuses) {
  struct Case {
    const char* name;
    std::vector<int> inserted;
    const char* code;
    std::vector<int> answers;  // to the questions
    std::vector<int> plotted;
    std::vector<std::string> captions;
  } cases[] = {
      {"D1 third block", {kDipoleBlock}, "D1", {}, {41803}, {}},
      {"D9 answered No", {kDipoleBlock}, "D9", {kIdNo}, {}, {"Wrong default Brho-plot name!"}},
      {"D9 corrected, then No",
       {kDipoleBlock},
       "D9",
       {kIdYes, kIdNo},
       {},
       {"Wrong default Brho-plot name!", "Wrong default Brho-plot name!"}},
      {"D1 behind a cup", {kFaradayCupBlock, kDipoleBlock}, "D1", {}, {}, {"Error!"}},
  };
  for (const Case& c : cases) {
    Insert(c.inserted);
    gPlotOptions->brhoPlot = c.code;
    Channel().Clear();
    for (int answer : c.answers) Channel().QueueAnswer(answer);
    int optionDialogs = 0;
    if (!c.answers.empty() && c.answers[0] == kIdYes)
      testing_support::WhenModalShows<TOplotDlg>([&optionDialogs](TOplotDlg& dialog) {
        ++optionDialogs;
        testing_support::ClickControl(dialog, kIdCancel);
      });
    EXPECT_EQ(Run(kCmBrhoSelectionPlot), c.plotted) << c.name;
    std::vector<std::string> captions;
    for (const auto& m : Channel().Messages()) captions.push_back(m.caption);
    EXPECT_EQ(captions, c.captions) << c.name;
    EXPECT_EQ(optionDialogs, !c.answers.empty() && c.answers[0] == kIdYes ? 1 : 0) << c.name;
    inserted_.clear();
  }
}

TEST_F(SelectionPlotCommandsTest, SearchSkipsDisabledBlocksAndCountsFromTheStripper) {
  Insert({kDipoleBlock, kDriftBlock, kDipoleBlock});
  inserted_[0]->SetEnabled(false);
  BLOCK* found = nullptr;
  EXPECT_EQ(SelectionBlockPosition("D1", &found), 0);
  EXPECT_EQ(SelectionBlockPosition("D2", &found), 4);
  EXPECT_EQ(found, inserted_[2].get());
  EXPECT_EQ(SelectionBlockPosition("", &found), 0);
}

}  // namespace
}  // namespace zefa::ui
