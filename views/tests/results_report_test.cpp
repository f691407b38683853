#include "views/results_report.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "views/tests/report_fixture.h"

#include "beamline/block_kinds.h"
#include "beamline/dipole_block.h"
#include "beamline/fragment_trace.h"
#include "beamline/line_calculations.h"
#include "beamline/transport_services.h"
#include "engine/engine_transport_services.h"
#include "engine/nucleus_rate.h"
#include "engine/setting_descriptions.h"
#include "engine/setting_statistics.h"
#include "engine/spectrometer_tuning.h"
#include "engine/tests/default_experiment.h"
#include "foundation/projectile.h"
#include "foundation/text_format.h"
#include "settings/global_objects.h"
#include "settings/plot_options.h"
#include "settings/program_paths.h"
#include "settings/secondary_reaction_switch.h"
#include "testing/test_paths.h"

namespace zefa {
namespace {

using testing::DefaultExperiment;
using testing::ReportTest;

// The report without its clock: the date and time of the header change from run to run.
std::string ReportWithoutClock(const std::string& path, int mode) {
  const std::string text = ResultsReportText(path, mode);
  return std::regex_replace(text, std::regex("Date : .*Time : ..:..:.. "), "Date : *    Time : * ");
}

// The first line of the text that starts with `start`.
std::string ReportLineWith(const std::string& text, const std::string& start) {
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (line.compare(0, start.size(), start) == 0) return line;
  return "<none: " + start + ">";
}

// The text against the golden file of views/tests/data; a missing golden is
// written beside it as NAME.new to review.
void ExpectGolden(const std::string& text, const std::string& name) {
  const std::string golden = testing::SourceDir() + "/views/tests/data/" + name;
  std::ifstream in(golden);
  if (!in) {
    std::ofstream(golden + ".new") << text;
    FAIL() << "no golden report; written " << golden << ".new to review";
  }
  std::stringstream want;
  want << in.rdbuf();
  EXPECT_EQ(text, want.str());
}

TEST(ReportNumbers, PrecisionAndDecimalsFollowTheSize) {
  const struct {
    double percent;
    int precision;
  } precisions[] = {{100, 0}, {0, 0}, {99.97, 1}, {99.95, 1}, {99.9, 2}, {45.678, 2}, {10, 2}, {3.21, 3}};
  for (const auto& c : precisions) EXPECT_EQ(ReportPrecision(c.percent), c.precision) << c.percent;

  const struct {
    double v;
    int width, decimals;
  } fits[] = {{0, 7, 0}, {-3, 7, 0}, {0.5, 7, 5}, {12.3, 7, 4}, {123456, 7, 0}, {1234567, 7, 0}, {99.9, 5, 2}};
  for (const auto& c : fits) EXPECT_EQ(FitDecimals(c.v, c.width), c.decimals) << c.v;
}

TEST(ReportNumbers, AngleGoesToItsColumnOrBehindALongLine) {
  std::string shortLine = "abc\n";
  AppendAngle(shortLine, 1.5, 8);
  EXPECT_EQ(shortLine, "abc     angle=1.50 mrad\n");
  std::string longLine = "abcdefghij\n";
  AppendAngle(longLine, -2, 4);
  EXPECT_EQ(longLine, "abcdefghij angle=-2.00 mrad\n");
}

// Traces that answer values made from the nucleus and the asked block, so
// every cell of the energy tables can be told apart.
class FixedTrace : public InterimTransportServices {
 public:
  void TraceFragment(FragmentTrace& t) override {
    const double a = t.nucleus->GetA();
    if (t.detectors.tofStop != nullptr) {
      t.tof = 100 + a;
      t.tofSigma = 0.25;
      t.flightTime = 200 + a;
    }
    if (t.detectors.referenceBlock != nullptr) {
      t.refEnergy = t.inEnergy - t.detectors.referenceBlock->Ordinal();
      t.refEnergySigma = 0.123;
    }
    if (t.detectors.dEDetector != nullptr) {
      t.dE = 10 * a;
      t.dESigma = 1.5;
    }
  }
};

class ResultsReportTest : public ReportTest {
 protected:
  void SetUp() override {
    ReportTest::SetUp();
    gProjectile = &beam_;
    gSettingNucleus = &setting_;
    savedServices_ = InstallTransportServices(std::make_unique<FixedTrace>());
    savedPlotOptions_ = gPlotOptions;
    gPlotOptions = &plotOptions_;
    savedSecondary_ = gUseSecondaryReactions;
    gUseSecondaryReactions = 0;
    gOptions->ChargeStateMode = 0;
    gConfigurationFileName = "line.zcfg";
    gOptionsFileName = "default.zopt";
    savedTitle_ = gPaths[kExperimentTitlePath];
    gPaths[kExperimentTitlePath] = "Test run";
    gTargetBlock->Material().SetThickness(100, kMgPerCm2);
    gStripperBlock->Material().SetThickness(0, kMicron);
  }
  void TearDown() override {
    InstallTransportServices(std::move(savedServices_));
    gPlotOptions = savedPlotOptions_;
    gUseSecondaryReactions = savedSecondary_;
    gPaths[kExperimentTitlePath] = savedTitle_;
    gProjectile = nullptr;
    gSettingNucleus = nullptr;
    ReportTest::TearDown();
  }
  // A registry entry with rate, transmissions (target and stripper) and energies.
  static Ccalc& AddResult(int Z, int N, int q, int mechanism, double rate, double target = 1) {
    Ccalc& e = AddEntry(Z, N, q, q, mechanism);
    e.SetResult(kSlotIonProductionRate, rate);
    e.SetResult(kSlotAllReactionsRate, 2 * rate);
    e.SetResult(kSlotTargetCrossSection, 0.5);
    e.SetResult(kSlotTotalTransmission, 0.25);
    e.SetResult(kSlotEnergyAfterTarget, 50);
    e.SetResult(kSlotEnergyDeviation, 0.5);
    e.SetResult(gTargetBlock->FirstResultColumn(), target);
    e.SetResult(gTargetBlock->FirstResultColumn() + 6, 0.8);
    e.SetResult(gStripperBlock->FirstResultColumn(), 1);
    return e;
  }
  // A line of detector D1 and drift behind the stripper, results resized.
  void AddDetectorLine() {
    auto* detector = static_cast<BLOCK_M*>(Add(kMaterialBlock, "Det"));
    detector->Material().SetThickness(50, kMicron);
    AddDrift(2);
    gCalcBlock->Rebuild();
  }
  static std::string Report(int mode) { return ReportWithoutClock("/home/user/data/run.zpp", mode); }
  static int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
  }

  Cproj beam_{16, 20, 16, 140, 100, kPnA};
  Creglage setting_{14, 18};
  std::unique_ptr<TransportServices> savedServices_;
  PlotOptions plotOptions_;
  PlotOptions* savedPlotOptions_ = nullptr;
  int savedSecondary_ = 0;
  std::string savedTitle_;
};

TEST_F(ResultsReportTest, EmptyRegistryWritesHeaderAndAlmostOnly) {
  gResultRateSum = 0.012;
  const std::string text = Report(kReportTransmissionAndEnergies);
  EXPECT_TRUE(text.starts_with("                    ZEFA++ calculations     Version 11.2.122\n\n  File : /home/user/data/run.zpp \n"));
  EXPECT_TRUE(text.ends_with(std::string(91, '=') + "\n\n\n                    ALMOST : 0.012   pps\n"));
  EXPECT_EQ(text.find("Transmission and Rate"), std::string::npos);
  EXPECT_EQ(Report(kReportByReaction), "\n                    ALMOST : 0.012   pps\n");
  gResultRateSum = 0;
}

TEST_F(ResultsReportTest, ChargeStateOptionAddsStageColumnsAndASumRowPerNucleus) {
  gOptions->ChargeStateMode = 1;
  AddDetectorLine();
  gPlotOptions->tofStart = "T1";
  gPlotOptions->tofStop = "M1";
  AddResult(16, 18, 15, kProjectileFragmentation, 1);
  AddResult(16, 18, 16, kProjectileFragmentation, 2);
  AddResult(14, 18, 14, kProjectileFragmentation, 3);
  const std::string text = Report(kReportTransmissionAndEnergies);
  // Two stages: two heads in each of the four tables; the target's row of 100 % in the stage columns.
  EXPECT_EQ(Count(text, "Q1 |Q2 |"), 4);
  EXPECT_EQ(ReportLineWith(text, "| 34S | 34| 16|---|"), "| 34S | 34| 16|---|-- Sum|2.00e+00|--------|--------|-----|-----|-----|-----|--------|");
  EXPECT_EQ(Count(text, "-- Sum|"), 2);  // the last nucleus included
  // Sorted: higher Z first, then the higher charge state.
  EXPECT_LT(text.find("| 34S | 34| 16| 16| 16|FA|"), text.find("| 34S | 34| 16| 15| 15|FA|"));
  EXPECT_LT(text.find("| 34S |"), text.find("| 32Si|"));
  EXPECT_NE(text.find("| 32Si| 32| 14|---|-- Sum|6.00e+00|"), std::string::npos);
  EXPECT_EQ(gResults[0]->GetChargeState(0), 16);  // the registry stays sorted
}

TEST_F(ResultsReportTest, TargetCellsShowFullTransmissionAndTheUnitCoefficient) {
  gUseSecondaryReactions = 1;
  Ccalc& e = AddResult(16, 18, 16, kProjectileFragmentation, 1);
  e.SetResult(gTargetBlock->FirstResultColumn() + 8, 1.004);
  const std::string row = ReportLineWith(Report(kReportTransmission), "| 34S |");
  // The target's 100 % divided by the coefficient; the stripper's 100 % whole.
  EXPECT_NE(row.find("|       1|99.60| 100 |"), std::string::npos) << row;
  e.SetResult(gTargetBlock->FirstResultColumn() + 8, 2);
  e.SetResult(gTargetBlock->FirstResultColumn(), 0.9);  // 90 % / 2
  const std::string halved = ReportLineWith(Report(kReportTransmission), "| 34S |");
  EXPECT_NE(halved.find("|2.00e+00|45.00|"), std::string::npos) << halved;
}

// An entry calculated before the detector line was added has no columns of its
// blocks: its total holds no loss there, and the report reads them as the
// transmission statistics do.
TEST_F(ResultsReportTest, BlocksWithoutColumnsOfTheEntryTransmitWhollyAsInTheStatistics) {
  AddResult(16, 18, 16, kProjectileFragmentation, 1, 0.5);
  AddDetectorLine();
  const std::string row = ReportLineWith(Report(kReportTransmission), "| 34S |");
  EXPECT_NE(row.find("|50.00| 100 | 100 | 100 |"), std::string::npos) << row;
  for (BLOCK* b = gStripperBlock->NextEnabled(); b != nullptr; b = b->NextEnabled())
    EXPECT_EQ(FactorsOf(*gResults[0], *b).total, 1) << b->GetLabel();
}

TEST_F(ResultsReportTest, UndefinedTimeOfFlightBlocksEndTheReport) {
  AddResult(16, 18, 16, kProjectileFragmentation, 1);
  gPlotOptions->tofStart = "T1";
  gPlotOptions->tofStop = "M3";
  const std::string text = Report(kReportTransmissionAndEnergies);
  EXPECT_NE(text.find("Transmission and Rate calculations"), std::string::npos);
  EXPECT_TRUE(text.ends_with("\n  Start of TOF  or   Stop of TOF  is not defined!!!!")) << text;
}

TEST_F(ResultsReportTest, SummaryByReactionGroupsNucleusAndFirstChargeState) {
  AddResult(16, 18, 16, kProjectileFragmentation, 4);
  EXPECT_EQ(Report(kReportByReaction),
            " A \t Z \t Q \tRate,pps\t Trans,%\t CS, mb \tq-trans,%\n"
            " 34\t 16\t 16\t4.00e+00\t2.50e+01\t5.00e-01\t8.00e+01\n");
  AddResult(16, 18, 16, kFusionResidue, 2);
  AddResult(16, 18, 15, kFusionResidue, 1);
  const std::string text = Report(kReportByReaction);
  EXPECT_EQ(Count(text, "\n"), 3);
  EXPECT_NE(text.find(" 34\t 16\t 16\t6.00e+00\t2.50e+01\t1.00e+00\t8.00e+01\n"), std::string::npos) << text;
}

// The whole report of a small line and registry, as reviewed once.
TEST_F(ResultsReportTest, GoldenReport) {
  AddDetectorLine();
  gPlotOptions->tofStart = "T1";
  gPlotOptions->tofStop = "M1";
  gPlotOptions->acquisitionStart = 1;
  AddResult(16, 18, 16, kProjectileFragmentation, 1.5e3, 0.9997);
  AddResult(15, 17, 15, kProjectileFragmentation, 12, 0.45678);
  ExpectGolden(Report(kReportTransmissionAndEnergies), "results_report.golden");
  // Without a database half-life the column stays empty (the test tables have none).
  EXPECT_TRUE(ReportLineWith(Report(kReportTransmission), "| 34S |").ends_with("|        |"));
}

// The default experiment tuned for its setting fragment 42S, whose rate is
// then calculated: the one entry of the registry.
class DefaultExperimentReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(TuneDipolesForSettingNucleus(), 1);
    gSelectedNucleus->Assign(*gSettingNucleus);
    CalculateNucleusRate(1);
    ASSERT_EQ(gLastResultIndex, 0);
  }
  void TearDown() override { ClearResults(); }

  DefaultExperiment experiment_{0};
};

TEST_F(DefaultExperimentReportTest, GoldenReport) {
  ExpectGolden(ReportWithoutClock("/home/user/data/default.zpp", kReportTransmissionAndEnergies), "default_experiment_report.golden");
}

// The figures the report shares with the block dialogs, the setup panel, the
// identification plot's notes and the transmission statistics.
TEST_F(DefaultExperimentReportTest, FiguresAreThoseOfTheBlocksAndTheLine) {
  const std::string text = ReportWithoutClock("/home/user/data/default.zpp", kReportTransmission);

  int dipoles = 0;
  for (BLOCK* b = gStripperBlock->NextEnabled(); b != nullptr; b = b->NextEnabled()) {
    if (b->GetKind() != kDipoleBlock) continue;
    auto* dipole = static_cast<BLOCK_D*>(b);
    const std::string row = ReportLineWith(text, "| Dipole           | " + dipole->GetLabel());
    EXPECT_NE(row.find(Format("Brho=%.4f Tm   (B=%.4f T)", dipole->MainField(), dipole->MainField() / dipole->Radius())),
              std::string::npos)
        << row;
    ++dipoles;
  }
  EXPECT_EQ(dipoles, 2);

  // The slits limit the line's acceptance; the plot notes print the same figure.
  const std::string acceptance = Format("%.2f", MomentumAcceptance());
  EXPECT_NE(acceptance, "100.00");
  EXPECT_NE(text.find("Momentum Acceptance dp/p=" + acceptance + "% \n"), std::string::npos);
  EXPECT_TRUE(SettingsSummaryText(1, false).starts_with("dp/p=" + acceptance + "% "));

  // The block cells multiply to the statistics' transmission after the last block.
  std::istringstream cells(ReportLineWith(text, "| 42S |"));
  std::vector<std::string> fields;
  for (std::string field; std::getline(cells, field, '|');) fields.push_back(field);
  int blocks = 0;
  for (BLOCK* b = gTargetBlock; b != nullptr; b = b->NextEnabled()) ++blocks;
  ASSERT_EQ(fields.size(), 8u + blocks + 1);
  double product = 1;
  for (int i = 0; i < blocks; ++i) product *= std::stod(fields[8 + i]) / 100;
  int lastBlock = -1;
  while (StatisticsBlock(lastBlock + 1) != nullptr) ++lastBlock;
  const double transmitted = FactorsAfter(*gResults[0], lastBlock).total;
  EXPECT_GT(transmitted, 0.5);
  EXPECT_NEAR(product, transmitted, 1e-3);
}

}  // namespace
}  // namespace zefa
