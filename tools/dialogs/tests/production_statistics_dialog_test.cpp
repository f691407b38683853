// Statistics of fragment production in matter: the secondary targets offered,
// the figures with Escape at the first check, the E & X matrix button's
// conditions and the link reports opened from the dialog.

#include "tools/dialogs/production_statistics_dialog.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>

#include "beamline/tests/line_fixture.h"
#include "foundation/charge_state_setting.h"
#include "foundation/mechanisms.h"
#include "foundation/scoped_value.h"
#include "platform/system/user_channel.h"
#include "settings/global_objects.h"
#include "settings/production_lists.h"
#include "settings/program_paths.h"
#include "settings/secondary_target_options.h"
#include "testing/gui_harness.h"
#include "testing/temp_folder.h"
#include "views/list_win.h"

namespace zefa::ui {
namespace {

using testing::LineTest;
using testing_support::ClickControl;

// Fills the lists of the first target with two parents and two daughters. Both daughters come from
// 40Ar, while the other parent has no links, so totals over all parents differ from totals over
// linked ones.
class ProductionStatisticsTest : public LineTest {
 protected:
  void SetUp() override {
    LineTest::SetUp();
    P2calc& argon = gP2calcLists[0].Add(P2calc(Creglage(18, 22), kProjectileFragmentation, 1));
    argon.rate = 1e6;
    // Set by hand to agree with the two points added below, one in each daughter.
    argon.links = 2;
    P2calc& idle = gP2calcLists[0].Add(P2calc(Creglage(17, 21), kProjectileFragmentation, 1));
    idle.rate = 5e5;
    gD2calcLists[0].Add(D2calc(16, 20)).AddPoint(P2D(&argon, 300, 55, 1, 2.5));
    gD2calcLists[0].Add(D2calc(15, 19)).AddPoint(P2D(&argon, 40, 52, 2, 0.75));
    gSettingNucleus = &setting_;
    // The installed pointer owns the channel from here on; channel_ is only a way to reach it and
    // must not be used after TearDown puts the previous channel back.
    previousChannel_ = InstallUserChannel(std::unique_ptr<UserChannel>(channel_));
  }
  void TearDown() override {
    InstallUserChannel(std::move(previousChannel_));
    gSettingNucleus = nullptr;
    // Daughters go first, because their points were built from the address of a parent.
    gD2calcLists[0].Clear();
    gP2calcLists[0].Clear();
    LineTest::TearDown();
  }
  // Appends the given number of 10 mg/cm2 material layers, each marked as a production target. The
  // cast relies on Add returning this block type for kMaterialBlock.
  static void AddProductionTargets(int count) {
    for (int i = 0; i < count; ++i) {
      auto* layer = static_cast<BLOCK_Compound_CS*>(Add(kMaterialBlock));
      layer->SetThickness(10, kMgPerCm2);
      layer->SetProductionTarget(true);
    }
  }

  Creglage setting_{18, 22};
  RecordingUserChannel* channel_ = new RecordingUserChannel;
  std::unique_ptr<UserChannel> previousChannel_;
};

TEST_F(ProductionStatisticsTest, OffersTheFirstThreeSecondaryTargets) {
  struct Case {
    int blocks;
    int entries;
  };
  // One target gives one entry and a disabled combo; five give only three entries. The loop below
  // strips the line back to the stripper before each case, and it ends only because deleting the
  // last block moves gLastBlock back.
  for (const Case c : {Case{1, 1}, Case{5, 3}}) {
    while (gLastBlock != gStripperBlock) delete gLastBlock;
    AddProductionTargets(c.blocks);
    TSecTarStatDlg dialog(nullptr);
    dialog.show();
    const auto* combo = dialog.Control<QComboBox>(kProductionTargetCombo);
    EXPECT_EQ(combo->count(), c.entries);
    EXPECT_EQ(combo->isEnabled(), c.entries > 1);
  }
}

TEST_F(ProductionStatisticsTest, FiguresAndEscapeAtTheFirstCheck) {
  AddProductionTargets(2);
  {
    TSecTarStatDlg dialog(nullptr);
    dialog.show();
    EXPECT_EQ(dialog.Text(kProductionParents), "2");
    // 1e6 + 5e5 over both parents; the linked figure below leaves out the idle one and stays at
    // 1e6.
    EXPECT_EQ(dialog.Text(kProductionParentIntensity), "1.50e+06");
    EXPECT_EQ(dialog.Text(kProductionLinkedParentIntensity), "1.00e+06");
    EXPECT_EQ(dialog.Text(kProductionDaughters), "2");
    EXPECT_EQ(dialog.Text(kProductionLinks), "2");
    EXPECT_EQ(dialog.Text(kProductionFragment), "40Ar");
    EXPECT_EQ(dialog.Text(kProductionFragmentLinks), "2");
    testing_support::SaveRenderings(dialog, "production_statistics");
  }
  // Queued before the dialog is built, so that the first check for Escape meets it. The dialog
  // above is already gone and cannot use it up.
  channel_->QueueEscapes(1);
  TSecTarStatDlg dialog(nullptr);
  dialog.show();
  for (int id : {kProductionLinkedParentIntensity, kProductionDaughters, kProductionLinks})
    EXPECT_EQ(dialog.Text(id), "break!") << id;
  // The daughters' rates are still summed in full, 300 + 40, although the link figures were broken
  // off.
  EXPECT_EQ(dialog.Text(kProductionDaughterIntensity), "3.40e+02");
  EXPECT_EQ(dialog.LinkCount(), 0);
}

TEST_F(ProductionStatisticsTest, MatrixNeedsDaughterModeAndTheDispersionMethod) {
  AddProductionTargets(1);
  // 36S is one of the daughters but not a parent, so the starting parent mode finds no links for
  // it.
  setting_.SetNucleus(Celement(16, 20, -1, true));
  // Restores the method at the end of the test, which also covers the plain assignment further
  // down.
  ScopedValue<int> method(gSecondaryTargetOptions.method, kGaussianMethod);
  TSecTarStatDlg dialog(nullptr);
  dialog.show();
  EXPECT_FALSE(dialog.Control<QWidget>(kProductionShowLinks)->isEnabled());  // 36S made nothing
  ClickControl(dialog, kProductionDaughterMode);
  EXPECT_EQ(dialog.Text(kProductionFragmentLinksLabel), "Number of parents:");
  EXPECT_EQ(dialog.Text(kProductionFragmentLinks), "1");
  EXPECT_TRUE(dialog.Control<QWidget>(kProductionShowLinks)->isEnabled());
  // Daughter mode and an existing link are not enough: under the Gaussian method the matrix stays
  // off.
  EXPECT_FALSE(dialog.Control<QWidget>(kProductionMatrix)->isEnabled());
  gSecondaryTargetOptions.method = kDispersionMethod;
  // The method was changed outside the dialog, so the mode is switched away and back to have the
  // buttons set again.
  ClickControl(dialog, kProductionParentMode);
  ClickControl(dialog, kProductionDaughterMode);
  EXPECT_TRUE(dialog.Control<QWidget>(kProductionMatrix)->isEnabled());
}

TEST_F(ProductionStatisticsTest, ReportsOpenFromTheResultsFolder) {
  AddProductionTargets(1);
  zefa::testing::TempFolder results;
  // Declared after the temporary folder and so destroyed before it: the global path never names a
  // folder that is already removed.
  ScopedValue<std::string> folder(gFitResultsFolder, results.Path());
  TSecTarStatDlg dialog(nullptr);
  dialog.show();
  ClickControl(dialog, kProductionShowLinks);
  ClickControl(dialog, kProductionAllLinks);
  // The name carries the mode, the nucleus and the target counted from 1, so list 0 becomes
  // target1.
  EXPECT_TRUE(std::filesystem::exists(results.Path() + "/parent_40Ar_links_target1.txt"));
  EXPECT_TRUE(std::filesystem::exists(results.Path() + "/all_links_target1.txt"));
  EXPECT_EQ(testing_support::VisibleWindows<TListWin>().size(), 2u);
  // Closed here so that these windows do not show up among the visible ones of a later test.
  for (TListWin* window : testing_support::VisibleWindows<TListWin>()) window->close();
}

// A daughter made by two parents whose points carry no curves, under the
// "Distribution" method: its report gives the spreads of the mixture of the
// points' Gaussians, worked out here (they read 1.00), and no position spread,
// which the points do not know.
TEST_F(ProductionStatisticsTest, DaughterReportGivesTheSpreadsOfItsPoints) {
  AddProductionTargets(1);
  ScopedValue<int> method(gSecondaryTargetOptions.method, kDistributionMethod);
  struct Link {
    int parent;
    double rate, energy, energySigma, angleSigma;
  };
  // Worked through: the mean energy is (40*52 + 120*60)/160 = 58. The mean square is 540440/160 =
  // 3377.75, which leaves a variance of 13.75 and a spread of about 3.71. The angular spread is
  // sqrt(3360/160), about 4.58.
  const Link links[] = {{0, 40, 52, 2, 3}, {1, 120, 60, 1, 5}};
  D2calc& daughter = gD2calcLists[0].Add(D2calc(15, 18));
  double weight = 0, mean = 0, square = 0, angleSquare = 0;
  for (const Link& l : links) {
    P2D point(&gP2calcLists[0].At(l.parent), l.rate, l.energy, l.energySigma, 1);
    point.angleSigmaX = point.angleSigmaY = l.angleSigma;
    daughter.AddPoint(point);
    weight += l.rate;
    mean += l.rate * l.energy;
    // The second moment of a Gaussian is its mean squared plus its variance. Averaging these and
    // subtracting the squared overall mean counts both the widths and the distance between the two
    // energies.
    square += l.rate * (l.energy * l.energy + l.energySigma * l.energySigma);
    // No mean enters here: both points are taken as centred on the same angle, so the variances
    // simply average by rate.
    angleSquare += l.rate * l.angleSigma * l.angleSigma;
  }
  mean /= weight;
  const double energySpread = std::sqrt(square / weight - mean * mean);
  const double angleSpread = std::sqrt(angleSquare / weight);

  zefa::testing::TempFolder results;
  ScopedValue<std::string> folder(gFitResultsFolder, results.Path());
  setting_.SetNucleus(Celement(15, 18, -1, true));
  {
    TSecTarStatDlg dialog(nullptr);
    dialog.show();
    ClickControl(dialog, kProductionDaughterMode);
    ClickControl(dialog, kProductionShowLinks);
  }
  for (TListWin* window : testing_support::VisibleWindows<TListWin>()) window->close();
  std::ifstream file(results.Path() + "/daughter_33P_links_target1.txt");
  const std::string report((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // Reads the two numbers after a name and its "= ", in the form mean+/-spread. A name that is not
  // found leaves both at -1, a value none of the checks below accept.
  const auto meanAndSpread = [&](const std::string& name) {
    const std::size_t at = report.find(name + "= ");
    double value[2] = {-1, -1};
    if (at != std::string::npos) std::sscanf(report.c_str() + at + name.size() + 2, "%lf+/-%lf", &value[0], &value[1]);
    return std::pair{value[0], value[1]};
  };
  const auto [energy, energySigma] = meanAndSpread("Average Energy\t");
  // The report holds rounded text, so the comparison is relative: one percent for the mean and
  // three for the spreads.
  EXPECT_NEAR(energy, mean, 0.01 * mean) << report;
  EXPECT_NEAR(energySigma, energySpread, 0.03 * energySpread) << report;
  for (const char* angle : {"AX-angle\t\t", "AY-angle\t\t"})
    EXPECT_NEAR(meanAndSpread(angle).second, angleSpread, 0.03 * angleSpread) << report;
  // Exact zeros can only come from a printed line, because a missing one would give -1.
  for (const char* position : {"X-position\t", "Y-position\t"})
    EXPECT_EQ(meanAndSpread(position), std::pair(0.0, 0.0)) << report;
}

}  // namespace
}  // namespace zefa::ui
