#pragma once
// A line of target and stripper with a beam of 48Ca, the setting fragment
// 132Sn and a recording main window, for the panels of the setup view.

#include <QApplication>
#include <vector>

#include "beamline/tests/line_fixture.h"
#include "foundation/charge_state_setting.h"
#include "foundation/projectile.h"
#include "platform/ui/command_target.h"
#include "settings/global_objects.h"
#include "testing/recording_main_window.h"

namespace zefa::testing_fixtures {

class PanelTest : public testing::LineTest {
 protected:
  void SetUp() override {
    LineTest::SetUp();
    gProjectile = &beam_;
    gSettingNucleus = &setting_;
    ui::gMainWindowTarget = &main_;
  }
  void TearDown() override {
    QApplication::processEvents();
    gProjectile = nullptr;
    gSettingNucleus = nullptr;
    ui::gMainWindowTarget = nullptr;
    LineTest::TearDown();
  }
  // The commands the main window got, posted ones included.
  std::vector<int> Commands() {
    QApplication::processEvents();
    return main_.commands;
  }

  Cproj beam_{20, 28, 20, 140.0, 1e10, kPps};
  Creglage setting_{50, 82};
  testing_support::RecordingMainWindow main_;
};

}  // namespace zefa::testing_fixtures
