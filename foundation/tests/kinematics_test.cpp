/*
 * Checks the conversions between energy per mass unit, velocity, momentum and magnetic and
 * electric rigidity, along with the angle helpers. Most cases send a value through a function and
 * back through its inverse, or reach one quantity by two routes. Since a shared wrong constant
 * would cancel in such a round trip, one case recomputes both rigidities from its own constants.
 * The rest pin down the edges: zero, negative and clamped inputs, odd symmetry, and rest energy
 * added to the ion.
 */
#include "foundation/kinematics.h"

#include <gtest/gtest.h>

#include <cmath>

#include "foundation/constants.h"
#include "foundation/nucleus.h"

namespace zefa {
namespace {

constexpr double kMass = 47.9390;  // u, a 48Ca ion
constexpr double kCharge = 20;

TEST(Kinematics, EnergyGammaAndBeta) {
  EXPECT_EQ(GammaFromEnergy(0), 1);
  EXPECT_EQ(GammaFromEnergy(-5), 1);
  // A kinetic energy equal to the rest energy gives gamma 2, and with it beta = sqrt(1 - 1/4) =
  // sqrt(0.75).
  EXPECT_DOUBLE_EQ(GammaFromEnergy(kAtomicMassUnitMeV), 2);
  EXPECT_EQ(BetaFromEnergy(0), 0);
  EXPECT_EQ(BetaFromEnergy(-100), 0);
  EXPECT_DOUBLE_EQ(BetaFromEnergy(kAtomicMassUnitMeV), std::sqrt(0.75));
  EXPECT_EQ(GammaFromBeta(0), 1);
  EXPECT_EQ(GammaFromBeta(-0.5), 1);
  EXPECT_DOUBLE_EQ(GammaFromBeta(std::sqrt(0.75)), 2);
  EXPECT_DOUBLE_EQ(GammaFromBeta(1), 1e20);  // 1 - beta^2 floored at 1e-40
  EXPECT_EQ(EnergyFromBeta(0), 0);
  // A beta of 1 has no finite energy. It gives 0, as a beta of 0 or below does, so a caller cannot
  // tell these cases apart by the result.
  EXPECT_EQ(EnergyFromBeta(1), 0);
  EXPECT_EQ(EnergyFromBeta(-0.3), 0);
  // The first check is relative. The second allows an absolute error scaled to the mass unit,
  // because gamma - 1 loses digits when the energy is small.
  for (double e : {0.01, 1.0, 50.0, 345.0, 1000.0, 20000.0}) {
    EXPECT_NEAR(EnergyFromBeta(BetaFromEnergy(e)) / e, 1, 1e-9) << e;
    EXPECT_NEAR(EnergyFromGamma(GammaFromEnergy(e)), e, 1e-12 * kAtomicMassUnitMeV) << e;
  }
}

TEST(Kinematics, MagneticRigidityRoundTripsAndAgreesWithMomentum) {
  for (double e : {0.001, 0.5, 10.0, 200.0, 1000.0, 5000.0}) {
    for (double q : {1.0, 7.0, 20.0}) {
      const double brho = BrhoFromEnergy(e, kMass, q);
      EXPECT_NEAR(EnergyFromBrho(brho, kMass, q) / e, 1, 1e-12) << e << " " << q;
      EXPECT_NEAR(BetaFromBrho(brho, kMass, q), BetaFromEnergy(e), 1e-12);
      EXPECT_NEAR(BrhoFromBeta(BetaFromEnergy(e), kMass, q) / brho, 1, 1e-8);
      const double p = MomentumFromEnergy(kMass, e, 0);
      // kSpeedOfLight serves here as MeV/c per T m and unit charge, so the rigidity is p /
      // (299.792458 q). This ties the energy formula to the momentum formula, which the round trip
      // through EnergyFromBrho does not do.
      EXPECT_NEAR(brho / (p / (q * kSpeedOfLight)), 1, 1e-7) << e << " " << q;
      EXPECT_NEAR(BrhoFromMomentum(p, q) / brho, 1, 1e-12);
      EXPECT_NEAR(MomentumFromBrho(brho, q) / p, 1, 1e-12);
      EXPECT_NEAR(EnergyFromMomentum(kMass, p, 0) / e, 1, 1e-9);
    }
  }
  // 2 T m at charge 6 is 2 * 6 * 299.792458 = 3597.51 MeV/c.
  EXPECT_NEAR(MomentumFromBrho(2, 6), 3597.51, 0.01);
}

// Electric rigidity is reached from energy, velocity, magnetic rigidity and momentum, and the
// routes must meet. A changed constant in one of them shows up as a mismatch with the others.
TEST(Kinematics, ElectricRigidityRoundTrips) {
  for (double e : {0.1, 5.0, 100.0, 1500.0}) {
    const double erho = ErhoFromEnergy(e, kMass, kCharge);
    EXPECT_NEAR(ErhoFromBeta(BetaFromEnergy(e), kMass, kCharge), erho, erho * 1e-15);
    EXPECT_NEAR(BetaFromErho(erho, kMass, kCharge) / BetaFromEnergy(e), 1, 1e-9) << e;
    EXPECT_NEAR(EnergyFromErho(erho, kMass, kCharge) / e, 1, 1e-6) << e;
    const double brho = BrhoFromEnergy(e, kMass, kCharge);
    EXPECT_NEAR(BrhoFromErho(erho, kMass, kCharge) / brho, 1, 1e-6) << e;
    EXPECT_NEAR(ErhoFromBrho(brho, kMass, kCharge) / erho, 1, 1e-6) << e;
    const double p = MomentumFromEnergy(kMass, e, 0);
    EXPECT_NEAR(ErhoFromMomentum(p, kMass, kCharge) / erho, 1, 1e-6) << e;
    EXPECT_NEAR(MomentumFromErho(erho, kMass, kCharge) / p, 1, 1e-6) << e;
  }
}

// Both rigidities against p / (q e) and p v / (q e) from the CODATA 2018 mass unit.
TEST(Kinematics, RigiditiesAgreeWithRelativisticMomentumAndVelocity) {
  // These constants are written out on purpose instead of taken from the program, so that the
  // expected values do not depend on the constants under test.
  constexpr double kMeVPerU = 931.49410242;
  constexpr double kLightSpeed = 299792458.0;  // m/s
  struct Case {
    double mass, charge, energy;  // u, e, MeV/u
  };
  for (const Case c : {Case{1.00727646688, 1, 10}, Case{kMass, kCharge, 140}, Case{kMass, 17, 0.5},
                       Case{238.0002, 92, 1000}, Case{238.0002, 80, 20000}, Case{4.0015061791, 2, 5}}) {
    const double rest = c.mass * kMeVPerU;  // MeV
    const double total = rest + c.mass * c.energy;
    const double pc = std::sqrt(total * total - rest * rest);  // MeV
    const double beta = pc / total;
    // The factor 1e6 turns MeV into eV, and division by the speed of light in m/s gives T m. For
    // the proton at 10 MeV/u, pc is 137.85 MeV, so the magnetic rigidity is 0.4598 T m and the
    // electric one about 20.04 MV.
    const double brho = pc * 1e6 / (c.charge * kLightSpeed);  // T m
    const double erho = pc * beta * 1e6 / c.charge;           // V
    EXPECT_NEAR(BrhoFromEnergy(c.energy, c.mass, c.charge) / brho, 1, 1e-6) << c.mass << " " << c.energy;
    EXPECT_NEAR(ErhoFromEnergy(c.energy, c.mass, c.charge) / erho, 1, 1e-6) << c.mass << " " << c.energy;
    EXPECT_NEAR(EnergyFromErho(erho, c.mass, c.charge) / c.energy, 1, 1e-6) << c.mass << " " << c.energy;
    EXPECT_NEAR(EnergyFromBrho(brho, c.mass, c.charge) / c.energy, 1, 1e-6) << c.mass << " " << c.energy;
    EXPECT_NEAR(MomentumFromEnergy(c.mass, c.energy, 0) / pc, 1, 1e-9);
  }
}

// Charges of 0.5, 0 and -2 must give exactly the result for charge 1, which keeps a neutral or
// unset ion from dividing by zero or turning the sign.
TEST(Kinematics, ChargeAndMassClamps) {
  // A charge below 1 divides as 1.
  EXPECT_EQ(BrhoFromEnergy(100, kMass, 0.5), BrhoFromEnergy(100, kMass, 1));
  EXPECT_EQ(EnergyFromBrho(3, kMass, 0.5), EnergyFromBrho(3, kMass, 1));
  EXPECT_EQ(ErhoFromBeta(0.3, kMass, 0), ErhoFromBeta(0.3, kMass, 1));
  EXPECT_EQ(BetaFromErho(1e7, kMass, -2), BetaFromErho(1e7, kMass, 1));
  EXPECT_EQ(ErhoFromEnergy(100, kMass, 0.5), ErhoFromEnergy(100, kMass, 1));
  // BetaFromErho raises a mass below 1 to 1; ErhoFromBeta does not.
  EXPECT_EQ(BetaFromErho(1e7, 0.5, 1), BetaFromErho(1e7, 1, 1));
  EXPECT_DOUBLE_EQ(ErhoFromBeta(0.3, 0.5, 1), ErhoFromBeta(0.3, 1, 1) / 2);
  // Momentum to rigidity refuses Q <= 0 instead of clamping.
  EXPECT_EQ(BrhoFromMomentum(1000, 0), 0);
  EXPECT_EQ(BrhoFromMomentum(1000, -1), 0);
  EXPECT_EQ(BrhoFromMomentum(0, 5), 0);
}

// The plain rigidity functions treat an energy of 0 or below as no motion and give 0. The signed
// ones keep the sign, and the table below holds them to that.
TEST(Kinematics, ZeroAndNegativeInputs) {
  EXPECT_EQ(BrhoFromEnergy(0, kMass, kCharge), 0);
  EXPECT_EQ(BrhoFromEnergy(-10, kMass, kCharge), 0);
  EXPECT_EQ(MomentumFromEnergy(kMass, 0, 0), 0);
  EXPECT_EQ(EnergyFromMomentum(kMass, 0, 0), 0);
  EXPECT_EQ(ErhoFromMomentum(0, kMass, kCharge), 0);
  EXPECT_EQ(MomentumFromErho(0, kMass, kCharge), 0);

  // The signed and momentum functions are odd in their input quantity.
  using Function = double (*)(double);
  // The lambdas capture nothing, so they convert to plain function pointers. Each fixes the mass
  // and charge and leaves one input, in the unit of its own function.
  const struct {
    const char* name;
    Function f;
    double input;
  } odd[] = {
      {"BrhoFromEnergySigned", [](double e) { return BrhoFromEnergySigned(e, kMass, kCharge); },
       50},
      {"EnergyFromBrhoSigned", [](double b) { return EnergyFromBrhoSigned(b, kMass, kCharge); },
       2.5},
      {"ErhoFromEnergySigned", [](double e) { return ErhoFromEnergySigned(e, kMass, kCharge); },
       50},
      {"MomentumFromEnergy", [](double e) { return MomentumFromEnergy(kMass, e, 0); }, 50},
      {"EnergyFromMomentum", [](double p) { return EnergyFromMomentum(kMass, p, 0); }, 3000},
      {"BrhoFromMomentum", [](double p) { return BrhoFromMomentum(p, kCharge); }, 3000},
      {"MomentumFromBrho", [](double b) { return MomentumFromBrho(b, kCharge); }, 2.5},
      {"ErhoFromMomentum", [](double p) { return ErhoFromMomentum(p, kMass, kCharge); }, 3000},
      {"MomentumFromErho", [](double e) { return MomentumFromErho(e, kMass, kCharge); }, 1e7},
      {"NucleusMomentumFromEnergy",
       [](double e) { return NucleusMomentumFromEnergy(Celement(20, 28, 20), e, 0); }, 50},
      {"NucleusEnergyFromMomentum",
       [](double p) { return NucleusEnergyFromMomentum(Celement(20, 28, 20), p, 0); }, 3000},
      {"NucleusMomentumFromBeta",
       [](double b) { return NucleusMomentumFromBeta(Celement(20, 28, 20), b, 0); }, 0.3},
      {"NucleusBetaFromMomentum",
       [](double p) { return NucleusBetaFromMomentum(Celement(20, 28, 20), p, 0); }, 3000},
      {"NucleusMomentumPerCharge",
       [](double e) { return NucleusMomentumPerCharge(Celement(20, 28, 20), e, 0); }, 50},
      {"NucleusEnergyFromMomentumPerCharge",
       [](double p) { return NucleusEnergyFromMomentumPerCharge(Celement(20, 28, 20), p, 0); },
       0.5},
  };
  for (const auto& c : odd) {
    // The positive value is checked first, because a function that gave 0 for both signs would
    // pass the symmetry check. That check is exact, so the two signs must agree to the last digit.
    EXPECT_GT(c.f(c.input), 0) << c.name;
    EXPECT_EQ(c.f(-c.input), -c.f(c.input)) << c.name;
  }
}

TEST(Kinematics, NucleusFunctionsUseTheIonMassAndCharge) {
  // The charge is 17, not the full 20, so the ion mass includes three electrons and the per-charge
  // functions must divide by 17.
  const Celement calcium(20, 28, 17);
  const double mass = calcium.GetIonMass();
  for (double e : {0.001, 1.0, 140.0, 2000.0}) {
    const double p = MomentumFromEnergy(mass, e, 0);
    EXPECT_NEAR(NucleusMomentumFromEnergy(calcium, e, 0) / p, 1, 1e-14) << e;
    EXPECT_NEAR(NucleusEnergyFromMomentum(calcium, p, 0) / e, 1, 1e-12) << e;
    EXPECT_NEAR(NucleusMomentumFromBeta(calcium, BetaFromEnergy(e), 0) / p, 1, 1e-9) << e;
    EXPECT_NEAR(NucleusBetaFromMomentum(calcium, p, 0) / BetaFromEnergy(e), 1, 1e-12) << e;
    // GeV/c per charge: the rigidity times 0.299792458.
    const double perCharge = NucleusMomentumPerCharge(calcium, e, 0);
    EXPECT_NEAR(perCharge / (BrhoFromEnergy(e, mass, 17) * kSpeedOfLight * 0.001), 1, 1e-7) << e;
    EXPECT_NEAR(NucleusEnergyFromMomentumPerCharge(calcium, perCharge, 0) / e, 1, 1e-12) << e;
  }
  EXPECT_EQ(NucleusMomentumFromEnergy(calcium, 0, 0), 0);
  // 1e-12 MeV/u over 48 nucleons is about 4.8e-11 MeV, below the 1e-10 limit, so the ion counts as
  // at rest.
  EXPECT_EQ(NucleusMomentumFromEnergy(calcium, 1e-12, 0), 0);  // kinetic energy below 1e-10 MeV
  EXPECT_EQ(NucleusMomentumPerCharge(calcium, 1e-12, 0), 0);
  EXPECT_EQ(NucleusMomentumFromBeta(calcium, 0, 0), 0);

  // A charge below 1 counts as 1; the added rest energy counts as mass.
  Celement neutral(20, 28, 20);
  // The ion is built fully stripped and then set to charge 0, so this checks the charge held at
  // the call, not the one from the constructor.
  neutral.SetQFromDouble(0);
  EXPECT_DOUBLE_EQ(NucleusMomentumPerCharge(neutral, 100, 0),
                   NucleusMomentumFromEnergy(neutral, 100, 0) * 0.001);
  // 50 MeV of added rest energy raises the momentum at the same energy per mass unit. The way back
  // needs the same amount passed in, or the energy comes out different.
  const double added = 50;
  const double p = NucleusMomentumFromEnergy(calcium, 100, added);
  EXPECT_GT(p, NucleusMomentumFromEnergy(calcium, 100, 0));
  EXPECT_NEAR(NucleusEnergyFromMomentum(calcium, p, added), 100, 1e-9);
  EXPECT_NEAR(NucleusBetaFromMomentum(calcium, NucleusMomentumFromBeta(calcium, 0.4, added), added),
              0.4, 1e-14);
  const double perCharge = NucleusMomentumPerCharge(calcium, 100, added);
  EXPECT_NEAR(perCharge, p / 17 * 0.001, 1e-15);
  // The inverse turns beta gamma back into MeV/u.
  const double betaGamma = p / (mass * kAtomicMassUnitMeV + added);
  // Here the energy is gamma - 1 times the mass unit, with the added energy counted in the rest
  // mass. With added energy it therefore need not return the 100 that went in, unlike
  // NucleusEnergyFromMomentum above.
  EXPECT_NEAR(NucleusEnergyFromMomentumPerCharge(calcium, perCharge, added),
              (std::sqrt(betaGamma * betaGamma + 1) - 1) * kAtomicMassUnitMeV, 1e-9);
}

TEST(Kinematics, AddedRestEnergyIncreasesTheMomentum) {
  const double plain = MomentumFromEnergy(kMass, 100, 0);
  const double heavier = MomentumFromEnergy(kMass, 100, 10);
  EXPECT_GT(heavier, plain);
  EXPECT_NEAR(EnergyFromMomentum(kMass, heavier, 10), 100, 1e-9);
}

TEST(Kinematics, AngleConversions) {
  // These comparisons are exact and pin the digits of the conversion factors, so a factor
  // recomputed from M_PI could fail them. The long double versions are held to pi within a
  // tolerance.
  EXPECT_EQ(DegToRad(180), 180 * 0.017453292519943);
  EXPECT_EQ(RadToDeg(1), 57.2957795130823);
  EXPECT_EQ(DegToMrad(1), 17.453292519943);
  EXPECT_EQ(MradToDeg(1000), 1000 * 0.0572957795130823);
  EXPECT_NEAR(static_cast<double>(DegToRadL(180.0L)), M_PI, 1e-15);
  EXPECT_NEAR(static_cast<double>(RadToDegL(static_cast<long double>(M_PI))), 180, 1e-13);
  EXPECT_NEAR(static_cast<double>(DegToMradL(180.0L)), 1000 * M_PI, 1e-12);
  EXPECT_NEAR(static_cast<double>(MradToDegL(1000 * static_cast<long double>(M_PI))), 180, 1e-12);

  // The result is 1 / |cos|, so 60 and -60 degrees both give 2. At 90 degrees the cut-off digits
  // of the degree factor leave a cosine near 2.6e-14, which makes the result large but finite.
  EXPECT_NEAR(InverseCosine(60), 2, 1e-12);
  EXPECT_NEAR(InverseCosine(-60), 2, 1e-12);
  EXPECT_EQ(InverseCosine(0), 1);
  // cos of the converted 90 degrees is tiny but not 0.
  EXPECT_NEAR(InverseCosine(90) / 3.8e13, 1, 0.05);
  EXPECT_NEAR(AbsCosine(120), 0.5, 1e-12);

  // A ratio above 1 has no angle and gives -1. A first argument of 0 or below gives 0, so 0 stands
  // for "no tilt" there and not for the 90 degrees of a zero cosine.
  EXPECT_EQ(AngleFromRatio(2, 1), -1);
  EXPECT_EQ(AngleFromRatio(0, 1), 0);
  EXPECT_EQ(AngleFromRatio(-1, 1), 0);
  EXPECT_NEAR(AngleFromRatio(1, 2), 60, 1e-10);
  EXPECT_EQ(AngleFromRatio(1, 1), 0);

  // The series stops after the fourth power: at 1 it gives 2.70833 instead of 2.71828. At 0.01 the
  // first dropped term is 0.01^5 / 120, about 8e-13, just inside the tolerance, so it serves small
  // arguments only.
  EXPECT_EQ(ExpSeries4(0), 1);
  EXPECT_DOUBLE_EQ(ExpSeries4(1), 1 + 1 + 0.5 + 1.0 / 6 + 1.0 / 24);
  EXPECT_NEAR(ExpSeries4(0.01), std::exp(0.01), 1e-12);
}

}  // namespace
}  // namespace zefa
