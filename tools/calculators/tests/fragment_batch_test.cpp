/*
 * Exercises a batch that feeds each fragment of a list to a callback, writes one output row per
 * fragment and then supplies chart data. The plain tests cover the file name, the event limits and
 * the note texts. The fixture reads a three-entry list, and its Run helper plays the calculation:
 * it leaves averages in gFragmentPlotResults and returns an efficiency. Control also passes
 * through the globals gUnattendedRun and gAbortCalculation and the installed user channel, so the
 * tests check that both flags are down again afterwards.
 */
#include "tools/calculators/fragment_batch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "deexcitation/evaporation_run.h"
#include "foundation/escape_poll.h"
#include "foundation/nucleus.h"
#include "platform/system/file_text.h"
#include "platform/system/user_channel.h"
#include "testing/temp_folder.h"

namespace zefa {
namespace {

// The suffix goes before the last dot of the file name proper. A dot in a folder, as in
// /w/a.b/list, does not count, and the extension keeps its case.
TEST(FragmentBatchTest, OutputNameNeverEqualsTheList) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {{"/w/CrossSections/list.zn", "/w/CrossSections/list_out.zn"},
               {"/w/CrossSections/list", "/w/CrossSections/list_out"},
               {"/w/a.b/list", "/w/a.b/list_out"},
               {"x.y.ZN", "x.y_out.ZN"}};
  for (const auto& c : cases) EXPECT_EQ(FragmentBatchOutputPath(c.in), c.out) << c.in;
}

// Both limits belong to the accepted range: 10 and 1e8 pass, while 9.99 and 2e8 do not.
TEST(FragmentBatchTest, EventsPerFragmentFrom10To1e8) {
  for (double n : {10.0, 2.5e4, 1e8}) EXPECT_TRUE(FragmentBatchEventsAcceptable(n)) << n;
  for (double n : {5.0, 9.99, 2e8, -1.0}) EXPECT_FALSE(FragmentBatchEventsAcceptable(n)) << n;
}

TEST(FragmentBatchTest, NotesNameTheListTheBeamAndTheAcceptances) {
  FragmentBatchSetup setup{"/w/list.zn", "", "$238$U", 50, 2.5, true};
  FissionKinematicsMCSettings s;
  std::array<std::string, 3> notes = FragmentBatchNotes(setup, s);
  EXPECT_EQ(notes[0], "Input ZN batch file: /w/list.zn");
  EXPECT_EQ(notes[1], "Projectile $238$U (E=50.00 MeV/u; E*=2.50); kinematics of one fragment(s)(final)");
  EXPECT_EQ(notes[2], "Rectangle Ang.Acc.(mrad): H = +-3000.0(0.5); V = +-3000.0(0.5)");
  setup.targetText = "Be (10 mg/cm2)";
  setup.finalChosen = false;
  // With both settings on, the third note becomes a single space instead of an acceptance line, so
  // there are still three notes to write.
  s.samplePartner = s.bothMustPass = 1;
  notes = FragmentBatchNotes(setup, s);
  EXPECT_EQ(notes[0], "Input ZN batch file: /w/list.zn;  Target: Be (10 mg/cm2)");
  EXPECT_EQ(notes[1], "Projectile $238$U (E=50.00 MeV/u; E*=2.50); kinematics of two fragment(s)(excited) "
                      "$BOTH fragments should pass$");
  EXPECT_EQ(notes[2], " ");
}

class FragmentBatchRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallUserChannel(std::make_unique<RecordingUserChannel>());
    // Columns are Z, N and yield. The second entry has no yield, which must read as 0 and not
    // shift the entries after it. Codes are 1000 Z + N, so 50 82 becomes 50082.
    list_ = folder_.Write("list.zn", "! fragments\n50 82 1e3\n50 80\n48 80 5e2\n");
    batch_ = ReadFragmentBatch(list_, 3);
  }
  void TearDown() override { InstallUserChannel(std::make_unique<RecordingUserChannel>()); }
  // The cast holds because SetUp installed a RecordingUserChannel; a test that installs another
  // kind must not call this.
  static RecordingUserChannel& Recorder() { return static_cast<RecordingUserChannel&>(User()); }

  // Efficiencies 10, 20 and 50 %; stopAfter ends the batch after that entry.
  int Run(const std::string& output, int stopAfter, bool escape = false) {
    const std::array<std::string, 3> notes = {"note 0", "note 1", " "};
    return RunFragmentBatch(batch_, notes, output, [&](int i, const Celement& fragment) {
      seen_.push_back(fragment.GetZNCode());
      EXPECT_TRUE(gUnattendedRun);
      // The order here differs from the columns: 170 is stored fifth but printed last, as TKE. The
      // sixth value, code + 2, gives 50084 for the first row and so ties each row to its own run.
      gFragmentPlotResults = {1.5, 2.5, 10, 12, 170, fragment.GetZNCode() + 2, 42062};
      // Two ways to stop: the global flag raised during the run, or the outcome's second member.
      // Exactly one of them is used per call, so each path is tested alone.
      if (escape && i == stopAfter) gAbortCalculation = 1;
      return FragmentRunOutcome{(i == 0 ? 10.0 : i == 1 ? 20.0 : 50.0), !escape && i == stopAfter};
    });
  }

  testing::TempFolder folder_;
  std::string list_;
  FragmentBatch batch_;
  std::vector<int> seen_;
};

TEST_F(FragmentBatchRunTest, WritesTheNotesColumnsAndARowPerFragment) {
  ASSERT_EQ(batch_.codes, (std::vector<int>{50082, 50080, 48080}));
  EXPECT_EQ(batch_.yields[1], 0.0);  // the line ends after N
  const std::string out = folder_.Path() + "/list_out.zn";
  // No index equals -1, so the whole list runs.
  EXPECT_EQ(Run(out, -1), 3);
  EXPECT_EQ(seen_, batch_.codes);
  // FinalYield is the yield times the efficiency in percent: 1000 x 10 / 100 = 100, 0 x 20 / 100 =
  // 0 and 500 x 50 / 100 = 250.
  EXPECT_EQ(*ReadFileText(out),
            "note 0\nnote 1\n \n!-----------------------------------------\n"
            "!Z\tN\tYieldAfterTarget\tEff,%\tFinalYield\tNevap3\tNevap4\tEx3\tEx4\tIndex3*\tIndex4*\tTKE\n"
            "50\t82\t1.00e+03\t1.00e+01\t1.00e+02\t1.5\t2.5\t10.0\t12.0\t50084\t42062\t170.0\n"
            "50\t80\t0.00e+00\t2.00e+01\t0.00e+00\t1.5\t2.5\t10.0\t12.0\t50082\t42062\t170.0\n"
            "48\t80\t5.00e+02\t5.00e+01\t2.50e+02\t1.5\t2.5\t10.0\t12.0\t48082\t42062\t170.0\n");
  EXPECT_FALSE(gUnattendedRun);
  const FragmentBatchChart yields = MakeFragmentBatchChart(batch_, true);
  EXPECT_EQ(yields.values, (std::vector<double>{100, 0, 250}));
  EXPECT_EQ(yields.n, (std::vector<double>{82, 80, 80}));
  EXPECT_EQ(yields.z, (std::vector<double>{50, 50, 48}));
  // The axes reach 0.6 beyond the outermost nuclei: N from 80 to 82 gives 79.4 to 82.6.
  EXPECT_DOUBLE_EQ(yields.nLow, 79.4);
  EXPECT_DOUBLE_EQ(yields.nHigh, 82.6);
  EXPECT_DOUBLE_EQ(yields.zLow, 47.4);
  EXPECT_DOUBLE_EQ(yields.zHigh, 50.6);
}

TEST_F(FragmentBatchRunTest, AnEarlyEndKeepsEveryChartCell) {
  for (const bool escape : {false, true}) {
    SCOPED_TRACE(escape);
    // A fresh read drops the efficiencies left by the previous pass, which would otherwise hide a
    // cell that was not filled.
    batch_ = ReadFragmentBatch(list_, 3);
    seen_.clear();
    const std::string out = folder_.Path() + "/early_out.zn";
    // The entry that ends the batch is counted and its row is written, hence 2.
    EXPECT_EQ(Run(out, 1, escape), 2);
    EXPECT_EQ(seen_.size(), 2u);
    const std::string text = *ReadFileText(out);
    EXPECT_NE(text.find("\n50\t80\t"), std::string::npos);
    EXPECT_EQ(text.find("\n48\t80\t"), std::string::npos);
    EXPECT_EQ(MakeFragmentBatchChart(batch_, false).values, (std::vector<double>{10, 20, 0}));
    EXPECT_FALSE(gAbortCalculation);
    EXPECT_FALSE(gUnattendedRun);
  }
}

TEST_F(FragmentBatchRunTest, AnUnwritableOutputIsToldAndTheBatchStillRuns) {
  // The folder "missing" is never created, so opening the output fails.
  const std::string out = folder_.Path() + "/missing/list_out.zn";
  EXPECT_EQ(Run(out, -1), 3);
  ASSERT_EQ(Recorder().Messages().size(), 1u);
  EXPECT_EQ(Recorder().Messages()[0].text, out);
  EXPECT_EQ(Recorder().Messages()[0].caption, "File open error!");
  EXPECT_FALSE(std::filesystem::exists(out));
  EXPECT_EQ(MakeFragmentBatchChart(batch_, false).values, (std::vector<double>{10, 20, 50}));
}

}  // namespace
}  // namespace zefa
