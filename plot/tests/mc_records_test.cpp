/*
 * Checks the Monte Carlo record set, its weights and its ray file with fixed results and scripted
 * events, so that the expected numbers can be worked out by hand. Fake runs are moved into a
 * record set, which owns them, draws their events in turn and counts the tries. The test itself
 * hands accepted events back through Passed, since drawing an event does not count it as passed.
 * With a ray file attached and generation switched on, the set also writes lines until the file
 * has its rays. The fixture swaps the global user channel for a recording one, so messages can be
 * checked and the old channel must be put back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/calculated_fragment.h"
#include "platform/system/progress_gauge.h"
#include "platform/system/user_channel.h"
#include "plot/mc_ray_file.h"
#include "plot/mc_statistics_box.h"
#include "plot/my_plot.h"
#include "plot/mc_records.h"
#include "plot/ray_file_lines.h"
#include "testing/save_troubles.h"
#include "testing/temp_folder.h"
#include "testing/test_paths.h"

namespace zefa {
namespace {

// A run object that counts its deletion and plays fixed events.
class FakeRun : public McIsotopeRun {
 public:
  // The fragment is kept by reference and must outlive the run. A negative prepareResult plays an
  // isotope whose preparation fails.
  FakeRun(Ccalc& fragment, int* deleted, int prepareResult = 0, bool unit = false)
      : fragment_(fragment), deleted_(deleted), prepare_(prepareResult), unit_(unit) {}
  // The counter may be null, for tests that do not follow the deletion.
  ~FakeRun() override {
    if (deleted_) ++*deleted_;
  }
  bool UnitWeight() const override { return unit_; }
  const Ccalc& Fragment() const override { return fragment_; }
  // Names result 0, which SetUp fills with 2 and which the direct IsotopeWeight calls also pass.
  int TargetResultIndex() const override { return 0; }
  void RefreshTransmission() override { ++refreshed; }
  int PrepareIsotope() override { return prepare_; }
  // Code 0 counts as passed in these tests, which treat negative codes as losses. The pair {1, 2}
  // gives each passed event 2 towards SumY.
  McEvent TransportEvent() override { return {0, {1, 2}, {}}; }
  void SetRayFileGeneration(bool on) override { rayFile = on; }
  int refreshed = 0;
  bool rayFile = false;

 private:
  Ccalc& fragment_;
  int* deleted_;
  int prepare_;
  bool unit_;
};

// Records every text a gauge shows.
struct GaugeTexts : GaugeDisplay {
  explicit GaugeTexts(std::vector<std::string>& texts) : texts_(texts) {}
  void GaugeChanged(const TMyGauge& g) override {
    // Skips empty texts and repeats of the last one, so the list holds one entry per change
    // however often the gauge reports.
    if (!g.Text().empty() && (texts_.empty() || texts_.back() != g.Text())) texts_.push_back(g.Text());
  }
  void GaugeFinished(const TMyGauge&) override {}
  // Refers to the test's own vector, because the display belongs to the gauge and is gone when the
  // texts are compared.
  std::vector<std::string>& texts_;
};

// Results 0, 6 and 8 are set to 2, 4 and 3, which gives an isotope weight of 2 * 3 / 4 = 1.5. The
// rates and beam values expected below build on that number.
class McRecordsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Result 8 is written below, so at least nine must exist; the fatal assertion leaves SetUp
    // before an index out of range is used.
    ASSERT_GE(fragment_.GetResultCount(), 9);
    fragment_.SetResult(0, 2);
    fragment_.SetResult(6, 4);
    fragment_.SetResult(8, 3);
    previous_ = InstallUserChannel(std::make_unique<RecordingUserChannel>());
  }
  void TearDown() override { InstallUserChannel(std::move(previous_)); }
  // The cast holds only while the channel installed by SetUp is the current one.
  RecordingUserChannel& Channel() { return static_cast<RecordingUserChannel&>(User()); }
  Ccalc fragment_{8, 8};
  std::unique_ptr<UserChannel> previous_;
};

TEST_F(McRecordsTest, WeightFromTheResultsAndZeroWithoutProduction) {
  EXPECT_DOUBLE_EQ(IsotopeWeight(fragment_, 0), 2 * 3 / 4.0);
  fragment_.SetMechanism(10);  // times R[k] for mechanisms 9 to 11
  EXPECT_DOUBLE_EQ(IsotopeWeight(fragment_, 0), 2 * 3 / 4.0 * 2);
  // A divisor of 1e-51 counts as no production: the weight becomes exactly 0 instead of a huge
  // quotient.
  fragment_.SetResult(6, 1e-51);
  EXPECT_EQ(IsotopeWeight(fragment_, 0), 0);
}

TEST_F(McRecordsTest, AFullSetDeletesTheOfferedObject) {
  McRecordSet set;
  ASSERT_EQ(set.AllocateMCRecords(2), 1);
  int deleted = 0;
  // A successful add returns the number of records held so far, here 1 and then 2. Refusals are
  // negative: -1 for a full set, -2 for a null object, even when the set is full as well.
  EXPECT_EQ(set.AddMCRecord(std::make_unique<FakeRun>(fragment_, &deleted), 1e6), 1);
  EXPECT_EQ(set.AddMCRecord(std::make_unique<FakeRun>(fragment_, &deleted, 0, true), 1e6), 2);
  EXPECT_EQ(set.AddMCRecord(std::make_unique<FakeRun>(fragment_, &deleted), 1e6), -1);
  // Only the refused third object is gone; the two accepted ones live on in the set.
  EXPECT_EQ(deleted, 1);
  EXPECT_EQ(set.AddMCRecord(nullptr, 1e6), -2);
  EXPECT_DOUBLE_EQ(set.WeightSum(), 1.5 + 1);
  EXPECT_DOUBLE_EQ(set.Weight(1), 1);
  // The unit-weight isotope is drawn with weight 1 but still produces its rate.
  EXPECT_DOUBLE_EQ(set.RateSum(), 1.5 + 1.5);
  // The divisor is the rate sum 3, not the weight sum 2.5, so unit weights do not distort the beam
  // per event.
  EXPECT_DOUBLE_EQ(set.BeamPerEvent(), 1e6 / 3);
  EXPECT_EQ(set.GetMCRecord(2), nullptr);
  // Frees the two runs while the counter still exists: it is declared after the set, so the set's
  // own destructor would run too late to count into it.
  set.FreeMCRecords();
  EXPECT_EQ(deleted, 3);
  EXPECT_EQ(set.AllocateMCRecords(0), 0);
  EXPECT_EQ(set.Capacity(), 0);
}

// A zero result 6 makes the only weight 0, and with it the sum. The division then uses 1e-50, so a
// beam of 5 gives 5e50 instead of infinity.
TEST_F(McRecordsTest, AllWeightsZeroUseTheSmallestDivisor) {
  fragment_.SetResult(6, 0);
  McRecordSet set;
  set.AllocateMCRecords(1);
  set.AddMCRecord(std::make_unique<FakeRun>(fragment_, nullptr), 5);
  EXPECT_DOUBLE_EQ(set.BeamPerEvent(), 5 / 1e-50);
}

// A one-fragment run draws its isotope with unit weight; its box shows the transmitted
// rate, efficiency times production rate, not the efficiency.
TEST_F(McRecordsTest, AUnitWeightRunShowsTheTransmittedRate) {
  McRecordSet set;
  set.AllocateMCRecords(1);
  set.AddMCRecord(std::make_unique<FakeRun>(fragment_, nullptr, 0, true), 3e4);
  McCounters counters;
  counters.passed = 842;
  counters.tried = 1000;
  McRates rates;
  rates.summedRate = set.RateSum();
  rates.beamPerEvent = set.BeamPerEvent();
  rates.crossSections = true;
  const std::vector<McStatisticsLine> lines = McStatisticsLines(kPlotMcTransmission, counters, rates);
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[6].text, "1.263e+00");       // 0.842 x 1.5 pps
  EXPECT_EQ(lines[7].text, "Beam: 2.0e+07");  // 3e4 / 1.5 per event x 1000 events
}

TEST_F(McRecordsTest, RecordKindsZeroAndTwoRefreshTheTransmission) {
  for (int kind : {0, 1, 2}) {
    McRecordSet set(kind);
    set.AllocateMCRecords(1);
    auto run = std::make_unique<FakeRun>(fragment_, nullptr);
    // The set takes the ownership below; the raw pointer stays valid for as long as the set lives,
    // to the end of this pass.
    FakeRun* raw = run.get();
    set.AddMCRecord(std::move(run), 1);
    EXPECT_EQ(raw->refreshed, kind == 1 ? 0 : 1) << kind;
  }
}

// The text changes at indexes 0 and 25 and shows them counted from one, hence 1 and 26. A
// successful initialization returns the number of isotopes.
TEST_F(McRecordsTest, ThirtyIsotopesSetThePopupTextAtZeroAndTwentyFive) {
  std::vector<std::string> texts;
  GaugeDisplayMaker old = InstallGaugeDisplayMaker(
      [&](const TMyGauge&) { return std::make_unique<GaugeTexts>(texts); });
  McRecordSet set;
  set.AllocateMCRecords(30);
  for (int i = 0; i < 30; ++i) set.AddMCRecord(std::make_unique<FakeRun>(fragment_, nullptr), 1);
  EXPECT_EQ(set.InitializeMCRecords(), 30);
  // The maker captures the local list by reference, so the old one is put back before the list
  // goes out of scope.
  InstallGaugeDisplayMaker(old);
  EXPECT_EQ(texts, (std::vector<std::string>{"Initialization: 1 from 30", "Initialization: 26 from 30"}));
}

// The return value is the negated position counted from one: the second isotope fails, giving -2.
// The isotope's own code, -5, appears only in the message caption.
TEST_F(McRecordsTest, AFailedIsotopeStopsTheInitializationWithItsIndex) {
  McRecordSet set;
  set.AllocateMCRecords(3);
  set.AddMCRecord(std::make_unique<FakeRun>(fragment_, nullptr), 1);
  set.AddMCRecord(std::make_unique<FakeRun>(fragment_, nullptr, -5), 1);
  EXPECT_EQ(set.InitializeMCRecords(), -2);
  ASSERT_EQ(Channel().Messages().size(), 1u);
  EXPECT_EQ(Channel().Messages()[0].caption, "Error = -5");
}

TEST_F(McRecordsTest, EventsInTurnAndPerIsotopeSums) {
  McRecordSet set;
  set.AllocateMCRecords(2);
  auto a = std::make_unique<FakeRun>(fragment_, nullptr);
  FakeRun* first = a.get();
  set.AddMCRecord(std::move(a), 1);
  set.AddMCRecord(std::make_unique<FakeRun>(fragment_, nullptr), 1);
  // Three draws over two isotopes give 0, 1, 0. Isotope 0 therefore has two tries and a y sum of 2
  // + 2 = 4.
  for (int i = 0; i < 3; ++i) {
    const McEvent e = set.Next();
    EXPECT_EQ(e.isotope, i % 2);
    set.Passed(e, e.first);
  }
  EXPECT_EQ(set.Tried(0), 2);
  EXPECT_EQ(set.Passed(0), 2);
  EXPECT_DOUBLE_EQ(set.SumY(0), 4);
  EXPECT_EQ(set.Tried(1), 1);
  set.SetRayFileGeneration(true);
  EXPECT_TRUE(first->rayFile);
  set.ClearSums();
  EXPECT_EQ(set.Passed(0), 0);
}

TEST_F(McRecordsTest, SpotsOfTheIsotopesWithMoreThanFivePassedPairs) {
  McRecordSet set;
  set.AllocateMCRecords(2);
  set.AddMCRecord(std::make_unique<FakeRun>(fragment_, nullptr), 1);
  set.AddMCRecord(std::make_unique<FakeRun>(fragment_, nullptr), 1);
  // Isotope 0: x 1..6 (mean 3.5, population variance 35/12), y 2 throughout; isotope 1: five pairs only.
  for (int k = 1; k <= 6; ++k) set.Passed({0, {}, {}, 0}, {double(k), 2});
  for (int k = 1; k <= 5; ++k) set.Passed({0, {}, {}, 1}, {double(k), 2});
  const std::vector<PlotPeak> spots = set.PassedSpots();
  ASSERT_EQ(spots.size(), 1u);
  EXPECT_DOUBLE_EQ(spots[0].xMean, 3.5);
  EXPECT_NEAR(spots[0].xSigma, std::sqrt(35.0 / 12), 1e-12);
  EXPECT_DOUBLE_EQ(spots[0].yMean, 2);
  // The tolerance is wider than for x because a root magnifies rounding: a variance off by 1e-15
  // gives a sigma of about 3e-8.
  EXPECT_NEAR(spots[0].ySigma, 0, 1e-7);
  EXPECT_EQ(spots[0].shown, 6);
  ASSERT_NE(spots[0].nucleus, nullptr);
  EXPECT_TRUE(spots[0].nucleus->IsSameNucleus(fragment_));
  // The sixth pair lifts isotope 1 over the limit, so it now yields a spot too.
  set.Passed({0, {}, {}, 1}, {6, 2});
  EXPECT_EQ(set.PassedSpots().size(), 2u);
  set.ClearSums();
  EXPECT_TRUE(set.PassedSpots().empty());
}

// A lower limit of 0 is raised to 0.00001, while a positive one is kept.
TEST(Envelope, StartsAboveZero) {
  EXPECT_DOUBLE_EQ(CreateEnvelope(0, 10, 100)->GetXmin(), 0.00001);
  EXPECT_DOUBLE_EQ(CreateEnvelope(2, 10, 100)->GetXmin(), 2);
}


TEST(RayFile, LinesMatchTheGoldenFile) {
  s_RayFileData s;
  s.fieldCount = 3;
  // The ids are also indexes into the 33 values of a location, so only elements 0, 7 and 29 need
  // filling.
  s.fieldIds = {0, 7, 29};
  s.locationCount = 2;
  s.rayCount = 2;
  s.separator = 1;
  s.allRays = 1;
  s.spatialUnit = 1;
  const RayFileHeader header{"F4", "132Sn50+", "Fission", {"F2", "F4"}};
  double first[33] = {}, second[33] = {};
  first[0] = 1.5, first[7] = 230.25, first[29] = 2.64;
  second[0] = -0.003125, second[7] = 221, second[29] = 2.64;
  const double* reached[] = {first, second};
  // A null entry stands for a location the ray did not reach; its fields are still written, as
  // placeholders, so the columns stay aligned.
  const double* lost[] = {first, nullptr};
  const std::string text = RayFileHeaderText(s, header) + RayFileColumnLine(s) + RayFileDataLine(s, 1, reached) +
                           RayFileDataLine(s, 2, lost);
  EXPECT_EQ(text, testing::ReadSourceFile("plot/tests/golden/rays_all_events.txt"));
  // Without header and event number the column line starts directly with location 01. Separator 0
  // is a tab and 1 a semicolon; spatial unit 1 gives cm and 0 mm.
  s.header = 0;
  s.eventNumberColumn = 0;
  s.separator = 0;
  EXPECT_EQ(RayFileHeaderText(s, header), "");
  EXPECT_EQ(RayFileColumnLine(s), "! 01-X [cm]\t01-Energy [MeV/u]\t01-A/q\t02-X [cm]\t02-Energy [MeV/u]\t02-A/q\n");
  s.spatialUnit = 0;
  EXPECT_EQ(RayFileColumnLine(s), "! 01-X [mm]\t01-Energy [MeV/u]\t01-A/q\t02-X [mm]\t02-Energy [MeV/u]\t02-A/q\n");
}

// Rays that reach both locations (event 1) or only the first (event 2), or
// are lost (code -5, event 3), in turn; the location blocks are mere keys.
class ScriptedRayRun : public FakeRun {
 public:
  ScriptedRayRun(Ccalc& fragment, const BLOCK* first, const BLOCK* second)
      : FakeRun(fragment, nullptr), blocks_{first, second} {
    at_[0].fill(0), at_[1].fill(0);
    at_[0][0] = 1.5, at_[0][7] = 230.25, at_[0][29] = 2.64;
    at_[1][0] = -0.003125, at_[1][7] = 221, at_[1][29] = 2.64;
  }
  McEvent TransportEvent() override {
    // Must be set before the counter advances in the return. Counters 0, 1 and 2 give 2, 1 and 0
    // reached locations, and the third event also gets code -5.
    reached_ = 2 - event_ % 3;
    return {event_++ % 3 == 2 ? -5 : 0, {1, 2}, {}};
  }
  // Compares addresses only and never looks into a block, which is why the test can pass pointers
  // to plain chars.
  const RayQuantities* QuantitiesAt(const BLOCK* block) const override {
    for (int l = 0; l < reached_; ++l)
      if (block == blocks_[l]) return &at_[l];
    return nullptr;
  }

 private:
  const BLOCK* blocks_[2];
  RayQuantities at_[2];
  int event_ = 0;
  int reached_ = 0;
};

std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream s;
  s << file.rdbuf();
  return s.str();
}

// The draw before generation uses up the ray that reaches both locations. With all rays wanted,
// tries 2 and 3 are written and two events suffice. With passed rays only, the loss is left out,
// so a third event is needed and the lines are numbered 1 and 2.
TEST_F(McRecordsTest, TheRunWritesTheRayFileUntilItHasItsRays) {
  const char keys[2] = {};
  const BLOCK* f2 = reinterpret_cast<const BLOCK*>(&keys[0]);
  const BLOCK* f4 = reinterpret_cast<const BLOCK*>(&keys[1]);
  s_RayFileData s;
  s.fieldCount = 3;
  s.fieldIds = {0, 7, 29};
  s.locationCount = 2;
  s.locationBlocks = {const_cast<BLOCK*>(f2), const_cast<BLOCK*>(f4)};
  s.rayCount = 2;
  s.separator = 1;
  s.spatialUnit = 1;
  struct Case {
    int allRays;
    const char* lines;  // the data lines
    long eventsToComplete;
  };
  // The first event is drawn before the generation is on; then all rays are
  // numbered by the tried count, passed ones by the passed count.
  const Case cases[] = {
      {1, "2;1.500000e+00;2.302500e+02;2.640000e+00;--no--;--no--;--no--\n"
          "3;--no--;--no--;--no--;--no--;--no--;--no--\n", 2},
      {0, "1;1.500000e+00;2.302500e+02;2.640000e+00;--no--;--no--;--no--\n"
          "2;1.500000e+00;2.302500e+02;2.640000e+00;-3.125000e-03;2.210000e+02;2.640000e+00\n", 3},
  };
  const std::string path = (testing::RunFolder() / "zefa_rays.txt").string();
  for (const Case& c : cases) {
    s.allRays = c.allRays;
    McRecordSet set;
    set.AllocateMCRecords(1);
    set.AddMCRecord(std::make_unique<ScriptedRayRun>(fragment_, f2, f4), 1);
    McRayFile file(s);
    ASSERT_TRUE(file.Open(path, {"F4", "132Sn50+", "Fission", {"F2", "F4"}}));
    set.SetRayFile(&file);
    long events = 0;
    set.Next();  // generation off: nothing written
    EXPECT_EQ(file.Written(), 0);
    set.SetRayFileGeneration(true);
    // The limit of 10 events ends the loop even if the file never reports that it has its rays.
    while (!set.Finished() && events < 10) {
      const McEvent e = set.Next();
      if (e.code >= 0) set.Passed(e, e.first);
      ++events;
    }
    EXPECT_EQ(events, c.eventsToComplete) << c.allRays;
    EXPECT_FALSE(file.IsOpen());
    const std::string text = ReadFile(path);
    const std::string golden = testing::ReadSourceFile("plot/tests/golden/rays_all_events.txt");
    // The cut keeps the golden text up to the line break before the first data line, so both cases
    // are compared with the same header.
    EXPECT_EQ(text, golden.substr(0, golden.find("\n1;") + 1) + c.lines) << c.allRays;  // the golden header
  }
  std::remove(path.c_str());
}

TEST_F(McRecordsTest, ARayFileThatCannotBeOpenedIsReported) {
  McRayFile file(s_RayFileData{});
  EXPECT_FALSE(file.Open((testing::RunFolder() / "no/such/folder/rays.txt").string(), {}));
  ASSERT_EQ(Channel().Messages().size(), 1u);
  EXPECT_EQ(Channel().Messages()[0].text, "Can't open rays file!");
}

TEST_F(McRecordsTest, TroubleWithTheRayFileKeepsTheOldFileAndIsReported) {
  for (const std::string& trouble : testing::SaveTroubles()) {
    testing::TempFolder folder;
    const std::string path = folder.Write("rays.txt", "old");
    // Messages pile up over the loop, so each trouble is judged by the one message it adds.
    const std::size_t before = Channel().Messages().size();
    bool closed = true;
    {
      // Declared before the file and so destroyed after it: the file's clean-up still runs under
      // the trouble, which ends before the folder is read.
      testing::SaveTrouble during(trouble, folder.Path());
      McRayFile file(s_RayFileData{});
      if (file.Open(path, {"F4", "132Sn50+", "Fission", {"F2", "F4"}})) closed = file.Close();
    }
    EXPECT_FALSE(closed) << trouble;
    ASSERT_EQ(Channel().Messages().size(), before + 1) << trouble;
    const auto& message = Channel().Messages().back();
    EXPECT_TRUE(message.text == "Can't open rays file!" || message.text == "Can't write rays file!") << trouble;
    EXPECT_TRUE(message.caption.starts_with(path + ": ")) << trouble << ": " << message.caption;
    EXPECT_EQ(folder.Read("rays.txt"), "old") << trouble;
    // The listing shows that no half-written file stays beside the old one.
    EXPECT_EQ(folder.Listing(), "rays.txt;") << trouble;
  }
}

// Ten locations with 15 fields make 150 values of 14 characters plus a separator, about 2250
// characters. The line may pass the limit by less than 20, room for one such value, and then ends
// without a line break.
TEST(RayFile, ALineStopsGrowingAtItsLimit) {
  s_RayFileData s;
  s.fieldCount = 15;
  s.locationCount = 10;
  double values[33];
  std::fill(std::begin(values), std::end(values), -1.234567e-300);
  std::vector<const double*> all(10, values);
  const std::string line = RayFileDataLine(s, 7, all);
  EXPECT_GE(line.size(), kRayFileLineLimit);
  EXPECT_LT(line.size(), kRayFileLineLimit + 20);
  EXPECT_NE(line.back(), '\n');
}

}  // namespace
}  // namespace zefa
