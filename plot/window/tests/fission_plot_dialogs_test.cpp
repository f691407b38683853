// The fission plot dialogs with their model values fixed (barrier 6 MeV):
// the Coulomb-fission excitation by hand and its barrier warning, the
// abrasion-fission regions, the fragment quantities, the fusion-fission
// variant of the fusion dialog, what OK and Cancel store, and a look at
// every layout.

#include "plot/window/fission_plot_dialogs.h"

#include <gtest/gtest.h>

#include <memory>

#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "deexcitation/af_fissile_region.h"
#include "foundation/compound.h"
#include "foundation/projectile.h"
#include "plot/fission_plot_choice.h"
#include "plot/window/fusion_fission_plot_dialogs.h"
#include "plot/window/tests/plot_type_dialog_fixture.h"
#include "settings/program_paths.h"
#include "testing/temp_folder.h"

namespace zefa::ui {
namespace {

using testing::PlotTypeDialogTest;

// Lies between the excitations tried below: 5 and 6 MeV must warn, 7.5 MeV must not.
constexpr double kStubBarrier = 6.0;

// Sets the three numbers that the labels show, as "150", "12.5" and "6". It leaves lower and upper
// alone, so a test can set those before opening the dialog.
void FillStubValues(ModelPlotValues& values) {
  values.crossSection = 150.0, values.meanExcitation = 12.5, values.barrier = kStubBarrier;
}

// Keeps the real dialog and replaces its model calculation, so that labels, warnings and stored
// values can be checked against numbers known beforehand.
class StubCoulombPlotDlg : public TFissionPlotDlg {
 public:
  using TFissionPlotDlg::TFissionPlotDlg;

 protected:
  // d(CS)/dE equal to the excitation energy.
  void ComputeModelValues() override {
    FillStubValues(values_);
    // With every value equal to its x, the derivative shown must repeat the excitation entered: 20
    // gives "20" and 33.5 gives "33.5".
    working_ = distribution(2, 100, 20);
    working_.SetValuesToX();
  }
};

class StubFusionFissionPlotDlg : public TFusFissionPlotDlg {
 public:
  using TFusFissionPlotDlg::TFusFissionPlotDlg;

 protected:
  // The returned 980 is what the dialog shows in its derivative label.
  double ComputeModelValues() override {
    FillStubValues(values_);
    return 980.0;
  }
};

// The fragment variant of the same stub. Unlike the cross-section dialog it is opened without a
// residue.
class StubFusionFissionFragmentPlotDlg : public TFusFissionTKEPlotDlg {
 public:
  using TFusFissionTKEPlotDlg::TFusFissionTKEPlotDlg;

 protected:
  double ComputeModelValues() override {
    FillStubValues(values_);
    return 980.0;
  }
};

// Sets up the globals that the dialogs read: projectile, target, fissile nuclei and the
// cross-section folder. Some of them point into this object, so TearDown must clear them before
// the members are destroyed.
class FissionPlotDialogsTest : public PlotTypeDialogTest {
 protected:
  void SetUp() override {
    PlotTypeDialogTest::SetUp();
    savedRegion_ = gAbrasionFissionPlotRegion;
    // Borrowed from the fixture; the target block in the next line is allocated here and deleted
    // in TearDown.
    gProjectile = &beam_;
    gTargetBlock = new BLOCK_Cible("Target", 4, nullptr);
    gTargetBlock->Material() = Compound(82, 1000, kMicron);
    gPaths[kCrossSectionFolderPath] = folder_.Path();
    region_ = std::make_unique<AF_FissileRegion>();
    // One row for each region. The -1 gives region 1 a negative cross section, which bars it from
    // being chosen.
    const double values[3][2] = {{120, 30}, {-1, 80}, {45, 200}};  // CS (mb), Ex (MeV)
    for (int i = 0; i < kAbrasionFissionRegionCount; ++i)
      region_->Nucleus(i).Set(Celement(90 - i, 140 - i), values[i][0], values[i][1], 0);
    gAfFissileRegion = region_.get();
  }
  void TearDown() override {
    // region_ still owns the nuclei, so the global is cleared and not deleted.
    gAfFissileRegion = nullptr;
    delete gTargetBlock;
    gTargetBlock = nullptr;
    gProjectile = nullptr;
    gPaths[kCrossSectionFolderPath].clear();
    // The fusion-fission dialog writes this name on opening; without clearing it would carry over
    // into the next test.
    gPaths[kExcitationFunctionFilePath].clear();
    gAbrasionFissionPlotRegion = savedRegion_;
    PlotTypeDialogTest::TearDown();
  }
  // Builds a dialog without a parent and forwards the remaining arguments to its constructor.
  // Create already runs here, so whatever a dialog reads on opening must be set before the call.
  template <typename D, typename... Args>
  std::unique_ptr<D> Open(Args&&... args) {
    auto dialog = std::make_unique<D>(nullptr, std::forward<Args>(args)...);
    dialog->Create();
    return dialog;
  }

  // 92 and 146 add up to 238, the "238U" in the excitation function file name.
  Cproj beam_{92, 146, 92, 500.0, 1.0, kPnA};
  // 50 and 82 add up to 132, the "132Sn" at the end of that file name.
  Creglage residue_{50, 82};
  ModelPlotValues values_;
  testing::TempFolder folder_;
  std::unique_ptr<AF_FissileRegion> region_;

 private:
  int savedRegion_ = 0;
};

TEST_F(FissionPlotDialogsTest, CoulombFissionWarnsWhenTheExcitationByHandIsNotAboveTheBarrier) {
  const struct {
    bool manual;
    const char* excitation;
    // The limit itself counts as too low: 6 against a barrier of 6 still warns. The last case has
    // the same 5 as the first, but the excitation is not set by hand, so it passes.
    bool warned;
  } cases[] = {{true, "5", true}, {true, "6", true}, {true, "7.5", false}, {false, "5", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.excitation);
    // The message channel is shared by the cases, and the count below refers to one case.
    user_.Channel().Clear();
    range_.fissionExcitation = c.manual ? 1 : 0;
    const auto dialog = Open<StubCoulombPlotDlg>(type_, range_, values_);
    EXPECT_EQ(Enabled(*dialog, kFissionExcitationEdit), c.manual);
    EXPECT_EQ(Enabled(*dialog, kFissionDerivativeEdit), c.manual);
    dialog->SetText(kFissionExcitationEdit, c.excitation);
    testing_support::ClickControl(*dialog, kIdOk);
    EXPECT_FALSE(dialog->isVisible());  // the dialog goes on after the warning
    ASSERT_EQ(user_.Channel().Messages().size(), c.warned ? 1u : 0u);
    if (c.warned) {
      EXPECT_EQ(user_.Channel().Messages()[0].text, "Fission barrier > Excitation energy");
      EXPECT_EQ(user_.Channel().Messages()[0].caption, "Check cells!");
    }
  }
}

TEST_F(FissionPlotDialogsTest, CoulombFissionShowsTheModelAndStoresTheChoice) {
  // These two fill the edit fields for the excitation and the derivative, and OK writes the edited
  // numbers back into them.
  values_.lower = 20, values_.upper = 1500;
  const auto dialog = Open<StubCoulombPlotDlg>(type_, range_, values_);
  EXPECT_EQ(dialog->Text(kFissionCrossSectionLabel), "150");
  EXPECT_EQ(dialog->Text(kFissionMeanExcitationLabel), "12.5");
  EXPECT_EQ(dialog->Text(kFissionBarrierLabel), "6");
  EXPECT_EQ(dialog->Text(kFissionExcitationEdit), "20");
  EXPECT_EQ(dialog->Text(kFissionDerivativeEdit), "1.5e+3");  // "%.3g"
  EXPECT_EQ(dialog->Text(kFissionDerivativeLabel), "20");  // d(CS)/dE at 20 MeV
  EXPECT_FALSE(FindById(*dialog, 7162)->isVisible());
  Press(*dialog, kExcitationManualRadio);
  // The radio button writes to range_ at once, ahead of OK.
  EXPECT_EQ(range_.fissionExcitation, 1);
  dialog->SetText(kFissionExcitationEdit, "33.5");
  EXPECT_EQ(dialog->Text(kFissionDerivativeLabel), "33.5");
  // Exponent notation is accepted: "2.5e2" comes back as 250.
  dialog->SetText(kFissionDerivativeEdit, "2.5e2");
  Press(*dialog, kInitialCrossSectionsRadio);
  testing_support::ClickControl(*dialog, kIdOk);
  EXPECT_DOUBLE_EQ(values_.lower, 33.5);
  EXPECT_DOUBLE_EQ(values_.upper, 250);
  EXPECT_EQ(range_.initialCrossSections, 1);
  EXPECT_EQ(range_.fissionExcitation, 1);
}

TEST_F(FissionPlotDialogsTest, AbrasionFissionRegionsFollowTheFissileNucleiAndTheMask) {
  // The mask has one bit per region: 5 is binary 101, so regions 0 and 2 are allowed. Region 1 is
  // barred by its clear bit as well as by its cross section of -1.
  gOptions->AbrasionFissionRegions = 5;  // low and high
  struct Case {
    int remembered;
    int shown;
  };
  // A remembered region that may not be chosen is replaced: 1 opens on 3, while 2 and 0 are shown
  // as remembered.
  for (const Case& c : {Case{1, 3}, Case{2, 2}, Case{0, 0}}) {
    gAbrasionFissionPlotRegion = c.remembered;
    const auto dialog = Open<T_AF_PlotDlg>(type_, range_);
    EXPECT_TRUE(dialog->IsChecked(kRegionRadio + c.shown)) << c.remembered;
    EXPECT_TRUE(Enabled(*dialog, kRegionRadio));
    EXPECT_FALSE(Enabled(*dialog, kRegionRadio + 1));  // negative cross section
    EXPECT_TRUE(Enabled(*dialog, kRegionRadio + 2));
  }
  const auto dialog = Open<T_AF_PlotDlg>(type_, range_);
  // The last case left 0 as the remembered region, so the label describes nucleus 0, with the 120
  // mb and 30 MeV from SetUp.
  EXPECT_EQ(dialog->Text(kRegionLabel), region_->Nucleus(0).GetText() + "*    Ex=30 MeV    CS=120 mb");
  // 3 is binary 011, so bit 2 is clear. Region 2 has a positive cross section of 45, which leaves
  // the mask as the reason for barring it.
  gOptions->AbrasionFissionRegions = 3;
  const auto masked = Open<T_AF_PlotDlg>(type_, range_);
  EXPECT_FALSE(Enabled(*masked, kRegionRadio + 2));  // bit clear
}

TEST_F(FissionPlotDialogsTest, AllListedRegionsOnlyForOneLineValue) {
  const auto dialog = Open<T_AF_PlotDlg>(type_, range_);  // Z = 50 .. 50
  EXPECT_TRUE(Enabled(*dialog, kRegionRadio + kAllListedRegions));
  Press(*dialog, kRegionRadio + kAllListedRegions);
  // Turns 50 to 50 into the range 50 to 60. The chosen entry is no longer allowed, and the
  // selection moves to the weighted average.
  dialog->SetText(kUpperLimitEdit, "60");
  EXPECT_FALSE(Enabled(*dialog, kRegionRadio + kAllListedRegions));
  EXPECT_TRUE(dialog->IsChecked(kRegionRadio + kWeightedAverageRegion));
  // A plot of sums draws one line however wide the limits are, so the entry returns although they
  // are still 50 and 60.
  Press(*dialog, kPlotTypeRadio + kPlotSumAtZ);
  EXPECT_TRUE(Enabled(*dialog, kRegionRadio + kAllListedRegions));
  Press(*dialog, kRegionRadio + kAllListedRegions);
  testing_support::ClickControl(*dialog, kIdOk);
  // The region travels in fissionExcitation, the field that the Coulomb dialog uses for its choice
  // of an excitation by hand.
  EXPECT_EQ(range_.fissionExcitation, kAllListedRegions);
  EXPECT_EQ(gAbrasionFissionPlotRegion, kAllListedRegions);
}

TEST_F(FissionPlotDialogsTest, CancelStoresNoRegion) {
  gAbrasionFissionPlotRegion = 0;
  const auto dialog = Open<T_AF_PlotDlg>(type_, range_);
  // Differs from the remembered 0, so a region stored despite Cancel would be noticed.
  Press(*dialog, kRegionRadio + 2);
  testing_support::ClickControl(*dialog, kIdCancel);
  EXPECT_EQ(gAbrasionFissionPlotRegion, 0);
}

TEST_F(FissionPlotDialogsTest, FragmentLayoutsRelabelByQuantity) {
  // The remembered kind has no visible button in the fragment layouts, so the dialogs must open on
  // isotopes instead.
  gLocalLineKind = kPlotMeanNoverZ;
  range_.fragmentQuantity = 1, range_.bothFragments = 1;
  // The three dialogs are open together and share type_ and range_, which is why the loop resets
  // range_ at the end of each pass.
  std::unique_ptr<TPlotCSnewDlg> dialogs[] = {
      Open<StubCoulombPlotDlg>(type_, range_, values_, kFissionFragmentPlotDialog),
      Open<T_AF_PlotDlg>(type_, range_, kAbrasionFissionFragmentPlotDialog),
      Open<StubFusionFissionFragmentPlotDlg>(type_, range_, values_)};
  // The fusion dialog words its button differently from the other two.
  const char* partners[] = {"Conjugated fragment", "Conjugated fragment", "Conjugate fragment"};
  for (int i = 0; i < 3; ++i) {
    TPlotCSnewDlg& dialog = *dialogs[i];
    SCOPED_TRACE(dialog.ResourceId());
    EXPECT_FALSE(FindById(dialog, kPlotTypeRadio + kPlotMeanNoverZ)->isVisibleTo(&dialog));
    EXPECT_TRUE(dialog.IsChecked(kPlotTypeRadio + kPlotIsotopes));
    EXPECT_TRUE(dialog.IsChecked(kBothFragmentsRadio));
    EXPECT_EQ(dialog.Text(kBothFragmentsRadio), partners[i]);
    EXPECT_EQ(dialog.Text(kPlotTypeRadio + kPlotSumAtA), "<V>;  A=const");
    // Quantity 1 labelled the sums "<V>"; quantity 6 turns them into "<dA_out>". For this one the
    // second fragment button offers the sum of both fragments in place of the partner.
    Press(dialog, kFragmentQuantityRadio + 6);
    EXPECT_EQ(dialog.Text(kPlotTypeRadio + kPlotSumAtN), "<dA_out>;  N=const");
    EXPECT_EQ(dialog.Text(kBothFragmentsRadio), "Sum of both fragments");
    Press(dialog, kOneFragmentRadio);
    // Overwrites whatever the presses may already have stored, so the 6 and 0 checked below must
    // be written by OK.
    range_.fragmentQuantity = 0, range_.bothFragments = 1;
    testing_support::ClickControl(dialog, kIdOk);
    EXPECT_EQ(range_.fragmentQuantity, 6);
    EXPECT_EQ(range_.bothFragments, 0);
    EXPECT_EQ(type_.type, kPlotIsotopes);
    range_.fragmentQuantity = 1, range_.bothFragments = 1;
  }
}

TEST_F(FissionPlotDialogsTest, FusionFissionNamesItsFileAndShowsTheCrossSectionChoiceAtFixedEnergy) {
  // A start value other than 0, so that the 0 after OK shows that the dialog has written the
  // field.
  range_.fissionExcitation = 2;
  const auto dialog = Open<StubFusionFissionPlotDlg>(residue_, type_, range_, values_);
  // Taken from the target block, because its mass number was not given when the material was made
  // from 82 alone.
  const int targetA = gTargetBlock->Material().GetComponentA(0);
  EXPECT_EQ(gPaths[kExcitationFunctionFilePath], "238U_" + std::to_string(targetA) + "Pb_FF_132Sn.zexf");
  EXPECT_EQ(dialog->Text(kFissionCrossSectionLabel), "150");
  EXPECT_EQ(dialog->Text(kFissionDerivativeLabel), "980");
  Press(*dialog, kFixedEnergyRadio);
  EXPECT_TRUE(FindById(*dialog, kInitialCrossSectionsRadio)->isVisibleTo(dialog.get()));
  // Energy dependence hides the cross-section choice. The test returns to the fixed energy before
  // pressing that button, since it is hidden until then.
  Press(*dialog, kEnergyDependenceRadio);
  EXPECT_FALSE(FindById(*dialog, kInitialCrossSectionsRadio)->isVisibleTo(dialog.get()));
  Press(*dialog, kFixedEnergyRadio);
  Press(*dialog, kInitialCrossSectionsRadio);
  testing_support::ClickControl(*dialog, kIdOk);
  EXPECT_EQ(range_.initialCrossSections, 1);
  EXPECT_EQ(range_.fissionExcitation, 0);
  EXPECT_EQ(range_.energyDependence, 0);
}

TEST_F(FissionPlotDialogsTest, Renderings) {
  const struct {
    int resource;
    const char* name;
  } layouts[] = {{kFissionPlotDialog, "coulomb_fission_cross_section_plot"},
                 {kFissionFragmentPlotDialog, "coulomb_fission_fragment_plot"},
                 {kAbrasionFissionPlotDialog, "abrasion_fission_cross_section_plot"},
                 {kAbrasionFissionFragmentPlotDialog, "abrasion_fission_fragment_plot"},
                 {kFusionFissionPlotDialog, "fusion_fission_cross_section_plot"},
                 {kFusionFissionFragmentPlotDialog, "fusion_fission_fragment_plot"}};
  for (const auto& layout : layouts) {
    std::unique_ptr<Dialog> dialog;
    // The Coulomb and abrasion classes each serve two layouts and take the resource number; the
    // two fusion layouts have a class each and are opened without it.
    if (layout.resource == kFissionPlotDialog || layout.resource == kFissionFragmentPlotDialog)
      dialog = Open<StubCoulombPlotDlg>(type_, range_, values_, layout.resource);
    else if (layout.resource == kFusionFissionPlotDialog)
      dialog = Open<StubFusionFissionPlotDlg>(residue_, type_, range_, values_);
    else if (layout.resource == kFusionFissionFragmentPlotDialog)
      dialog = Open<StubFusionFissionFragmentPlotDlg>(type_, range_, values_);
    else
      dialog = Open<T_AF_PlotDlg>(type_, range_, layout.resource);
    testing_support::SaveRenderings(*dialog, layout.name);
  }
}

}  // namespace
}  // namespace zefa::ui
