/*
 * Tests the dialogs that ask for a nucleus together with the parameters of a scan, a target
 * optimisation or a reaction choice. The callers' variables are passed by reference, and the tests
 * check that they change on an accepted OK and stay as they were on a refused OK or a Cancel. The
 * reaction list is the exception, since picking a line writes the global choice at once. The
 * fixture replaces the selected nucleus and the projectile with its own members and restores the
 * globals afterwards, while blocks added by a test decide what the separator and reaction lists
 * offer.
 */
#include "editors/mechanisms/scan_request_dialogs.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>

#include "editors/blocks/tests/block_dialog_fixture.h"
#include "beamline/matter_blocks.h"
#include "foundation/mechanisms.h"
#include "foundation/projectile.h"
#include "platform/ui/dialog_layouts.h"
#include "settings/secondary_reaction_switch.h"

namespace zefa::ui {

// The layouts of this folder's tests/*.ui.
const std::vector<DialogLayout>& TestDialogLayouts();

namespace {

using testing::BlockDialogTest;
using testing_support::ClickControl;
using testing_support::FindById;
using testing_support::FindControl;
using testing_support::TypeInto;
using testing_support::WhenModalShows;

constexpr int kTestReactionDialog = 90155;

class ScanRequestTest : public BlockDialogTest {
 protected:
  // Done once for the suite, before any test builds the reaction dialog on its test layout.
  static void SetUpTestSuite() { RegisterDialogLayouts(TestDialogLayouts()); }
  void SetUp() override {
    BlockDialogTest::SetUp();
    previousSelected_ = gSelectedNucleus;
    previousProjectile_ = gProjectile;
    gSelectedNucleus = &selected_;
    gProjectile = &beam_;
    savedLow_ = gPreviousAreaLower;
    savedHigh_ = gPreviousAreaUpper;
    savedSecondary_ = gUseSecondaryReactions;
    // Starts from -1, so a choice left by another test can't pass for the result of this one.
    gChosenReaction = -1;
  }
  // The globals must stop pointing at selected_ and beam_ before the fixture is destroyed, so they
  // go back here, ahead of the base tear-down.
  void TearDown() override {
    gChosenReaction = -1;
    gUseSecondaryReactions = savedSecondary_;
    gPreviousAreaLower = savedLow_;
    gPreviousAreaUpper = savedHigh_;
    gProjectile = previousProjectile_;
    gSelectedNucleus = previousSelected_;
    BlockDialogTest::TearDown();
  }
  // Picks a corner in the choose-nucleus dialog that the corner button opens.
  static void PickCorner(TCNscanDlg& dialog, int corner, int Z, int A) {
    // The handler has to be in place before ChooseCorner, because the chooser is modal and nothing
    // after that call could fill it in.
    WhenModalShows<TCNSDlg>([Z, A](TCNSDlg& chooser) {
      TypeInto(chooser, kProtonEdit, QString::number(Z));
      TypeInto(chooser, kMassEdit, QString::number(A));
      ClickControl(chooser, kIdOk);
    });
    dialog.ChooseCorner(corner);
  }
  static int Lines(QWidget& dialog, int id) { return FindControl<QComboBox>(dialog, id)->count(); }
  static std::string Line(QWidget& dialog, int id, int line) {
    return FindControl<QComboBox>(dialog, id)->itemText(line).toStdString();
  }

  Creglage selected_{28, 30};
  Creglage* previousSelected_ = nullptr;
  Cproj beam_{36, 50, 36, 140, 1, 0};
  Cproj* previousProjectile_ = nullptr;
  Celement savedLow_;
  Celement savedHigh_;
  int savedSecondary_ = 0;
};

TEST_F(ScanRequestTest, CornersGiveTheRectangleAndAreWrittenOnOk) {
  Creglage nucleus(28, 30);
  double low = 1, high = 5;
  // The first four values are Z and N of corner one, then Z and N of corner two. The fifth is the
  // background switch, on here.
  ScanArea area{1, 0, 36, 50, 1, 0};
  TCNscanDlg dialog(nullptr, nucleus, 0, nullptr, low, high, area);
  dialog.show();
  // The chooser takes Z and A, so N is the difference: 50 - 20 = 30 here and 50 - 10 = 40 for the
  // second corner. Neither corner is the lower one in both numbers, which makes the dialog sort Z
  // and N separately.
  PickCorner(dialog, 1, 20, 50);  // Z 20, N 30
  PickCorner(dialog, 2, 10, 50);  // Z 10, N 40
  EXPECT_EQ(dialog.Text(kZMinText), "10");
  EXPECT_EQ(dialog.Text(kZMaxText), "20");
  EXPECT_EQ(dialog.Text(kNMinText), "30");
  EXPECT_EQ(dialog.Text(kNMaxText), "40");
  EXPECT_EQ(gSelectedNucleus->GetZ(), 28);  // the corners leave the selected nucleus
  TypeInto(dialog, kRangeMaxCell, "7.5");
  EXPECT_EQ(area, (ScanArea{1, 0, 36, 50, 1, 0}));  // nothing before OK
  ClickControl(dialog, kIdOk);
  // The area keeps the corners in the order they were picked, (20, 30) and (10, 40). The
  // remembered limits are sorted instead, with (10, 30) as lower and (20, 40) as upper.
  EXPECT_EQ(area, (ScanArea{20, 30, 10, 40, 1, 0}));
  EXPECT_DOUBLE_EQ(high, 7.5);
  EXPECT_EQ(gPreviousAreaLower.GetZNCode(), Celement(10, 30).GetZNCode());
  EXPECT_EQ(gPreviousAreaUpper.GetZNCode(), Celement(20, 40).GetZNCode());
}

TEST_F(ScanRequestTest, BackgroundOffDisablesTheCornersAndLeavesTheArea) {
  Creglage nucleus(28, 30);
  double low = 1, high = 5;
  ScanArea area{1, 0, 36, 50, 1, 0};
  // A recognisable value, so the check after OK can tell whether the remembered corner was
  // overwritten.
  gPreviousAreaLower.Set(3, 3, -1);
  TCNscanDlg dialog(nullptr, nucleus, 0, nullptr, low, high, area);
  dialog.show();
  // The area came in with its background switch at 1, so this click turns it off.
  FindControl<QAbstractButton>(dialog, kBackgroundBox)->click();
  for (int id : {kFirstCornerButton, kSecondCornerButton, kPrimaryBeamBox})
    EXPECT_FALSE(FindById(dialog, id)->isEnabled()) << id;
  ClickControl(dialog, kIdOk);
  EXPECT_EQ(area[4], 0);
  // The code of Z 3 and N 3 is 3 x 1000 + 3, so the remembered corner is untouched.
  EXPECT_EQ(gPreviousAreaLower.GetZNCode(), 3003);
}

TEST_F(ScanRequestTest, RefusedOrCancelledRequestsWriteNothing) {
  Creglage nucleus(28, 30);
  double low = 1, high = 5;
  ScanArea area{1, 0, 36, 50, 1, 0};
  {
    TCNscanDlg dialog(nullptr, nucleus, 0, nullptr, low, high, area);
    dialog.show();
    // A valid new minimum is typed first, so the unchanged low shows that a refused OK writes none
    // of the fields, not just the bad one.
    TypeInto(dialog, kRangeMinCell, "2");
    TypeInto(dialog, kProtonEdit, "0");  // no nucleus: OK refuses
    ClickControl(dialog, kIdOk);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_DOUBLE_EQ(low, 1);
  }
  double pMin = 0.1, pMax = 10;
  int separator = 0;
  TCNpresureDlg dialog(nullptr, nucleus, 0, nullptr, pMin, pMax, separator);
  dialog.show();
  TypeInto(dialog, kRangeMaxCell, "3");
  ClickControl(dialog, kIdCancel);
  EXPECT_DOUBLE_EQ(pMax, 10);
  EXPECT_EQ(separator, 0);
}

TEST_F(ScanRequestTest, GasPressureListsTheEnabledSeparators) {
  Add(kGasFSBlock, "GFS-a");
  // The disabled separator sits between the two enabled ones, so positions in the list differ from
  // positions among all blocks.
  Add(kGasFSBlock, "GFS-off")->SetEnabled(false);
  Add(kGasFSBlock, "GFS-b");
  Creglage nucleus(28, 30);
  double pMin = 0.1, pMax = 10;
  int separator = 0;
  TCNpresureDlg dialog(nullptr, nucleus, 0, nullptr, pMin, pMax, separator);
  dialog.show();
  ASSERT_EQ(Lines(dialog, kGasSeparatorList), 2);
  EXPECT_EQ(Line(dialog, kGasSeparatorList, 1), "GFS-b");
  dialog.SelectIndex(kGasSeparatorList, 1);
  TypeInto(dialog, kRangeMinCell, "0.5");
  ClickControl(dialog, kIdOk);
  // The result is the line among enabled separators: GFS-b is the third block added but gives 1,
  // not 2.
  EXPECT_EQ(separator, 1);
  EXPECT_DOUBLE_EQ(pMin, 0.5);
}

TEST_F(ScanRequestTest, OptimalTargetOptions) {
  gUseSecondaryReactions = 0;
  gOptions->MainMechanism = kProjectileFragmentation;
  // The global switch is off, so the ticked box below can come only from the energy: 250 is above
  // 200.
  beam_.SetEnergy(250);  // above 200 MeV/u secondary reactions are on
  Creglage nucleus(28, 30);
  // This starting value makes the dialog disable the charge search box. After OK the variable
  // holds 0, so the marker does not survive an accepted dialog.
  int secondary = 0, energyDependent = 0, search = kChargeSearchNotOffered;
  TCNoptimalDlg dialog(nullptr, nucleus, "Choose Fragment", 0, nullptr, secondary, energyDependent, search);
  dialog.show();
  EXPECT_TRUE(dialog.IsChecked(kSecondaryReactionsBox));
  EXPECT_FALSE(FindById(dialog, kEnergyDependentCrossSections)->isEnabled());
  EXPECT_FALSE(FindById(dialog, kChargeSearchBox)->isEnabled());
  EXPECT_EQ(secondary, 0);  // written on OK only
  ClickControl(dialog, kIdOk);
  EXPECT_EQ(secondary, 1);
  EXPECT_EQ(energyDependent, 0);
  EXPECT_EQ(search, 0);
}

TEST_F(ScanRequestTest, ReactionListFollowsTheMatterBlocks) {
  for (int i = 0; i < 2; ++i) {
    auto* layer = static_cast<BLOCK_Compound_CS*>(Add(kMaterialBlock));
    layer->Material() = Compound(6, 50, kMgPerCm2);
    layer->SetProductionTarget(true);
  }
  // Eight fixed entries and one for each of the two production targets added above make ten lines,
  // numbered 0 to 9.
  const std::vector<int> expected = {0, 1, 2, 3, 4, 5, 6, 7, kSecondaryTarget1, kSecondaryTarget2};
  EXPECT_EQ(ReactionChoiceIds(), expected);
  Creglage nucleus(28, 30);
  {
    TCN2reactDlg dialog(nullptr, nucleus, "Choose nucleus", 0, nullptr, kTestReactionDialog);
    dialog.show();
    ASSERT_EQ(Lines(dialog, kMechanismChoiceList), 10);
    EXPECT_EQ(Line(dialog, kMechanismChoiceList, 9), "Secondary Target ~2");
    auto* list = FindControl<QComboBox>(dialog, kMechanismChoiceList);
    list->setCurrentIndex(9);
    // QComboBox does not send activated when the index is set from code, so the signal is sent by
    // hand.
    emit list->activated(9);  // as the user picks it
    EXPECT_EQ(gChosenReaction, kSecondaryTarget2);
    ClickControl(dialog, kIdCancel);
  }
  struct Case {
    int stored;
    int line;
  };
  for (const Case& c : {Case{kSecondaryTarget2, 9}, Case{kSecondaryTarget3, 0}, Case{kIsolMethod, 0}}) {
    gChosenReaction = c.stored;
    TCN2reactDlg dialog(nullptr, nucleus, "Choose nucleus", 0, nullptr, kTestReactionDialog);
    dialog.show();
    EXPECT_EQ(dialog.SelectedIndex(kMechanismChoiceList), c.line) << c.stored;
    // Opening the dialog also corrects the global: a stored choice that isn't listed becomes 0,
    // while a listed one is kept.
    EXPECT_EQ(gChosenReaction, c.line == 0 ? 0 : c.stored);
    ClickControl(dialog, kIdCancel);
  }
}

// Renderings for a look: build/test/renderings/<name>*.png.
TEST_F(ScanRequestTest, RequestDialogsRender) {
  Add(kGasFSBlock, "GFS-a");
  Creglage nucleus(28, 30);
  double low = 1, high = 5;
  ScanArea area{1, 0, 36, 50, 1, 0};
  int index = 0, secondary = 0, energyDependent = 0, search = 0;
  TCNscanDlg scan(nullptr, nucleus, 0, nullptr, low, high, area);
  TCNpresureDlg pressure(nullptr, nucleus, 0, nullptr, low, high, index);
  TCNoptimalDlg optimal(nullptr, nucleus, "Choose Fragment", 0, nullptr, secondary, energyDependent, search);
  const std::pair<Dialog*, const char*> dialogs[] = {
      {&scan, "brho_scan"}, {&pressure, "gas_pressure_scan"}, {&optimal, "optimal_target_request"}};
  for (const auto& [dialog, name] : dialogs) {
    dialog->show();
    testing_support::SaveRenderings(*dialog, name);
    // All three dialogs are rejected, so low and high can serve both the scan and the pressure
    // request.
    dialog->reject();
  }
}

}  // namespace
}  // namespace zefa::ui
