/*
 * Prepares the globals that the calculator reads and clears them again after the test. The global
 * beam, selected nucleus and setting nucleus point at members of the test object, so a test
 * changes the reaction by assigning to those members before it opens a dialog.
 */
#pragma once
// The kinematics calculator's test set-up: deuterons of 5 MeV/u on carbon,
// the proton as setting fragment, on the formula masses with the evaluated
// excesses of the light nuclei.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "beamline/tests/line_fixture.h"
#include "foundation/charge_state_setting.h"
#include "foundation/tests/mass_model_fixture.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"
#include "testing/gui_harness.h"
#include "testing/scripted_user.h"
#include "tools/dialogs/kinematics_calculator_dialog.h"
#include "views/dialog_registry.h"

namespace zefa::testing {

// Radio buttons and check boxes take clicks on their indicator.
inline void ClickRadio(QWidget& root, int id) {
  // A missing id ends this helper but not the test that called it, as with any fatal assertion in
  // a subroutine.
  QWidget* widget = testing_support::FindById(root, id);
  ASSERT_NE(widget, nullptr) << id;
  QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, QPoint(6, widget->height() / 2));
}

class KinematicsCalculatorDialogTest : public LineTest {
 protected:
  void SetUp() override {
    LineTest::SetUp();
    const struct {
      int Z, A;
      double excess;
    } masses[] = {{1, 1, 7.288971}, {1, 2, 13.135722}, {6, 12, 0.0},        {6, 13, 3.125009},
                  {18, 40, -35.039894}, {2, 4, 2.424916},   {5, 10, 12.050731}};
    for (const auto& m : masses) masses_.model->SetUserEntry(m.A, m.Z, m.excess, 0, 1, true);
    gTargetBlock->Material() = Compound(6, 1, kMicron);
    gProjectile = &beam_;
    gSelectedNucleus = &selected_;
    gSettingNucleus = &setting_;
    // Mechanism 7 makes the dialog open on the two-body reaction; tests of scattering or break-up
    // set another value first.
    gOptions->MainMechanism = 7;
    KinematicsSettings = KinematicsSettingsRecord{};
    KinematicsSettings.reactionPlace = kAtEntrance;
    ui::RegisterKinematicsCalculatorDialog();
  }
  void TearDown() override {
    // Pending window events are handled while the globals still point at live nuclei.
    QApplication::processEvents();
    ui::RegisterDialog(ui::kKinematicsCalculatorDialog, nullptr);
    *gOptions = ProgramOptions();
    KinematicsSettings = KinematicsSettingsRecord{};
    // The members die with the test object, so the pointers to them must not outlive it.
    gSettingNucleus = nullptr;
    gSelectedNucleus = nullptr;
    gProjectile = nullptr;
    LineTest::TearDown();
  }

  testing::FormulaMasses masses_;
  testing_support::ScriptedUser user_;
  Cproj beam_{1, 1, 1, 5, 1, kPnA};
  Creglage selected_{1, 1};
  Creglage setting_{1, 0};
};

}  // namespace zefa::testing
