/*
 * Checks that McRecordRun answers for a Monte Carlo run by joining two sources: ray counts,
 * isotopes and the last block come from a record set, title and notes from the graph window. The
 * fixture sends six rays through two scripted isotopes, one that passes and one that does not, so
 * the expected counts are exact. The second test binds the statistics command, adds a ray and
 * compares the window that the command opens with lines made from the records at that moment.
 */
#include "views/mc_record_run.h"

#include <gtest/gtest.h>

#include <QApplication>

#include "beamline/tests/line_fixture.h"
#include "foundation/calculated_fragment.h"
#include "montecarlo/monte_carlo_gate.h"
#include "plot/mc_records.h"
#include "plot/window/graph_window.h"
#include "plot/window/plot_window_commands.h"
#include "views/monte_carlo_statistics_window.h"

namespace zefa {
namespace {

using testing::LineTest;

class FixedRun : public McIsotopeRun {
 public:
  FixedRun(int Z, int N, bool pass, BLOCK* last = nullptr) : fragment_(Z, N), pass_(pass), last_(last) {}
  bool UnitWeight() const override { return true; }
  const Ccalc& Fragment() const override { return fragment_; }
  int TargetResultIndex() const override { return 0; }
  void RefreshTransmission() override {}
  int PrepareIsotope() override { return 1; }
  // The outcome is fixed at construction: code 1 is positive and gets reported as passed by the
  // fixture, -5 does not.
  McEvent TransportEvent() override { return {pass_ ? 1 : -5, {1, 1}, {}, -1}; }
  void SetRayFileGeneration(bool) override {}
  BLOCK* LastBlock() const override { return last_; }

 private:
  Ccalc fragment_;
  bool pass_;
  BLOCK* last_;
};

class McRecordRunTest : public LineTest {
 protected:
  void SetUp() override {
    LineTest::SetUp();
    last_ = AddDrift(1);
    records_.AllocateMCRecords(2);
    records_.AddMCRecord(std::make_unique<FixedRun>(16, 18, true, last_), 1e6);
    records_.AddMCRecord(std::make_unique<FixedRun>(16, 19, false), 1e6);
    records_.ClearSums();
    // Both isotopes have unit weight and the same 1e6, and the six draws fall evenly: three rays
    // each, giving 3 of 3 passed for the first and 0 of 3 for the second.
    for (int i = 0; i < 6; ++i) {
      const McEvent event = records_.Next();
      if (event.code > 0) records_.Passed(event, event.first);
    }
    window_ = std::make_unique<TGraph>(nullptr, 28, 0);
    window_->SetTitle("Monte Carlo: 34S");
    window_->SetNote("34S 16+", 0);
  }
  void TearDown() override {
    window_.reset();
    LineTest::TearDown();
  }
  BLOCK* last_ = nullptr;
  McRecordSet records_;
  std::unique_ptr<TGraph> window_;
};

TEST_F(McRecordRunTest, ReadsTheRecordsAndTheWindow) {
  const McRecordRun run(records_, *window_);
  ASSERT_EQ(run.IsotopeCount(), 2);
  EXPECT_EQ(run.Isotope(1).GetN(), 19);
  EXPECT_EQ(run.GeneratedRays(0), 3);
  EXPECT_EQ(run.PassedRays(0), 3);
  EXPECT_EQ(run.GeneratedRays(1), 3);
  EXPECT_EQ(run.PassedRays(1), 0);
  EXPECT_EQ(run.Title(), "Monte Carlo: 34S");
  EXPECT_EQ(run.Note(0), "34S 16+");
  EXPECT_EQ(run.Note(1), "");
  EXPECT_EQ(run.LastBlock(), last_);  // the record set's, asked when used
  EXPECT_FALSE(run.GateActive(0));
  EXPECT_FALSE(run.GateActive(7));
}

TEST_F(McRecordRunTest, StatisticsCommandShowsTheCurrentRecords) {
  BindMonteCarloStatistics(*window_, records_);
  const std::vector<std::string> before = MonteCarloStatisticsLines(McRecordRun(records_, *window_));
  const McEvent event = records_.Next();  // one more ray after the binding
  records_.Passed(event, event.first);
  const std::vector<std::string> now = MonteCarloStatisticsLines(McRecordRun(records_, *window_));
  // Makes sure the extra ray changes the text at all.
  ASSERT_NE(now, before);
  ASSERT_TRUE(window_->Command(kCmMcStatistics));
  QApplication::processEvents();
  const auto shown = window_->findChildren<TShowMCtrans*>();
  ASSERT_EQ(shown.size(), 1);
  ASSERT_EQ(shown[0]->LineCount(), static_cast<int>(now.size()));
  for (std::size_t i = 0; i < now.size(); ++i) {
    if (now[i].empty()) continue;
    // Only the two leading characters, which hold the line's marker, are compared.
    EXPECT_EQ(shown[0]->Lines()[i].substr(0, 2), now[i].substr(0, 2)) << i;
  }
}

}  // namespace
}  // namespace zefa
