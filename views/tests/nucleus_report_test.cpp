/*
 * Checks the text of the nucleus report, in its full and nuclear-data forms, for one nucleus at a
 * time. The tests register calculation entries or fill tables, build a NucleusReport and read its
 * lines back by their beginning and by character column. Each entry of the nucleus has its own
 * column, in the order given by SortedNucleusEntries, so order and values are checked together.
 * Much of the input is reached through globals; a test that points one at a local object clears it
 * again before that object goes.
 */
#include "views/nucleus_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Before the database fixture, whose namespace zefa::testing hides ::testing.
#include "views/tests/report_fixture.h"

#include "engine/isomer_levels.h"
#include "foundation/nuclide_database.h"
#include "foundation/text_format.h"
#include "foundation/tests/database_fixture.h"
#include "foundation/user_cross_sections.h"
#include "settings/databases.h"
#include "settings/global_objects.h"
#include "tools/nucleardata/gamma_detection.h"

namespace zefa {
namespace {

using testing::ReportTest;

std::string TrimRight(std::string text) {
  // For a text of spaces only, the search returns npos, and npos + 1 wraps to 0, so the whole text
  // is erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// The field of a report line at an entry's column (10 characters from 35 + 10 j), trimmed.
std::string Cell(const std::string& line, int j) {
  const std::size_t column = 35 + 10 * j;
  // A line that ends before the column gives an empty cell; substr would throw for a start beyond
  // the end.
  return column < line.size() ? TrimRight(line.substr(column, 10)) : std::string();
}

TEST_F(ReportTest, EntriesRunByStageOneChargeStateThenByMechanism) {
  // Stage 1 first, then stage 2, then the mechanism.
  AddEntry(28, 30, 27, 27, kFusionResidue);
  AddEntry(28, 30, 28, 26, kProjectileFragmentation);
  AddEntry(6, 6, 6, 6, kProjectileFragmentation);  // another nucleus
  AddEntry(28, 30, 28, 25, kFusionResidue);
  AddEntry(28, 30, 28, 26, kFusionResidue);
  // Higher charge states come first, and so do higher mechanisms. Entries 4, 1 and 3 share 28
  // after the first stage; 26 puts 4 and 1 before 3 with its 25, and fusion residue puts 4 before
  // 1. Entry 0 with 27 is last, and entry 2 is left out as another nucleus.
  EXPECT_EQ(SortedNucleusEntries(Celement(28, 30)), (std::vector<int>{4, 1, 3, 0}));

  const NucleusReport report(Celement(28, 30), kFullReport);
  ASSERT_EQ(report.EntryCount(), 4);
  // 35 characters of labels and four columns of ten.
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
TEST_F(ReportTest, TransmissionFactorsPrintAsPercentages) {
  const int column = gTargetBlock->FirstResultColumn();
  // The index doubles as the mechanism number. Since the highest mechanism is printed first, the
  // factors appear in reverse: 2e-6 x 100 = 2e-4 stands in the first column.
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

TEST_F(ReportTest, SeveralEntriesShowTheAllReactionsTotalOnceAtTheTop) {
  // Both entries carry the same total because it belongs to the nucleus. The report must show it
  // once as 1.23e+3, not add the two up.
  AddEntry(28, 30, 28, 28, 0).SetResult(kSlotAllReactionsRate, 1234.5);
  AddEntry(28, 30, 28, 28, 1).SetResult(kSlotAllReactionsRate, 1234.5);
  const std::vector<std::string> lines = NucleusReport(Celement(28, 30), kFullReport).Lines();
  const std::string total = LineOf(lines, "_All reactions total isotope rate");
  EXPECT_EQ(TrimRight(total.substr(35)), "1.23e+3   pps");
  EXPECT_FALSE(Has(lines, "Total: All reactions"));

  ClearResults();
  // With a single entry the total moves from the top line into that entry's column.
  AddEntry(28, 30, 28, 28, 0).SetResult(kSlotAllReactionsRate, 1234.5);
  const std::vector<std::string> single = NucleusReport(Celement(28, 30), kFullReport).Lines();
  EXPECT_FALSE(Has(single, "All reactions total isotope rate"));
  EXPECT_EQ(Cell(LineOf(single, " Total: All reactions"), 0), "1.23e+3");
}

TEST_F(ReportTest, ColumnsEndWithTheFirstFaradayCupsHeading) {
  CreateBlock(kDriftBlock, "Before", nullptr);
  CreateBlock(kFaradayCupBlock, "Cup", nullptr);
  CreateBlock(kDriftBlock, "After", nullptr);
  gCalcBlock->Rebuild();
  AddEntry(28, 30, 28, 28, 0);
  const std::vector<std::string> lines = NucleusReport(Celement(28, 30), kFullReport).Lines();
  const auto separator = std::find_if(lines.begin(), lines.end(),
                                      [](const std::string& line) { return line.rfind("+---", 0) == 0; });
  // The step back to separator - 1 needs a line before it. This also stops the test on an empty
  // report, where begin and end are the same.
  ASSERT_NE(separator, lines.begin());
  EXPECT_EQ(TrimRight(*(separator - 1)), "_Cup");
  EXPECT_TRUE(Has(lines, "_Before"));
  EXPECT_FALSE(Has(lines, "After"));
}

TEST_F(ReportTest, NucleusWithoutEntriesShowsZeroTransmission) {
  Ccalc calc(28, 30);
  calc.ResizeResults();
  calc.SetResult(kSlotIonProductionRate, 5);
  // The global points at the local object only while the report is constructed; Lines() runs after
  // it has been cleared.
  gCalc = &calc;
  const NucleusReport report(Celement(28, 30), kFullReport);
  gCalc = nullptr;
  EXPECT_EQ(report.EntryCount(), 0);
  // Without entries the width still leaves room for one column: 35 + 10.
  EXPECT_EQ(report.ReportWidth(), 45);
  const std::vector<std::string> lines = report.Lines();
  EXPECT_EQ(lines[2], "_Transmission of this isotope is 0!");
  EXPECT_EQ(lines[3], "_Special case: Isotope does not exist!");
  // The rate of 5 set above is not printed for an isotope that does not exist.
  EXPECT_EQ(Cell(LineOf(lines, "_Ion Production Rate"), 0), "0e+0");
}

TEST_F(ReportTest, SpecialCasesFollowTheShowOptions) {
  struct Case {
    int state;
    int showUnbound;
    const char* want;  // "_": no special case, the charge states follow
  } cases[] = {
      {kStateUnbound, 0, "_Special case: Unbound isotope!  See \"isotope show options\"."},
      {kStateUnbound, 1, "_"},
      {kStateStable, 0, "_"},
  };
  // Only an unbound nucleus whose display is switched off gets the special line. The
  // zero-transmission line comes in all three cases, as no entry is registered.
  for (const Case& c : cases) {
    SetNuclideState(Celement(28, 30), c.state);
    gOptions->ShowUnbound = c.showUnbound;
    const std::vector<std::string> lines = NucleusReport(Celement(28, 30), kFullReport).Lines();
    EXPECT_EQ(lines[2], "_Transmission of this isotope is 0!") << c.state;
    EXPECT_EQ(TrimRight(lines[3]), c.want) << c.state << " " << c.showUnbound;
  }
}

TEST_F(ReportTest, NuclearDataReportHasNoChargeStatesColumnsOrTransmission) {
  // The entry is there so that the missing sections are due to the report's mode and not to a lack
  // of results.
  AddEntry(28, 30, 28, 28, 0);
  const std::vector<std::string> lines = NucleusReport(Celement(28, 30), kNuclearDataReport).Lines();
  EXPECT_FALSE(Has(lines, "Q1("));
  EXPECT_FALSE(Has(lines, "Reaction"));
  EXPECT_FALSE(Has(lines, "Total transmission includes blocks"));
  EXPECT_FALSE(Has(lines, "Transmission of this isotope"));
  EXPECT_TRUE(Has(lines, "Q-reaction"));
}

TEST_F(ReportTest, NucleiBeyondTheDatabaseTakeTheComputedMasses) {
  const std::vector<std::string> lines = NucleusReport(Celement(130, 200), kNuclearDataReport).Lines();
  EXPECT_EQ(LineOf(lines, " Information"), " Information for this isotope is absent in the AME2020 database!");
  EXPECT_TRUE(Has(lines, "is used to get masses"));
  EXPECT_EQ(LineOf(lines, " ME ").substr(0, 12), " ME         ");
  // Fields are placed by character position, which a tab would upset.
  for (const std::string& line : lines) EXPECT_EQ(line.find('\t'), std::string::npos) << line;
}

// From the database: the record's fields by column; a nucleus of two decay
// modes without a branching ratio reads 50 % each.
TEST_F(ReportTest, DatabaseRecordGivesTheNuclearData) {
  // Table fields are numbered from 1 and the first is the key, which is passed separately, so
  // field k stands at index k - 2. The key is 1000 Z + N: 28030 for this nucleus.
  std::vector<std::string> fields(kNuclideFieldCount - 1, "*");
  fields[kFieldMassExcess - 2] = "-60.2276";
  fields[kFieldMassExcessError - 2] = "0.0004";
  fields[kFieldHalfLife - 2] = "1.2";
  fields[kFieldHalfLifeUnit - 2] = "ms";
  fields[kFieldHalfLifeError - 2] = "0.1";
  testing::OpenedTable table(gNuclideDatabase, kNuclideFieldCount, 7, {{28030, fields}, {28031, fields}});
  // The database window's record and its unsaved edit stay as they are.
  ASSERT_EQ(d_getrec(table.Dbf(), 2), 0);
  // Record 2 is the neighbour 28031, so the report has to fetch 28030 without leaving the table on
  // it. The half-life below must read 1.2 and not the edited 9.
  ASSERT_EQ(d_putfld(table.Dbf(), kFieldHalfLife, "9"), 0);
  const std::string edit = table.Dbf().record;
  SetNuclideState(Celement(28, 30), 4);  // beta+ and beta-
  const NucleusReport report(Celement(28, 30), kNuclearDataReport);
  ASSERT_TRUE(report.InDatabase());
  const std::vector<std::string> lines = report.Lines();
  EXPECT_EQ(table.Dbf().currentRecord, 2);
  EXPECT_EQ(table.Dbf().record, edit);
  const std::string header = LineOf(lines, "_AME2020 index");
  // In the data lines the value takes 19 characters from column 24, and the error starts at 43.
  EXPECT_EQ(TrimRight(header.substr(24, 19)), "28030");
  const std::string excess = LineOf(lines, " Mass excess, [MeV]");
  EXPECT_EQ(TrimRight(excess.substr(24, 19)), "-60.2276");
  EXPECT_EQ(TrimRight(excess.substr(43, 17)), "0.0004");
  const std::string halfLife = LineOf(lines, " T 1/2");
  EXPECT_EQ(TrimRight(halfLife.substr(24, 19)), "1.2 ms");
  EXPECT_EQ(TrimRight(halfLife.substr(43)), "0.1");
  EXPECT_EQ(TrimRight(LineOf(lines, " Branching").substr(24)), "50%, 50%");
}

TEST_F(ReportTest, UserCrossSectionsOfTheNucleusAreListed) {
  CSfile store;
  // A value for another nucleus is stored first; the line checked below must carry the 1.5 and 0.2
  // of the second call.
  store.SetCrossSection(Celement(6, 6), 1, 0.1, kProjectileFragmentation);
  store.SetCrossSection(Celement(28, 30), 1.5, 0.2, kFusionResidue);
  const std::vector<std::string> without = NucleusReport(Celement(28, 30), kNuclearDataReport).Lines();
  EXPECT_TRUE(Has(without, " No user cross sections were found for this isotope"));
  gUserCrossSections = &store;
  const std::vector<std::string> lines = NucleusReport(Celement(28, 30), kNuclearDataReport).Lines();
  gUserCrossSections = nullptr;
  EXPECT_EQ(TrimRight(LineOf(lines, "+N=")), "+N=1    user cross section : 1.50e+00(2.00e-01)mb for Fusion -> Residual");
  EXPECT_FALSE(Has(lines, "No user cross sections"));
}

TEST_F(ReportTest, IsomerSectionListsTheLinesOfTheRegisteredIsomerEntry) {
  gGammaDetection = s_GammaDetector();
  const testing::OpenedTable isomers(gIsomerDatabase, kIsomerFieldCount, 10,
                                     testing::Records{{178720500, testing::IsomerFields("213.4", "2", "4.0", "81")}});
  AddEntry(72, 106, 72, 72, kProjectileFragmentation).SetResult(kSlotAllReactionsRate, 50);
  // A calculated entry alone does not bring the isomer section; the isomer result has to be
  // registered from it first.
  const std::vector<std::string> unregistered = NucleusReport(Celement(72, 106), kFullReport).Lines();
  EXPECT_FALSE(Has(unregistered, "Isomeric states"));

  ASSERT_EQ(RegisterIsomerResult(*gResults[gLastResultIndex]), 0);
  // The cast relies on the registration having succeeded, which the ASSERT above guarantees. The
  // value is read here because the isomer entries are cleared before the comparison.
  const double detected = static_cast<const Cisomer&>(*gAuxResults[kIsomerResultBase]).TotalDetected();
  const std::vector<std::string> lines = NucleusReport(Celement(72, 106), kFullReport).Lines();
  ClearIsomerEntries();
  EXPECT_GT(detected, 0);
  EXPECT_EQ(LineOf(lines, "+ Isomeric states"),
            Format("+ Isomeric states: gamma/frag=%7.2e   IT=%7.2e/s", detected, 50 * detected));
  const std::string level = LineOf(lines, "   213.4");
  EXPECT_NE(level.find("4.000e+00"), std::string::npos) << level;  // the half-life in microseconds
  EXPECT_NE(level.find("1.6e-02"), std::string::npos) << level;    // 2 % isomers x 81 % gammas
  EXPECT_FALSE(Has(NucleusReport(Celement(28, 30), kFullReport).Lines(), "Isomeric states"));
}

}  // namespace
}  // namespace zefa
