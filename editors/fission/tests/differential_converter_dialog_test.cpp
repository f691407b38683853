/*
 * Tests the dialog that sets up a two-body reaction A + B -> C + D, and the command that opens the
 * differential cross-section files after it. The user chooses the participants and the excitations
 * of C and D; the dialog derives D from conservation of protons and neutrons and the Q-value from
 * the mass excesses. Only OK writes them into the reaction object, which then holds the
 * kinematics, including the largest laboratory angle. That angle is compared with an independent
 * calculation here and with the kinematics calculator.
 */
#include "editors/fission/differential_converter_dialog.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <cmath>
#include <memory>
#include <string>

#include "beamline/tests/line_fixture.h"
#include "editors/fission/differential_cross_section_dialog.h"
#include "editors/mechanisms/tests/known_nuclei.h"
#include "editors/nucleus_target/choose_nucleus_dialog.h"
#include "foundation/charge_state_setting.h"
#include "foundation/compound.h"
#include "foundation/constants.h"
#include "foundation/projectile.h"
#include "foundation/text_format.h"
#include "reactions/two_body_tables.h"
#include "settings/global_objects.h"
#include "testing/gui_harness.h"
#include "testing/recording_main_window.h"
#include "testing/scripted_user.h"
#include "tools/calculators/kinematics_calculator.h"

namespace zefa::ui {
namespace {

using testing::KnownNuclei;
using testing::LineTest;
using testing_support::ClickControl;
using testing_support::FindControl;
using testing_support::TypeInto;
using testing_support::WhenModalShows;

// 48Ca at 100 MeV/u on beryllium, 38Ar as the setting fragment.
class DifferentialConverterTest : public LineTest {
 protected:
  // The order matters: the target nucleus is read from the material after its Z is set to 4, and
  // the reaction is then built from that nucleus.
  void SetUp() override {
    LineTest::SetUp();
    gTargetBlock->Material().SetComponentZ(0, 4, true);
    gProjectile = &beam_;
    gSelectedNucleus = &selected_;
    gSettingNucleus = &setting_;
    gMainWindowTarget = &mainWindow_;
    target_ = Celement(gTargetBlock->Material());
    // The target also stands in the place of the residue here; the true residual is worked out by
    // the dialog and written on OK.
    reaction_ = std::make_unique<ReactionCinematiqueDistribution>(100, Celement(20, 28, 20), 0, target_, 0,
                                                                   Celement(18, 20, 18), 0, target_, 0, false);
  }
  // Events still pending run while the globals are valid; then the pointers are cleared, since
  // they refer to members of this fixture.
  void TearDown() override {
    QApplication::processEvents();
    gMainWindowTarget = nullptr;
    gSettingNucleus = nullptr;
    gSelectedNucleus = nullptr;
    gProjectile = nullptr;
    LineTest::TearDown();
  }
  static double MassExcess(int Z, int N) { return Celement(Z, N, Z).GetMassExcess(); }

  testing_support::ScriptedUser user_;
  testing_support::RecordingMainWindow mainWindow_;
  KnownNuclei known_;
  Cproj beam_{20, 28, 20, 100, 1, 0};
  Creglage selected_{20, 28};
  Creglage setting_{18, 20};
  Celement target_;
  std::unique_ptr<ReactionCinematiqueDistribution> reaction_;
};

TEST_F(DifferentialConverterTest, ResidualFollowsFromConservationAndQFromTheMassExcesses) {
  TUtilDifCSDlg dialog(nullptr, *reaction_, nullptr);
  dialog.show();
  // For 48Ca on 9Be with 38Ar as the fragment this is Z = 20 + 4 - 18 = 6 and N = 28 + 5 - 20 =
  // 13.
  const int Zd = 20 + target_.GetZ() - 18, Nd = 28 + target_.GetN() - 20;
  EXPECT_EQ(dialog.Participant(kResidualD).GetZ(), Zd);
  EXPECT_EQ(dialog.Participant(kResidualD).GetN(), Nd);
  // Mass excesses can replace masses because the number of nucleons is the same on both sides, so
  // the mass-number terms cancel.
  const double q = MassExcess(20, 28) + MassExcess(target_.GetZ(), target_.GetN()) - MassExcess(18, 20) -
                   MassExcess(Zd, Nd);
  EXPECT_NEAR(dialog.QValue(), q, 1e-9);
  EXPECT_EQ(dialog.Text(kConverterQValue), Format("Q-value =  %.2f MeV", q));
  EXPECT_EQ(dialog.Text(kConverterEnergy), "100.0 MeV/u");
  EXPECT_EQ(dialog.Text(kConverterNameFirst + kFragmentC), Celement(18, 20, 18).GetText());
  // The beam and target take no excitation, and the residual cannot be chosen because it follows
  // from the other three.
  EXPECT_FALSE(FindControl<QWidget>(dialog, kConverterExcitationFirst + kBeamA)->isEnabled());
  EXPECT_FALSE(FindControl<QWidget>(dialog, kConverterExcitationFirst + kTargetB)->isEnabled());
  EXPECT_FALSE(FindControl<QWidget>(dialog, kConverterResidualButton)->isEnabled());
  ClickControl(dialog, kIdCancel);
}

TEST_F(DifferentialConverterTest, ExcitationOfTheFragmentLowersQByTheSameAmount) {
  TUtilDifCSDlg dialog(nullptr, *reaction_, nullptr);
  dialog.show();
  const double q = dialog.QValue();
  TypeInto(dialog, kConverterExcitationFirst + kFragmentC, "2.5");
  EXPECT_NEAR(dialog.QValue(), q - 2.5, 1e-9);
  TypeInto(dialog, kConverterExcitationFirst + kResidualD, "1");
  EXPECT_NEAR(dialog.QValue(), q - 3.5, 1e-9);
  TypeInto(dialog, kConverterExcitationFirst + kResidualD, "-1");  // no energy: no Q-value
  EXPECT_EQ(dialog.Text(kConverterQValue), "Q-value =  -");
  // Exponent notation is accepted, and a valid entry brings the Q-value back after the refused
  // one: 2.5 + 10 = 12.5 MeV below the start.
  TypeInto(dialog, kConverterExcitationFirst + kResidualD, "1e1");
  EXPECT_NEAR(dialog.QValue(), q - 12.5, 1e-9);
  ClickControl(dialog, kIdCancel);
}

// A fragment to choose, and whether the dialog is expected to reject it and return to elastic
// scattering.
struct FragmentCase {
  int Z, N;
  bool elastic;
};

TEST_F(DifferentialConverterTest, FragmentChoiceSetsTheResidualOrFallsBackToElasticScattering) {
  const int Zall = 20 + target_.GetZ(), Nall = 28 + target_.GetN();
  // The system has Z 24 and N 33. A fragment of 10, 12 leaves 14, 21, and one that takes
  // everything leaves 0, 0, which is still accepted; one proton or neutron more would make the
  // residual negative.
  const FragmentCase cases[] = {{10, 12, false}, {Zall, Nall, false}, {Zall + 1, Nall, true}, {Zall, Nall + 1, true}};
  for (const FragmentCase& c : cases) {
    TUtilDifCSDlg dialog(nullptr, *reaction_, nullptr);
    dialog.show();
    // The handler is set before the click because the chooser is modal and the click does not
    // return until it closes.
    WhenModalShows<TCNSDlg>([&c](TCNSDlg& chooser) {
      EXPECT_EQ(chooser.windowTitle(), "Fragment");
      TypeInto(chooser, kProtonEdit, QString::number(c.Z));
      // This field takes the mass number, so the neutron number has to be added: 22 for the first
      // case.
      TypeInto(chooser, kMassEdit, QString::number(c.Z + c.N));
      ClickControl(chooser, kIdOk);
    });
    ClickControl(dialog, kConverterFragmentButton);
    const Celement& C = dialog.Participant(kFragmentC);
    const Celement& D = dialog.Participant(kResidualD);
    if (c.elastic) {
      // Elastic scattering means that C is the beam and D the target again, which makes the
      // Q-value exactly zero.
      EXPECT_EQ(C.GetZNCode(), beam_.GetZNCode()) << c.Z;
      EXPECT_EQ(D.GetZNCode(), target_.GetZNCode()) << c.Z;
      EXPECT_EQ(dialog.Text(kConverterQValue), "Q-value =  0.00 MeV");
    } else {
      // The code is Z * 1000 + N, so Z 10 with N 12 gives 10012.
      EXPECT_EQ(C.GetZNCode(), c.Z * 1000 + c.N);
      EXPECT_EQ(D.GetZ(), Zall - c.Z);
      EXPECT_EQ(D.GetN(), Nall - c.N);
    }
    ClickControl(dialog, kIdCancel);
  }
}

TEST_F(DifferentialConverterTest, TargetChoiceDerivesTheResidualAgain) {
  TUtilDifCSDlg dialog(nullptr, *reaction_, nullptr);
  dialog.show();
  WhenModalShows<TCNSDlg>([](TCNSDlg& chooser) {
    EXPECT_EQ(chooser.windowTitle(), "Target");
    TypeInto(chooser, kProtonEdit, "6");
    TypeInto(chooser, kMassEdit, "12");
    ClickControl(chooser, kIdOk);
  });
  ClickControl(dialog, kConverterTargetButton);
  EXPECT_EQ(dialog.Participant(kTargetB).GetZNCode(), 6006);
  // With 12C as the target and 38Ar kept as the fragment, the residual is Z 8, N 14, code 8014.
  EXPECT_EQ(dialog.Participant(kResidualD).GetZNCode(), (20 + 6 - 18) * 1000 + (28 + 6 - 20));
  ClickControl(dialog, kIdCancel);
}

TEST_F(DifferentialConverterTest, OkWritesTheParticipantsAndQuitLeavesTheReaction) {
  {
    TUtilDifCSDlg dialog(nullptr, *reaction_, nullptr);
    dialog.show();
    TypeInto(dialog, kConverterExcitationFirst + kFragmentC, "3");
    ClickControl(dialog, kIdCancel);
  }
  EXPECT_EQ(reaction_->ejectile.GetExcitation(), 0);
  // Still the target given at construction, which shows that the derived residual was not written.
  EXPECT_EQ(reaction_->residue.GetZNCode(), target_.GetZNCode());

  TUtilDifCSDlg dialog(nullptr, *reaction_, nullptr);
  dialog.show();
  TypeInto(dialog, kConverterExcitationFirst + kFragmentC, "3");
  const double q = dialog.QValue();
  ClickControl(dialog, kIdOk);
  EXPECT_EQ(dialog.result(), kIdOk);
  EXPECT_EQ(reaction_->ejectile.GetZNCode(), 18020);
  EXPECT_EQ(reaction_->ejectile.GetExcitation(), 3);
  EXPECT_EQ(reaction_->residue.GetZNCode(), dialog.Participant(kResidualD).GetZNCode());
  EXPECT_EQ(reaction_->ejectile.spin, 0);
  // Half a unit for an odd proton number and half for an odd neutron number. The residual here has
  // Z 6 and N 13, so 0.5; the fragment is even in both and gets 0.
  EXPECT_EQ(reaction_->residue.spin, 0.5 * (reaction_->residue.GetZ() % 2) + 0.5 * (reaction_->residue.GetN() % 2));
  ASSERT_NE(reaction_->residueFinal, nullptr);
  EXPECT_EQ(reaction_->residueFinal->GetZNCode(), reaction_->residue.GetZNCode());
  // The kinematics' Q is relativistic from the nuclear masses: close to the mass-excess sum.
  EXPECT_NEAR(reaction_->GetQ(), q, 0.05);
  EXPECT_GT(reaction_->maxFragAngle, 0);
}

// The largest laboratory angle of the fragment C of A + B -> C + D with A at
// E MeV/u on B at rest, from the invariant mass: in the centre of mass C moves
// with beta*, the centre of mass with beta; for g = beta / beta* > 1,
// tan(theta max) = 1 / (gamma sqrt(g^2 - 1)) at cos(theta cm) = -1 / g.
struct ConeEdge {
  double labDeg, cmDeg;
};
// Needs an open reaction and a centre of mass faster than C moves within it (g > 1). Otherwise a
// square root becomes negative and the result is not a number; for g < 1, C can go in any
// direction and there is no largest angle.
ConeEdge TwoBodyConeEdge(double E, const Celement& a, const Celement& b, const Celement& c, const Celement& d) {
  const double Ma = a.GetNuclearMass() * kAtomicMassUnitMeV, Mb = b.GetNuclearMass() * kAtomicMassUnitMeV;
  const double Mc = c.GetNuclearMass() * kAtomicMassUnitMeV, Md = d.GetNuclearMass() * kAtomicMassUnitMeV;
  // Energy per mass unit times the mass in units gives the total kinetic energy in MeV.
  const double Ta = E * a.GetNuclearMass();
  // The squared invariant mass for B at rest; its root W is the total energy in the centre of
  // mass, shared between C and D.
  const double s = Ma * Ma + Mb * Mb + 2 * Mb * (Ma + Ta);
  const double W = std::sqrt(s);
  const double Ec = (s + Mc * Mc - Md * Md) / (2 * W);
  const double betaStar = std::sqrt(Ec * Ec - Mc * Mc) / Ec;
  // Velocity of the centre of mass: the beam momentum, from p^2 = T(T + 2M), over the total energy
  // including the target's rest mass.
  const double beta = std::sqrt(Ta * (Ta + 2 * Ma)) / (Ta + Ma + Mb);
  const double gamma = 1 / std::sqrt(1 - beta * beta);
  const double g = beta / betaStar;
  return {std::atan(1 / (gamma * std::sqrt(g * g - 1))) * kRadToDeg, std::acos(-1 / g) * kRadToDeg};
}

TEST_F(DifferentialConverterTest, MaximumLabAngleIsTheKinematicsCalculatorsAndTheInvariantMassOne) {
  // 9Be(48Ca, 42S)15O at 140 MeV/u.
  beam_.SetEnergy(140);
  const Celement fragment(16, 26, 16);
  // The fixture's reaction is for 100 MeV/u and 38Ar, so it is built again with the new energy and
  // fragment.
  reaction_ = std::make_unique<ReactionCinematiqueDistribution>(140, Celement(20, 28, 20), 0, target_, 0, fragment, 0,
                                                                 target_, 0, false);
  TUtilDifCSDlg dialog(nullptr, *reaction_, nullptr);
  dialog.show();
  const Celement residual = dialog.Participant(kResidualD);
  // Z = 20 + 4 - 16 = 8 and N = 28 + 5 - 26 = 7; the angles below make sense only for this
  // residual.
  ASSERT_EQ(residual.GetZNCode(), 8007);
  ClickControl(dialog, kIdOk);

  const ConeEdge edge = TwoBodyConeEdge(140, Celement(20, 28, 20), target_, fragment, residual);
  EXPECT_NEAR(reaction_->maxFragAngle, edge.labDeg, 0.01);
  // A wider tolerance than for the laboratory angle: near its maximum that angle hardly changes
  // with the centre-of-mass angle, so the position of the maximum is much less sharply fixed than
  // its height.
  EXPECT_NEAR(reaction_->cmAngleAtMaxFrag, edge.cmDeg, 0.5);

  KinematicsSettingsRecord settings;
  settings.reactionType = kTwoBodyKinematics;
  settings.reactionPlace = kAtEntrance;
  // A target of 1 micron with the reaction at its entrance, so the calculator works at the full
  // beam energy.
  const KinematicsCalculator calculator(settings, Cproj(20, 28, 20, 140, 1, kPnA), Compound(4, 1, kMicron), fragment);
  EXPECT_NEAR(reaction_->maxFragAngle, calculator.maxLabAngle[0], 0.01);
}

TEST_F(DifferentialConverterTest, CommandOpensTheFileDialogInUtilityModeAfterOk) {
  // Registered before the command runs, since the converter dialog is modal and the command
  // returns only once it is closed.
  WhenModalShows<TUtilDifCSDlg>([](TUtilDifCSDlg& dialog) {
    EXPECT_EQ(dialog.Participant(kFragmentC).GetZNCode(), 18020);
    EXPECT_EQ(dialog.Participant(kBeamA).GetZNCode(), 20028);
    ClickControl(dialog, kIdOk);
  });
  T_DifCSFileDlg* files = RunDifferentialConverter(nullptr, nullptr);
  ASSERT_NE(files, nullptr);
  EXPECT_TRUE(files->isVisible());
  // The file window stays open beside the main window, so the command hands back a pointer to a
  // live, non-modal dialog.
  EXPECT_FALSE(files->isModal());
  // In this mode there is nothing to accept, so OK is hidden and the cancel button reads as a
  // plain exit.
  EXPECT_FALSE(FindControl<QWidget>(*files, kIdOk)->isVisible());
  EXPECT_EQ(FindControl<QAbstractButton>(*files, kIdCancel)->text(), "Quit");
  EXPECT_EQ(files->Kinematics().ejectile.GetZNCode(), 18020);
  files->close();

  WhenModalShows<TUtilDifCSDlg>([](TUtilDifCSDlg& dialog) { ClickControl(dialog, kIdCancel); });
  // Leaving the converter with Cancel opens no file window, and callers have to expect null.
  EXPECT_EQ(RunDifferentialConverter(nullptr, nullptr), nullptr);
}

TEST_F(DifferentialConverterTest, Renders) {
  TUtilDifCSDlg dialog(nullptr, *reaction_, nullptr);
  dialog.show();
  testing_support::SaveRenderings(dialog, "differential_converter");
  EXPECT_FALSE(testing_support::Render(dialog, 2.0).isNull());
  ClickControl(dialog, kIdCancel);
}

}  // namespace
}  // namespace zefa::ui
