/*
 * Drives the production mechanism dialog through its main mechanism buttons, activation boxes,
 * charge-state and straggling settings, and its three ways of closing. The main mechanism and the
 * bit mask gActiveMechanisms change while the dialog is open, whereas Leon's coefficients are
 * checked and stored on OK. OK then sends commands to the main window, which the fixture records
 * in order; any other end must restore the mechanism, the mask and the paths. The fixture owns the
 * objects behind the global pointers and saves the settings that the tests change.
 */
#include "editors/mechanisms/mechanism_dialog.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QApplication>
#include <QTabWidget>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <tuple>
#include <utility>

#include "platform/ui/command_ids.h"
#include "beamline/tests/line_fixture.h"
#include "matter/charge_state_settings.h"
#include "matter/straggling.h"
#include "matter/tests/empirical_straggling_formula.h"
#include "foundation/mass_model.h"
#include "foundation/mechanisms.h"
#include "foundation/projectile.h"
#include "platform/ui/command_target.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"
#include "settings/program_paths.h"
#include "testing/gui_harness.h"
#include "testing/recording_main_window.h"
#include "testing/scripted_user.h"
#include "testing/test_paths.h"
#include "views/dialog_registry.h"

namespace zefa::ui {
namespace {

using testing::LineTest;
using testing::ThinLayerEmpiricalSpread;
using testing_support::ClickControl;
using testing_support::FindControl;
using testing_support::TypeInto;

// Sets bit m for each mechanism m, so {0, 5, 6} gives 1 + 32 + 64 = 97. An empty list gives 0 and
// duplicates do no harm; numbers must lie from 0 to 31 for the shift to be defined.
uint32_t Mask(std::initializer_list<int> mechanisms) {
  uint32_t mask = 0;
  for (int m : mechanisms) mask |= 1u << m;
  return mask;
}

class MechanismDialogTest : public LineTest {
 protected:
  // Settings are saved before anything is overwritten. The global pointers then refer to members
  // of the fixture, so they are valid only until TearDown.
  void SetUp() override {
    LineTest::SetUp();
    savedOptions_ = *gOptions;
    savedPaths_ = gPaths;
    savedLeon_ = gLeonCoefficients;
    savedStraggling_ = {gStragglingCoefficientK1, gStragglingCoefficientK2};
    gProjectile = &projectile_;
    gSettingNucleus = &setting_;
    gSelectedNucleus = &selected_;
    gMassModel = &masses_;
    gMainWindowTarget = &mainWindow_;
    gActiveMechanisms = Mask({0});
    // Both thicknesses are non-zero so that the ISOL test can see them being set to zero.
    gStripperBlock->Material().SetThickness(10, kMgPerCm2);
    gTargetBlock->Material().SetThickness(100, kMgPerCm2);
  }
  // Events still queued are handled first, while the global pointers are valid. Only then are the
  // pointers cleared and the saved values written back, with the base class last.
  void TearDown() override {
    QApplication::processEvents();
    // The registry outlives the test, so a handler left in it would answer in later tests.
    for (int id : {kAbrasionFissionDialog}) RegisterDialog(id, nullptr);
    gMainWindowTarget = nullptr;
    gMassModel = nullptr;
    gSelectedNucleus = nullptr;
    gSettingNucleus = nullptr;
    gProjectile = nullptr;
    gActiveMechanisms = 0;
    gLeonCoefficients = savedLeon_;
    // The tied references write the saved pair back into the two separate globals.
    std::tie(gStragglingCoefficientK1, gStragglingCoefficientK2) = savedStraggling_;
    gPaths = savedPaths_;
    *gOptions = savedOptions_;
    LineTest::TearDown();
  }
  static bool Enabled(QWidget& dialog, int id) { return FindControl<QAbstractButton>(dialog, id)->isEnabled(); }
  static bool Checked(QWidget& dialog, int id) { return FindControl<QAbstractButton>(dialog, id)->isChecked(); }
  // setCurrentIndex does not emit activated, the signal of a choice by the user, so it is sent by
  // hand afterwards.
  static void ChooseChargeMethod(QWidget& dialog, int method) {
    auto* combo = FindControl<QComboBox>(dialog, kChargeMethodCombo);
    combo->setCurrentIndex(method);
    emit combo->activated(method);
  }
  // Returns the live list, not a copy, so the last element is the newest message at the time of
  // the call.
  const std::vector<RecordingUserChannel::Message>& Messages() { return user_.Channel().Messages(); }

  testing_support::ScriptedUser user_;
  testing_support::RecordingMainWindow mainWindow_;

 private:
  ProgramOptions savedOptions_;
  std::array<std::string, kPathTableSize> savedPaths_;
  LeonCoefficients savedLeon_;
  std::pair<double, double> savedStraggling_;
  Cproj projectile_{28, 30, 28, 100, 1, 0};
  Creglage setting_{26, 28};
  Creglage selected_{26, 28};
  s_mass masses_{0, 0, 2};
};

// The main mechanism is always active here: its box is checked and locked so that it cannot be
// switched off, and the box of the former one is released and cleared. Under the ISOL method all
// six boxes are locked and bit 8 alone remains.
TEST_F(MechanismDialogTest, ChoosingTheMainMechanismKeepsItActive) {
  TMechanismDlg dialog(nullptr);
  dialog.show();
  EXPECT_TRUE(gMechanismDialogOpen);
  ClickControl(dialog, 7101);  // Fusion -> Residual
  EXPECT_EQ(gOptions->MainMechanism, kFusionResidue);
  EXPECT_EQ(gActiveMechanisms, Mask({1}));
  // Box 12781 belongs to mechanism 0 and box 12782 to mechanism 1, the new main one.
  EXPECT_TRUE(Enabled(dialog, 12781));
  EXPECT_FALSE(Checked(dialog, 12781));
  EXPECT_FALSE(Enabled(dialog, 12782));
  EXPECT_TRUE(Checked(dialog, 12782));
  EXPECT_TRUE(Enabled(dialog, 7112));
  EXPECT_FALSE(Enabled(dialog, 7111));

  ClickControl(dialog, 7108);  // ISOL mode
  for (int box = 12781; box <= 12786; ++box) EXPECT_FALSE(Enabled(dialog, box)) << box;
  EXPECT_EQ(gActiveMechanisms, Mask({8}));
}

// One box stands for three variants. Bit r of AbrasionFissionRegions selects mechanism 4 + r: 1
// gives mechanism 4, and 6, binary 110, gives 5 and 6. The second click removes every variant the
// first one added.
TEST_F(MechanismDialogTest, AbrasionFissionBoxActivatesTheWantedVariants) {
  const struct {
    int regions;
    uint32_t mask;
  } cases[] = {{1, Mask({0, 4})}, {6, Mask({0, 5, 6})}};
  for (const auto& c : cases) {
    gOptions->AbrasionFissionRegions = c.regions;
    // The mask is global, so each case starts again from mechanism 0 alone.
    gActiveMechanisms = Mask({0});
    TMechanismDlg dialog(nullptr);
    dialog.show();
    ClickControl(dialog, 12785);
    EXPECT_EQ(gActiveMechanisms, c.mask) << c.regions;
    ClickControl(dialog, 12785);
    EXPECT_EQ(gActiveMechanisms, Mask({0})) << c.regions;
  }
}

// A variant that was already the main mechanism is kept, so 6 stays 6 although regions is 1.
// Otherwise the lowest wanted region decides: regions 6 has bit 1 as its lowest, hence 4 + 1 = 5.
// With no region wanted the choice is 4.
TEST_F(MechanismDialogTest, AbrasionFissionButtonTakesTheVariant) {
  const struct {
    int main;
    int regions;
    int chosen;
  } cases[] = {{6, 1, 6}, {0, 6, 5}, {3, 0, 4}};
  for (const auto& c : cases) {
    gOptions->MainMechanism = c.main;
    gOptions->AbrasionFissionRegions = c.regions;
    TMechanismDlg dialog(nullptr);
    dialog.show();
    // Another mechanism is chosen in between, so the first case shows that the variant is
    // remembered and not just left unchanged.
    ClickControl(dialog, 7100);
    ClickControl(dialog, 7104);
    EXPECT_EQ(gOptions->MainMechanism, c.chosen) << c.main;
    // Ends the dialog before the next case writes its own starting values.
    ClickControl(dialog, kIdCancel);
  }
}

// Typed while Leon's method was chosen, then another method chosen (which disables the cells).
TEST_F(MechanismDialogTest, LeonCoefficientsAreCheckedOnOk) {
  gOptions->ChargeStateMethod = 1;
  TMechanismDlg dialog(nullptr);
  dialog.show();
  TypeInto(dialog, kLeonWidth, "0.1");
  ChooseChargeMethod(dialog, 0);
  // Confirms the situation under test: a wrong value in a cell the user can no longer edit.
  ASSERT_FALSE(FindControl<QLineEdit>(dialog, kLeonWidth)->isEnabled());
  ClickControl(dialog, kIdOk);
  // A refused OK keeps the dialog open, stores nothing and sends no command to the main window.
  EXPECT_TRUE(dialog.isVisible());
  ASSERT_FALSE(Messages().empty());
  EXPECT_EQ(Messages().back().text, "Coefficients for Leon's distribution are wrong!");
  EXPECT_EQ(Messages().back().caption, "\"ZEFA++\" -  Attention!");
  EXPECT_DOUBLE_EQ(gLeonCoefficients.width, 1);
  EXPECT_TRUE(mainWindow_.commands.empty());

  // Leon's method has to be chosen again first, since that enables the cell for typing.
  ChooseChargeMethod(dialog, 1);
  TypeInto(dialog, kLeonWidth, "10");
  ClickControl(dialog, kIdOk);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_DOUBLE_EQ(gLeonCoefficients.width, 10);
  EXPECT_FALSE(gMechanismDialogOpen);
}

// A new main mechanism resets the calculation; another abrasion-fission variant only refreshes.
TEST_F(MechanismDialogTest, OkResetsTheCalculationOnlyForAnotherMechanism) {
  // Stands in for the abrasion-fission dialog and acts like a user who picks the high variant
  // there and accepts.
  RegisterDialog(kAbrasionFissionDialog, [](QWidget*, Creglage&) {
    gOptions->MainMechanism = kAbrasionFissionHigh;
    return kIdOk;
  });
  // The first case goes from the low to the high variant and ends with the layout command; the
  // second goes from fragmentation to fusion-residue and ends with the reset.
  const struct {
    int main;
    int click;
    int last;
  } cases[] = {{kAbrasionFissionLow, 7115, kCmSetupLayout}, {kProjectileFragmentation, 7101, kCmResetCalculation}};
  for (const auto& c : cases) {
    gOptions->MainMechanism = c.main;
    // The recording window is shared by both cases, and opening or clicking in an earlier dialog
    // must not add to this list.
    mainWindow_.commands.clear();
    TMechanismDlg dialog(nullptr);
    dialog.show();
    ClickControl(dialog, c.click);
    ClickControl(dialog, kIdOk);
    // The comparison covers the order too: refresh, then clear, then the command that depends on
    // the case.
    EXPECT_EQ(mainWindow_.commands, (std::vector<int>{kCmRefreshSetupAndMenus, kCmClearCalculations, c.last}))
        << c.main;
  }
}

// The fixture's 100 mg/cm2 target and 10 mg/cm2 stripper both end at zero, and the user gets a
// message about it.
TEST_F(MechanismDialogTest, IsolOkZeroesTargetAndStripperAfterSayingSo) {
  TMechanismDlg dialog(nullptr);
  dialog.show();
  ClickControl(dialog, 7108);
  ClickControl(dialog, kIdOk);
  ASSERT_FALSE(Messages().empty());
  EXPECT_EQ(Messages().back().caption, "\"ZEFA++\" -  Attention!");
  EXPECT_EQ(gTargetBlock->Material().GetEffectiveMassThickness(), 0);
  EXPECT_EQ(gStripperBlock->Material().GetEffectiveMassThickness(), 0);
  EXPECT_EQ(gOptions->MainMechanism, kIsolMethod);
}

// Cancel and the close box put back main mechanism, mask and the three paths.
TEST_F(MechanismDialogTest, EveryEndButOkRestoresMechanismMaskAndPaths) {
  const std::string folder = testing::RunFolder() / "mechanism_dialog_test";
  std::filesystem::create_directories(folder);
  const std::string isomers = folder + "/isomers.dbf";
  // The temporary stream is closed at the end of the statement, so the file is complete on disk
  // before the dialog is given its name.
  std::ofstream(isomers) << "x";
  gIsomerDatabaseFile = "isomer.dbf";
  gUserDatabaseFile.clear();
  for (bool closeBox : {false, true}) {
    gOptions->MainMechanism = kProjectileFragmentation;
    gActiveMechanisms = Mask({0, 3});
    // One name is queued per pass, for the single browse click below.
    user_.Dialogs().QueueFileName(isomers);
    TMechanismDlg dialog(nullptr);
    dialog.show();
    ClickControl(dialog, 7102);
    ClickControl(dialog, 12786);
    ClickControl(dialog, kIsomerFileBrowse);
    EXPECT_EQ(gIsomerDatabaseFile, isomers);
    // Traced from {0, 3}: choosing mechanism 2, which was not active, leaves {2}, and box 12786
    // then adds 7. Mechanism 3 is dropped along with the old main one.
    EXPECT_EQ(gActiveMechanisms, Mask({2, 7}));  // the new main mechanism was not active
    // close() returns a bool, so it is cast to void to give both arms of the conditional the same
    // type.
    closeBox ? static_cast<void>(dialog.close()) : ClickControl(dialog, kIdCancel);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(gOptions->MainMechanism, kProjectileFragmentation) << closeBox;
    EXPECT_EQ(gActiveMechanisms, Mask({0, 3})) << closeBox;
    EXPECT_EQ(gIsomerDatabaseFile, "isomer.dbf") << closeBox;
    EXPECT_TRUE(gUserDatabaseFile.empty());
    EXPECT_FALSE(gMechanismDialogOpen) << closeBox;
  }
  std::filesystem::remove_all(folder);
}

// The empirical straggling chosen and its slope tripled in the dialog: after OK the energy
// spread of 42S at 100 MeV/u behind 10 mg/cm2 of beryllium, from the range table and
// integrated, is the formula's with that slope.
TEST_F(MechanismDialogTest, TripledStragglingSlopeReachesTheEnergySpread) {
  TMechanismDlg dialog(nullptr);
  dialog.show();
  auto* straggling = FindControl<QComboBox>(dialog, kEnergyStragglingCombo);
  // The signal is sent by hand because setting the index from code does not emit activated.
  straggling->setCurrentIndex(0);
  emit straggling->activated(0);
  // Three times the slope 0.217 used for comparison below.
  TypeInto(dialog, kStragglingSlope, "0.651");
  ClickControl(dialog, kIdOk);
  ASSERT_FALSE(dialog.isVisible());
  const Celement sulphur(16, 26, 16);
  const Compound beryllium(4, 10, kMgPerCm2);
  const double expected = ThinLayerEmpiricalSpread(sulphur, 100, beryllium, 10, 0.651, 1.12);
  // Guards the test itself: the tripled slope must widen the spread by more than 1.8 times, far
  // beyond the 0.5 % tolerance below, so a slope that never left the dialog could not pass.
  EXPECT_GT(expected, 1.8 * ThinLayerEmpiricalSpread(sulphur, 100, beryllium, 10, 0.217, 1.12));
  for (int mode : {kStragglingFromRangeTable, kStragglingIntegrated})
    EXPECT_NEAR(EnergyStraggling(sulphur, 100, beryllium, 10, -1, mode), expected, 0.005 * expected) << mode;
}

// Each page is brought to the front before it is saved, and the page number in the name keeps the
// renderings apart.
TEST_F(MechanismDialogTest, PagesRender) {
  TMechanismDlg dialog(nullptr);
  dialog.show();
  auto* tabs = FindControl<QTabWidget>(dialog, 16665);
  for (int page = 0; page < tabs->count(); ++page) {
    tabs->setCurrentIndex(page);
    testing_support::SaveRenderings(dialog, "mechanism_page" + QString::number(page));
  }
  EXPECT_FALSE(testing_support::Render(dialog).isNull());
}

}  // namespace
}  // namespace zefa::ui
