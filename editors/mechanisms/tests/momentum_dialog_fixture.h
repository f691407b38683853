/*
 * Points process-wide globals at members of the fixture for the length of one test, with the
 * evaporation fixture's set-up run first and its tear-down last.
 */
#pragma once
// The momentum-model dialogs' test set-up: 48Ca at 140 MeV/u on beryllium,
// setting fragment 42S, both fireballs, everything restored afterwards.

#include <QApplication>

#include "deexcitation/fireball.h"
#include "deexcitation/tests/evaporation_fixture.h"
#include "editors/mechanisms/tests/known_nuclei.h"
#include "foundation/charge_state_setting.h"
#include "reactions/fragmentation_settings.h"
#include "settings/global_objects.h"

namespace zefa::testing {

class MomentumDialogTest : public testing::EvaporationTest {
 protected:
  void SetUp() override {
    EvaporationTest::SetUp();
    UseBeam(20, 28, 140, 4, 1000);
    gFireball2 = &fireball2_;
    savedSetting_ = gSettingNucleus;
    gSettingNucleus = &setting_;
    savedFragmentation_ = gFragmentationSettings;
  }
  void TearDown() override {
    // Events still queued are handled while the globals point at live members, before anything is
    // put back.
    QApplication::processEvents();
    gFragmentationSettings = savedFragmentation_;
    gSettingNucleus = savedSetting_;
    // Set to null and not to a saved value, because the member it points at dies with the fixture.
    gFireball2 = nullptr;
    EvaporationTest::TearDown();
  }

  Creglage setting_{16, 26};
  KnownNuclei known_;

 private:
  Fireball fireball2_{&kSecondFireballSettings};
  Creglage* savedSetting_ = nullptr;
  FragmentationSettings savedFragmentation_;
};

}  // namespace zefa::testing
