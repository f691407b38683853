/*
 * Covers the arithmetic of the barrier potential and the two dialogs that edit the fission
 * options. In the properties dialog the shell cells go into gOptions while they are typed, and
 * Cancel rolls them back; the factor f, the width and the TXE method wait for OK and are stored
 * only if the checks pass. The suppression dialog checks its own values and can also be opened
 * from the properties dialog. The tests compare gOptions, the recorded messages and the commands
 * sent to the main window. A last test registers the dialogs and the plot by id and then removes
 * them.
 */
#include "editors/fission/fission_properties_dialog.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <string>

#include "platform/ui/command_ids.h"
#include "editors/fission/barrier_potential.h"
#include "platform/ui/command_target.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"
#include "testing/gui_harness.h"
#include "testing/recording_main_window.h"
#include "testing/scripted_user.h"
#include "views/dialog_registry.h"

namespace zefa::ui {
namespace {

using testing_support::ClickControl;
using testing_support::FindControl;
using testing_support::TypeInto;

class FissionPropertiesTest : public ::testing::Test {
 protected:
  // No beam or target is needed here, so the options and the command target are the whole setup.
  void SetUp() override {
    saved_ = *gOptions;
    gMainWindowTarget = &mainWindow_;
  }
  // Queued events may still send commands, so they run before the target is cleared.
  void TearDown() override {
    QApplication::processEvents();
    gMainWindowTarget = nullptr;
    *gOptions = saved_;
  }
  const std::vector<RecordingUserChannel::Message>& Messages() { return user_.Channel().Messages(); }

  testing_support::ScriptedUser user_;
  testing_support::RecordingMainWindow mainWindow_;

 private:
  ProgramOptions saved_;
};

TEST(BarrierPotential, ShellTermKeepsOnlyTheNegativePart) {
  // The expected numbers follow -2.65 + 0.35 d^2, cut off at 0: d = 2 or -2 gives -2.65 + 1.40 =
  // -1.25, and d = 3 gives +0.50, which becomes 0.
  const FissionShell shell = kDefaultFissionShells[0];
  EXPECT_DOUBLE_EQ(ShellTerm(shell, 0), -2.65);
  EXPECT_NEAR(ShellTerm(shell, 2), -1.25, 1e-12);
  EXPECT_NEAR(ShellTerm(shell, -2), -1.25, 1e-12);
  EXPECT_EQ(ShellTerm(shell, 3), 0.0);
}

TEST(BarrierPotential, CurvesOverTheFragmentNeutronNumbers) {
  const int N = 146;
  const double c = 0.01;
  const auto points = BarrierPotential(N, c, kDefaultFissionShells);
  // The fragment keeps at least 2 neutrons on either side: 2..144 for N = 146, which is 143
  // points. The point for Nf is therefore found at index Nf - 2.
  ASSERT_EQ(points.size(), size_t(N - 3));
  EXPECT_EQ(points.front().Nf, 2);
  EXPECT_EQ(points.back().Nf, N - 2);
  for (const auto& p : points) {
    // N is even, so the cast loses nothing. For Nf = 83 the distance is 83 - 73 = 10 and the
    // liquid drop gives 0.01 x 100 = 1.
    const int d = static_cast<int>(p.Nf - 0.5 * N);
    EXPECT_DOUBLE_EQ(p.liquidDrop, c * d * d);
    // Shell terms are zero or negative, so they can lower the curve but not raise it.
    EXPECT_LE(p.withShells, p.liquidDrop);
  }
  // Nf = 83 sits on shell 1 and its partner (63) far from both shells.
  const auto& atShell = points[83 - 2];
  // The first shell contributes its full depth at its centre. The second, centred at 90, is taken
  // at a distance of -7.
  EXPECT_NEAR(atShell.withShells - atShell.liquidDrop, -2.65 + ShellTerm(kDefaultFissionShells[1], 83 - 90), 1e-12);
  // Symmetric: a fragment and its partner see the same shells.
  EXPECT_NEAR(points[60 - 2].withShells, points[86 - 2].withShells, 1e-12);
}

// A cell id with + 1 means the same quantity for the second shell.
struct ShellCase {
  int cell;
  const char* text;
  bool valid;
};

TEST_F(FissionPropertiesTest, ShellCellsBoundsAndTheMessage) {
  // The limits as the dialog applies them: N from 1 to 500 with both ends, dU from -50 inclusive
  // up to but not including 0, C above 0 and up to 30 inclusive. The message writes them with "<"
  // throughout.
  const ShellCase cases[] = {
      {kShellNCell, "500", true},   {kShellNCell, "501", false},   {kShellNCell, "0", false},
      {kShellDUCell, "-50", true},  {kShellDUCell, "0", false},    {kShellDUCell, "-50.1", false},
      {kShellCCell, "30", true},    {kShellCCell, "0", false},     {kShellCCell + 1, "30.5", false},
      {kShellNCell + 1, "1", true},
  };
  for (const ShellCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.cell) + " " + c.text);
    *gOptions = ProgramOptions{};
    // Exactly one message is expected per refused case, so those of the previous case must go.
    user_.Channel().Clear();
    TFissionPropertiesDlg dialog(nullptr);
    dialog.Create();
    TypeInto(dialog, c.cell, c.text);
    ClickControl(dialog, kIdOk);
    if (c.valid) {
      EXPECT_FALSE(dialog.isVisible());
      EXPECT_EQ(dialog.result(), kIdOk);
      EXPECT_TRUE(Messages().empty());
    } else {
      EXPECT_TRUE(dialog.isVisible());
      ASSERT_EQ(Messages().size(), 1u);
      EXPECT_EQ(Messages()[0].text, "1<N<500\n-50<dU<0\n0<C<30");
      EXPECT_EQ(Messages()[0].caption, "Check \"shell\" cells!");
      dialog.close();
    }
  }
}

TEST_F(FissionPropertiesTest, ValidShellValuesAreStoredAsTypedAndCancelRestoresBothShells) {
  const auto before = gOptions->FissionShells;
  // Set before the dialog opens and away from the default. If Cancel restored default shells
  // instead of the shells found at opening, cpol would show it.
  gOptions->FissionShells[0].cpol = 0.3;
  const auto opened = gOptions->FissionShells;
  TFissionPropertiesDlg dialog(nullptr);
  dialog.Create();
  TypeInto(dialog, kShellNCell, "100");
  TypeInto(dialog, kShellDUCell + 1, "-7");
  // The typed values are already in the options here, before OK.
  EXPECT_EQ(gOptions->FissionShells[0].N, 100);
  EXPECT_EQ(gOptions->FissionShells[1].dU, -7);
  // The button writes the default shells to both the options and the cells. Cancel afterwards must
  // still go back to the state at opening, not to these defaults.
  ClickControl(dialog, kOriginalShellsButton);
  EXPECT_EQ(gOptions->FissionShells[0].N, 82);
  EXPECT_EQ(gOptions->FissionShells[1].C, 0.16);
  EXPECT_EQ(FindControl<QLineEdit>(dialog, kShellDUCell + 1)->text(), "-5.5");
  ClickControl(dialog, kIdCancel);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(gOptions->FissionShells[i].N, opened[i].N);
    EXPECT_EQ(gOptions->FissionShells[i].dU, opened[i].dU);
    EXPECT_EQ(gOptions->FissionShells[i].C, opened[i].C);
    EXPECT_EQ(gOptions->FissionShells[i].cpol, opened[i].cpol);
    EXPECT_EQ(gOptions->FissionShells[i].width, opened[i].width);
  }
  // Guards the test itself: if 0.3 were the value already stored, the cpol comparison above could
  // not tell the two states apart.
  EXPECT_NE(opened[0].cpol, before[0].cpol);
}

struct FCase {
  const char* text;
  bool valid;
};

// The width 7 is typed along with f in each case. When f is refused, the width and the TXE method
// must keep their old values too, which shows that the check comes before the storing.
TEST_F(FissionPropertiesTest, FactorFIsCheckedBeforeAnythingIsStored) {
  // The upper end 0.2 is allowed and 0.2001 is not; 0 is refused.
  for (const FCase& c : {FCase{"0.2", true}, FCase{"0.2001", false}, FCase{"0", false}}) {
    SCOPED_TRACE(c.text);
    *gOptions = ProgramOptions{};
    user_.Channel().Clear();
    mainWindow_.commands.clear();
    TFissionPropertiesDlg dialog(nullptr);
    dialog.Create();
    // The f cell is disabled until this TXE method is chosen.
    ClickControl(dialog, kTxeQValue);
    EXPECT_TRUE(FindControl<QLineEdit>(dialog, kFisFCell)->isEnabled());
    TypeInto(dialog, kFisFCell, c.text);
    TypeInto(dialog, kFisSigmaCell, "7");
    ClickControl(dialog, kIdOk);
    if (c.valid) {
      EXPECT_FALSE(dialog.isVisible());
      EXPECT_EQ(gOptions->FisF, 0.2);
      EXPECT_EQ(gOptions->FisEXsigma, 7);
      EXPECT_EQ(gOptions->FisTXEmethod, 1);
      EXPECT_EQ(mainWindow_.commands,
                (std::vector<int>{kCmClearModelCaches, kCmRefreshSetupAndMenus, kCmClearCalculations}));
    } else {
      EXPECT_TRUE(dialog.isVisible());
      ASSERT_EQ(Messages().size(), 1u);
      EXPECT_EQ(Messages()[0].caption, "Check \"f\"-cell!");
      EXPECT_EQ(gOptions->FisF, 0.0035);
      EXPECT_EQ(gOptions->FisEXsigma, 5.5);
      EXPECT_EQ(gOptions->FisTXEmethod, 0);
      EXPECT_TRUE(mainWindow_.commands.empty());
      dialog.close();
    }
  }
}

TEST_F(FissionPropertiesTest, NoNumberIsRefusedByNameAndExponentsAreRead) {
  const struct {
    int cell;
    const char* text;
    // These messages come from reading the text, before the narrower limits are applied. Their
    // ranges are wider: N may be read from 0 to 100000, while the shell check accepts 1 to 500.
    const char* message;
  } cases[] = {{kShellDUCell + 1, "-", "dU must be a number from -1e+20 to 1e+20 MeV; \"-\" was typed."},
               {kShellNCell, "82.5", "N must be a whole number from 0 to 100000; \"82.5\" was typed."},
               {kFisFCell, ".", "f must be a number from 0 to 1e+20; \".\" was typed."},
               {kFisFCell, "-2e-3", "f must be a number from 0 to 1e+20; \"-2e-3\" was typed."}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    *gOptions = ProgramOptions{};
    user_.Channel().Clear();
    TFissionPropertiesDlg dialog(nullptr);
    dialog.Create();
    ClickControl(dialog, kTxeQValue);
    TypeInto(dialog, c.cell, c.text);
    ClickControl(dialog, kIdOk);
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].text, c.message);
    // The Q-value method was picked but must not be stored when a cell is refused.
    EXPECT_EQ(gOptions->FisTXEmethod, 0);
    dialog.close();
  }
  *gOptions = ProgramOptions{};
  TFissionPropertiesDlg dialog(nullptr);
  dialog.Create();
  ClickControl(dialog, kTxeQValue);
  TypeInto(dialog, kFisFCell, "2e-3");  // once read as 23
  ClickControl(dialog, kIdOk);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(gOptions->FisF, 2e-3);

  TFissionCS_SuppressionDlg suppression(nullptr);
  suppression.Create();
  // The last refused case above left its message in the channel, so it is cleared before one is
  // counted again.
  user_.Channel().Clear();
  TypeInto(suppression, kSuppressionTkeCell, "e");
  ClickControl(suppression, kIdOk);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0].text, "Suppression for TKE plots must be a number from -1e+20 to 1e+20; \"e\" was typed.");
  EXPECT_EQ(gOptions->FisCSTKE, 1e-6);
  suppression.close();
}

TEST_F(FissionPropertiesTest, SetupShowsTheOptionsAndOkWithoutChangesSendsNothing) {
  TFissionPropertiesDlg dialog(nullptr);
  dialog.Create();
  EXPECT_FALSE(FindControl<QAbstractButton>(dialog, kAngAnisotropic)->isEnabled());
  // The f cell is off because the default TXE method is not the Q-value one.
  EXPECT_FALSE(FindControl<QLineEdit>(dialog, kFisFCell)->isEnabled());
  EXPECT_TRUE(FindControl<QAbstractButton>(dialog, kMomCutFirst + 2)->isChecked());
  EXPECT_TRUE(FindControl<QAbstractButton>(dialog, kBetaFit)->isChecked());
  EXPECT_EQ(FindControl<QLineEdit>(dialog, kFisFCell)->text(), "0.0035");
  EXPECT_EQ(FindControl<QLineEdit>(dialog, kShellDUCell)->text(), "-2.65");
  EXPECT_EQ(FindControl<QLineEdit>(dialog, kBetaLightCell)->text(), "0.625");
  testing_support::SaveRenderings(dialog, "fission_properties");
  // OK compares with what was stored: without a change the main window is not asked to drop its
  // results.
  ClickControl(dialog, kIdOk);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_TRUE(mainWindow_.commands.empty());
}

TEST_F(FissionPropertiesTest, SuppressionValuesOpenIntervalOnly) {
  // All three are readable numbers, so they get past the reading step and are refused by the open
  // interval 0<x<1.
  for (const char* bad : {"0", "1", "-1e-3"}) {
    SCOPED_TRACE(bad);
    user_.Channel().Clear();
    TFissionCS_SuppressionDlg dialog(nullptr);
    dialog.Create();
    TypeInto(dialog, kSuppressionTkeCell, bad);
    ClickControl(dialog, kIdOk);
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].text, "Value range:  0<x<1");
    EXPECT_EQ(gOptions->FisCSTKE, 1e-6);
    dialog.close();
  }
  TFissionCS_SuppressionDlg dialog(nullptr);
  dialog.Create();
  EXPECT_EQ(FindControl<QLineEdit>(dialog, kSuppressionGlobalCell)->text(), "1e-9");
  testing_support::SaveRenderings(dialog, "fission_suppression");
  TypeInto(dialog, kSuppressionGlobalCell, "2.5e-8");
  TypeInto(dialog, kSuppressionTkeCell, "0.999");
  ClickControl(dialog, kIdOk);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(gOptions->FisCSGlobal, 2.5e-8);
  EXPECT_EQ(gOptions->FisCSTKE, 0.999);
}

TEST_F(FissionPropertiesTest, SuppressionOkFromThePropertiesRefreshesTheMainWindow) {
  TFissionPropertiesDlg dialog(nullptr);
  dialog.Create();
  // The handler has to be in place before the click, because the modal dialog holds up the click
  // until it is closed.
  testing_support::WhenModalShows<TFissionCS_SuppressionDlg>([](TFissionCS_SuppressionDlg& d) {
    TypeInto(d, kSuppressionGlobalCell, "1e-5");
    ClickControl(d, kIdOk);
  });
  ClickControl(dialog, kSuppressionButton);
  EXPECT_EQ(gOptions->FisCSGlobal, 1e-5);
  // The refresh follows from the inner OK; the properties dialog itself has not been confirmed
  // yet.
  EXPECT_EQ(mainWindow_.commands,
                (std::vector<int>{kCmClearModelCaches, kCmRefreshSetupAndMenus, kCmClearCalculations}));
  dialog.close();
}

TEST(FissionDialogRegistration, BothDialogsOpenById) {
  RegisterFissionPropertiesDialogs();
  EXPECT_TRUE(IsDialogRegistered(kFissionPropertiesDialog));
  EXPECT_TRUE(IsDialogRegistered(kFissionSuppressionDialog));
  EXPECT_TRUE(IsDialogRegistered(kBarrierPotentialPlot));
  // Registering a null entry takes the id out again, so that later tests do not find these
  // dialogs.
  RegisterDialog(kBarrierPotentialPlot, nullptr);
  RegisterDialog(kFissionPropertiesDialog, nullptr);
  RegisterDialog(kFissionSuppressionDialog, nullptr);
}

}  // namespace
}  // namespace zefa::ui
