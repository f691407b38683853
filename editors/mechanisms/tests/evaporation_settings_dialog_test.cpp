/*
 * Opens the evaporation settings dialog headless, clicks and types in it by control id, and
 * compares the widgets with the global settings. Most edits reach gEvaporationSettings,
 * gEvaporationChannels or gOptions at once, so the tests read these globals while the dialog is
 * still open, and Cancel has to undo them. The fixture puts defaults into the globals before each
 * test and restores the saved values afterwards. A test that needs another starting value must
 * write it before it constructs the dialog.
 */
#include "editors/mechanisms/evaporation_settings_dialog.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>

#include "deexcitation/tests/evaporation_fixture.h"
#include "editors/mechanisms/tests/known_nuclei.h"
#include "foundation/charge_state_setting.h"
#include "foundation/mechanisms.h"
#include "reactions/fusion_compound.h"
#include "settings/evaporation_settings.h"
#include "testing/gui_harness.h"
#include "testing/page_renderings.h"
#include "views/dialog_registry.h"

namespace zefa::ui {
namespace {

using testing::KnownNuclei;

// The barrier test registers its handler under this id. It must be the id the dialog looks up when
// the barrier button is clicked, or the handler is not reached.
constexpr int kFissionBarrierDialogId = 1744;

using testing_support::ClickControl;
using testing_support::FindControl;
using testing_support::TypeInto;

// 48Ca at 140 MeV/u on beryllium; the settings are those after loading the options file.
class EvaporationSettingsTest : public testing::EvaporationTest {
 protected:
  // The live settings are saved before the defaults overwrite them, because TearDown has nothing
  // else to restore from.
  void SetUp() override {
    EvaporationTest::SetUp();
    UseBeam(20, 28, 140, 4, 1000);
    savedEvaporation_ = gEvaporationSettings;
    savedChannels_ = gEvaporationChannels;
    gEvaporationSettings = EvaporationSettings{};
    gEvaporationChannels = kDefaultChannelSwitches;
    gFireball2 = &fireball2_;
    // The cast is unchecked: User() must already be a RecordingUserChannel here, so this has to
    // stay after the base SetUp.
    channel_ = static_cast<RecordingUserChannel*>(&User());
  }
  // Pending events run first, while the globals still point at live fixture objects; the base
  // class is torn down last, in the reverse order of SetUp.
  void TearDown() override {
    QApplication::processEvents();
    gFireball2 = nullptr;
    gEvaporationSettings = savedEvaporation_;
    gEvaporationChannels = savedChannels_;
    EvaporationTest::TearDown();
  }
  static bool Enabled(QWidget& dialog, int id) { return testing_support::FindById(dialog, id)->isEnabled(); }
  static bool Checked(QWidget& dialog, int id) { return FindControl<QAbstractButton>(dialog, id)->isChecked(); }
  static QString Size(QWidget& dialog) { return FindControl<QComboBox>(dialog, kEvaporationPoints)->currentText(); }

  // Z = 16 and N = 26, so mass number 42; the prefragment test uses this as its lower mass bound.
  Celement sulfur_{16, 26};
  // As a member it replaces the chart tables before SetUp and puts them back only after TearDown.
  KnownNuclei known_;
  RecordingUserChannel* channel_ = nullptr;

 private:
  Fireball fireball2_{&kSecondFireballSettings};
  EvaporationSettings savedEvaporation_;
  ChannelSwitches savedChannels_{};
};

// A setting of 100 is rounded up to the entry 128 and an exact 16 stays 16, while 2000 falls back
// to 32 instead of a larger size.
TEST_F(EvaporationSettingsTest, TheSizeListShowsTheFirstSizeNotSmallerThanTheSetting) {
  struct Case {
    int points;
    const char* shown;
  };
  for (const Case& c : {Case{2000, "32"}, Case{100, "128"}, Case{16, "16"}}) {
    gEvaporationSettings.NPevaporation = c.points;
    TApfDlg dialog(nullptr, sulfur_, 10, nullptr, kEvaporationVariant);
    dialog.show();
    EXPECT_EQ(Size(dialog), c.shown) << c.points;
  }
}

// Protected mode both locks a channel and forces its switch to the protected value. Debugging mode
// only unlocks: the box stays unchecked until the user clicks it, and going back to protected mode
// clears it again.
TEST_F(EvaporationSettingsTest, ProtectedModeFixesTheProtectedChannels) {
  TApfDlg dialog(nullptr, sulfur_, 10, nullptr, kEvaporationVariant);
  dialog.show();
  // The offset from kChannelFirst is also the index into gEvaporationChannels, so this box belongs
  // to element 1.
  const int twoNeutrons = kChannelFirst + 1;
  EXPECT_FALSE(Enabled(dialog, twoNeutrons));
  EXPECT_TRUE(Enabled(dialog, kChannelFirst + 5));  // d stays free
  ClickControl(dialog, kDebuggingMode);
  EXPECT_TRUE(Enabled(dialog, twoNeutrons));
  EXPECT_FALSE(Checked(dialog, twoNeutrons));
  ClickControl(dialog, twoNeutrons);
  EXPECT_EQ(gEvaporationChannels[1], 1);
  ClickControl(dialog, kProtectedMode);
  EXPECT_FALSE(Checked(dialog, twoNeutrons));
  EXPECT_EQ(gEvaporationChannels[1], 0);
  EXPECT_FALSE(Enabled(dialog, twoNeutrons));
}

// Below their floors the breakup values are refused, not raised to the floor without a word.
TEST_F(EvaporationSettingsTest, BreakupValuesBelowTheirFloorsAreRefused) {
  TApfDlg dialog(nullptr, sulfur_, 10, nullptr, kEvaporationVariant);
  dialog.show();
  // The old values are compared exactly below, since a refused entry must leave the setting
  // untouched and not merely close to it.
  const double temperature = gOptions->BreakupTemperature[1];
  const double diffuseness = gOptions->BreakupDiffuseness;
  TypeInto(dialog, kBreakupT150, "0");
  TypeInto(dialog, kBreakupDiffuseness, "0");
  EXPECT_EQ(gOptions->BreakupTemperature[1], temperature);
  EXPECT_EQ(gOptions->BreakupDiffuseness, diffuseness);
  // Small values at or above the floors are still taken, and stored as typed.
  TypeInto(dialog, kBreakupT150, "0.01");
  TypeInto(dialog, kBreakupDiffuseness, "0.001");
  EXPECT_EQ(gOptions->BreakupTemperature[1], 0.01);
  EXPECT_EQ(gOptions->BreakupDiffuseness, 0.001);
}

// In automatic mode the distance cell holds a single space, not an empty string, and is disabled
// together with the three state density buttons.
TEST_F(EvaporationSettingsTest, AutoModeBlanksTheDistanceAndDisablesTheStateDensity) {
  // Manual mode must be set before the dialog is built, otherwise the distance would not start out
  // as 5.7 and the switch to automatic would change nothing.
  gEvaporationSettings.Mode_manual = 1;
  TApfDlg dialog(nullptr, sulfur_, 10, nullptr, kEvaporationVariant);
  dialog.show();
  EXPECT_EQ(dialog.Text(kTunnellingDistance), "5.7");
  EXPECT_TRUE(Enabled(dialog, kStateDensityFirst));
  ClickControl(dialog, kModeAuto);
  EXPECT_EQ(gEvaporationSettings.Mode_manual, 0);
  EXPECT_EQ(dialog.Text(kTunnellingDistance), " ");
  EXPECT_FALSE(Enabled(dialog, kTunnellingDistance));
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(Enabled(dialog, kStateDensityFirst + i));
  EXPECT_TRUE(Enabled(dialog, kAutoSettings));
}

// The warning does not block: the dialog closes and the channel stays off.
TEST_F(EvaporationSettingsTest, OkWithANecessaryChannelOffWarnsAndAccepts) {
  TApfDlg dialog(nullptr, sulfur_, 10, nullptr, kEvaporationVariant);
  dialog.show();
  ClickControl(dialog, kDebuggingMode);
  ClickControl(dialog, kChannelFirst);  // 1n off
  // Earlier clicks may have left messages; clearing them makes the count of one below stand for OK
  // alone.
  channel_->Clear();
  ClickControl(dialog, kIdOk);
  EXPECT_FALSE(dialog.isVisible());
  ASSERT_EQ(channel_->Messages().size(), 1u);
  EXPECT_EQ(channel_->Messages()[0].text, "One of the  necessary channels (n,p,a) is turned off");
  EXPECT_EQ(channel_->Messages()[0].caption, "You are in debug mode!");
  EXPECT_EQ(gEvaporationChannels[0], 0);
}

TEST_F(EvaporationSettingsTest, CancelRestoresTheLiveSettingsAndLeavesTheSize) {
  // The state density buttons are disabled in automatic mode, so the click on the first of them
  // needs manual mode.
  gEvaporationSettings.Mode_manual = 1;
  gEvaporationSettings.MethodSearchApf = 1;
  TApfDlg dialog(nullptr, sulfur_, 10, nullptr, kEvaporationVariant);
  dialog.show();
  ClickControl(dialog, kDebuggingMode);
  ClickControl(dialog, kChannelFirst + 5);  // d on
  TypeInto(dialog, kBreakupT050, "7");
  ClickControl(dialog, kStateDensityFirst);
  // Setting the index from code emits currentIndexChanged but not activated, which Qt reserves for
  // a choice by the user.
  FindControl<QComboBox>(dialog, kEvaporationPoints)->setCurrentIndex(3);
  // These two checks show that the edits were live before Cancel; without them the restored values
  // below would prove nothing.
  EXPECT_EQ(gEvaporationChannels[5], 1);
  EXPECT_EQ(gEvaporationSettings.StateDensityMode, 0);
  ClickControl(dialog, kIdCancel);
  EXPECT_EQ(gEvaporationChannels, kDefaultChannelSwitches);
  EXPECT_EQ(gOptions->BreakupTemperature[0], 8.0);
  EXPECT_EQ(gEvaporationSettings.StateDensityMode, 2);
  EXPECT_EQ(gEvaporationSettings.ProtectedChannels, 1);
  EXPECT_EQ(gEvaporationSettings.NPevaporation, 32);
  EXPECT_EQ(gEvaporationSettings.MethodSearchApf, 1);
}

// Each search method fills one row of six cells, with the mass in the third: for method 2 that is
// offset 6 x 2 + 2 = 14. The mass must lie between the fragment's 42 and the projectile's 48.
TEST_F(EvaporationSettingsTest, PrefragmentVariantTabulatesEachSearchMethod) {
  TApfDlg dialog(nullptr, sulfur_, 10, nullptr, kPrefragmentVariant);
  dialog.show();
  for (int method = 0; method < 3; ++method) {
    // std::stod throws on a blank cell, so a row that was not filled fails here too.
    const double mass = std::stod(dialog.Text(kPrefragmentTableFirst + 6 * method + 2));
    EXPECT_GE(mass, 42) << method;
    EXPECT_LE(mass, 48) << method;
  }
  EXPECT_EQ(dialog.Text(kPrefragmentTableFirst + 5), " ");
  EXPECT_EQ(gEvaporationSettings.MethodSearchApf, 2);
  testing_support::SavePageRenderings(dialog, "prefragment_evaporation");
  TApfDlg evaporation(nullptr, sulfur_, 10, nullptr, kEvaporationVariant);
  evaporation.show();
  testing_support::SavePageRenderings(evaporation, "evaporation_settings");
}

// Only fusion-residue takes the compound nucleus; fusion-fission, although also a fusion
// mechanism, gets the projectile like fragmentation does.
TEST_F(EvaporationSettingsTest, FissionBarrierOpensOnTheCompoundOnlyUnderFusionResidue) {
  C_fusion_compound compound(*gProjectile, gTargetBlock->Material());
  Creglage selected(1, 0);
  gFusionCompound = &compound;
  gSelectedNucleus = &selected;
  // It is not reset between cases. Neighbouring cases expect different nuclei, so a click that
  // misses the handler leaves the previous code behind and fails.
  int code = 0;
  // The handler holds a reference to the local variable above, so it must be unregistered before
  // the test returns.
  RegisterDialog(kFissionBarrierDialogId, [&code](QWidget*, Creglage& nucleus) {
    code = nucleus.GetZNCode();
    return kIdCancel;
  });
  const std::pair<int, int> cases[] = {{kProjectileFragmentation, gProjectile->GetZNCode()},
                                       {kFusionResidue, compound.GetZNCode()},
                                       {kFusionFission, gProjectile->GetZNCode()}};
  for (const auto& [mechanism, expected] : cases) {
    gOptions->MainMechanism = mechanism;
    TApfDlg dialog(nullptr, sulfur_, 10, nullptr, kEvaporationVariant);
    dialog.show();
    ClickControl(dialog, kBarrierSettings);
    EXPECT_EQ(code, expected) << mechanism;
  }
  RegisterDialog(kFissionBarrierDialogId, nullptr);
  // Both globals point at locals of this test and would dangle after it.
  gSelectedNucleus = nullptr;
  gFusionCompound = nullptr;
}

}  // namespace
}  // namespace zefa::ui
