// Fusion on a natural-element target takes the element's most abundant
// isotope, and the setup panel shows it; a cancelled production-mechanism
// dialog leaves the panel and the status bar showing the mechanism in force.

#include <gtest/gtest.h>

#include <QApplication>
#include <QString>

#include "app/status_bar.h"
#include "app/tests/program_fixture.h"
#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "editors/fission/fusion_mechanism_dialog.h"
#include "editors/mechanisms/mechanism_dialog.h"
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

using testing_support::ClickControl;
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
  testing_support::SaveRenderings(Panel(), "/tmp/zefa-renders", "setup_panel_fusion_natural_nickel");
  WhenModalShows<ui::TMechanismFusionDlg>([](ui::TMechanismFusionDlg& dialog) {
    testing_support::SaveRenderings(dialog, "/tmp/zefa-renders", "fusion_dialog_natural_nickel");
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
    testing_support::SaveRenderings(dialog, "/tmp/zefa-renders", "mechanism_dialog_fusion");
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

}  // namespace
}  // namespace zefa
