// A record set's events transported on workers: a seed gives the same events for any
// worker count, every event is counted once in the records and in the blocks, isotopes drawn in
// turn come in the order of a run on one thread, a passed event's deposition profiles
// come with it, and so do the envelopes of a trajectory plot; the workers build no
// cross-section model.

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "beamline/line_calculations.h"
#include "foundation/background_work.h"
#include "foundation/mass_model.h"
#include "montecarlo/tests/abrasion_ablation_setup.h"
#include "montecarlo/tests/mc_run_fixture.h"
#include "plot/mc_records.h"
#include "plot/mc_trans_isotope_run.h"

namespace zefa {
namespace {

using testing::DefaultExperiment;
using testing::MonteCarloRunTest;

using EventRecord = std::tuple<int, int, double, double>;  // code, isotope, first pair

class McRecordWorkersTest : public MonteCarloRunTest {
 protected:
  static constexpr int kZ = DefaultExperiment::kSettingZ;
  // The nuclei (41S and 42S) followed to the second dipole with unit weights, prepared; `kept` are left.
  static std::unique_ptr<McRecordSet> Records(int workers, bool byWeight,
                                              const std::vector<Ccalc>& nuclei = {Nucleus(kZ, 25), Nucleus(kZ, 26)},
                                              int kept = 2) {
    auto records = std::make_unique<McRecordSet>();
    records->AllocateMCRecords(static_cast<int>(nuclei.size()));
    for (const Ccalc& nucleus : nuclei) {
      auto run = std::make_unique<MC_TransPlot>(nucleus, 0, At(0, SecondDipole()), At(2, SecondDipole()));
      records->AddMCRecord(std::make_unique<McTransIsotopeRun>(std::move(run), nucleus, 0, true), 1e9);
    }
    EXPECT_EQ(records->InitializeMCRecords(), kept);
    records->SetDrawByRate(byWeight);
    records->SetWorkers(workers);
    return records;
  }
  // `slices` slices of `events` events as the counting run reads them.
  static std::vector<EventRecord> Events(McRecordSet& records, int slices, int events) {
    std::vector<EventRecord> read;
    for (int s = 0; s < slices; ++s) {
      records.Prefetch(events);
      for (int n = 0; n < events; ++n) {
        const McEvent e = records.Next();
        read.emplace_back(e.code, e.isotope, e.first.x, e.first.y);
      }
    }
    return read;
  }
};

// Slices of 300 events: whole blocks and a part one each.
TEST_F(McRecordWorkersTest, SameSeedGivesTheSameEventsOnAnyWorkerCountEachCountedOnce) {
  ResetStatistics();
  Seed(5);
  const std::unique_ptr<McRecordSet> records = Records(2, true);
  const std::vector<EventRecord> first = Events(*records, 2, 300);
  EXPECT_EQ(records->Tried(0) + records->Tried(1), 600);
  EXPECT_GT(records->Tried(0), 240);  // drawn by their equal weights
  EXPECT_GT(records->Tried(1), 240);
  EXPECT_EQ(gTargetBlock->Statistics().Passed(0), 600);  // every event entered the target once
  const std::vector<std::vector<int>> statistics = StatisticsToSecondDipole();
  for (const int workers : {2, 4, 8}) {
    ResetStatistics();
    Seed(5);
    EXPECT_EQ(Events(*Records(workers, true), 2, 300), first) << workers;
    EXPECT_EQ(StatisticsToSecondDipole(), statistics) << workers;
  }
}

// The workers transport the next slice of 300 while one is read: a slice of another size
// throws it away and gives the events it gives without it, the first 200 of that slice,
// each counted once.
TEST_F(McRecordWorkersTest, ASliceOfAnotherSizeGivesTheEventsOfTheSameStreams) {
  ResetStatistics();
  Seed(8);
  const std::vector<EventRecord> whole = Events(*Records(4, true), 2, 300);
  ResetStatistics();
  Seed(8);
  const std::unique_ptr<McRecordSet> records = Records(4, true);
  std::vector<EventRecord> read = Events(*records, 1, 300);
  for (const EventRecord& e : Events(*records, 1, 200)) read.push_back(e);
  EXPECT_EQ(read, std::vector<EventRecord>(whole.begin(), whole.begin() + 500));
  EXPECT_EQ(gTargetBlock->Statistics().Passed(0), 500);
}

// A command or a modal dialog holds the work: the slice transported ahead is done before the
// hold begins, so that the dialog may replace what the workers read (here the mass model, as the
// mechanism dialog does), and no slice goes on while it lives; the events are those of a run
// without it.
TEST_F(McRecordWorkersTest, AHoldSettlesTheSliceAheadAndKeepsTheEvents) {
  ResetStatistics();
  Seed(12);
  const std::vector<EventRecord> plain = Events(*Records(4, true), 3, 300);
  ResetStatistics();
  Seed(12);
  const std::unique_ptr<McRecordSet> records = Records(4, true);
  std::vector<EventRecord> read = Events(*records, 1, 300);
  {
    const BackgroundWorkHold hold;
    EXPECT_TRUE(BackgroundWorkHeld());
    s_mass* const replaced = gMassModel;
    auto* replacement = new s_mass(replaced->GetMassMethod(), replaced->GetMassDatabase(), replaced->GetMassFormula());
    replacement->LoadDatabaseMasses();
    replacement->Rebuild();
    delete replaced;
    gMassModel = replacement;
    for (const EventRecord& e : Events(*records, 1, 300)) read.push_back(e);
  }
  EXPECT_FALSE(BackgroundWorkHeld());
  for (const EventRecord& e : Events(*records, 1, 300)) read.push_back(e);
  EXPECT_EQ(read, plain);
  EXPECT_EQ(gTargetBlock->Statistics().Passed(0), 900);
}

// The deposition per mm along the layer adds up to the event's loss at the layer's end.
TEST_F(McRecordWorkersTest, PassedEventsBringTheirDepositionProfiles) {
  BLOCK* detector = Block(kMaterialBlock, 1);
  McRecordSet records;
  records.AllocateMCRecords(1);
  auto run = std::make_unique<MC_TransPlot>(Setting(), 0, At(15, detector), At(12, detector));
  records.AddMCRecord(std::make_unique<McTransIsotopeRun>(std::move(run), Setting(), 0, true), 1e9);
  ASSERT_EQ(records.InitializeMCRecords(), 1);
  records.SetWorkers(2);
  records.SetKeepProfiles(true);
  records.Prefetch(6);
  int passed = 0;
  for (int e = 0; e < 6; ++e) {
    const McEvent event = records.Next();
    const McProfiles p = records.Profiles(event.isotope);
    if (event.code < 0 || !event.first.Valid()) {
      EXPECT_TRUE(p.first.empty()) << e;
      continue;
    }
    ++passed;
    const int n = static_cast<int>(p.first.size()) - 1;
    ASSERT_GT(n, 0);
    ASSERT_EQ(p.second.size(), p.first.size());
    double sum = 0;
    for (int k = 1; k <= n; ++k) sum += p.first[k] * p.length / n;
    EXPECT_GT(p.second[n], 0);
    EXPECT_NEAR(sum, p.second[n], 1e-9 * p.second[n]) << e;
  }
  EXPECT_GT(passed, 2);
}

// Envelopes of x from the target to the second dipole: a seed and a worker count give the
// same envelopes on any worker count (one thread others, from its own stream); a filled
// one starts with a known position.
TEST_F(McRecordWorkersTest, EnvelopesRepeatForTheirSeed) {
  const std::unique_ptr<distribution> envelope =
      CreateEnvelope(0, BlockDistance(gTargetBlock, SecondDipole()), 40);
  const auto run = [&](int workers) {
    Seed(31);
    const std::unique_ptr<McRecordSet> records = Records(workers, false);
    records->PrefetchEnvelopes(8, *envelope, 0, {});
    std::vector<std::vector<double>> envelopes;
    for (int e = 0; e < 8; ++e) {
      std::vector<double>& values = envelopes.emplace_back();
      if (records->NextEnvelope(*envelope, 0, {}) != 1) continue;
      for (int k = 0; k <= envelope->GetN(); ++k) values.push_back(envelope->GetValue(k));
      EXPECT_NE(values[0], kAbsentValue) << e;
    }
    EXPECT_EQ(records->Tried(0) + records->Tried(1), 8);
    return envelopes;
  };
  const std::vector<std::vector<double>> first = run(2);
  EXPECT_GT(std::count_if(first.begin(), first.end(), [](const auto& v) { return !v.empty(); }), 4);
  EXPECT_EQ(run(2), first);
  EXPECT_EQ(run(4), first);
  EXPECT_NE(run(1), first);
}

TEST_F(McRecordWorkersTest, IsotopesInTurnComeInTheOrderOfOneThread) {
  const std::unique_ptr<McRecordSet> records = Records(3, false);
  const std::vector<EventRecord> events = Events(*records, 2, 7);
  for (std::size_t n = 0; n < events.size(); ++n) EXPECT_EQ(std::get<1>(events[n]), static_cast<int>(n % 2)) << n;
}

// Abrasion-ablation cross sections: the calling thread asks the range as it prepares the
// isotopes and leaves out those whose run the answers did not give, saying so; the workers of
// the first slice only read the run: Cancel leaves no run and the last Z as it was; with 40P
// cancelled and 41S answered, 41S goes on four workers with the events of two.
TEST_F(McRecordWorkersTest, IsotopesWithoutTheirRangeAreLeftOutAndWorkersBuildNoRun) {
  using testing::AbrasionAblationSetup;
  struct Case {
    const char* name;
    std::vector<RangeAnswer> answers;
    int kept, lastZ;
    const char* status;
  };
  const Case cases[] = {
      {"both cancelled", {{kIdCancel, 1, 0}, {kIdCancel, 1, 0}}, 0, AbrasionAblationSetup::kLastZ,
       "2 of 2 isotopes left out: their cross-section model was not calculated"},
      {"40P cancelled", {{kIdCancel, 1, 0}, {kIdOk, kZ, 0}}, 1, kZ,
       "1 of 2 isotopes left out: their cross-section model was not calculated"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto events = [&](int workers) {
      AbrasionAblationSetup setup;
      for (const RangeAnswer& answer : c.answers) setup.Channel().QueueRangeAnswer(answer);
      Seed(17);
      const std::unique_ptr<McRecordSet> records = Records(workers, true, {Nucleus(kZ - 1, 25), Nucleus(kZ, 25)}, c.kept);
      EXPECT_EQ(setup.Channel().RangeRequests(), 2);
      const std::vector<std::string>& texts = setup.Channel().StatusTexts();
      EXPECT_EQ(std::count(texts.begin(), texts.end(), c.status), 1);
      const void* const run = gAbraAblaFragmentation.get();
      std::vector<EventRecord> read = Events(*records, 1, 130);
      EXPECT_EQ(gAbraAblaFragmentation.get(), run);
      EXPECT_EQ(gAbrasionAblationLastZ, c.lastZ);
      if (c.kept == 1) {
        EXPECT_EQ(records->GetMCRecord(0)->Fragment().GetZ(), kZ);
      }
      return read;
    };
    EXPECT_EQ(events(4), events(2));
  }
}

}  // namespace
}  // namespace zefa
