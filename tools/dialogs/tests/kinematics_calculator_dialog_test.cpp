/*
 * Drives the kinematics calculator as a user does, by typing into cells and clicking buttons, then
 * compares its texts, warnings and solved values with numbers worked out by hand or by an
 * independent formula. The beam, target, setting fragment and main mechanism reach the dialog
 * through globals, so a test changes them before it opens the window. Two tests open it through
 * the dialog registry and look for the window afterwards; the others build it on the stack. The
 * last tests cover the plots, called with the calculator's state, with a hand-made request, or
 * from the differential cross-section dialog. Messages shown on the way are read back from the
 * scripted user.
 */
#include "tools/dialogs/kinematics_calculator_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QTest>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "beamline/tests/line_fixture.h"
#include "editors/fission/differential_cross_section_dialog.h"
#include "foundation/charge_state_setting.h"
#include "foundation/constants.h"
#include "foundation/tests/mass_model_fixture.h"
#include "plot/window/graph_window.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"
#include "testing/gui_harness.h"
#include "testing/scripted_user.h"
#include "reactions/two_body_tables.h"
#include "tools/dialogs/kinematics_plots.h"
#include "tools/dialogs/tests/kinematics_dialog_fixture.h"
#include "views/dialog_registry.h"

namespace zefa::ui {
namespace {

using testing::ClickRadio;
using testing::KinematicsCalculatorDialogTest;
using testing_support::FindById;
using testing_support::TypeInto;

// The reaction is d + 12C -> p + 13C. The fixture's mass excesses give Q = 13.135722 + 0 -
// 7.288971 - 3.125009 = 2.7217 MeV, shown as +2.72. The residue follows from the balance of
// nucleons: Z = 1 + 6 - 1 = 6 and N = 1 + 6 - 0 = 7.
TEST_F(KinematicsCalculatorDialogTest, OpensModelessOnTheTwoBodyReactionOfTheMainMechanism) {
  ASSERT_EQ(RunRegisteredDialog(kKinematicsCalculatorDialog, nullptr, selected_), kIdOk);
  TMonitorDlg* dialog = nullptr;
  // The registry call returns kIdOk while the window stays open and hands back no pointer to it,
  // so the window is searched for among the visible top-level widgets.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* d = qobject_cast<TMonitorDlg*>(w); d && d->isVisible()) dialog = d;
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(dialog->isModal());
  EXPECT_TRUE(dialog->IsChecked(kKcTwoBodyRadio));
  EXPECT_EQ(dialog->Text(kKcQValue), "Q_value =  +2.72 MeV");
  EXPECT_EQ(dialog->Text(kKcNameFirst + kKinematicsResidual), Celement(6, 7).GetText());
  EXPECT_EQ(dialog->Text(kKcRutherfordButton), "Diff.CS converter");
  EXPECT_TRUE(FindById(*dialog, kKcKinematicsPlotsButton)->isEnabled());
  EXPECT_TRUE(FindById(*dialog, kKcOptimumQ)->isVisible());
  EXPECT_EQ(dialog->Text(kKcOptimumQ), "Q_opt= +0.0  &&  Ex= +2.7 MeV");  // Q_opt 0: Z1 Z2 = Z3 Z4
  EXPECT_FALSE(FindById(*dialog, kKcEnergyEnergyButton)->isVisible());
  EXPECT_EQ(dialog->Text(kKcUserCrossSection), "100");
  EXPECT_TRUE(FindById(*dialog, kKcUserCrossSection)->isVisible());
  EXPECT_FALSE(dialog->Text(kKcRateC).empty());
  testing_support::SaveRenderings(*dialog, "kinematics_calculator");
  testing_support::ClickControl(*dialog, kIdCancel);
}

// 40Ar + 12C -> 28Si + 24Ne at 10 MeV/u: Q_opt = (Z3 Z4 / (Z1 Z2) - 1) E_cm
// = (140/108 - 1) x 92.3 MeV = +27 MeV lies above the ground-state Q (-8.6 MeV),
// so the excitation it asks for would be negative: none is shown.
TEST_F(KinematicsCalculatorDialogTest, AnOptimumQAboveTheGroundStateQShowsNoNegativeExcitation) {
  // Set takes Z, N and charge, so this is fully stripped 40Ar. The beam and the fragment must be
  // changed before the dialog opens on them.
  beam_.Set(18, 22, 18);
  beam_.SetEnergy(10);
  setting_.Set(14, 14, 14);
  ASSERT_EQ(RunRegisteredDialog(kKinematicsCalculatorDialog, nullptr, selected_), kIdOk);
  TMonitorDlg* dialog = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* d = qobject_cast<TMonitorDlg*>(w); d && d->isVisible()) dialog = d;
  ASSERT_NE(dialog, nullptr);
  // The beam carries 40 x 10 = 400 MeV, and the share 12 / (40 + 12) of it is available in the
  // centre of mass: 92.3 MeV.
  const double cm = 400.0 * 12 / 52;  // non-relativistic E_cm, MeV
  const std::string text = dialog->Text(kKcOptimumQ);
  double qOpt = 0;
  // sscanf counts conversions, so it returns 1 as soon as the number is read, whatever follows.
  // The end of the text is therefore compared separately below.
  ASSERT_EQ(std::sscanf(text.c_str(), "Q_opt= %lf MeV > Q:  Ex= -", &qOpt), 1) << text;
  // The expected value is non-relativistic, hence the 1 per cent tolerance: 27.35 MeV give or take
  // 0.27 MeV.
  EXPECT_NEAR(qOpt, (140.0 / 108 - 1) * cm, 0.01 * cm * (140.0 / 108 - 1)) << text;
  EXPECT_EQ(text.substr(text.size() - 5), "Ex= -") << text;
  testing_support::SaveRenderings(*dialog, "kinematics_optimum_q_out_of_reach");
  testing_support::ClickControl(*dialog, kIdCancel);
}

// 40Ar scattered on 12C cannot leave at more than asin(12/40), about 17.5 deg, in the laboratory.
// The typed 30 deg therefore has no solution, while 5 deg has one. Cells that cannot be computed
// read "Error!", but the rates go blank.
TEST_F(KinematicsCalculatorDialogTest, SolverCellsShowErrorsAndBlankRates) {
  gOptions->MainMechanism = 0;
  beam_ = Cproj(18, 22, 18, 100, 1, kPnA);
  TMonitorDlg dialog(nullptr);
  dialog.show();
  ASSERT_TRUE(dialog.IsChecked(kKcScatteringRadio));
  // The angle of C in the laboratory has to be the chosen input before a value is typed into its
  // cell; the other angles are then solved from it.
  ClickRadio(dialog, kKcLabAngleCRadio);
  EXPECT_EQ(KinematicsSettings.angleInput, kLabAngleOfC);
  TypeInto(dialog, kKcLabAngleC, "30");
  for (int id : {kKcLabAngleD, kKcCmAngleC, kKcCmAngleD, kKcCmCrossSectionC, kKcCmCrossSectionD})
    EXPECT_EQ(dialog.Text(id), "Error!") << id;
  EXPECT_EQ(dialog.Text(kKcBeyondWarning), "The monitor angle exceeds a maximum angle in LAB!!");
  EXPECT_EQ(dialog.Text(kKcRateC), "");
  EXPECT_EQ(dialog.Text(kKcRateD), "");

  // A reachable angle must clear the warning and bring the rate back, which shows that the error
  // state does not stick.
  TypeInto(dialog, kKcLabAngleC, "5");
  EXPECT_EQ(dialog.Text(kKcBeyondWarning), "");
  EXPECT_NE(dialog.Text(kKcRateC), "");
  // A solid angle and an angular width have no finite value at distance zero, so both cells of D
  // show the error, and the rate that needs them is blank.
  TypeInto(dialog, kKcDistanceD, "0");
  EXPECT_EQ(dialog.Text(kKcLabSolidAngleD), "Error!");
  EXPECT_EQ(dialog.Text(kKcLabWidthD), "Error!");
  EXPECT_EQ(dialog.Text(kKcRateD), "");
  EXPECT_EQ(dialog.Text(kKcBeamDirectionWarning), "The monitor is found in the beam direction!!!");
  testing_support::SaveRenderings(dialog, "kinematics_calculator_errors");
}

// The setting fragment is made equal to the deuteron beam, so the break-up leaves no nucleons for
// D: Z = 1 - 1 = 0 and N = 1 - 1 = 0. The residue's cells then describe a gamma ray, and its mass
// excess cell turns into an energy label.
TEST_F(KinematicsCalculatorDialogTest, BreakUpIntoTheBeamLeavesAGammaRay) {
  gOptions->MainMechanism = 3;  // a fission mechanism opens on the break-up
  setting_ = Creglage(1, 1);
  TMonitorDlg dialog(nullptr);
  dialog.show();
  ASSERT_TRUE(dialog.IsChecked(kKcBreakUpRadio));
  EXPECT_EQ(dialog.Text(kKcMassExcessFirst + kKinematicsResidual), "energy=");
  EXPECT_EQ(dialog.Text(kKcResidualSetupLabel), "gamma (D)");
  EXPECT_EQ(dialog.Text(kKcGammaZeroWarning), "The gamma-ray energy is equal to 0!");
  EXPECT_FALSE(FindById(dialog, kKcKinematicsPlotsButton)->isEnabled());
  // The beam keeps a small positive excitation even while the warning reports a gamma energy of
  // zero.
  EXPECT_GE(dialog.Calculator().excitation[kKinematicsBeam], 0.0009);

  // Beam and fragment are the same nucleus, so the whole excitation goes to the gamma ray: 2.5
  // typed for the beam appears as 2.5 in the residue's cell. With energy to share, the warning
  // goes and the plots become available.
  TypeInto(dialog, kKcExcitationFirst + kKinematicsBeam, "2.5");
  EXPECT_EQ(dialog.Text(kKcExcitationFirst + kKinematicsResidual), "2.5");
  EXPECT_EQ(dialog.Text(kKcGammaZeroWarning), "");
  EXPECT_TRUE(FindById(dialog, kKcKinematicsPlotsButton)->isEnabled());

  // A gamma beam cannot break up: the reaction becomes a two-body one.
  ClickRadio(dialog, kKcHeavyIonRadio + kGammaBeam);
  // The switch happens without a click on the two-body button, and the break-up button is disabled
  // so that the impossible choice cannot be made again.
  EXPECT_TRUE(dialog.IsChecked(kKcTwoBodyRadio));
  EXPECT_FALSE(FindById(dialog, kKcBreakUpRadio)->isEnabled());
  EXPECT_EQ(dialog.Text(kKcBeamEnergyButton), "g-energy (MeV) =");
  EXPECT_EQ(dialog.Text(kKcNameFirst + kKinematicsBeam), "gamma");
}

// Numbers are taken as typed; other texts and angles beyond 0..180 deg are
// refused on leaving the field with the field named, and nothing is solved from them.
TEST_F(KinematicsCalculatorDialogTest, TypedAnglesAreTakenAsTypedOrRefusedWithTheFieldNamed) {
  TMonitorDlg dialog(nullptr);
  dialog.show();
  ClickRadio(dialog, 7966);  // the c.m. angle of C is typed
  struct Case {
    const char* typed;
    bool taken;
  } cases[] = {{"1.5e1", true}, {"200", false}, {"-5", false}, {"abc", false}, {"", false}, {"9e1", true}};
  // One dialog serves all the cases, so a refused text is followed by others and the closing "9e1"
  // shows that a good number is accepted after several refusals.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // Messages of the case before must go, since the checks below count exactly one message or
    // none.
    user_.Channel().Clear();
    TypeInto(dialog, kKcCmAngleC, c.typed);
    EXPECT_EQ(dialog.Text(kKcCmAngleC), c.typed);
    // The refusal is reported on leaving the field, so a focus-out event is sent straight to the
    // cell instead of relying on the window system to move the focus.
    QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(FindById(dialog, kKcCmAngleC), &leave);
    const double angle = dialog.Calculator().settings.cmAngle[0];
    if (c.taken) {
      EXPECT_DOUBLE_EQ(angle, std::atof(c.typed));
      EXPECT_TRUE(user_.Channel().Messages().empty());
    } else {
      // The text stays in the cell as typed, but the angle in the settings must still lie in the
      // allowed range. After "200", for example, it may not be 200.
      EXPECT_TRUE(angle >= 0 && angle <= 180) << "nothing solved from the refused text: " << angle;
      ASSERT_EQ(user_.Channel().Messages().size(), 1u);
      // An empty cell has nothing to quote, so the message ends differently for it.
      const std::string typed = *c.typed ? "\"" + std::string(c.typed) + "\" was typed." : "nothing was typed.";
      EXPECT_EQ(user_.Channel().Messages()[0].text, "Angle CM (C) must be a number from 0 to 180 deg; " + typed);
    }
  }
}

// The first dialog is destroyed at the end of the inner block, so whatever the second one shows
// must have outlived it. The fixture starts with the reaction at the entrance, which makes the
// exit choice a real change.
TEST_F(KinematicsCalculatorDialogTest, ReopeningKeepsGeometriesAnglesAndChoicesButNotExcitations) {
  {
    TMonitorDlg dialog(nullptr);
    dialog.show();
    TypeInto(dialog, kKcDistanceC + 2, "3.5");
    ClickRadio(dialog, kKcSearchDownRadio);
    ClickRadio(dialog, kKcEntranceRadio + kAtExit);
    TypeInto(dialog, kKcExcitationFirst + kKinematicsFragment, "1.5");
    // This confirms that the excitation had reached the calculator, so the zero found after
    // reopening is a reset and not a value that was never taken.
    EXPECT_DOUBLE_EQ(dialog.Calculator().excitation[kKinematicsFragment], 1.5);
  }
  TMonitorDlg dialog(nullptr);
  dialog.show();
  EXPECT_EQ(dialog.Text(kKcDistanceC + 2), "3.5");
  EXPECT_TRUE(dialog.IsChecked(kKcSearchDownRadio));
  EXPECT_TRUE(dialog.IsChecked(kKcEntranceRadio + kAtExit));
  EXPECT_EQ(dialog.Text(kKcExcitationFirst + kKinematicsFragment), "0");
  EXPECT_DOUBLE_EQ(dialog.Calculator().excitation[kKinematicsFragment], 0);
}

TEST_F(KinematicsCalculatorDialogTest, PlotsOfTheCalculator) {
  gOptions->MainMechanism = 0;
  beam_ = Cproj(18, 22, 18, 10, 1, kPnA);
  TMonitorDlg dialog(nullptr);
  dialog.show();
  ASSERT_TRUE(FindById(dialog, kKcRutherfordButton)->isEnabled());
  // The plot functions are called directly, since they return the window to inspect; for the
  // button it is enough that it is enabled.
  TGraph* rutherford = ShowRutherfordPlot(&dialog, dialog.Calculator());
  ASSERT_NE(rutherford, nullptr);
  EXPECT_EQ(rutherford->PlotCount(), 3);
  testing_support::SaveRenderings(*rutherford, "rutherford_plot");
  TGraph* kinematics = ShowCalculatorKinematicsPlot(&dialog, dialog.Calculator());
  ASSERT_NE(kinematics, nullptr);
  EXPECT_EQ(kinematics->PlotCount(), 4);
  testing_support::SaveRenderings(*kinematics, "kinematics_plot");
  EXPECT_TRUE(user_.Channel().Messages().empty());
  rutherford->close();
  kinematics->close();
}

// With no Q in the request the plot is still drawn, with Q taken as 0, and the user is told so in
// a single message.
TEST_F(KinematicsCalculatorDialogTest, MissingQWarnsAndStillDrawsFourPlots) {
  ReactionKinematicsRequest request;
  request.energy = 5;
  request.nuclei = {Celement(1, 1), Celement(6, 6), Celement(1, 0), Celement(6, 7)};
  request.Q = kAbsentValue;
  // The graph gets no parent here, so the test deletes it itself at the end.
  TGraph* graph = ShowReactionKinematicsPlot(nullptr, request);
  ASSERT_NE(graph, nullptr);
  EXPECT_EQ(graph->PlotCount(), 4);
  ASSERT_EQ(user_.Channel().Messages().size(), 1u);
  EXPECT_EQ(user_.Channel().Messages()[0].text, "Check Mass Excess of reaction's components\nQ-reaction is taken equal to 0!");
  EXPECT_EQ(user_.Channel().Messages()[0].caption, "Attention!");
  graph->close();
  delete graph;
}

// The residue's largest LAB angle of a two-body reaction, relativistic: the
// CM frame moves with beta, the residue has momentum p and energy E there,
// and tan(theta_max) = p / (gamma sqrt((beta E)^2 - p^2)). Masses in MeV.
double LargestResidueLabAngle(double beamEnergy, double m1, double m2, double m3, double m4) {
  // Total laboratory energy; the target of mass m2 is at rest, so the beam alone carries the
  // momentum p1.
  const double total = beamEnergy + m1 + m2;
  const double p1 = std::sqrt(beamEnergy * (beamEnergy + 2 * m1));
  // The invariant s is the square of the energy available in the CM frame. It must be at least (m3
  // + m4)^2, or the root for p below has a negative argument.
  const double s = total * total - p1 * p1;
  const double p = std::sqrt((s - (m3 + m4) * (m3 + m4)) * (s - (m3 - m4) * (m3 - m4)) / (4 * s));
  const double e4 = std::sqrt(p * p + m4 * m4);
  // The CM frame moves with the total momentum divided by the total energy.
  const double beta = p1 / total;
  const double gamma = 1 / std::sqrt(1 - beta * beta);
  // A largest angle below 90 deg exists when the residue is slower in the CM frame than the frame
  // itself, that is p < beta e4. Otherwise it can also go backwards and the root has no real
  // value.
  return std::atan(p / (gamma * std::sqrt(beta * e4 * beta * e4 - p * p))) * 180 / std::numbers::pi;
}

// The distribution is built with all excitations at zero and 1.5 MeV is typed afterwards, so the
// plot can agree with the expected angle only if it uses the edited cell.
TEST_F(KinematicsCalculatorDialogTest, DifferentialFileDialogDrawsTheKinematicsWithTheEditedExcitation) {
  const ReactionCinematiqueDistribution dp(5, Celement(1, 1, 1), 0, Celement(6, 6, 6), 0, Celement(1, 0, 1), 0,
                                           Celement(6, 7, 6), 0, false);
  T_DifCSFileDlg files(nullptr, nullptr, dp, kDifferentialUtility);
  files.show();
  TypeInto(files, kDifResidueExcitation, "1.5");
  testing_support::ClickControl(files, kDifKinematicsPlots);
  // The button returns nothing, so the graph is recognised among the visible top-level windows by
  // its title.
  TGraph* graph = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* g = qobject_cast<TGraph*>(w); g && g->isVisible() && g->Title() == "Reaction's Kinematics") graph = g;
  ASSERT_NE(graph, nullptr);
  EXPECT_TRUE(user_.Channel().Messages().empty());
  ASSERT_EQ(graph->PlotCount(), 4);
  const TMyPlot& angles = graph->Plot(0);
  ASSERT_EQ(angles.Curves().size(), 2u);
  const auto mass = [](int A, double excess) { return A * kAtomicMassUnitMeV + excess; };
  const double deuteron = mass(2, 13.135722);
  // The beam energy is 5 MeV/u times the deuteron mass in u, 5 x 2.0141 = 10.07 MeV. The
  // excitation is added to the mass of 13C, which lowers the largest angle from about 51 to about
  // 47 deg, far more than the tolerance of 0.3 per cent.
  const double expected = LargestResidueLabAngle(5 * deuteron / kAtomicMassUnitMeV, deuteron, mass(12, 0),
                                                 mass(1, 7.288971), mass(13, 3.125009) + 1.5);
  // The second curve of the first plot belongs to the residue, and its maximum is the largest
  // laboratory angle.
  EXPECT_NEAR(angles.Curves()[1].curve->MaxValue(), expected, 0.003 * expected);
  EXPECT_NE(std::string(graph->GetNote(2)).find("(Excitations 0.0+0.0=>0.0+1.5)"), std::string::npos)
      << graph->GetNote(2);
  testing_support::SaveRenderings(*graph, "differential_dialog_kinematics_plot");
  graph->close();
}

}  // namespace
}  // namespace zefa::ui
