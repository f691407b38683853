/*
 * Exercises the beam dialog and the smaller beam vector dialog by typing, clicking and choosing in
 * lists, then checks both the shown texts and the caller's objects. The fixture supplies a
 * projectile, an emittance and an offset; the beam dialog works on its own copies, so these change
 * only when OK succeeds. Many tests therefore look twice, once at the open dialog and once at the
 * fixture after OK or Cancel. Two globals, gProjectile and gBeamTargetChanged, decide and record
 * whether the program's own beam was edited.
 */
#include "editors/nucleus_target/beam_dialog.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <cstdlib>

#include "editors/nucleus_target/beam_vector_dialog.h"
#include "editors/nucleus_target/emittance_controls.h"
#include "editors/nucleus_target/tests/choose_nucleus_fixture.h"
#include "foundation/kinematics.h"
#include "foundation/mechanisms.h"
#include "settings/program_options.h"
#include "testing/gui_harness.h"

namespace zefa::ui {
namespace {

using testing::ChooseNucleusTest;
using testing::Number;
using testing_support::ClickControl;
using testing_support::FindControl;
using testing_support::TypeInto;

// Setting the index from code does not make a QComboBox emit activated, which Qt reserves for a
// choice by the user, so the signal is emitted by hand. The assertion leaves only this helper when
// the control is missing; the calling test runs on.
void Choose(Dialog& dialog, int id, int index) {
  auto* combo = dialog.Control<QComboBox>(id);
  ASSERT_NE(combo, nullptr);
  combo->setCurrentIndex(index);
  emit combo->activated(index);
}

// The projectile is 40Ar18+ at 100 MeV/u with 1 enA. It needs a stable state entry for its
// nucleus, or the OK button would have no known nucleus to accept.
class BeamDialogTest : public ChooseNucleusTest {
 protected:
  BeamDialogTest() {
    SetNuclideState(Celement(18, 22), kStateStable);  // 40Ar
    savedMechanism_ = gOptions->MainMechanism;
    // The opening energy unit depends on the mechanism, as the ISOL test shows, so each test
    // starts from 0 and the user's option returns in the destructor.
    gOptions->MainMechanism = 0;
    // The values 1 to 6 differ from one another, so a swapped or wrongly scaled coordinate shows
    // up in the checks.
    for (int i = 0; i < kPhaseSpaceSize; ++i) emittance_[i] = i + 1;
    offset_.shiftX = 1.5;
    offset_.angleX = 2;
  }
  ~BeamDialogTest() override { gOptions->MainMechanism = savedMechanism_; }

  Cproj projectile_{18, 22, 18, 100, 1, kEnA};
  BEAM emittance_;
  BeamOffset offset_;
  int savedMechanism_ = 0;
};

TEST_F(BeamDialogTest, TheSelectedEnergyUnitIsKeptWhenTheChargeChanges) {
  // The unit picked by the radio button is the quantity held fixed when the charge changes; the
  // others are derived from it. A new dialog per pass starts again from charge 18.
  for (int unit : {kEnergyPerNucleon, kRigidity}) {
    TBeamDlg dialog(nullptr, projectile_, &emittance_, &offset_, 0, nullptr, true, kBeamFull);
    dialog.show();
    EXPECT_NEAR(Number(dialog, kFirstEnergyEdit + kRigidity),
                BrhoFromEnergy(100, projectile_.GetIonMass(), 18), 1e-6);
    ClickControl(dialog, kFirstEnergyRadio + unit);
    EXPECT_FALSE(FindControl<QLineEdit>(dialog, kFirstEnergyEdit + unit)->isReadOnly());
    // Flipping a bit of the index gives a field other than the selected one, which must be locked
    // because its value is derived.
    EXPECT_TRUE(FindControl<QLineEdit>(dialog, kFirstEnergyEdit + (unit ^ 2))->isReadOnly());
    // Read before the charge is typed, since this is the value that the rigidity pass must find
    // unchanged.
    const double brho = Number(dialog, kFirstEnergyEdit + kRigidity);
    TypeInto(dialog, kChargeEdit, "17");
    const Cproj& edited = dialog.EditedProjectile();
    ASSERT_EQ(edited.GetQ(), 17);
    // At the same rigidity an ion with 17 charges has less momentum than one with 18, so its
    // energy must drop to the value recomputed from brho. The looser 1e-4 leaves room for rounding
    // in the shown text.
    if (unit == kRigidity) {
      EXPECT_NEAR(Number(dialog, kFirstEnergyEdit + kRigidity), brho, 1e-6);
      EXPECT_NEAR(edited.GetEnergy(), EnergyFromBrho(brho, edited.GetIonMass(), 17), 1e-4);
    } else {
      // With the energy held, the rigidity has to move instead, to the value for 17 charges.
      EXPECT_DOUBLE_EQ(edited.GetEnergy(), 100);
      EXPECT_NEAR(Number(dialog, kFirstEnergyEdit + kRigidity), BrhoFromEnergy(100, edited.GetIonMass(), 17), 1e-6);
    }
    // Five significant digits can be off by up to 5e-5 of the value, so the tolerance is relative
    // and twice that.
    EXPECT_NEAR(Number(dialog, kFirstEnergyEdit + kSourceVoltage), edited.GetSourceVoltage(),
                1e-4 * edited.GetSourceVoltage());  // "%.5g"
  }
  EXPECT_DOUBLE_EQ(projectile_.GetEnergy(), 100);  // the caller's beam changes only on OK
  EXPECT_EQ(projectile_.GetQ(), 18);
}

// The ISOL mechanism selects the source voltage on opening, which makes the energy a derived value
// from the start, even before anything is typed.
TEST_F(BeamDialogTest, IsolOpensWithTheSourceVoltage) {
  gOptions->MainMechanism = kIsolMethod;
  TBeamDlg dialog(nullptr, projectile_, &emittance_, &offset_, 0, nullptr, true, kBeamFull);
  dialog.show();
  EXPECT_TRUE(dialog.IsChecked(kFirstEnergyRadio + kSourceVoltage));
  // E is re-derived from the voltage as printed ("%.5g").
  const Cproj& edited = dialog.EditedProjectile();
  // Charge times voltage is the total energy; the factor 0.001 brings it to MeV and the ion mass
  // to MeV/u.
  EXPECT_NEAR(edited.GetEnergy(), 18 * Number(dialog, kFirstEnergyEdit + kSourceVoltage) * 0.001 / edited.GetIonMass(),
              1e-9);
  // The voltage is about 222000, so five digits round it to a multiple of 10, an error of up to 5.
  // That is about 2.3e-5 of the value, or 2.3e-3 at 100 MeV/u, just inside the tolerance.
  EXPECT_NEAR(edited.GetEnergy(), 100, 3e-3);
}

TEST_F(BeamDialogTest, IntensitiesFollowTheTypedUnit) {
  TBeamDlg dialog(nullptr, projectile_, &emittance_, &offset_, 0, nullptr, true, kBeamFull);
  dialog.show();
  ClickControl(dialog, kFirstIntensityRadio + kPnA);
  TypeInto(dialog, kFirstIntensityEdit + kPnA, "1");
  // One particle nanoampere is 1e-9 C/s divided by the elementary charge of 1.602e-19 C, hence
  // 6.2415e9 ions per second. Each ion carries 18 charges, so the electrical current is 18 enA.
  EXPECT_NEAR(Number(dialog, kFirstIntensityEdit + kPps), 6.2415e9, 1e5);
  EXPECT_NEAR(Number(dialog, kFirstIntensityEdit + kEnA), 18, 1e-9);
  EXPECT_TRUE(FindControl<QLineEdit>(dialog, kFirstIntensityEdit + kEnA)->isReadOnly());

  TBeamDlg restricted(nullptr, projectile_, &emittance_, &offset_, 0, nullptr, true, kBeamFixedIntensity);
  restricted.show();
  // With the intensity fixed, even the selected unit's field is locked, unlike in the full mode
  // above. The failing unit is printed with the check.
  for (int u = 0; u < kIntensityUnitCount; ++u)
    EXPECT_TRUE(FindControl<QLineEdit>(restricted, kFirstIntensityEdit + u)->isReadOnly()) << u;
  // The lost power is left blank with a single space, which differs from the "-" shown for input
  // that cannot be used.
  EXPECT_EQ(restricted.Text(kLostPowerText), " ");
}

TEST_F(BeamDialogTest, CentimetresAreShownAndMillimetresStored) {
  // The flag is a global, so it is cleared first to make the check at the end speak for this
  // dialog alone.
  gBeamTargetChanged = false;
  TBeamDlg dialog(nullptr, projectile_, &emittance_, &offset_, 0, nullptr, true, kBeamFull);
  dialog.show();
  ClickControl(dialog, kCmRadio);
  // Only the coordinates at even indices are lengths and shrink by ten, 1 to 0.1, 3 to 0.3 and 5
  // to 0.5. Those at odd indices keep their numbers.
  const double expected[kPhaseSpaceSize] = {0.1, 2, 0.3, 4, 0.5, 6};
  for (int i = 0; i < kPhaseSpaceSize; ++i) EXPECT_DOUBLE_EQ(Number(dialog, kFirstBeamValue + i), expected[i]) << i;
  EXPECT_DOUBLE_EQ(Number(dialog, kFirstOffsetEdit), 0.15);
  EXPECT_EQ(dialog.Text(kFirstBeamUnit), "cm");
  // The typed 0.7 cm must be stored as 7 mm. The untouched lengths make the round trip too: 3 is
  // shown as 0.3 and returns as 3, and the shift of 1.5 returns from 0.15.
  TypeInto(dialog, kFirstBeamValue, "0.7");
  ClickControl(dialog, kIdOk);
  EXPECT_EQ(dialog.result(), kIdOk);
  EXPECT_EQ(emittance_.UnitFlag(), kUnitMm);
  EXPECT_DOUBLE_EQ(emittance_[kX], 7);
  EXPECT_DOUBLE_EQ(emittance_[kY], 3);
  EXPECT_DOUBLE_EQ(offset_.shiftX, 1.5);
  EXPECT_FALSE(gBeamTargetChanged);  // the dialog edited a copy of the beam
}

TEST_F(BeamDialogTest, OkOnTheProgramsBeamMarksTheChange) {
  Cproj* const saved = gProjectile;
  // The change is marked when the caller's projectile is the one gProjectile points to; this line
  // is what sets the test apart from an OK that leaves the flag false.
  gProjectile = &projectile_;
  gBeamTargetChanged = false;
  TBeamDlg dialog(nullptr, projectile_, &emittance_, &offset_, 0, nullptr, true, kBeamFull);
  dialog.show();
  ClickControl(dialog, kIdOk);
  EXPECT_TRUE(gBeamTargetChanged);
  // The fixture's projectile dies with the test, so the global must not keep pointing to it. The
  // check before is an EXPECT, which lets these lines run even when it fails.
  gProjectile = saved;
  gBeamTargetChanged = false;
}

// Walks through one dialog in which each step builds on the state left by the one before, so the
// order of the choices matters. In the link lists entry 0 means no partner and entry n stands for
// coordinate n - 1.
TEST_F(BeamDialogTest, PairsOfCoordinates) {
  TBeamDlg dialog(nullptr, projectile_, &emittance_, &offset_, 0, nullptr, true, kBeamFull);
  dialog.show();
  ClickControl(dialog, kFirstModeBox + kX);
  // Entry 1 is kX itself. The refusal shows a message and puts the list back to 0, so no half-made
  // link remains.
  Choose(dialog, kFirstLinkList + kX, 1);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0].text, "You can not link a parameter with itself!");
  EXPECT_EQ(dialog.SelectedIndex(kFirstLinkList + kX), 0);

  Choose(dialog, kFirstLinkList + kX, 2);  // X with T
  // Linking works in both directions: kA turns two-dimensional and names entry 1, kX, as its
  // partner. Its mode box is disabled, so the pair can't be broken from that side by unticking it.
  EXPECT_TRUE(dialog.IsChecked(kFirstModeBox + kA));
  EXPECT_EQ(dialog.SelectedIndex(kFirstLinkList + kA), 1);
  EXPECT_FALSE(testing_support::FindById(dialog, kFirstModeBox + kA)->isEnabled());
  // A shape chosen on one side is copied to the partner, and the one-dimensional shape follows to
  // the matching uniform rectangle.
  Choose(dialog, kFirst2DShapeList + kX, BeamCoordinateSpec::kRectangle2D);
  EXPECT_EQ(dialog.SelectedIndex(kFirst2DShapeList + kA), BeamCoordinateSpec::kRectangle2D);
  EXPECT_EQ(dialog.SelectedIndex(kFirst1DShapeList + kX), BeamCoordinateSpec::kRectangleUniform);

  ClickControl(dialog, kFirstModeBox + kY);
  // kX already belongs to kA. A coordinate can have one partner at most, so this choice is refused
  // and kY is left two-dimensional on its own.
  Choose(dialog, kFirstLinkList + kY, 1);  // X is already in a pair
  ASSERT_EQ(Messages().size(), 2u);
  EXPECT_EQ(Messages()[1].text, "This parameter has been already link by another one!");

  // Y stays two-dimensional without a partner: OK repairs it and keeps the dialog open.
  ClickControl(dialog, kIdOk);
  ASSERT_EQ(Messages().size(), 3u);
  EXPECT_EQ(Messages()[2].caption, "Please check modified shapes");
  EXPECT_NE(Messages()[2].text.find("Beam emittance shapes have been corrected by"), std::string::npos);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_FALSE(dialog.IsChecked(kFirstModeBox + kY));
  // The first OK only corrected the shapes and reported it; a second one, now with consistent
  // pairs, stores them.
  ClickControl(dialog, kIdOk);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_TRUE(emittance_.Spec(kX).IsTwoD());
  // The stored link uses the same numbering as the list, so 1 again means kX.
  EXPECT_EQ(emittance_.Spec(kA).LinkedTo(), 1);
}

TEST_F(BeamDialogTest, AMissingNucleusIsRefusedAndCancelKeepsTheBeam) {
  TBeamDlg dialog(nullptr, projectile_, &emittance_, &offset_, 0, nullptr, true, kBeamFull);
  dialog.show();
  TypeInto(dialog, kMassEdit, "70");  // 70Ar is not in the chart
  ClickControl(dialog, kIdOk);
  ASSERT_FALSE(Messages().empty());
  EXPECT_EQ(Messages().back().text, "Particle is unstable!");
  EXPECT_TRUE(dialog.isVisible());
  // A second edit before Cancel, so that two separate changes, mass and energy, have to be
  // dropped.
  TypeInto(dialog, kFirstEnergyEdit, "50");
  ClickControl(dialog, kIdCancel);
  EXPECT_EQ(projectile_.GetA(), 40);
  EXPECT_DOUBLE_EQ(projectile_.GetEnergy(), 100);
  EXPECT_DOUBLE_EQ(emittance_[kX], 1);
}

TEST_F(BeamDialogTest, AnUnknownElementIsRefused) {
  // The dialog reports through this pointer: it stays 0 after a refusal or Cancel and becomes 1
  // once OK has stored the beam.
  int result = 0;
  TBeamDlg dialog(nullptr, projectile_, &emittance_, &offset_, 0, &result, true, kBeamFull);
  dialog.show();
  TypeInto(dialog, kElementEdit, "Xx");
  ClickControl(dialog, kIdOk);
  ASSERT_FALSE(Messages().empty());
  EXPECT_EQ(Messages().back().text, "Unknown element \"Xx\"");
  EXPECT_EQ(dialog.Text(kStateText), "Unknown element \"Xx\"");
  // An unknown symbol leaves the proton number alone, so the dialog still holds argon while the
  // element field shows the typed text.
  EXPECT_EQ(dialog.Text(kProtonEdit), "18");
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(result, 0);
  ClickControl(dialog, kIdCancel);
  EXPECT_EQ(projectile_.GetZ(), 18);
}

// Numbers are taken as typed; any other text, or an energy outside the range
// tables, is refused with the field named, and nothing is derived from it.
TEST_F(BeamDialogTest, TypedEnergiesAreTakenAsTypedOrRefusedWithTheFieldNamed) {
  const std::string range = "Energy must be a number above 0 and at most 50000 MeV/u; ";
  // The accepted rows cover both letter cases of the exponent. Among the refused ones, 0 and 50001
  // sit just outside the two ends of the range, and the empty text stands for a cleared field.
  struct Case {
    const char* typed;
    double energy;  // MeV/u taken; 0 when refused
  } cases[] = {{"1e3", 1000}, {"2.5E+2", 250}, {"1e9", 0}, {"-5", 0}, {"abc", 0}, {"", 0}, {"0", 0}, {"50001", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    int result = 0;
    TBeamDlg dialog(nullptr, projectile_, &emittance_, &offset_, 0, &result, true, kBeamFull);
    dialog.show();
    TypeInto(dialog, kFirstEnergyEdit, c.typed);
    EXPECT_EQ(dialog.Text(kFirstEnergyEdit), c.typed) << "no character dropped";
    // Messages gather over the whole loop, so the count before OK is needed to tell that this case
    // added exactly one.
    const std::size_t before = Messages().size();
    ClickControl(dialog, kIdOk);
    if (c.energy > 0) {
      EXPECT_FALSE(dialog.isVisible());
      EXPECT_EQ(result, 1);
      EXPECT_DOUBLE_EQ(projectile_.GetEnergy(), c.energy);
      // Put back because the later cases compare the untouched projectile with 100.
      projectile_.SetEnergy(100);
      continue;
    }
    ASSERT_EQ(Messages().size(), before + 1);
    // An empty field gets a sentence of its own, as quoting nothing would not help the user.
    const std::string typed = *c.typed ? "\"" + std::string(c.typed) + "\" was typed." : "nothing was typed.";
    EXPECT_EQ(Messages().back().text, range + typed);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.Text(kFirstEnergyEdit), c.typed) << "the field keeps the text";
    // Values derived from the energy are replaced by "-", so that no number from an earlier, valid
    // energy stays beside the refused text.
    for (int id : {kFirstEnergyEdit + kTotalKinetic, kFirstEnergyEdit + kRigidity, kFirstIntensityEdit + 3,
                   kLostPowerText, kRigidityAfterText})
      EXPECT_EQ(dialog.Text(id), "-") << id;
    ClickControl(dialog, kIdCancel);
    EXPECT_EQ(result, 0);
    EXPECT_DOUBLE_EQ(projectile_.GetEnergy(), 100);
  }
}

// The derived values come back once the input is possible again: 1 enA of
// 40Ar18+ at 100 MeV/u carries 1e-9/18 C/s * 4000 MeV = 2.222e-7 kW.
TEST_F(BeamDialogTest, DerivedValuesReturnWithAPossibleInput) {
  TBeamDlg dialog(nullptr, projectile_, &emittance_, &offset_, 0, nullptr, true, kBeamFull);
  dialog.show();
  // A negative current makes the power impossible to derive; the next valid entry must bring it
  // back without reopening the dialog.
  TypeInto(dialog, kFirstIntensityEdit, "-1");
  EXPECT_EQ(dialog.Text(kFirstIntensityEdit + 3), "-");
  TypeInto(dialog, kFirstIntensityEdit, "1");
  // Amperes divided by the charge of 18 and multiplied by the ion's energy in eV give watts, and
  // the last factor turns them into kilowatts. The allowance of 0.2 percent covers the rounding of
  // the shown text.
  const double kW = 1e-9 / 18 * projectile_.GetIonMass() * 100 * 1e6 * 1e-3;
  EXPECT_NEAR(std::atof(dialog.Text(kFirstIntensityEdit + 3).c_str()), kW, kW * 2e-3);
}

TEST_F(BeamDialogTest, BeamVectorStoresCentimetresTimesTen) {
  BEAM beam;
  for (int i = 0; i < kPhaseSpaceSize; ++i) beam[i] = 1;
  TBeamOptimumDlg dialog(nullptr, beam);
  dialog.show();
  // The unit is switched before typing, so each 2 entered below is read in centimetres where the
  // coordinate is a length.
  ClickControl(dialog, kCmRadio);
  EXPECT_EQ(dialog.Text(kFirstBeamUnit), "cm");
  EXPECT_EQ(dialog.Text(kFirstBeamValue), "0.1");
  for (int i = 0; i < kPhaseSpaceSize; ++i) TypeInto(dialog, kFirstBeamValue + i, "2");
  ClickControl(dialog, kIdOk);
  // Lengths, at the even indices, become 2 * 10 = 20, while the others stay 2. The unit flag must
  // still say millimetres, or later readers would scale the lengths a second time.
  const double stored[kPhaseSpaceSize] = {20, 2, 20, 2, 20, 2};
  for (int i = 0; i < kPhaseSpaceSize; ++i) EXPECT_DOUBLE_EQ(beam[i], stored[i]) << i;
  EXPECT_EQ(beam.UnitFlag(), kUnitMm);
}

TEST_F(BeamDialogTest, DialogsRender) {
  TBeamDlg beam(nullptr, projectile_, &emittance_, &offset_, 0, nullptr, true, kBeamFull);
  beam.show();
  // A linked pair is set up first so that the picture includes the controls of a two-dimensional
  // shape.
  ClickControl(beam, kFirstModeBox + kX);
  Choose(beam, kFirstLinkList + kX, 2);
  testing_support::SaveRenderings(beam, "beam");
  TBeamOptimumDlg vector(nullptr, emittance_);
  vector.show();
  testing_support::SaveRenderings(vector, "beam_vector");
}

}  // namespace
}  // namespace zefa::ui
