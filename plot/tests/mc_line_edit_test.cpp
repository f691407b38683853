// A Monte Carlo plot's runs after a command replaced or edited the line between two slices
// (under a hold, as a command does while the plot window stays open): the document read
// again (the same one, as a recent-files Open does, and one with other settings), a block
// deleted, inserted, moved or swapped; on one and on four workers, with the plot running
// or paused (a paused plot prepares its runs again as it goes on). The runs follow the line:
// the next slice gives the events of a plot started on the edited line from the same
// streams, or, when the plotted block is gone, the plot stops and says why. Run under the
// address sanitizer, any use of a block the edit freed fails the test. The program's gates
// follow the line as well.

#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "beamline/line_copy.h"
#include "documents/experiment_reader.h"
#include "documents/experiment_writer.h"
#include "foundation/background_work.h"
#include "montecarlo/tests/mc_run_fixture.h"
#include "plot/mc_records.h"
#include "plot/mc_trans_isotope_run.h"

namespace zefa {
namespace {

using testing::MonteCarloRunTest;

using LineEvent = std::tuple<int, int, double, double>;  // code, isotope, first pair

class McLineEditTest : public MonteCarloRunTest {
 protected:
  void SetUp() override {
    MonteCarloRunTest::SetUp();
    document_ = FormatExperimentText("line.zpp", false);
  }
  void TearDown() override {
    ReadDocument(document_);
    MonteCarloRunTest::TearDown();
  }
  static void ReadDocument(const std::string& text) { ASSERT_EQ(ReadExperimentText(text, false).code, 1); }

  // 42S followed to the second dipole, prepared.
  static std::unique_ptr<McRecordSet> Records(int workers) {
    auto records = std::make_unique<McRecordSet>();
    records->AllocateMCRecords(1);
    const Ccalc nucleus = Setting();
    auto run = std::make_unique<MC_TransPlot>(nucleus, 0, At(0, SecondDipole()), At(2, SecondDipole()));
    records->AddMCRecord(std::make_unique<McTransIsotopeRun>(std::move(run), nucleus, 0, true), 1e9);
    EXPECT_EQ(records->InitializeMCRecords(), 1);
    records->SetWorkers(workers);
    return records;
  }
  static std::vector<LineEvent> Slice(McRecordSet& records, int events) {
    std::vector<LineEvent> read;
    records.Prefetch(events);
    for (int n = 0; n < events; ++n) {
      const McEvent e = records.Next();
      read.emplace_back(e.code, e.isotope, e.first.x, e.first.y);
    }
    return read;
  }
  struct Followed {
    std::unique_ptr<McRecordSet> records;
    std::vector<LineEvent> second;  // the events of the second slice
  };
  // Two slices of 64 events with `between` made between them.
  static Followed TwoSlices(int workers, bool paused, const std::function<void()>& between) {
    Seed(17);
    Followed run{Records(workers), {}};
    Slice(*run.records, 64);
    between();
    // A paused plot prepares its runs as it goes on; one thread draws its events from the
    // calling thread's generator, which the preparation draws from too: it is seeded after.
    if (paused) run.records->InitializeMCRecords();
    if (workers == 1) run.records->FollowSettingsInForce();
    Seed(23);
    run.second = Slice(*run.records, 64);
    return run;
  }

  std::string document_;
};

TEST_F(McLineEditTest, APlotFollowsTheLineACommandReplacedOrStopsSayingWhy) {
  const std::string& original = document_;
  gTargetBlock->SetThickness(2 * gTargetBlock->GetThickness(kMgPerCm2), kMgPerCm2);
  const std::string thicker = FormatExperimentText("line.zpp", false);
  ReadDocument(original);
  struct Edit {
    const char* what;
    std::function<void()> make;
    bool stops = false;
  };
  const Edit edits[] = {
      {"the same document read again", [&] { ReadDocument(original); }},
      {"a document with another target", [&] { ReadDocument(thicker); }},
      {"a drift inserted behind the stripper", [] { CreateBlock(kDriftBlock, nullptr, gStripperBlock); }},
      {"the last block moved behind the stripper", [] { BLOCK::MoveAfter(gLastBlock, gStripperBlock); }},
      {"the two dipoles swapped", [] { SwapBlocks(Block(kDipoleBlock, 1), SecondDipole()); }},
      {"the plotted dipole deleted", [] { delete SecondDipole(); }, true},
  };
  for (const Edit& edit : edits)
    for (const int workers : {1, 4}) {
      std::vector<LineEvent> started;  // of a plot started on the edited line
      for (const bool paused : {false, true}) {
        const std::string label = std::string(edit.what) + (paused ? ", paused, " : ", running, ") +
                                  std::to_string(workers) + " workers";
        const Followed followed = TwoSlices(workers, paused, [&] {
          const BackgroundWorkHold hold;
          edit.make();
        });
        const McRecordSet& records = *followed.records;
        if (edit.stops) {
          EXPECT_NE(records.LineLost().find("left the beam line"), std::string::npos) << label;
          EXPECT_TRUE(records.Finished()) << label;
          for (const LineEvent& e : followed.second) EXPECT_EQ(std::get<1>(e), -1) << label;
          EXPECT_EQ(records.LastBlock(), nullptr) << label;
        } else {
          EXPECT_EQ(records.LineLost(), "") << label;
          EXPECT_EQ(records.LastBlock(), SecondDipole()) << label;
          if (started.empty()) started = TwoSlices(workers, false, [] {}).second;
          EXPECT_EQ(followed.second, started) << label;
        }
        ReadDocument(original);
      }
    }
}

// A gate on the second dipole stays on the block at that place as blocks are inserted and
// swapped; when the place is empty it falls back to the stripper and loses its condition.
TEST_F(McLineEditTest, TheProgramsGatesFollowTheLine) {
  o_gate& gate = *gMCGates[0];
  gate.component = At(0, SecondDipole());
  gate.SetInUse(1);
  gate.SetCondition(kGateAnd);
  ValidateMonteCarloGates();
  CreateBlock(kDriftBlock, nullptr, gStripperBlock);
  GatesFollowLine();
  EXPECT_EQ(gate.component.block, SecondDipole());
  SwapBlocks(Block(kDipoleBlock, 1), SecondDipole());
  GatesFollowLine();
  EXPECT_EQ(gate.component.block, SecondDipole());
  EXPECT_EQ(gate.Condition(), kGateAnd);
  delete SecondDipole();
  GatesFollowLine();
  EXPECT_EQ(gate.component.block, gStripperBlock);
  EXPECT_EQ(gate.Condition(), kGateAbsent);
}

}  // namespace
}  // namespace zefa
