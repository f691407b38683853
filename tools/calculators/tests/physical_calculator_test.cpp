/*
 * Exercises PhysicalCalculator on one carbon ion: a value typed in one form sets the energy, and
 * the other forms are derived from it. The fixture installs a global ionization table, sets 100
 * MeV/u and recalculates, so a test starts from valid derived values. TakeInput either changes the
 * energy or refuses the value and returns a replacement text, and Recalculate then refreshes what
 * Values reports. The test that swaps the global charge model and user channel puts both back at
 * its end.
 */
#include "tools/calculators/physical_calculator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "foundation/ionization.h"
#include "foundation/kinematics.h"
#include "matter/range_table.h"
#include "matter/charge_state_models.h"
#include "matter/residual_energy.h"
#include "platform/system/user_channel.h"
#include "settings/program_options.h"
#include "testing/temp_folder.h"

namespace zefa {
namespace {

// Carbon's ionization potentials (eV), so that the ion mass holds the electrons' binding.
class CarbonIonization {
 public:
  // The file has to exist before the table reads it, so folder_ must stay declared ahead of
  // table_: members are built in the order of their declaration, whatever the initializer list
  // says.
  CarbonIonization()
      : table_(folder_.Write("ionization.csv",
                             "6,1,11.2603,0\n6,2,24.3833,0\n6,3,47.8878,0\n"
                             "6,4,64.4939,0\n6,5,392.087,0\n6,6,489.993,0\n")) {
    // The global points into this object, so two of these alive at once would overwrite each
    // other's pointer, and the object has to outlive whatever looks up potentials through it.
    gIonization = &table_;
  }
  // The destructor body runs before the members are destroyed, so the global is cleared while
  // table_ still exists.
  ~CarbonIonization() { gIonization = nullptr; }

 private:
  testing::TempFolder folder_;
  s_ionization table_;
};

// 12C6+ at 100 MeV/u in a calculator whose range material is 100 micron silicon.
class PhysicalCalculatorTest : public ::testing::Test {
 protected:
  // ionization_ is declared before calc_, so the table is already installed when the calculator
  // and its ion are built here. Swapping the two members would build the ion without the table.
  PhysicalCalculatorTest() : calc_(Celement(6, 6, 6), Compound(14, 100, kMicron)) {
    calc_.SetEnergy(100);
    EXPECT_TRUE(calc_.Recalculate());
  }
  CarbonIonization ionization_;
  // Types the text as the edit holds it; a refused value is typed again as rewritten.
  void Type(int input, const std::string& text) {
    // An empty return means the value was accepted. Otherwise the returned text replaces the typed
    // one, and its number is entered in a second call.
    const std::string rewritten = calc_.TakeInput(input, std::atof(text.c_str()));
    if (!rewritten.empty()) calc_.TakeInput(input, std::atof(rewritten.c_str()));
    // The result is dropped on purpose of brevity: an energy that is too low makes Recalculate
    // return false, and a test that cares calls it directly.
    calc_.Recalculate();
  }
  PhysicalCalculator calc_;
};

// The expected numbers follow from E = 100 MeV/u and the mass in u: gamma = 1 + 100 / 931.494 =
// 1.10735, the total energy is 11.99671 x 100 = 1199.671 MeV, and dividing that by 12 nucleons
// gives 99.9726. Energy per u and energy per nucleon therefore differ slightly.
TEST_F(PhysicalCalculatorTest, DerivedValuesOfCarbonAt100MeVPerU) {
  const PhysicalValues& v = calc_.Values();
  EXPECT_NEAR(calc_.IonMass(), 11.996710, 1e-6);
  EXPECT_NEAR(v.gamma, 1.1073544, 1e-7);
  EXPECT_NEAR(v.beta, 0.4295286, 1e-7);
  EXPECT_NEAR(v.momentum, 5315.22, 0.01);
  // Momentum is in MeV/c and Brho in Tm: 5315.22 / (0.299792458 x 6) x 1e-3 = 2.95494.
  EXPECT_NEAR(v.brho, v.momentum / (0.299792458 * 6) * 1e-3, 1e-6);
  EXPECT_NEAR(v.brho, 2.95494, 1e-5);
  EXPECT_NEAR(v.erho, v.momentum * v.beta / 6 * 1e6, 1e-6 * v.erho);  // p v / (q e)
  EXPECT_NEAR(v.tke, 1199.671, 1e-3);
  EXPECT_NEAR(v.momentumPerCharge, 0.885869, 1e-6);
  EXPECT_NEAR(v.velocity, 12.8769, 1e-4);
  EXPECT_NEAR(v.perNucleon, 99.9726, 1e-4);
}

TEST_F(PhysicalCalculatorTest, EveryFormReproducesTheEnergy) {
  // A copy, not a reference, so the values of 100 MeV/u survive whatever the inputs below do to
  // the calculator.
  const PhysicalValues v = calc_.Values();
  const Compound& range = calc_.RangeMaterial();
  struct Form {
    int input;
    double value;
    double tolerance;
  };
  // The range thicknesses are read here, while the calculator still stands at 100 MeV/u. The two
  // range forms are allowed a relative error of 1e-4, the direct kinematic forms 1e-9.
  const Form forms[] = {
      {kInputEnergy, 100, 1e-9},
      {kInputBrho, v.brho, 1e-9},
      {kInputErho, v.erho * 1e-6, 1e-9},
      {kInputMomentum, v.momentum, 1e-9},
      {kInputMomentumPerCharge, v.momentumPerCharge, 1e-9},
      {kInputEnergyPerNucleon, v.perNucleon, 1e-9},
      {kInputTke, v.tke, 1e-9},
      {kInputVelocity, v.velocity, 1e-9},
      {kInputBeta, v.beta, 1e-9},
      {kInputGamma, v.gamma, 1e-9},
      {kInputRangeMass, range.GetThickness(calc_.RangeMassUnit()), 1e-4},
      {kInputRangeLength, range.GetThickness(calc_.RangeLengthUnit()), 1e-4},
  };
  for (const Form& f : forms) {
    // Moves the energy away from the answer first: an input that was silently ignored would leave
    // 1 MeV/u, a ratio of 0.01, and fail.
    calc_.SetEnergy(1);
    EXPECT_EQ(calc_.TakeInput(f.input, f.value), "") << f.input;
    EXPECT_NEAR(calc_.Energy() / 100, 1, f.tolerance) << f.input;
  }
}

TEST_F(PhysicalCalculatorTest, ShownBrhoTypedBackGivesTheShownEnergy) {
  // The edit shows six significant digits, so typing its text back loses the rest of Brho. That is
  // why the energy returns as 99.9998 and not as 100.
  const std::string brho = calc_.InputText(kInputBrho);
  EXPECT_EQ(brho, "2.95494");
  Type(kInputBrho, brho);
  // The energy of beta gamma = Brho q e / (m c), the six electrons' binding in the mass.
  const double betaGamma = 2.95494 * 6 * 299.792458 / (calc_.IonMass() * 931.49410242);
  EXPECT_NEAR(calc_.Energy(), (std::sqrt(betaGamma * betaGamma + 1) - 1) * 931.49410242, 1e-6);
  EXPECT_EQ(calc_.InputText(kInputEnergy), "99.9998");
}

TEST_F(PhysicalCalculatorTest, RefusedSpeedsAreRewritten) {
  struct Case {
    int input;
    const char* typed;
    const char* rewritten;
    double energy;  // after the rewritten value is typed
  };
  // Beta 1.2 and a velocity of 30 cm/ns are both at or above light speed. The replacement 0.10 is
  // read in the unit of its own edit, so for the velocity it means beta = 0.1 x 0.03336 =
  // 0.003336. Gamma 1 means no kinetic energy, and the energy ends at the lowest one allowed.
  const Case cases[] = {
      {kInputBeta, "1.2", "0.10", EnergyFromBeta(0.1)},
      {kInputVelocity, "30", "0.10", EnergyFromBeta(0.1 * 0.0333564095198152)},
      {kInputGamma, "0.5", "1", kLowestCalculatorEnergy},
  };
  for (const Case& c : cases) {
    calc_.SetEnergy(100);
    EXPECT_EQ(calc_.TakeInput(c.input, std::atof(c.typed)), c.rewritten) << c.typed;
    EXPECT_EQ(calc_.Energy(), 100) << "a refused value leaves E";
    Type(c.input, c.typed);
    EXPECT_NEAR(calc_.Energy(), c.energy, 1e-12) << c.typed;
  }
}

TEST_F(PhysicalCalculatorTest, LowerChargeStateKeepsTheTypedBrho) {
  Type(kInputBrho, "2.95494");
  const double energy = calc_.Energy();
  // At equal Brho the momentum is proportional to the charge, so 5+ carries 5/6 of the momentum of
  // 6+ and must come out at a lower energy.
  calc_.Ion().SetQFromDouble(5);
  Type(kInputBrho, "2.95494");
  EXPECT_LT(calc_.Energy(), energy);
  EXPECT_NEAR(calc_.Values().brho, 2.95494, 1e-9);
}

TEST_F(PhysicalCalculatorTest, StatusLineSaysWhenTheChargeModelExtrapolates) {
  auto channel = std::make_unique<RecordingUserChannel>();
  // The reference is taken before the pointer is moved away. The recorder itself stays at the same
  // place on the heap, so the reference holds for as long as the channel is installed.
  RecordingUserChannel& recorded = *channel;
  std::unique_ptr<UserChannel> previous = InstallUserChannel(std::move(channel));
  const int model = gOptions->ChargeStateMethod;
  gOptions->ChargeStateMethod = kLeonModel;  // fitted from 1 to 100 MeV/u
  Type(kInputEnergy, "50");
  EXPECT_TRUE(recorded.StatusTexts().empty());
  Type(kInputEnergy, "300");
  Type(kInputEnergy, "400");
  Type(kInputEnergy, "80");
  Type(kInputEnergy, "90");
  // Five energies give three texts: 50 reports nothing, 300 and 400 each report, 80 clears the
  // line with an empty text, and 90 adds nothing because the line is already clear.
  const std::vector<std::string> expected = {
      "Charge states: 1-Leon is outside its range at 300 MeV/u, Z=6 (1-100 MeV/u); the values are extrapolated",
      "Charge states: 1-Leon is outside its range at 400 MeV/u, Z=6 (1-100 MeV/u); the values are extrapolated",
      ""};
  EXPECT_EQ(recorded.StatusTexts(), expected);
  gOptions->ChargeStateMethod = model;
  // Put back by hand, since the channel and the option are global and would otherwise carry over
  // into later tests. The recorder must not be used after this.
  InstallUserChannel(std::move(previous));
}

TEST_F(PhysicalCalculatorTest, EnergyBelowTheLowestDerivesNothing) {
  const PhysicalValues before = calc_.Values();
  // The energy ends at the lowest allowed value and not at the typed one, while the failed
  // recalculation leaves the derived values of 100 MeV/u untouched.
  calc_.TakeInput(kInputEnergy, 0.000001);
  EXPECT_FALSE(calc_.Recalculate());
  EXPECT_EQ(calc_.Energy(), kLowestCalculatorEnergy);
  EXPECT_EQ(calc_.Values().brho, before.brho);
}

TEST_F(PhysicalCalculatorTest, IntoMaterialThickerThanTheRangeStopsTheIon) {
  calc_.IntoMaterial().SetThickness(100, kMillimetre);
  ASSERT_TRUE(calc_.Recalculate());
  EXPECT_EQ(calc_.Values().energyAfter, 0);
  // The loss is a total in MeV, not per u, so a stopped ion loses exactly its total kinetic
  // energy.
  EXPECT_DOUBLE_EQ(calc_.Values().energyLoss, calc_.Values().tke);
}

TEST_F(PhysicalCalculatorTest, TypedEnergyAfterStaysWhenTheIntoMaterialChanges) {
  calc_.IntoMaterial().SetThickness(200, kMicron);
  // Typing the energy behind the material makes the calculator search for the incident energy that
  // leaves it. Twice the thickness with the same 80 MeV/u behind it therefore needs a higher
  // incident energy.
  Type(kInputEnergyAfter, "80");
  const double before = calc_.Energy();
  EXPECT_NEAR(calc_.Values().energyAfter, 80, 1e-4 * 80);
  calc_.IntoMaterial().SetThickness(400, kMicron);
  Type(kInputEnergyAfter, "80");
  EXPECT_GT(calc_.Energy(), before);
  EXPECT_NEAR(calc_.Values().energyAfter, 80, 1e-4 * 80);
}

TEST_F(PhysicalCalculatorTest, RestThicknessLeavesTheRestEnergy) {
  calc_.SetRestEnergy(30);
  ASSERT_TRUE(calc_.Recalculate());
  const Celement& ion = calc_.Ion();
  Compound range = calc_.RangeMaterial();
  const double rest = calc_.RestMaterial().GetEffectiveMassThickness();
  // The thickness that slows the ion from 100 to 30 MeV/u is the difference of the two ranges. The
  // next check goes the other way and lets the ion pass through that thickness.
  EXPECT_NEAR(rest, Range(ion, 100, range) - Range(ion, 30, range), 1e-9 * rest);
  EXPECT_NEAR(ResidualEnergy(ion, 100, range, rest) / 30, 1, 1e-4);
}

TEST_F(PhysicalCalculatorTest, LargeUnitsOfTheRangeMaterial) {
  // Read before the unit changes. The value is in mg/cm2, hence the factor 1e-3 when it is
  // compared with the text in g/cm2.
  const double range = calc_.RangeMaterial().GetEffectiveMassThickness();
  calc_.RangeMaterial().SetUnit(kGPerCm2);
  ASSERT_TRUE(calc_.Recalculate());
  EXPECT_TRUE(calc_.LargeRangeUnits());
  EXPECT_EQ(calc_.RangeMassUnit(), kGPerCm2Effective);
  EXPECT_EQ(calc_.RangeLengthUnit(), kMillimetreEffective);
  EXPECT_EQ(calc_.InputText(kInputRangeMass), ShownNumber("%.6g", range * 1e-3));
  EXPECT_EQ(calc_.RangeMaterial().GetUnit(), kGPerCm2) << "the range keeps the user's unit";
}

}  // namespace
}  // namespace zefa
