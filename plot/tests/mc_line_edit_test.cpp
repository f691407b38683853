// A Monte Carlo plot's runs after a command replaced or edited the line between two slices
// (under a hold, as a command does while the plot window stays open), on a line of three
// dipoles: a block before or after the plotted one deleted, one inserted, the plotted one
// moved, two swapped, a block switched off and on, the plotted one deleted or switched off,
// a line put back from its copy (a refused deck), the same document read again and another
// one; on one and on four workers, with the plot running or paused (a paused plot prepares
// its runs again as it goes on). The runs stay on their block wherever it stands: the next
// slice gives the events of a plot started on the edited line from the same streams, or,
// when the plotted block is gone or switched off, the plot stops and names it. Run under the address sanitizer, any use of a
// block the edit freed fails the test. The program's gates stay on their blocks as well,
// and a gate changed under a plot restarts its counts.

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "beamline/line_copy.h"
#include "beamline/wedge_block.h"
#include "documents/block_part_reader.h"
#include "documents/experiment_reader.h"
#include "documents/experiment_writer.h"
#include "foundation/background_work.h"
#include "foundation/matter_layer.h"
#include "foundation/scoped_value.h"
#include "montecarlo/tests/mc_run_fixture.h"
#include "platform/system/user_channel.h"
#include "plot/mc_records.h"
#include "plot/mc_trans_isotope_run.h"
#include "settings/program_paths.h"
#include "testing/curved_profile_text.h"
#include "testing/temp_folder.h"
#include "testing/test_paths.h"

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
  // The text read as the File commands read a document of that name.
  static void ReadDocument(const std::string& text, const char* name = "line.zpp") {
    ASSERT_EQ(ReadExperimentText(text, false).code, 1);
    MarkLineRead(name);
  }

  // 42S followed to the block (the second dipole), prepared.
  static std::unique_ptr<McRecordSet> Records(int workers, BLOCK* plotted = SecondDipole()) {
    auto records = std::make_unique<McRecordSet>();
    records->AllocateMCRecords(1);
    const Ccalc nucleus = Setting();
    auto run = std::make_unique<MC_TransPlot>(nucleus, 0, At(0, plotted), At(2, plotted));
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
  static Followed TwoSlices(int workers, bool paused, const std::function<void()>& between,
                            BLOCK* plotted = SecondDipole()) {
    Seed(17);
    Followed run{Records(workers, plotted), {}};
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

  // The plot on the given workers through every edit (on several workers those that tell a
  // block's identity from its place on the workers' copies too), running or paused in turn.
  void EditTheLineUnderAPlot(int workers) {
    // D1, the wedge, D2, the Wien filter, a third dipole and the material blocks.
    CreateBlock(kDipoleBlock, nullptr, Block(kWienBlock, 1));
    const std::string three = FormatExperimentText("line.zpp", false);
    gTargetBlock->SetThickness(2 * gTargetBlock->GetThickness(kMgPerCm2), kMgPerCm2);
    const std::string thicker = FormatExperimentText("line.zpp", false);
    ReadDocument(three);
    struct Edit {
      const char* what;
      std::function<void()> make;
      bool stops;
      bool onWorkers;  // a plot bound by place on the workers would move to another block or stop
    };
    const Edit edits[] = {
        {"the first dipole deleted", [] { delete Block(kDipoleBlock, 1); }, false, true},
        {"the third dipole deleted", [] { delete Block(kDipoleBlock, 3); }, false, false},
        {"a dipole inserted behind the stripper", [] { CreateBlock(kDipoleBlock, nullptr, gStripperBlock); }, false,
         false},
        {"the plotted dipole moved behind the third",
         [] { BLOCK::MoveAfter(SecondDipole(), Block(kDipoleBlock, 3)); }, false, false},
        {"the first two dipoles swapped", [] { SwapBlocks(Block(kDipoleBlock, 1), SecondDipole()); }, false, true},
        {"the wedge switched off", [] { Block(kWedgeBlock, 1)->SetEnabled(false); }, false, true},
        {"the wedge switched off and on",
         [] {
           Block(kWedgeBlock, 1)->SetEnabled(false);
           Block(kWedgeBlock, 1)->SetEnabled(true);
         },
         false, false},
        {"the line put back from its copy",
         [] {
           const LineCopy saved(CurrentLine());
           while (gLastBlock != gStripperBlock) delete gLastBlock;
           for (const BLOCK* b = saved.Anchors().stripper->Next(); b; b = b->Next()) b->Clone();
         },
         false, true},
        {"the same document read again", [&] { ReadDocument(three); }, false, false},
        {"the plotted dipole deleted", [] { delete SecondDipole(); }, true, true},
        {"the plotted dipole switched off", [] { SecondDipole()->SetEnabled(false); }, true, false},
        {"another document read", [&] { ReadDocument(thicker, "other.zpp"); }, true, false},
    };
    bool paused = false;
    for (const Edit& edit : edits) {
      if (workers > 1 && !edit.onWorkers) continue;
      paused = !paused;
      const std::string label =
          std::string(edit.what) + (paused ? ", paused, " : ", running, ") + std::to_string(workers) + " workers";
      const BLOCK* plotted = SecondDipole();
      BLOCK* now = nullptr;  // the plotted block after the edit
      const Followed followed = TwoSlices(workers, paused, [&] {
        const BackgroundWorkHold hold;
        const LineBinding binding;
        edit.make();
        now = binding.Rebound(plotted);
      });
      const McRecordSet& records = *followed.records;
      if (edit.stops) {
        EXPECT_TRUE(now == nullptr || !now->IsEnabled()) << label;  // gone or switched off
        EXPECT_EQ(records.LineLost(), BlockLeftTheLineText("Dipole 2")) << label;
        EXPECT_TRUE(records.Finished()) << label;
        for (const LineEvent& e : followed.second) EXPECT_EQ(std::get<1>(e), -1) << label;
        EXPECT_EQ(records.LastBlock(), nullptr) << label;
      } else {
        ASSERT_NE(now, nullptr) << label;
        EXPECT_EQ(records.LineLost(), "") << label;
        EXPECT_EQ(records.LastBlock(), now) << label;
        EXPECT_EQ(followed.second, TwoSlices(workers, false, [] {}, now).second) << label;
      }
      ReadDocument(three);
    }
  }

  std::string document_;
};

TEST_F(McLineEditTest, APlotOnOneThreadStaysOnItsBlockAfterAnEditOrStopsNamingIt) { EditTheLineUnderAPlot(1); }

TEST_F(McLineEditTest, APlotOnFourWorkersStaysOnItsBlockAfterAnEditOrStopsNamingIt) { EditTheLineUnderAPlot(4); }


// The wedge's curved profile, kept in its own file, rewritten on disk under a plot on four
// workers (the modification time put back, the file not chosen again): the next slice reads
// it, as a plot started on the new profile does.
TEST_F(McLineEditTest, AWedgeProfileFileRewrittenUnderAPlotIsReadByItsNextSlice) {
  const ScopedValue<std::string> folder(gDegraderFolder, testing::RunFolder().string());
  const std::string path = WedgeProfilePath("plotted.degra");
  // Thicker off centre as edge grows.
  const auto profile = [](double edge) { return testing::CurvedProfileText("plotted", edge); };
  testing::WriteBytes(path, profile(1));
  auto* wedge = static_cast<BLOCK_Wedge*>(Block(kWedgeBlock, 1));
  wedge->SetShape(kCurvedShape);
  wedge->SetProfileInternal(0);
  wedge->SetProfileFileName("plotted.degra");
  ASSERT_EQ(LoadWedgeProfile(wedge, false, DocumentText(std::string()), 0), 1);
  wedge->SetThickness(20, kMgPerCm2);
  const std::vector<LineEvent> before = TwoSlices(4, false, [] {}).second;
  const Followed followed = TwoSlices(4, false, [&] {
    const auto time = std::filesystem::last_write_time(path);
    testing::WriteBytes(path, profile(3));
    std::filesystem::last_write_time(path, time);
  });
  EXPECT_EQ(followed.records->SetupChanges(), 1);
  const std::vector<LineEvent> started = TwoSlices(4, false, [] {}).second;
  EXPECT_NE(started, before) << "the profile enters the events";
  EXPECT_EQ(followed.second, started);
}

// Between an edit and the slice that follows it the plot's last block is the block itself
// wherever it stands, never a block gone (the statistics command of a paused plot reads it).
TEST_F(McLineEditTest, ThePausedPlotsLastBlockIsItsOwnBeforeTheNextSlice) {
  const std::unique_ptr<McRecordSet> records = Records(1);
  BLOCK* plotted = SecondDipole();
  SwapBlocks(Block(kDipoleBlock, 1), plotted);
  EXPECT_EQ(records->LastBlock(), plotted);
  delete plotted;
  EXPECT_EQ(records->LastBlock(), nullptr);
  CreateBlock(kDipoleBlock, nullptr, gStripperBlock);  // may take the freed address
  EXPECT_EQ(records->LastBlock(), nullptr);
}

// The status line's notice of a stopped plot goes when the plot goes, or when it is cleared as
// another document opens; a notice no longer shown is not taken back.
TEST_F(McLineEditTest, APlotsStatusNoticeGoesWithThePlotOrTheDocument) {
  struct Recording {
    std::unique_ptr<UserChannel> previous = InstallUserChannel(std::make_unique<RecordingUserChannel>());
    ~Recording() { InstallUserChannel(std::move(previous)); }
  } recording;
  const std::vector<std::string>& status = static_cast<RecordingUserChannel&>(User()).StatusTexts();
  for (const bool closed : {true, false}) {
    std::unique_ptr<McRecordSet> records = Records(1);
    delete SecondDipole();
    records->InitializeMCRecords();
    ASSERT_FALSE(status.empty());
    EXPECT_EQ(status.back(), BlockLeftTheLineText("Dipole 2"));
    if (closed)
      records.reset();
    else
      ClearMcStatusNotice();
    EXPECT_EQ(status.back(), "") << closed;
    const std::size_t told = status.size();
    records.reset();
    ClearMcStatusNotice();
    EXPECT_EQ(status.size(), told) << closed;
    ReadDocument(document_);
  }
}

// A gate on the second dipole stays on that block as blocks are inserted and swapped; when
// the block is gone it falls back to the stripper and loses its condition.
TEST_F(McLineEditTest, TheProgramsGatesStayOnTheirBlocks) {
  o_gate& gate = *gMCGates[0];
  BLOCK* held = SecondDipole();
  gate.component = At(0, held);
  gate.SetInUse(1);
  gate.SetCondition(kGateAnd);
  ValidateMonteCarloGates();
  CreateBlock(kDriftBlock, nullptr, gStripperBlock);
  GatesFollowLine();
  EXPECT_EQ(gate.component.block, held);
  SwapBlocks(Block(kDipoleBlock, 1), held);
  GatesFollowLine();
  EXPECT_EQ(gate.component.block, held);
  EXPECT_EQ(gate.Condition(), kGateAnd);
  delete held;
  GatesFollowLine();
  EXPECT_EQ(gate.component.block, gStripperBlock);
  EXPECT_EQ(gate.Condition(), kGateAbsent);
}

// A gate changed under a paused plot (under a hold, as the gate dialog changes it): the plot
// counts afresh, its next slice that of a plot started with the gate.
TEST_F(McLineEditTest, AGateChangedUnderAPlotRestartsItsCounts) {
  for (const int workers : {1, 4}) {
    const auto gateOnX = [] {
      o_gate& gate = *gMCGates[0];
      gate.component = At(0, SecondDipole());
      gate.low = -5;
      gate.high = 5;
      gate.SetInUse(1);
      gate.SetCondition(kGateAnd);
      ValidateMonteCarloGates();
    };
    const Followed followed = TwoSlices(workers, true, [&] {
      const BackgroundWorkHold hold;
      gateOnX();
    });
    EXPECT_EQ(followed.records->SetupChanges(), 1) << workers;
    const std::vector<LineEvent> started = TwoSlices(workers, false, [] {}).second;
    EXPECT_EQ(followed.second, started) << workers;
    gMCGates[0] = std::make_unique<o_gate>();
  }
}

}  // namespace
}  // namespace zefa
