// Fusion on a natural-element target takes the element's most abundant
// isotope, and the setup panel shows it; a cancelled production-mechanism
// dialog leaves the panel and the status bar showing the mechanism in force;
// the panel shows the compound of the beam and target in force after each
// change of beam, target or mechanism; a new beam makes the abrasion-fission
// regions for it at once, and a document saved then gives a new process the
// session's rates.

#include <gtest/gtest.h>

#include <QApplication>
#include <QPaintEvent>
#include <QString>
#include <utility>
#include <vector>

#include "app/document_commands.h"
#include "app/experiment_commands.h"
#include "app/frame.h"
#include "app/status_bar.h"
#include "app/tests/fresh_results.h"
#include "app/tests/program_fixture.h"
#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "deexcitation/af_fissile_region.h"
#include "documents/result_stamp_text.h"
#include "editors/fission/fusion_mechanism_dialog.h"
#include "editors/mechanisms/mechanism_dialog.h"
#include "editors/nucleus_target/beam_dialog.h"
#include "editors/nucleus_target/choose_nucleus_dialog.h"
#include "editors/nucleus_target/material_dialog.h"
#include "editors/nucleus_target/matter_block_dialogs.h"
#include "foundation/mechanisms.h"
#include "foundation/projectile.h"
#include "platform/ui/command_ids.h"
#include "reactions/fusion_compound.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"
#include "testing/gui_harness.h"
#include "views/dialog_registry.h"
#include "views/push_buttons.h"
#include "views/setup_panel.h"

namespace zefa {
namespace {

using testing::ProgramTest;

using testing_support::ClickControl;
using testing_support::TypeInto;
using testing_support::WhenModalShows;

constexpr int kFusionRadio = 7101;
constexpr int kFusionSettingsButton = 7112;

class FusionTargetTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    ASSERT_EQ(Start(), 0);
    QApplication::processEvents();
  }
  TShowSetup& Panel() { return *Window().findChild<TShowSetup*>(); }
  std::string StatusInfo() {
    return App().Frame()->GetStatusBar().GadgetText(StatusBar::kDistributionInfo).toStdString();
  }
  // Abrasion fission beside fragmentation, then 238U typed into the beam
  // dialog, which is closed by OK.
  void NewUraniumBeamWithAbrasionFission() {
    gActiveMechanisms |= 1u << kAbrasionFissionLow;
    WhenModalShows<ui::TBeamDlg>([](ui::TBeamDlg& dialog) {
      TypeInto(dialog, ui::kProtonEdit, "92");
      TypeInto(dialog, ui::kMassEdit, "238");
      ClickControl(dialog, kIdOk);
    });
    Window().Command(ui::kCmBeam);
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    ASSERT_EQ(gProjectile->GetA(), 238);
  }
};

// 40Ca at 5 MeV/u on natural nickel (the element's atomic weight) fuses with
// 58Ni (68 % of nickel): 98Cd*, Q = ME(40Ca) + ME(58Ni) - ME(98Cd) = -27.44 MeV
// (AME2020), where the weight rounded to a mass number would give 59Ni.
TEST_F(FusionTargetTest, ANaturalTargetFusesAsItsMostAbundantIsotope) {
  gProjectile->Set(20, 20, 20);
  gProjectile->SetEnergy(5);
  Compound& material = gTargetBlock->Material();
  material.SetComponentZ(0, 28, true);
  ASSERT_EQ(material.GetComponentN(0), 31);  // the weight 58.69 rounded
  gFusionCompound->Reset(*gProjectile, material);
  EXPECT_EQ(gFusionCompound->GetZ(), 48);
  EXPECT_EQ(gFusionCompound->GetA(), 98);
  const double q = Celement(20, 20).GetMassExcess() + Celement(28, 30).GetMassExcess() - Celement(48, 50).GetMassExcess();
  EXPECT_NEAR(q, -27.44, 0.01);
  EXPECT_NEAR(gFusionCompound->GetQ(), q, 1e-9);

  // An isotope given by its mass number or atomic mass stays that isotope.
  for (const double mass : {64.0, 60.931}) {
    material.SetComponentMass(0, mass);
    gFusionCompound->Reset(*gProjectile, material);
    EXPECT_EQ(gFusionCompound->GetA(), 40 + static_cast<int>(mass + 0.5)) << mass;
  }

  material.SetComponentZ(0, 28, true);
  gFusionCompound->Reset(*gProjectile, material);
  gOptions->MainMechanism = kFusionResidue;
  Window().Command(kCmRefreshSetupPanel);
  Window().Command(kCmRefreshSetupAndMenus);
  QApplication::processEvents();
  testing_support::SaveRenderings(Panel(), "setup_panel_fusion_natural_nickel");
  WhenModalShows<ui::TMechanismFusionDlg>([](ui::TMechanismFusionDlg& dialog) {
    testing_support::SaveRenderings(dialog, "fusion_dialog_natural_nickel");
    EXPECT_EQ(dialog.Text(ui::kFusReactionText).rfind("40Ca(5.0 MeV/u) + 58Ni -> 98Cd*", 0), 0u)
        << dialog.Text(ui::kFusReactionText);
    ClickControl(dialog, kIdCancel);
  });
  ui::RunRegisteredDialog(ui::kFusionDialog, &Window(), *gSelectedNucleus);
}

TEST_F(FusionTargetTest, ACancelledMechanismDialogLeavesThePanelShowingTheMechanismInForce) {
  ASSERT_EQ(gOptions->MainMechanism, kProjectileFragmentation);
  const std::string status = StatusInfo();
  ASSERT_FALSE(Panel().CompoundButton()->isVisibleTo(&Panel()));
  WhenModalShows<ui::TMechanismDlg>([](ui::TMechanismDlg& dialog) {
    ClickControl(dialog, kFusionRadio);
    testing_support::SaveRenderings(dialog, "mechanism_dialog_fusion");
    WhenModalShows<ui::TMechanismFusionDlg>([](ui::TMechanismFusionDlg& fusion) { ClickControl(fusion, kIdOk); });
    ClickControl(dialog, kFusionSettingsButton);
    ClickControl(dialog, kIdCancel);
  });
  Window().Command(kCmProductionMechanism);
  QApplication::processEvents();
  EXPECT_EQ(gOptions->MainMechanism, kProjectileFragmentation);
  EXPECT_FALSE(Panel().CompoundButton()->isVisibleTo(&Panel()));
  EXPECT_EQ(Panel().FragmentButton()->text(), "F");
  EXPECT_EQ(StatusInfo(), status);
}

// The compound line as the panel's last paint over its top box drew it: the
// compound and, for a natural target, the isotope it fuses with.
class ShownCompound : public QObject {
 public:
  explicit ShownCompound(TShowSetup& panel) : panel_(panel) { panel.installEventFilter(this); }
  const std::string& Text() const { return text_; }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    const ui::Rect top = panel_.TopBox();
    if (event->type() == QEvent::Paint &&
        static_cast<QPaintEvent*>(event)->region().intersects(QRect(top.left, top.top, top.Width(), top.Height())))
      text_ = gFusionCompound->GetText(0) + " (" + gFusionCompound->GetTarget().GetText(0) + ")";
    return false;
  }

 private:
  TShowSetup& panel_;
  std::string text_;
};

// 40Ca + 58Ni = 98Cd, 40Ca + 120Sn (the most abundant tin isotope, 32.6 %) = 160Yb,
// 48Ca + 120Sn = 168Yb.
TEST_F(FusionTargetTest, ThePanelShowsTheCompoundOfTheBeamAndTargetInForce) {
  ASSERT_EQ(gOptions->MainMechanism, kProjectileFragmentation);
  ShownCompound shown(Panel());
  // The dialog of the command, filled by the fields given (id, text) and closed by OK.
  const auto change = [this]<class Dialog>(int command, std::vector<std::pair<int, const char*>> fields) {
    WhenModalShows<Dialog>([fields](Dialog& dialog) {
      for (const auto& [id, text] : fields) TypeInto(dialog, id, text);
      ClickControl(dialog, kIdOk);
    });
    Window().Command(command);
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
  };
  change.operator()<ui::TBeamDlg>(
      ui::kCmBeam, {{ui::kProtonEdit, "20"}, {ui::kMassEdit, "40"}, {ui::kFirstEnergyEdit + ui::kEnergyPerNucleon, "5"}});
  ASSERT_EQ(gProjectile->GetA(), 40);
  ASSERT_EQ(gProjectile->GetZ(), 20);
  change.operator()<ui::TTargetDlg>(ui::kCmTarget, {{ui::kFirstZEdit, "28"}});
  ASSERT_EQ(gTargetBlock->Material().GetComponentZ(0), 28);

  WhenModalShows<ui::TMechanismDlg>([](ui::TMechanismDlg& dialog) {
    ClickControl(dialog, kFusionRadio);
    ClickControl(dialog, kIdOk);
  });
  Window().Command(kCmProductionMechanism);
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
  ASSERT_EQ(gOptions->MainMechanism, kFusionResidue);
  EXPECT_EQ(shown.Text(), "98Cd (58Ni)");
  testing_support::SaveRenderings(Panel(), "fusion_compound_after_mechanism");

  change.operator()<ui::TTargetFusionDlg>(ui::kCmTarget, {{ui::kFirstZEdit, "50"}});
  EXPECT_EQ(shown.Text(), "160Yb (120Sn)");
  change.operator()<ui::TBeamDlg>(ui::kCmBeam, {{ui::kMassEdit, "48"}});
  EXPECT_EQ(shown.Text(), "168Yb (120Sn)");
}

// Abrasion fission beside fragmentation: a new beam accepted in its dialog
// makes the abrasion-fission regions for it at once (the low one 237U for
// 238U), so a document saved before any calculation holds the regions the
// calculation takes, and the calculation, which makes them for the beam in
// force first, changes no setting its results are stamped with.
TEST_F(FusionTargetTest, ANewBeamMakesTheAbrasionFissionRegionsForItBeforeAnythingTakesThem) {
  NewUraniumBeamWithAbrasionFission();
  const AF_FissileNucleus& low = gAfFissileRegion->Nucleus(0);
  EXPECT_EQ(low.GetZ() * 1000 + low.GetA(), 92237);
  const std::string stamp = ResultStampText();
  EXPECT_TRUE(gAfFissileRegion->Ensure(true));
  EXPECT_EQ(ResultStampText(), stamp);
}

// The same, the line tuned for 42S before, the document saved as the user
// saves it before any calculation: a new process started on it gives the rates
// of 132Sn the session calculates (the fragments' post-scission evaporation
// off, which keeps the fission model cheap).
TEST_F(FusionTargetTest, ADocumentSavedBeforeAnyCalculationAfterANewBeamGivesTheSessionsRates) {
  ASSERT_TRUE(Window().Command(kCmTuneOnBeamAxis));
  gOptions->FisPostScissionEvaporation = 0;
  NewUraniumBeamWithAbrasionFission();
  gPreviousAreaLower.Set(50, 82, 0);
  gPreviousAreaUpper = gPreviousAreaLower;
  const std::string saved = Home().Path() + "/saved.zpp";
  Dialogs().QueueFileName(saved);
  Window().Command(kCmDocumentSaveAs);
  const testing_support::ResultsByEntry reopened =
      testing_support::NewProcessResults(ProgramDir(), Home().Path(), saved);
  ASSERT_TRUE(Window().Command(kCmTransmissionPreviousArea));
  const testing_support::ResultsByEntry session = testing_support::RegisteredResults();
  const auto lowRegion = session.find("$132$Sn $50+$ $50+$ $50+$ m4");
  ASSERT_NE(lowRegion, session.end());
  EXPECT_GT(lowRegion->second[0], 0);
  EXPECT_EQ(testing_support::StaleEntries(session, reopened), "");
  EXPECT_EQ(testing_support::StaleEntries(reopened, session), "");
}

}  // namespace
}  // namespace zefa
