#include "views/nucleus_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "beamline/tests/line_fixture.h"
#include "engine/result_registry.h"
#include "foundation/chart_tables.h"
#include "foundation/mechanisms.h"
#include "foundation/nuclide_database.h"
#include "foundation/tests/database_fixture.h"
#include "settings/databases.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"

namespace zefa {
namespace {

std::string TrimRight(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// The field of a report line at an entry's column (10 characters from 35 + 10 j), trimmed.
std::string Cell(const std::string& line, int j) {
  const std::size_t column = 35 + 10 * j;
  return column < line.size() ? TrimRight(line.substr(column, 10)) : std::string();
}

class NucleusReportTest : public LineTest {
 protected:
  void SetUp() override {
    LineTest::SetUp();
    saved_ = *gOptions;
    gOptions->ChargeStateElectrons = {0, 0};
    gCalcBlock->Rebuild();
    AllocateChartTables();
  }
  void TearDown() override {
    ClearResults();
    *gOptions = saved_;
    gActiveMechanisms = 0;
    LineTest::TearDown();
  }
  // A registry entry of the nucleus with charge states q1, q2 and a mechanism.
  static Ccalc& AddEntry(int Z, int N, int q1, int q2, int mechanism) {
    auto entry = std::make_unique<Ccalc>(Z, N);
    entry->ResizeResults();
    entry->ResizeChargeStates();
    entry->SetChargeState(0, q1);
    entry->SetChargeState(1, q2);
    entry->SetMechanism(mechanism);
    gResults[++gLastResultIndex] = std::move(entry);
    return *gResults[gLastResultIndex];
  }
  // The line starting with the text (after its prefix when asked).
  static std::string LineOf(const std::vector<std::string>& lines, const std::string& start) {
    for (const std::string& line : lines)
      if (line.compare(0, start.size(), start) == 0) return line;
    return "<none: " + start + ">";
  }
  static bool Has(const std::vector<std::string>& lines, const std::string& text) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return line.find(text) != std::string::npos; });
  }

 private:
  ProgramOptions saved_;
};

TEST_F(NucleusReportTest, EntriesRunByStageOneChargeStateThenByMechanism) {
  // Stage 1 first, then stage 2, then the mechanism.
  AddEntry(28, 30, 27, 27, kFusionResidue);
  AddEntry(28, 30, 28, 26, kProjectileFragmentation);
  AddEntry(6, 6, 6, 6, kProjectileFragmentation);  // another nucleus
  AddEntry(28, 30, 28, 25, kFusionResidue);
  AddEntry(28, 30, 28, 26, kFusionResidue);
  EXPECT_EQ(SortedNucleusEntries(Celement(28, 30)), (std::vector<int>{4, 1, 3, 0}));

  const NucleusReport report(Celement(28, 30), kFullReport);
  ASSERT_EQ(report.EntryCount(), 4);
  EXPECT_EQ(report.ReportWidth(), 75);
  EXPECT_EQ(report.BufferWidth(), 100);
  const std::vector<std::string> lines = report.Lines();
  const std::string q1 = LineOf(lines, "   Q1(");
  const std::string reaction = LineOf(lines, " Reaction");
  const std::vector<std::string> wantQ1 = {"28", "28", "28", "27"};
  const std::vector<std::string> wantReaction = {"FusRes", "ProjFrag", "FusRes", "FusRes"};
  for (int j = 0; j < 4; ++j) {
    EXPECT_EQ(Cell(q1, j), wantQ1[j]) << j;
    EXPECT_EQ(Cell(reaction, j), wantReaction[j]) << j;
  }
  EXPECT_EQ(q1.substr(0, 16), "   Q1(target)   ");  // no field element, no stripper thickness
}

// Percentages: 1 prints 100, 0.005 prints 0.5, 2e-6 in the exponent form.
TEST_F(NucleusReportTest, TransmissionFactorsPrintAsPercentages) {
  const int column = gTargetBlock->FirstResultColumn();
  const double factors[] = {1, 0.005, 2e-6};
  for (int mechanism = 0; mechanism < 3; ++mechanism)
    AddEntry(28, 30, 28, 28, mechanism).SetResult(column, factors[mechanism]);
  const std::vector<std::string> lines = NucleusReport(Celement(28, 30), kFullReport).Lines();
  const std::string target = LineOf(lines, "_Target");
  EXPECT_EQ(target.substr(24, 3), "(%)");
  EXPECT_EQ(Cell(target, 0), "2e-4");  // the highest mechanism first
  EXPECT_EQ(Cell(target, 1), "0.5");
  EXPECT_EQ(Cell(target, 2), "100");
}

TEST_F(NucleusReportTest, SeveralEntriesShowTheAllReactionsTotalOnceAtTheTop) {
  AddEntry(28, 30, 28, 28, 0).SetResult(kSlotAllReactionsRate, 1234.5);
  AddEntry(28, 30, 28, 28, 1).SetResult(kSlotAllReactionsRate, 1234.5);
  const std::vector<std::string> lines = NucleusReport(Celement(28, 30), kFullReport).Lines();
  const std::string total = LineOf(lines, "_All reactions total isotope rate");
  EXPECT_EQ(TrimRight(total.substr(35)), "1.23e+3   pps");
  EXPECT_FALSE(Has(lines, "Total: All reactions"));

  ClearResults();
  AddEntry(28, 30, 28, 28, 0).SetResult(kSlotAllReactionsRate, 1234.5);
  const std::vector<std::string> single = NucleusReport(Celement(28, 30), kFullReport).Lines();
  EXPECT_FALSE(Has(single, "All reactions total isotope rate"));
  EXPECT_EQ(Cell(LineOf(single, " Total: All reactions"), 0), "1.23e+3");
}

TEST_F(NucleusReportTest, ColumnsEndWithTheFirstFaradayCupsHeading) {
  CreateBlock(kDriftBlock, "Before", nullptr);
  CreateBlock(kFaradayCupBlock, "Cup", nullptr);
  CreateBlock(kDriftBlock, "After", nullptr);
  gCalcBlock->Rebuild();
  AddEntry(28, 30, 28, 28, 0);
  const std::vector<std::string> lines = NucleusReport(Celement(28, 30), kFullReport).Lines();
  const auto separator = std::find_if(lines.begin(), lines.end(),
                                      [](const std::string& line) { return line.rfind("+---", 0) == 0; });
  ASSERT_NE(separator, lines.begin());
  EXPECT_EQ(TrimRight(*(separator - 1)), "_Cup");
  EXPECT_TRUE(Has(lines, "_Before"));
  EXPECT_FALSE(Has(lines, "After"));
}

TEST_F(NucleusReportTest, NucleusWithoutEntriesShowsZeroTransmission) {
  Ccalc calc(28, 30);
  calc.ResizeResults();
  calc.SetResult(kSlotIonProductionRate, 5);
  gCalc = &calc;
  const NucleusReport report(Celement(28, 30), kFullReport);
  gCalc = nullptr;
  EXPECT_EQ(report.EntryCount(), 0);
  EXPECT_EQ(report.ReportWidth(), 45);
  const std::vector<std::string> lines = report.Lines();
  EXPECT_EQ(lines[2], "_Transmission of this isotope is 0!");
  EXPECT_EQ(lines[3], "_Special case: Isotope does not exist!");
  EXPECT_EQ(Cell(LineOf(lines, "_Ion Production Rate"), 0), "0e+0");
}

TEST_F(NucleusReportTest, SpecialCasesFollowTheShowOptions) {
  struct Case {
    int state;
    int showUnbound;
    const char* want;  // "_": no special case, the charge states follow
  } cases[] = {
      {kStateUnbound, 0, "_Special case: Unbound isotope!  See \"isotope show options\"."},
      {kStateUnbound, 1, "_"},
      {kStateStable, 0, "_"},
  };
  for (const Case& c : cases) {
    SetNuclideState(Celement(28, 30), c.state);
    gOptions->ShowUnbound = c.showUnbound;
    const std::vector<std::string> lines = NucleusReport(Celement(28, 30), kFullReport).Lines();
    EXPECT_EQ(lines[2], "_Transmission of this isotope is 0!") << c.state;
    EXPECT_EQ(TrimRight(lines[3]), c.want) << c.state << " " << c.showUnbound;
  }
}

TEST_F(NucleusReportTest, NuclearDataReportHasNoChargeStatesColumnsOrTransmission) {
  AddEntry(28, 30, 28, 28, 0);
  const std::vector<std::string> lines = NucleusReport(Celement(28, 30), kNuclearDataReport).Lines();
  EXPECT_FALSE(Has(lines, "Q1("));
  EXPECT_FALSE(Has(lines, "Reaction"));
  EXPECT_FALSE(Has(lines, "Total transmission includes blocks"));
  EXPECT_FALSE(Has(lines, "Transmission of this isotope"));
  EXPECT_TRUE(Has(lines, "Q-reaction"));
}

TEST_F(NucleusReportTest, NucleiBeyondTheDatabaseTakeTheComputedMasses) {
  const std::vector<std::string> lines = NucleusReport(Celement(130, 200), kNuclearDataReport).Lines();
  EXPECT_EQ(LineOf(lines, " Information"), " Information for this isotope is absent in the AME2020 database!");
  EXPECT_TRUE(Has(lines, "is used to get masses"));
  EXPECT_EQ(LineOf(lines, " ME ").substr(0, 12), " ME         ");
  for (const std::string& line : lines) EXPECT_EQ(line.find('\t'), std::string::npos) << line;
}

// From the database: the record's fields by column; a nucleus of two decay
// modes without a branching ratio reads 50 % each.
TEST_F(NucleusReportTest, DatabaseRecordGivesTheNuclearData) {
  std::vector<std::string> fields(kNuclideFieldCount - 1, "*");
  fields[kFieldMassExcess - 2] = "-60.2276";
  fields[kFieldMassExcessError - 2] = "0.0004";
  fields[kFieldHalfLife - 2] = "1.2";
  fields[kFieldHalfLifeUnit - 2] = "ms";
  fields[kFieldHalfLifeError - 2] = "0.1";
  testing::OpenedTable table(gNuclideDatabase, kNuclideFieldCount, 7, {{28030, fields}});
  SetNuclideState(Celement(28, 30), 4);  // beta+ and beta-
  const NucleusReport report(Celement(28, 30), kNuclearDataReport);
  ASSERT_TRUE(report.InDatabase());
  const std::vector<std::string> lines = report.Lines();
  const std::string header = LineOf(lines, "_AME2020 index");
  EXPECT_EQ(TrimRight(header.substr(24, 19)), "28030");
  const std::string excess = LineOf(lines, " Mass excess, [MeV]");
  EXPECT_EQ(TrimRight(excess.substr(24, 19)), "-60.2276");
  EXPECT_EQ(TrimRight(excess.substr(43, 17)), "0.0004");
  const std::string halfLife = LineOf(lines, " T 1/2");
  EXPECT_EQ(TrimRight(halfLife.substr(24, 19)), "1.2 ms");
  EXPECT_EQ(TrimRight(halfLife.substr(43)), "0.1");
  EXPECT_EQ(TrimRight(LineOf(lines, " Branching").substr(24)), "50%, 50%");
}

}  // namespace
}  // namespace zefa
