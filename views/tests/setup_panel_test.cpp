/*
 * Checks the setup panel's texts, its layout for each reaction mechanism, and the upkeep that
 * follows a paint. A paint only posts the upkeep; the event loop then runs it, and there options
 * are written, linked values follow, messages appear and commands go out. Tests therefore render
 * and process events, or call Upkeep directly when the paint does not matter. Much of the input is
 * global state, often pointing at objects local to a test, so it has to be put back before the
 * test ends.
 */
#include "testing/test_paths.h"
#include "views/setup_panel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <filesystem>
#include <functional>

#include "platform/ui/command_ids.h"
#include "beamline/optics_recalculation.h"
#include "deexcitation/af_fissile_region.h"
#include "editors/fission/abrasion_fission_dialog.h"
#include "editors/nucleus_target/beam_dialog.h"
#include "foundation/chart_tables.h"
#include "foundation/mechanisms.h"
#include "foundation/scoped_value.h"
#include "foundation/user_cross_sections.h"
#include "reactions/fusion_compound.h"
#include "settings/secondary_reaction_switch.h"
#include "reactions/secondary_reactions.h"
#include "foundation/tests/mass_model_fixture.h"
#include "settings/option_groups.h"
#include "settings/plot_options.h"
#include "settings/program_paths.h"
#include "settings/program_options.h"
#include "testing/gui_harness.h"
#include "testing/scripted_user.h"
#include "views/block_list_panel.h"
#include "views/block_panel.h"
#include "views/dialog_registry.h"
#include "views/push_buttons.h"
#include "views/tests/panel_fixture.h"

namespace zefa {
namespace {

class SetupPanelTest : public testing_fixtures::PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    savedMechanism_ = gOptions->MainMechanism;
    gTargetBlock->Material().SetThickness(100, kMgPerCm2);
  }
  void TearDown() override {
    // The panel is destroyed before the globals change back, so it cannot react to the restored
    // values.
    panel_.reset();
    gOptions->MainMechanism = savedMechanism_;
    // A pending change or a half-finished paint count would otherwise carry over into the next
    // test's options write.
    gChangedOptionGroups = gChangedOptionGroups2 = 0;
    gOptionsSaveCount = 0;
    PanelTest::TearDown();
  }
  // A panel that paints only when rendered, its start-up work done.
  TShowSetup& HiddenPanel(int mechanism) {
    TShowSetup& panel = Panel(mechanism);
    panel.hide();
    // Handling one event can post another, so several rounds are run. Commands sent during
    // start-up are then dropped, and a test sees only those it causes itself.
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    main_.commands.clear();
    return panel;
  }
  TShowSetup& Panel(int mechanism) {
    // The mechanism is set first because the panel is built for the one in force.
    gOptions->MainMechanism = mechanism;
    // The assignment destroys the previous panel, so a reference returned by an earlier call
    // dangles from here on. Copy whatever is needed from the old panel before asking for a new
    // one.
    panel_ = std::make_unique<TShowSetup>(nullptr);
    panel_->resize(panel_->width(), 700);
    panel_->show();
    QApplication::processEvents();
    return *panel_;
  }

  testing_support::ScriptedUser user_;
  std::unique_ptr<TShowSetup> panel_;
  int savedMechanism_ = 0;
};

TEST_F(SetupPanelTest, EnergyLineUnits) {
  struct Case {
    double energy;
    int mechanism;
    const char* value;
    const char* unit;
  };
  // Energies are given in MeV/u. A value of 0.5 is shown as 500 KeV/u and 0.0125 as 12.5 KeV/u,
  // while exactly 1 stays in MeV/u. Both units are tried with both mechanisms.
  const Case cases[] = {{0.5, kProjectileFragmentation, "500", "KeV/u"},
                        {120, kProjectileFragmentation, "120", "MeV/u"},
                        {1, kFusionResidue, "1", "MeV/u"},
                        {0.0125, kFusionResidue, "12.5", "KeV/u"}};
  for (const Case& c : cases) {
    beam_.SetEnergy(c.energy);
    const SetupEnergy text = SetupEnergyText(beam_, c.mechanism);
    EXPECT_EQ(text.value, c.value) << c.energy;
    EXPECT_EQ(text.unit, c.unit) << c.energy;
  }
  const SetupEnergy isol = SetupEnergyText(beam_, kIsolMethod);
  EXPECT_EQ(isol.unit, "kV");
  char expected[32];
  std::snprintf(expected, sizeof expected, "%.2f", beam_.GetSourceVoltage());
  // Both sides are compared as numbers, so the panel may drop trailing zeros: "30" would equal
  // "30.00".
  EXPECT_EQ(std::stod(isol.value), std::stod(expected));
}

TEST_F(SetupPanelTest, IsolHidesFragmentLineAndBlockBox) {
  TShowSetup& isol = Panel(kIsolMethod);
  EXPECT_FALSE(isol.FragmentButton()->isVisible());
  EXPECT_FALSE(isol.TargetPanel()->isVisible());
  EXPECT_FALSE(isol.StripperPanel()->isVisible());
  // Copied now, because the next Panel call destroys the panel behind isol.
  const int isolTop = isol.TopBox().bottom;
  TShowSetup& fragments = Panel(kProjectileFragmentation);
  EXPECT_TRUE(fragments.FragmentButton()->isVisible());
  EXPECT_TRUE(fragments.TargetPanel()->isVisible());
  // The only difference in height is the fragment line, which ISOL leaves out, so the box ends
  // exactly one line lower.
  EXPECT_EQ(fragments.TopBox().bottom, isolTop + fragments.LineHeight());
  EXPECT_GT(fragments.BlockBox().Height(), fragments.TargetPanel()->PanelHeight());
}

TEST_F(SetupPanelTest, FusionResidueShowsResidual) {
  TShowSetup& residue = Panel(kFusionResidue);
  // The same button carries "R" for fusion-residue and "F" for fusion-fission; the compound button
  // shows for both.
  EXPECT_EQ(residue.FragmentButton()->text(), "R");
  EXPECT_TRUE(residue.CompoundButton()->isVisible());
  TShowSetup& fission = Panel(kFusionFission);
  EXPECT_EQ(fission.FragmentButton()->text(), "F");
  EXPECT_TRUE(fission.CompoundButton()->isVisible());
  const QImage image = testing_support::Render(Panel(kFusionResidue));
  EXPECT_FALSE(image.isNull());
}

TEST_F(SetupPanelTest, ButtonsAskTheMainWindow) {
  TShowSetup& panel = Panel(kFusionResidue);
  main_.commands.clear();
  panel.Command(kCmSetupProjectile);
  panel.Command(kCmSetupFragment);
  panel.Command(kCmSetupCompound);
  // The list is read without running the event loop, so each request must have reached the main
  // window by the time Command returns. The order follows the calls above.
  EXPECT_EQ(main_.commands, (std::vector<int>{18842, 18847, 18751}));
}

TEST_F(SetupPanelTest, ThreePaintsWithChangedGroupsWriteTheOptionsOnce) {
  PlotOptions plotOptions;
  PlotOptions* const savedPlotOptions = gPlotOptions;
  // The pointer refers to a local object from here on and must be set back before the test
  // returns.
  gPlotOptions = &plotOptions;
  const std::string saved = gOptionsFileName;
  gOptionsFileName = (testing::RunFolder() / "zefa-setup-panel-options.ini").string();
  // A file left by an earlier run would make the check after two paints fail.
  std::filesystem::remove(gOptionsFileName);
  TShowSetup& panel = HiddenPanel(kProjectileFragmentation);
  gOptionsSaveCount = 0;
  gChangedOptionGroups = 1;
  // Two paints with a changed group pending must not write yet; the third does. Each paint needs
  // its own event round, as the upkeep runs from there.
  for (int paint = 0; paint < 2; ++paint) {
    testing_support::Render(panel);
    QApplication::processEvents();
  }
  EXPECT_FALSE(std::filesystem::exists(gOptionsFileName));
  testing_support::Render(panel);
  QApplication::processEvents();
  EXPECT_TRUE(std::filesystem::exists(gOptionsFileName));
  EXPECT_EQ(gChangedOptionGroups, 0u);
  // The count is back at zero along with the changed groups, so a later change has to wait through
  // its own paints again.
  EXPECT_EQ(gOptionsSaveCount, 0);
  std::filesystem::remove(gOptionsFileName);
  gOptionsFileName = saved;
  gPlotOptions = savedPlotOptions;
}

TEST_F(SetupPanelTest, CreatedMassFileIsReportedOnceButNotOnAFirstRun) {
  TShowSetup& panel = HiddenPanel(kProjectileFragmentation);
  testing::FormulaMasses masses;  // a user's mass-excess file in a temporary work folder
  std::filesystem::create_directory(masses.folder / "bin");
  // The first run comes first: its message is suppressed, yet the created flag must still be
  // cleared, or the report would turn up at a later upkeep.
  for (const bool firstRun : {true, false}) {
    gUserSettingsAbsent = firstRun;
    // With the file gone, loading the masses creates it again and raises the created flag for this
    // round.
    std::filesystem::remove(masses.folder / "bin/AME2016.zme");
    masses.model->LoadDatabaseMasses();
    ASSERT_TRUE(masses.model->Created());
    const std::size_t before = user_.Channel().Messages().size();
    panel.Upkeep();
    // The second upkeep finds the flag already cleared, so the message count may grow by one at
    // most.
    panel.Upkeep();
    EXPECT_FALSE(masses.model->Created());
    ASSERT_EQ(user_.Channel().Messages().size(), before + (firstRun ? 0 : 1));
    if (!firstRun) {
      EXPECT_EQ(user_.Channel().Messages().back().text,
                "User's mass excess file has been created on the base of AME2016 database");
      EXPECT_EQ(user_.Channel().Messages().back().caption, masses.model->Path());
    }
  }
  gUserSettingsAbsent = false;
}

TEST_F(SetupPanelTest, NoMessageBoxDuringAPaint) {
  TShowSetup& panel = HiddenPanel(kProjectileFragmentation);
  const int savedLink = gOptions->AngleTargetStripper;
  // With the link on, the stripper has to take over the target's angle. The 30 degrees set below
  // give the upkeep something to correct and report.
  gOptions->AngleTargetStripper = 1;
  gStripperBlock->Material().SetThickness(10, kMgPerCm2);
  gTargetBlock->Material().SetAngle(30);
  const std::size_t before = user_.Channel().Messages().size();
  testing_support::Render(panel);
  EXPECT_EQ(user_.Channel().Messages().size(), before);  // the paint only posts its upkeep
  EXPECT_TRUE(main_.commands.empty());
  QApplication::processEvents();
  ASSERT_EQ(user_.Channel().Messages().size(), before + 1);
  EXPECT_EQ(user_.Channel().Messages().back().text, "Angle of stripper has been changed!");
  EXPECT_EQ(gStripperBlock->Material().GetAngle(), 30);
  testing_support::Render(panel);  // the cause is gone: no second message
  QApplication::processEvents();
  EXPECT_EQ(user_.Channel().Messages().size(), before + 1);
  gOptions->AngleTargetStripper = savedLink;
}

TEST_F(SetupPanelTest, PaintLockStopsPaintAndUpkeep) {
  TShowSetup& panel = HiddenPanel(kProjectileFragmentation);
  gOpticsChanged = 1;
  gSetupPaintLock = 1;
  testing_support::Render(panel);
  // Events run while the lock is still on. If it were lifted first, an upkeep posted by the locked
  // paint could run unlocked and spoil the check.
  QApplication::processEvents();
  gSetupPaintLock = 0;
  EXPECT_TRUE(main_.commands.empty());
  testing_support::Render(panel);
  QApplication::processEvents();
  // The optics flag outlived the locked paint, so the first unlocked one sends the reset, and
  // sends it once.
  EXPECT_EQ(main_.commands, std::vector<int>{kCmResetCalculation});
}

TEST_F(SetupPanelTest, SlideFitsTheBox) {
  // The width is the tighter limit: 180/400 is 0.45 against 200/300, about 0.67. Both sides shrink
  // by roughly 0.44, which keeps the proportions and stays inside the box.
  const SlideSize size = FitSlide(400, 300, 180, 200);
  EXPECT_EQ(size.width, 177);
  EXPECT_EQ(size.height, 133);
  // A slide smaller than its box keeps its size; it is not enlarged.
  EXPECT_EQ(FitSlide(100, 50, 200, 200).width, 100);
  // Here the width would need a scale of 180/4000 = 0.045, far below the limit, so the slide is
  // dropped.
  EXPECT_EQ(FitSlide(4000, 300, 180, 200).width, 0);  // scale 0.15 or less: nothing
}

// The fusion compound follows beam and target only when a change was
// flagged, and only when beam, target or stripper really changed.
TEST_F(SetupPanelTest, FusionCompoundIsRebuiltAfterAFlaggedChange) {
  AllocateChartTables();
  // Calcium has Z 20 and N 28, carbon 6 and 6, which gives Z 26 and N 34. Marking that nuclide as
  // existing keeps the first rebuild free of messages.
  SetNuclideState(Celement(26, 34, 26, true), 1);  // 48Ca + 12C = 60Fe exists
  gTargetBlock->Material().Assign(Compound(6, 100, kMgPerCm2));
  C_fusion_compound compound(beam_, gTargetBlock->Material());
  // The global points at a local compound, so it is set to null before the test ends.
  gFusionCompound = &compound;
  TShowSetup& panel = HiddenPanel(kFusionResidue);
  beam_.Set(20, 28, 20);
  ui::gBeamTargetChanged = true;
  panel.Upkeep();
  // The upkeep consumes the flag; the next change of beam or target has to raise it again.
  EXPECT_FALSE(ui::gBeamTargetChanged);
  EXPECT_EQ(compound.GetZ(), 26);
  EXPECT_EQ(compound.GetN(), 34);
  const std::size_t before = user_.Channel().Messages().size();
  EXPECT_EQ(before, 0u);

  beam_.Set(92, 146, 92);  // unflagged: nothing happens
  panel.Upkeep();
  // The compound still has the iron values although the beam is now uranium, because nobody raised
  // the flag.
  EXPECT_EQ(compound.GetZ(), 26);
  ui::gBeamTargetChanged = true;  // 238U + 12C = 250Cf: not on this chart
  panel.Upkeep();
  // The compound is rebuilt even though the nuclide is missing from the chart: Z is 92 + 6 = 98.
  // The message only informs the user.
  EXPECT_EQ(compound.GetZ(), 98);
  ASSERT_EQ(user_.Channel().Messages().size(), 1u);
  EXPECT_EQ(user_.Channel().Messages().back().text, "This compound nucleus doesn't exist!");
  EXPECT_EQ(user_.Channel().Messages().back().caption, "\"ZEFA++\" -  Attention!");
  ui::gBeamTargetChanged = true;  // flagged, but nothing changed: no second message
  panel.Upkeep();
  EXPECT_EQ(user_.Channel().Messages().size(), 1u);

  ui::gBeamTargetChanged = true;  // projectile fragmentation without an active fusion mechanism: not checked
  gOptions->MainMechanism = kProjectileFragmentation;
  testing_support::Render(panel);
  panel.Upkeep();
  // Here the upkeep leaves the flag raised instead of consuming it, so the test lowers it by hand
  // to keep it from reaching other tests.
  EXPECT_TRUE(ui::gBeamTargetChanged);
  ui::gBeamTargetChanged = false;
  gFusionCompound = nullptr;
  gNuclideStateTable.clear();
  gDiscoveryTable.clear();
  gRateStateTable.clear();
}

TEST_F(SetupPanelTest, CacheBoxesAndCrossSectionFileRow) {
  const int savedSecondary = gUseSecondaryReactions;
  // The box needs both this object and the switch below; the switch is turned off later to show
  // that the box then disappears.
  gSecondaryReactions1 = std::make_unique<Base_SR>(1);
  gUseSecondaryReactions = 1;
  // Nothing cached: only the secondary reactions, for the mechanisms that use them.
  for (const int m : {kProjectileFragmentation, kFusionFission, kCoulombFission, kAbrasionFissionMiddle}) {
    const std::vector<SetupCacheBox> boxes = SetupCacheBoxes(m);
    ASSERT_EQ(boxes.size(), 1u) << m;
    EXPECT_EQ(boxes[0].label, "secR");
    EXPECT_EQ(boxes[0].count, 0);
  }
  // This mechanism gets no box although the switch is still on.
  EXPECT_TRUE(SetupCacheBoxes(kFusionResidue).empty());
  gUseSecondaryReactions = 0;
  EXPECT_TRUE(SetupCacheBoxes(kProjectileFragmentation).empty());
  gUseSecondaryReactions = savedSecondary;
  gSecondaryReactions1.reset();

  CSfile store;
  CSfile* savedStore = gUserCrossSections;
  gUserCrossSections = &store;
  const int savedFitFile = gOptions->CrossSectionFitFile;
  // The file row needs three things at once: this option, at least one stored entry, and
  // storeInExperiment at 0. The checks below break one condition at a time.
  gOptions->CrossSectionFitFile = 1;
  store.storeInExperiment = 0;
  store.SetFileName("measured.cs");
  EXPECT_FALSE(ShowsCrossSectionFile());  // no entries yet
  store.SetCrossSection(Celement(50, 82, 50, true), 1.5, 0.1, 0);
  EXPECT_TRUE(ShowsCrossSectionFile());
  store.storeInExperiment = 1;
  EXPECT_FALSE(ShowsCrossSectionFile());
  // Put back to 0 so that the option alone is responsible for hiding the row in the last check.
  store.storeInExperiment = 0;
  gOptions->CrossSectionFitFile = 0;
  EXPECT_FALSE(ShowsCrossSectionFile());
  gOptions->CrossSectionFitFile = savedFitFile;
  gUserCrossSections = savedStore;
}

// The abrasion-fission regions: rebuilt with a message once when the beam
// changed; a click in their box opens the settings dialog.
TEST_F(SetupPanelTest, AbrasionFissionRegions) {
  AF_FissileRegion regions;
  gAfFissileRegion = &regions;
  TShowSetup& panel = HiddenPanel(kAbrasionFissionLow);
  testing_support::Render(panel);
  // The clicks further down are aimed relative to this box, so an empty one would make them
  // meaningless.
  ASSERT_FALSE(panel.RegionBox().IsEmpty());
  beam_.Set(92, 146, 92);
  panel.Upkeep();
  ASSERT_EQ(user_.Channel().Messages().size(), 1u);
  EXPECT_EQ(user_.Channel().Messages().back().caption, "Check AF settings");
  // The regions now match the beam, so a second upkeep has nothing to rebuild or report.
  panel.Upkeep();
  EXPECT_EQ(user_.Channel().Messages().size(), 1u);

  int runs = 0;
  ui::RegisterDialog(ui::kAbrasionFissionSettingsDialog, [&runs](QWidget*, Creglage&) {
    ++runs;
    return kIdOk;
  });
  const ui::Rect box = panel.RegionBox();
  // The first click lies two pixels inside the corner, the second three pixels above the top edge.
  // One run in total means that only the inner click opened the dialog.
  panel.EvLButtonDown(0, {box.left + 2, box.top + 2});
  panel.EvLButtonDown(0, {box.left + 2, box.top - 3});
  EXPECT_EQ(runs, 1);
  // The handler holds a reference to the local counter and must be removed before that goes out of
  // scope.
  ui::RegisterDialog(ui::kAbrasionFissionSettingsDialog, nullptr);
  testing_support::SaveRenderings(panel, "setup_panel_af");
  gAfFissileRegion = nullptr;
}

// Paints the panel while a modal dialog is open (then checks `during`) and
// once more after it has closed.
void PaintOverAModalDialogAndAfter(TShowSetup& panel, const std::function<void()>& during) {
  const auto paint = [&panel] {
    testing_support::Render(panel);
    // This runs the posted upkeep even while the dialog is open, so the upkeep itself has to
    // notice the dialog and hold back.
    QApplication::processEvents();
  };
  QDialog modal;
  // The callback is set up before exec, which does not return until the dialog closes. The reject
  // at its end is what lets exec finish.
  testing_support::WhenModalShows<QDialog>([&](QDialog& dialog) {
    paint();
    during();
    dialog.reject();
  });
  modal.exec();
  paint();
}

// A paint over a modal dialog leaves the regions as they are and says nothing;
// the first paint after the dialog has closed rebuilds them and tells the user.
TEST_F(SetupPanelTest, AbrasionFissionRegionsWaitUntilNoModalDialogIsOpen) {
  AF_FissileRegion regions;
  gAfFissileRegion = &regions;
  TShowSetup& panel = HiddenPanel(kAbrasionFissionLow);
  const std::size_t before = user_.Channel().Messages().size();
  beam_.Set(92, 146, 92);
  PaintOverAModalDialogAndAfter(panel, [&] {
    EXPECT_EQ(user_.Channel().Messages().size(), before);
    // Ensure(false) reports whether the regions fit the current beam. It is false here, as the
    // rebuild is held back, and true after the paint that follows the dialog.
    EXPECT_FALSE(regions.Ensure(false));
  });
  ASSERT_EQ(user_.Channel().Messages().size(), before + 1);
  EXPECT_EQ(user_.Channel().Messages().back().caption, "Check AF settings");
  EXPECT_TRUE(regions.Ensure(false));
  gAfFissileRegion = nullptr;
}

// The upkeep's other messages wait as well: the stripper follows the target's
// angle at once, and the message comes once, after the dialog has closed.
TEST_F(SetupPanelTest, UpkeepMessagesWaitUntilNoModalDialogIsOpen) {
  TShowSetup& panel = HiddenPanel(kProjectileFragmentation);
  // The link is set through a scoped object because a failing ASSERT returns early and would skip
  // a restore written at the end.
  const ScopedValue<int> link(gOptions->AngleTargetStripper, 1);
  gStripperBlock->Material().SetThickness(10, kMgPerCm2);
  gTargetBlock->Material().SetAngle(25);
  const std::size_t before = user_.Channel().Messages().size();
  PaintOverAModalDialogAndAfter(panel, [&] {
    EXPECT_EQ(user_.Channel().Messages().size(), before);
    // Only the message waits. The angle has already been passed on, so the later paint must
    // remember to report a change it no longer finds.
    EXPECT_EQ(gStripperBlock->Material().GetAngle(), 25);
  });
  ASSERT_EQ(user_.Channel().Messages().size(), before + 1);
  EXPECT_EQ(user_.Channel().Messages().back().text, "Angle of stripper has been changed!");
  // One more paint shows that the delayed message is not repeated.
  testing_support::Render(panel);
  QApplication::processEvents();
  EXPECT_EQ(user_.Channel().Messages().size(), before + 1);
}

TEST_F(SetupPanelTest, Renders) {
  Add(kDipoleBlock);
  AddDrift(1);
  Add(kFaradayCupBlock);
  AddDrift(2);
  // Both names are given values for the rendering and cleared again below, as this fixture's own
  // teardown does not reset them.
  gConfigurationFileName = "separator.con";
  gOptionsFileName = "default.ini";
  TShowSetup& panel = Panel(kProjectileFragmentation);
  testing_support::SaveRenderings(panel, "setup_panel");
  // Creating this second panel destroys the first, so panel must not be used after this line.
  testing_support::SaveRenderings(Panel(kFusionResidue), "setup_panel_fusion");
  gConfigurationFileName.clear();
  gOptionsFileName.clear();
}

}  // namespace
}  // namespace zefa
