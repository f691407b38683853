/*
 * Checks what one cell of the nuclide chart shows: its role band, colours, label and two value
 * texts. Each test first sets the options, the setting fragment or the stored results that it
 * needs and then calls CellOf, which looks up the entries of the nucleus and passes them to
 * DescribeChartCell. ChartValueText, which turns one result column into text, is also tested
 * directly on a single entry. The options and tables are global, so they must be set before the
 * cell is described.
 */
#include "views/chart_cell.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "foundation/compound.h"
#include "foundation/mechanisms.h"
#include "foundation/number_text.h"
#include "reactions/fusion_compound.h"
#include "settings/chart_display_settings.h"
#include "settings/program_options.h"
#include "views/tests/chart_fixture.h"

namespace zefa {
namespace {

using testing_fixtures::ChartTest;
using testing_fixtures::Fragment;
using testing_fixtures::Store;

// The ranges are narrowed to the one nucleus, and the index is built anew at each call, so entries
// stored just before are found. The temporary index lives until the full expression ends, thus
// through the whole call.
ChartCell CellOf(int Z, int N) { return DescribeChartCell(Z, N, RegistryByNucleus({Z, Z, N, N}).Of(Z, N)); }

class ChartCellTest : public ChartTest {
 protected:
  // The members are already built when this body runs, so the compound can be asked for its Z and
  // N. The state numbers pick the entries in the decay colour tables that the tests compare with.
  ChartCellTest() {
    SetState(50, 82, 3);     // 132Sn
    SetState(20, 28, 1);     // 48Ca
    SetState(compound_->GetZ(), compound_->GetN(), 5);  // the compound of 48Ca on lead
    SetState(30, 70, 15);    // unbound
    SetState(31, 70, 16);    // unknown
  }
  // The compound is destroyed right after this body, so the global pointer to it is cleared first.
  ~ChartCellTest() override { gFusionCompound = nullptr; }

  // The order of these members matters: the compound is made from the lead target and the beam of
  // the base class, and the two numbers below are read from the finished compound.
  Compound lead_{82};
  std::unique_ptr<C_fusion_compound> compound_ = std::make_unique<C_fusion_compound>(beam_, lead_);
  const int fusionZ_ = compound_->GetZ();
  const int fusionN_ = compound_->GetN();
};

// When cell and setting are both 48Ca, two roles hold and the later one, the projectile, wins. The
// compound's cell has the fusion role only while the main mechanism is fusion residue; under
// fragmentation the same cell falls back to the setting fragment.
TEST_F(ChartCellTest, RolesAreTestedSettingThenProjectileThenFusionAndTheLastThatHoldsWins) {
  gFusionCompound = compound_.get();
  ASSERT_EQ(fusionZ_, 102);
  const int fz = fusionZ_;
  const int fn = fusionN_;
  struct Case {
    int Z, N;                // the cell
    int settingZ, settingN;  // the setting fragment
    int mechanism;
    ChartRole role;
  };
  const Case cases[] = {
      {50, 82, 50, 82, kProjectileFragmentation, ChartRole::kSettingFragment},
      {50, 82, 20, 28, kProjectileFragmentation, ChartRole::kNone},
      {20, 28, 50, 82, kProjectileFragmentation, ChartRole::kProjectile},
      {20, 28, 20, 28, kProjectileFragmentation, ChartRole::kProjectile},
      {fz, fn, fz, fn, kFusionResidue, ChartRole::kFusionCompound},
      {fz, fn, fz, fn, kProjectileFragmentation, ChartRole::kSettingFragment},
      {fz, fn, 50, 82, kFusionResidue, ChartRole::kFusionCompound},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "cell " << c.Z << "," << c.N << " setting " << c.settingZ << ","
                                    << c.settingN << " mechanism " << c.mechanism);
    setting_.SetZNQ(c.settingZ, c.settingN, 0);
    gOptions->MainMechanism = c.mechanism;
    const ChartCell cell = CellOf(c.Z, c.N);
    EXPECT_EQ(cell.role, c.role);
    const bool band = c.role != ChartRole::kNone;
    // A role replaces both text colours, with its own background and black letters. Without a role
    // they come from the tables by the state of the nucleus.
    EXPECT_EQ(cell.textBackground, band ? RoleColour(c.role) : gDecayBackgroundColours[cell.state]);
    EXPECT_EQ(cell.textColour, band ? ui::Rgb(0, 0, 0) : gDecayFontColours[cell.state]);
  }
  EXPECT_EQ(RoleColour(ChartRole::kProjectile), ui::Rgb(255, 255, 0));
  EXPECT_EQ(RoleColour(ChartRole::kSettingFragment), ui::Rgb(255, 255, 255));
  EXPECT_EQ(RoleColour(ChartRole::kFusionCompound), ui::Rgb(32, 184, 32));
}

// Each option governs its own state only: showing unknown nuclei does not reveal the unbound one.
// 132Sn is shown with both options off, and a nucleus outside the table stays hidden with both on.
TEST_F(ChartCellTest, UnboundAndUnknownNucleiShowOnlyWhileTheirOptionIsOn) {
  struct Case {
    int Z, N, showUnbound, showUnknown;
    bool shown;
  };
  const Case cases[] = {
      {30, 70, 0, 1, false}, {30, 70, 1, 1, true}, {31, 70, 0, 1, true},
      {31, 70, 0, 0, false}, {50, 82, 0, 0, true}, {40, 40, 1, 1, false},  // 80Zr is not in the table
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.Z << "," << c.N << " unbound " << c.showUnbound << " unknown "
                                    << c.showUnknown);
    gOptions->ShowUnbound = c.showUnbound;
    gOptions->ShowUnknown = c.showUnknown;
    const ChartCell cell = CellOf(c.Z, c.N);
    EXPECT_EQ(cell.shown, c.shown);
    if (c.shown) {
      EXPECT_EQ(cell.background, gDecayBackgroundColours[cell.state]);
    }
  }
}

TEST_F(ChartCellTest, LabelIsMassNumberAndSymbol) {
  EXPECT_EQ(CellOf(50, 82).label, "132Sn");
  EXPECT_EQ(CellOf(20, 28).label, "48Ca");
}

// Builds the expected text with the same trimming as the chart. For 250, "%.2e" gives 2.50e+02,
// which is trimmed to 2.5e+2; the literal check at the end of the next test pins this down.
std::string Tidied(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  std::string tidied = text;
  TrimNumberText(tidied);
  return tidied;
}

// Transmission is a fraction shown times 100: 0.5 gives 50% and 1.0 gives 100%, but 2.5 exceeds
// that and changes to the exponent form. A column of -1, or one equal to the column count, lies
// outside the table and gives an empty text.
TEST(ChartValueTextTest, ColumnsShowTheirFormatPercentagesTimes100AndTheReactionItsName) {
  Ccalc entry(50, 82);
  entry.SetResult(kSlotIonProductionRate, 1.234e5);
  entry.SetMechanism(kFusionResidue);
  entry.SetResult(kSlotEnergyAfterTarget, 123.4);
  struct Case {
    int column;
    double transmission;
    std::string text;
  };
  const Case cases[] = {
      {kSlotTotalTransmission, 0.5, "50%"},
      {kSlotTotalTransmission, 2.5, Tidied("%.2e", 250) + "%"},
      {kSlotTotalTransmission, 1.0, "100%"},
      {kSlotTotalTransmission, 0.00123, "0.123%"},
      {kSlotIonProductionRate, 0, Tidied("%.2e", 1.234e5)},
      {kSlotMechanism, 0, "FusRes"},
      {kSlotEnergyAfterTarget, 0, "123.4"},
      {gCalcBlock->Count(), 0, ""},
      {-1, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "column " << c.column << " transmission " << c.transmission);
    entry.SetResult(kSlotTotalTransmission, c.transmission);
    EXPECT_EQ(ChartValueText(entry, c.column), c.text);
  }
  EXPECT_EQ(Tidied("%.2e", 250) + "%", "2.5e+2%");
}

// The fragmentation entry supplies the values although the fission entry has a far larger rate of
// 9e9: an entry of the main mechanism comes before the largest rate. The other two only raise the
// count and set the mark for other mechanisms. The colour index 3 is the state given to 132Sn in
// the fixture.
TEST_F(ChartCellTest, ValuesComeFromTheEntryOfTheDefaultChargeStatesAndMainMechanism) {
  gOptions->Display1 = kSlotIonProductionRate;
  gOptions->Display2 = kSlotTotalTransmission;
  Store(Fragment(50, 82, kFusionResidue, 7e3, 0.2));
  Store(Fragment(50, 82, kProjectileFragmentation, 5e4, 0.5));
  Store(Fragment(50, 82, kCoulombFission, 9e9, 0.9));
  const ChartCell cell = CellOf(50, 82);
  EXPECT_EQ(cell.resultCount, 3);
  EXPECT_TRUE(cell.valuesShown);
  EXPECT_FALSE(cell.fromLargestRate);
  EXPECT_TRUE(cell.otherMechanism);
  EXPECT_FALSE(cell.otherChargeStates);
  EXPECT_EQ(cell.values[0], Tidied("%.2e", 5e4));
  EXPECT_EQ(cell.values[1], "50%");
  EXPECT_EQ(cell.valueColour, gDecayLabelColours[3]);
}

// With no entry of the main mechanism, the largest rate decides. Two entries tie at 9e4, so the
// expected text holds whichever is taken. Column 9999 does not exist and leaves the second value
// empty.
TEST_F(ChartCellTest, OnlyOtherMechanismsShowTheLargestRateEntryInLightBlue) {
  gOptions->Display1 = kSlotIonProductionRate;
  gOptions->Display2 = 9999;
  Store(Fragment(50, 82, kFusionResidue, 7e3));
  Store(Fragment(50, 82, kCoulombFission, 9e4));
  Store(Fragment(50, 82, kFusionFission, 9e4, 0.1));
  const ChartCell cell = CellOf(50, 82);
  EXPECT_EQ(cell.resultCount, 3);
  EXPECT_TRUE(cell.fromLargestRate);
  EXPECT_EQ(cell.values[0], Tidied("%.2e", 9e4));
  EXPECT_EQ(cell.values[1], "");
  EXPECT_EQ(cell.valueColour, ui::Rgb(128, 128, 255));
}

TEST_F(ChartCellTest, EntriesOfOtherChargeStatesMarkTheCellOnlyInChargeStateMode) {
  Store(Fragment(50, 82, kProjectileFragmentation, 1e3, 0.5, 48));
  // In mode 1 the entry marks the cell and its values arrive by way of the largest rate; in mode 0
  // the same entry leaves the cell without values or mark.
  for (const int mode : {0, 1}) {
    gOptions->ChargeStateMode = mode;
    const ChartCell cell = CellOf(50, 82);
    EXPECT_EQ(cell.otherChargeStates, mode == 1);
    // The fully stripped entry is not the one of the default charge states.
    EXPECT_EQ(cell.valuesShown, mode == 1);
    EXPECT_EQ(cell.fromLargestRate, mode == 1);
  }
}

TEST_F(ChartCellTest, ANucleusWithoutEntriesShowsNoValues) {
  // The registry is not empty here: it holds 48Ca, which must not be counted for 132Sn.
  Store(Fragment(20, 28));
  const ChartCell cell = CellOf(50, 82);
  EXPECT_EQ(cell.resultCount, 0);
  EXPECT_FALSE(cell.valuesShown);
  EXPECT_FALSE(cell.otherMechanism);
}

}  // namespace
}  // namespace zefa
