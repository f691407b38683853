#include "engine/target_transport.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "beamline/beam.h"
#include "deexcitation/fireball.h"
#include "deexcitation/prefragment_excitation.h"
#include "deexcitation/reaction_new.h"
#include "matter/charge_state_distribution.h"
#include "engine/energy_after_target.h"
#include "matter/range_table.h"
#include "matter/residual_energy.h"
#include "matter/straggling.h"
#include "engine/tests/target_line_fixture.h"
#include "foundation/kinematics.h"
#include "foundation/mechanisms.h"
#include "foundation/numeric_helpers.h"
#include "foundation/scoped_value.h"
#include "numerics/distribution.h"
#include "numerics/phase_space_set.h"
#include "beamline/kinematics_matrix.h"
#include "reactions/fragment_velocity.h"
#include "reactions/fragmentation_settings.h"
#include "reactions/momentum_width.h"
#include "reactions/parallel_momentum.h"
#include "reactions/tests/two_body_lab_energy.h"
#include "engine/reaction_angles.h"

namespace zefa {
namespace {

using testing::TargetLine;
using testing::TwoBodyLabEnergy;

class TargetTransportTest : public TargetLine {
 protected:
  void SetUp() override {
    TargetLine::SetUp();
    for (int c = 0; c < kPhaseSpaceSize; ++c) gBeam[c] = 1.0;
    gBeam[kDelta] = 0.1;  // percent
    gOptions->EnerStragShape = 0;
  }
  // Slits, target and stripper as the whole-line transmission runs them.
  static double TargetAndStripper(Ccalc& fragment) {
    ApplyTargetSlits();
    if (TargetTransport(fragment, false) == 0) return 0;
    return StripperTransport(fragment);
  }
  static double EnergySpread(const Celement& ion, double energy, double percent) {
    const double p = NucleusMomentumFromEnergy(ion, energy, 0), b = 0.01 * percent * p;
    return (NucleusEnergyFromMomentum(ion, p + b, 0) - NucleusEnergyFromMomentum(ion, p - b, 0)) / 2;
  }
  static double DefectSpread(const Celement& ion, double energy, const Compound& m, double t, double d) {
    return std::fabs(SignedResidualEnergy(ion, energy, m, t + d) - SignedResidualEnergy(ion, energy, m, t - d)) / 2;
  }
};

TEST_F(TargetTransportTest, StripperOfNoThicknessPassesTheTargetDistributions) {
  Ccalc fragment = Fragment(14, 16);
  ApplyTargetSlits();
  ASSERT_EQ(TargetTransport(fragment, false), 1.0);
  const double mean = fragment.GetResult(kSlotEnergyAfterTarget), sigma = fragment.GetResult(kSlotEnergyDeviation);
  EXPECT_GT(sigma, 0.0);
  EXPECT_EQ(StripperTransport(fragment), 1.0);
  EXPECT_EQ(fragment.GetResult(kSlotEnergyAfterTarget), mean);
  EXPECT_EQ(fragment.GetResult(kSlotEnergyDeviation), sigma);
  const distribution& in = *gTargetBlock->ExitMomentum();
  const distribution& out = *gStripperBlock->ExitMomentum();
  ASSERT_EQ(in.GetN(), out.GetN());
  EXPECT_EQ(in.GetXmin(), out.GetXmin());
  EXPECT_EQ(in.GetXmax(), out.GetXmax());
  for (int i = 0; i <= in.GetN(); ++i) EXPECT_EQ(in.GetValue(i), out.GetValue(i));
  for (int p = 0; p < 2; ++p) {
    const distribution& a = *gTargetBlock->Plane(p).positions;
    const distribution& b = *gStripperBlock->Plane(p).positions;
    EXPECT_EQ(a.GetXmin(), b.GetXmin());
    for (int i = 0; i <= a.GetN(); ++i) EXPECT_EQ(a.GetValue(i), b.GetValue(i));
    EXPECT_GT(gStripperBlock->Plane(p).beamSize, 0.0);
  }
  // The phase-space set is rebuilt all the same.
  EXPECT_TRUE(gTargetBlock->PhaseSpace().HasIntensity());
}

TEST_F(TargetTransportTest, PrimaryBeamThroughTargetAndStripper) {
  SetStripper(100);
  Ccalc beam = Beam();
  ASSERT_EQ(TargetAndStripper(beam), 1.0);
  const Compound& target = gTargetBlock->Material();
  const Compound& stripper = gStripperBlock->Material();
  const double Et = ResidualEnergy(beam_, 100.0, target, 1000);
  const double Es = ResidualEnergy(beam_, Et, stripper, 100);
  EXPECT_NEAR(beam.GetResult(kSlotEnergyAfterTarget), Es, 0.002 * Es);

  // Beam spread (stretched by the target as by the stripper: an energy spread grows by the
  // ratio of the stopping powers), straggling and thickness defect of the target, carried
  // through the stripper, with the stripper's own straggling and defect.
  const double Ehalf = ResidualEnergy(beam_, 100.0, target, 500);
  const double targetStretch = (ResidualEnergy(beam_, 100.01, target, 1000) - ResidualEnergy(beam_, 99.99, target, 1000)) / 0.02;
  const double inTarget = RootSumSquares4(targetStretch * EnergySpread(beam_, 100.0, 0.1),
                                          EnergyStraggling(beam_, 100.0, target, 500, -1, -1),
                                          EnergyStraggling(beam_, Ehalf, target, 500, -1, -1),
                                          DefectSpread(beam_, 100.0, target, 1000, target.ScaledThickness3()));
  const double stretch = (ResidualEnergy(beam_, Et + 0.01, stripper, 100) - ResidualEnergy(beam_, Et - 0.01, stripper, 100)) / 0.02;
  const double expected = RootSumSquares4(stretch * inTarget, EnergyStraggling(beam_, Es, stripper, 100, -1, -1),
                                          DefectSpread(beam_, Et, stripper, 100, stripper.ScaledThickness3()), 0);
  EXPECT_NEAR(beam.GetResult(kSlotEnergyDeviation), expected, 0.05 * expected);
  EXPECT_EQ(gTargetBlock->unstoppedFactor, 1.0);
  EXPECT_EQ(gStripperBlock->unstoppedFactor, 1.0);
}

TEST_F(TargetTransportTest, IsolReferenceEnergyFromTheSourceVoltage) {
  // 30 kV, charge 1, ion mass m: 30 x 1 / m x 0.001 MeV/u, 3.0e-4 for m = 100 u.
  Ccalc fragment = Fragment(50, 50);
  fragment.SetQFromDouble(1);
  const double m = fragment.GetIonMass();
  beam_.Set(50, 50, 1);
  beam_.SetEnergy(30.0 / (beam_.GetIonMass() * 1000));
  ASSERT_NEAR(beam_.GetSourceVoltage(), 30.0, 1e-9);
  EXPECT_NEAR(IsolReferenceEnergy(fragment), 30.0 / m * 0.001, 1e-15);
  EXPECT_NEAR(IsolReferenceEnergy(fragment), 3.0e-4, 1e-6);

  gOptions->MainMechanism = kIsolMethod;
  fragment.SetAllChargeStates(1);
  ApplyTargetSlits();
  EXPECT_EQ(TargetTransport(fragment, false), 1.0);
  EXPECT_NEAR(fragment.GetResult(kSlotEnergyAfterTarget), 30.0 / m * 0.001, 1e-3 * 3e-4);
  // The ion source's spread: the beam's 0.1 % in momentum is 0.2 % in energy.
  EXPECT_NEAR(fragment.GetResult(kSlotEnergyDeviation), 0.002 * 30.0 / m * 0.001, 0.1 * 0.002 * 3e-4);
}

TEST_F(TargetTransportTest, ScatteredPrimaryBeamIsNotTransported) {
  gOptions->PrimaryBeamScatter = 1;
  Ccalc beam = Beam();
  ApplyTargetSlits();
  EXPECT_EQ(TargetTransport(beam, false), 0.0);
}

TEST_F(TargetTransportTest, StripperThatStopsTheFragment) {
  SetStripper(2 * Range(beam_, 100.0, Compound(6, 1, kMgPerCm2)));
  Ccalc fragment = Fragment(14, 16);
  EXPECT_EQ(TargetAndStripper(fragment), 0.0);
  EXPECT_EQ(gStripperBlock->unstoppedFactor, 0.0);
}

TEST_F(TargetTransportTest, TargetSlitsCutTheBeamSpot) {
  BLOCK_Component& x = gTargetBlock->Plane(0);
  x.slits.SetLimits(-0.5, 0.5, false, kKeepAsGiven);
  x.slits.Enable();
  gBeam[kX] = 0.5;  // sigma 0.5 mm: +-1 sigma passes
  gBeam.Spec(kX).SetKind(BeamCoordinateSpec::kGaussian);
  ApplyTargetSlits();
  EXPECT_NEAR(x.spaceFactor, 0.6827, 0.01);
  const distribution& spot = gTargetBlock->TargetPlane(0).currS();
  EXPECT_NEAR(const_cast<distribution&>(spot).Mean(), 0.0, 1e-6);
  EXPECT_LT(spot.GetValue(0), 1e-3);
  // Without slits nothing is cut; a spot size of 0 is taken as 1e-6, and the beam keeps its 0.
  EXPECT_EQ(gTargetBlock->Plane(1).spaceFactor, 1.0);
  gBeam[kY] = 1e-6;
  ApplyTargetSlits();
  const distribution smallest(gTargetBlock->TargetPlane(1).currS());
  gBeam[kY] = 0;
  ApplyTargetSlits();
  EXPECT_EQ(gBeam[kY], 0);
  const distribution& y = gTargetBlock->TargetPlane(1).currS();
  ASSERT_EQ(y.GetN(), smallest.GetN());
  for (int i = 0; i <= y.GetN(); ++i) {
    EXPECT_EQ(y.GetX(i), smallest.GetX(i)) << i;
    EXPECT_EQ(y.GetValue(i), smallest.GetValue(i)) << i;
  }
}

TEST_F(TargetTransportTest, PhaseSpaceBinsOneMomentumPointEach) {
  SetStripper(50);
  Ccalc fragment = Fragment(14, 16);
  ASSERT_EQ(TargetAndStripper(fragment), 1.0);
  distrFour& set = gTargetBlock->PhaseSpace();
  EXPECT_EQ(set.KeyIndex(), kMomentumCoordinate);
  const distribution& exit = *gStripperBlock->ExitMomentum();
  const distribution2& x = set.Coordinate(kXCoordinate);
  const distribution2& intensity = set.Coordinate(kIntensityCoordinate);
  for (int i = 1; i <= x.GetN(); ++i) {
    EXPECT_NEAR(x.GetValue(i) - x.GetValue(i - 1), 1e-5, 1e-12);
    EXPECT_NEAR(set.Coordinate(kAngleYCoordinate).GetValue(i) - set.Coordinate(kAngleYCoordinate).GetValue(i - 1),
                1e-5, 1e-12);
    EXPECT_EQ(intensity.GetValue(i), exit.GetValue(i));
    EXPECT_DOUBLE_EQ(set.Coordinate(kMomentumCoordinate).GetXAt(i), exit.GetX(i));
  }
  // The energies follow from the momenta.
  const int mid = x.GetN() / 2;
  EXPECT_NEAR(set.Coordinate(kEnergyCoordinate).GetValue(mid),
              NucleusEnergyFromMomentum(fragment, exit.GetX(mid), 0), 1e-6);
}

TEST_F(TargetTransportTest, AsymmetryWidensTheLowMomentumSide) {
  Ccalc fragment = Fragment(14, 16);
  SetTarget(1);
  gBeam[kDelta] = 1e-6;
  auto skew = [&](double asymmetry) {
    gOptions->MomentumAsymmetry = asymmetry;
    ApplyTargetSlits();
    TargetTransport(fragment, false);
    distribution& p = *gTargetBlock->ExitMomentum();
    const double peak = p.PeakCentroid(1);
    return p.Mean() - peak;
  };
  EXPECT_NEAR(skew(0), 0.0, 0.5);
  EXPECT_LT(skew(20), -1.0);
}

// Central moments 1 to 3 of a distribution over its grid (trapezoid rule).
std::array<double, 3> CentralMoments(const distribution& d) {
  double w = 0, m1 = 0;
  for (int i = 0; i <= d.GetN(); ++i) {
    const double v = d.GetValue(i) * (i == 0 || i == d.GetN() ? 0.5 : 1.0);
    w += v;
    m1 += v * d.GetX(i);
  }
  m1 /= w;
  double m2 = 0, m3 = 0;
  for (int i = 0; i <= d.GetN(); ++i) {
    const double v = d.GetValue(i) * (i == 0 || i == d.GetN() ? 0.5 : 1.0), x = d.GetX(i) - m1;
    m2 += v * x * x;
    m3 += v * x * x * x;
  }
  return {m1, m2 / w, m3 / w};
}

// The weight of the reaction depth d in a target T thick: the beam's survival to it times the
// fragment's (made at `made` MeV/u) from it, exp(-sigma_beam n d) exp(-sigma_fragment n (T - d)),
// each cross section at the mean energy over its path.
double DepthWeight(const Celement& beam, const Celement& fragment, const Compound& target, double T, double d,
                   double made) {
  const double n = target.AtomsPerMillibarn() / T, Ep = ResidualEnergy(beam, 100.0, target, d);
  const double exit = ResidualEnergy(fragment, made, target, T - d);
  return std::exp(-n * d * ReactionCrossSection(beam, target, (100.0 + Ep) / 2) -
                  n * (T - d) * ReactionCrossSection(fragment, target, (made + exit) / 2));
}

TEST_F(TargetTransportTest, ExitMomentaOfAThickTargetAsMadeAtEachDepth) {
  // A fragment made near the entrance crosses more target: its momentum spread is stretched
  // more than that of one made near the exit, and a slower one loses more, which shifts and
  // skews the exit momenta. Independent: quadrature over the reaction depth, weighted by the
  // beam's survival to it and the fragment's from it, and the Gaussian momentum at creation
  // (velocity ratio 1, width gamma x the parallel width), each point carried through the
  // rest of the target by the range tables; no beam spread.
  Ccalc fragment = Fragment(16, 18);
  gBeam[kDelta] = 1e-6;
  for (const double thickness : {200.0, 400.0}) {
    SCOPED_TRACE(thickness);
    SetTarget(thickness);
    ApplyTargetSlits();
    ASSERT_EQ(TargetTransport(fragment, false), 1.0);
    const std::array<double, 3> analytic = CentralMoments(*gTargetBlock->ExitMomentum());

    const Compound& target = gTargetBlock->Material();
    const double sigma = ParallelMomentumWidth(fragment, false);
    constexpr int kDepths = 40, kNodes = 24;
    std::vector<double> x, weight;
    for (int i = 0; i < kDepths; ++i) {
      const double d = (i + 0.5) * thickness / kDepths;
      const double Ep = ResidualEnergy(beam_, 100.0, target, d);
      const double made = NucleusMomentumFromEnergy(fragment, Ep, 0), s = GammaFromEnergy(Ep) * sigma;
      const double depthWeight = DepthWeight(beam_, fragment, target, thickness, d, Ep);
      for (int k = 0; k <= kNodes; ++k) {
        const double u = -6 + 12.0 * k / kNodes;
        const double e =
            ResidualEnergy(fragment, NucleusEnergyFromMomentum(fragment, made + u * s, 0), target, thickness - d);
        x.push_back(NucleusMomentumFromEnergy(fragment, e, 0));
        weight.push_back(depthWeight * std::exp(-u * u / 2));
      }
    }
    double w = 0, m1 = 0, m2 = 0, m3 = 0;
    for (std::size_t k = 0; k < x.size(); ++k) {
      w += weight[k];
      m1 += weight[k] * x[k];
    }
    m1 /= w;
    for (std::size_t k = 0; k < x.size(); ++k) {
      m2 += weight[k] * std::pow(x[k] - m1, 2);
      m3 += weight[k] * std::pow(x[k] - m1, 3);
    }
    m2 /= w;
    m3 /= w;
    EXPECT_NEAR(analytic[0], m1, 1e-5 * m1);
    EXPECT_NEAR(std::sqrt(analytic[1] / m2), 1, 2e-3);  // widths 0.05-0.07 % apart
    EXPECT_NEAR(analytic[2], m3, 0.1 * std::fabs(m3));
  }
}

TEST_F(TargetTransportTest, ReactionWithoutMomentumWidthSpreadsByDepthBeamAndStragglingAlone) {
  // A reaction without momentum width (Goldhaber's sigma0 = 0): the exit energies spread by
  // the reaction depth, the beam's momentum spread and the straggling only. Independent: the
  // variance of the exit energy over the depth weighted by the beam's survival to it and the
  // fragment's from it (midpoint rule) and the Gaussian beam
  // momentum (nodes to +-6 sigma), each point carried through the target by the range
  // tables, plus the straggling of beam and fragment over half the target each.
  gOptions->MomentumMethod = kWidthGoldhaber;
  const ScopedValue noWidth(gFragmentationSettings.goldhaberSigma0, 0.0);
  constexpr double kThickness = 400;
  SetTarget(kThickness);
  const Compound& target = gTargetBlock->Material();
  const Ccalc fragment = Fragment(16, 18);
  const double straggling =
      std::hypot(EnergyStraggling(beam_, 100.0, target, kThickness / 2, -1, -1),
                 EnergyStraggling(fragment, ResidualEnergy(beam_, 100.0, target, kThickness / 2), target,
                                  kThickness / 2, -1, -1));
  const double p0 = NucleusMomentumFromEnergy(beam_, 100.0, 0);
  for (const double delta : {1e-6, 0.2}) {  // percent
    SCOPED_TRACE(delta);
    constexpr int kDepths = 100, kNodes = 24;
    double w = 0, m1 = 0, m2 = 0;
    for (int k = 0; k <= kNodes; ++k) {
      const double u = -6 + 12.0 * k / kNodes, weight = std::exp(-u * u / 2);
      const double energy = NucleusEnergyFromMomentum(beam_, p0 * (1 + 0.01 * delta * u), 0);
      for (int i = 0; i < kDepths; ++i) {
        const double d = (i + 0.5) * kThickness / kDepths, made = ResidualEnergy(beam_, energy, target, d);
        const double e = ResidualEnergy(fragment, made, target, kThickness - d);
        const double v = weight * DepthWeight(beam_, fragment, target, kThickness, d, made);
        w += v;
        m1 += v * e;
        m2 += v * e * e;
      }
    }
    m1 /= w;
    const double expected = std::sqrt(m2 / w - m1 * m1 + straggling * straggling);
    gBeam[kDelta] = delta;
    Ccalc transported = fragment;
    ApplyTargetSlits();
    ASSERT_EQ(TargetTransport(transported, false), 1.0);
    EXPECT_NEAR(transported.GetResult(kSlotEnergyAfterTarget), m1, 2e-3 * m1);
    EXPECT_NEAR(transported.GetResult(kSlotEnergyDeviation), expected, 0.03 * expected);
  }
}

TEST_F(TargetTransportTest, TheWidthModelSetsTheWidthUnlessTheWholeDistributionIsFolded) {
  FireballSettings settings;
  Fireball fireball(&settings), fireball2(&kSecondFireballSettings);
  const ScopedValue first(gFireball, &fireball), second(gFireball2, &fireball2);
  SetTarget(200);
  const Ccalc fragment = Fragment(16, 18);
  auto spread = [&](int widthModel, int velocityModel) {
    gOptions->MomentumMethod = widthModel;
    gOptions->VelocityMethod = velocityModel;
    Ccalc transported = fragment;
    ApplyTargetSlits();
    EXPECT_EQ(TargetTransport(transported, false), 1.0);
    return transported.GetResult(kSlotEnergyDeviation);
  };
  // Under another velocity model the convolution width acts as any width model does: the
  // same spread as Goldhaber's model given the same width.
  gOptions->MomentumMethod = kWidthConvolution;
  const double width = ParallelMomentumWidth(fragment, false);
  const ScopedValue sameWidth(gFragmentationSettings.goldhaberSigma0,
                              width / GoldhaberWidthFactor(beam_.GetA(), fragment.GetA()));
  const double convolution = spread(kWidthConvolution, kVelocityBorrel);
  EXPECT_NEAR(convolution / spread(kWidthGoldhaber, kVelocityBorrel), 1, 0.01);
  // Under the convolution velocity model the folded distribution is the width: the width
  // model adds none.
  const double folded = spread(kWidthGoldhaber, kVelocityConvolution);
  EXPECT_NEAR(spread(kWidthMorrissey, kVelocityConvolution) / folded, 1, 1e-9);
  EXPECT_NEAR(spread(kWidthConvolution, kVelocityConvolution) / folded, 1, 1e-9);
  FreeParallelMomentumDistribution();
}

TEST_F(TargetTransportTest, BeamThatStopsWithinItsSpreadKeepsTheShareAboveZero) {
  // The beam leaves the target with an energy comparable to its straggling.
  SetTarget(0.998 * Range(beam_, 100.0, Compound(4, 1, kMgPerCm2)));
  Ccalc beam = Beam();
  ApplyTargetSlits();
  ASSERT_EQ(TargetTransport(beam, false), 1.0);
  EXPECT_GT(gTargetBlock->unstoppedFactor, 0.0);
  EXPECT_LT(gTargetBlock->unstoppedFactor, 1.0);
  EXPECT_GT(beam.GetResult(kSlotEnergyAfterTarget), 0.0);
}

TEST_F(TargetTransportTest, StripperChargeRatioAtTheMeanEnergyOrAveraged) {
  SetStripper(50);
  gOptions->ChargeStateMode = 1;
  gOptions->UseChargeForEnergy = 2;
  gOptions->EnergyValueForChargeAuto = 1.0;  // below every energy here: taken at the mean
  Ccalc fragment = Fragment(14, 16);
  fragment.SetQFromDouble(14);
  ASSERT_EQ(TargetAndStripper(fragment), 1.0);
  const double mean = fragment.GetResult(kSlotEnergyAfterTarget);
  const Compound& target = gTargetBlock->Material();
  ChargeStateDistribution(fragment, ResidualEnergy(fragment, mean, target, -1000), target, true);
  ChargeStateDistribution(fragment, mean, gStripperBlock->Material(), false);
  const double atMean = gChargeStateFractions[0];
  EXPECT_GT(atMean, 0.0);
  EXPECT_NEAR(gStripperBlock->chargeRatioFactor, atMean, 1e-9);

  gOptions->EnergyValueForChargeAuto = 1000.0;  // above every energy: averaged over the distribution
  ASSERT_EQ(TargetAndStripper(fragment), 1.0);
  EXPECT_NE(gStripperBlock->chargeRatioFactor, atMean);
  EXPECT_NEAR(gStripperBlock->chargeRatioFactor, atMean, 0.2 * atMean);
}

TEST_F(TargetTransportTest, TwoBodyFragmentFollowsTheKinematicsMatrix) {
  gOptions->MainMechanism = kTwoBodyReaction;
  SetStripper(50);
  Ccalc fragment(18, 23);
  fragment.SetMechanism(kTwoBodyReaction);
  ApplyTargetSlits();
  MatrixKinem& kinematics = gTargetBlock->Kinematics();
  // Without built matrices the target step gives 0 and the stripper step leaves them alone.
  EXPECT_EQ(TargetTransport(fragment, false), 0.0);
  EXPECT_EQ(StripperTransport(fragment), 1.0);

  kinematics.Allocate(64);
  for (int slot = 0; slot < kKinematicsSlots; ++slot)
    ASSERT_GT(kinematics.BuildForMonteCarlo(fragment, nullptr, nullptr, 100.0, 0, false, slot), 0.0);
  const double lowest = kinematics.Summary(0)[0], highest = kinematics.Summary(0)[2];
  ASSERT_EQ(TargetTransport(fragment, false), 1.0);
  const double afterTarget = fragment.GetResult(kSlotEnergyAfterTarget);
  EXPECT_GT(afterTarget, 0.0);
  EXPECT_LT(afterTarget, highest);
  EXPECT_GT(fragment.GetResult(kSlotEnergyDeviation), 0.0);
  EXPECT_LT(lowest, highest);
  // The work curve is left centred.
  EXPECT_NEAR(kinematics.Distribution(0)->Mean(), 0.0, 1e-6 * highest);

  const double before = kinematics.GetFissileEnergy();
  ASSERT_EQ(StripperTransport(fragment), 1.0);
  EXPECT_LT(fragment.GetResult(kSlotEnergyAfterTarget), afterTarget);
  EXPECT_LT(kinematics.GetFissileEnergy(), before);
}

// 9Be(40Ar, 41Ar)8Be at 10 MeV/u on 5 mg/cm2: against the products made at every depth
// at the beam energy there (exact kinematics, isotropic) and slowed down through the rest
// of the target. Built at the fragment's energy after the target instead, the spectrum
// came out 7 % too high and 13 % too narrow.
TEST_F(TargetTransportTest, TwoBodyProductEnergiesAreMadeAtTheBeamEnergyAndSlowedByTheRestOfTheTarget) {
  gOptions->MainMechanism = kTwoBodyReaction;
  beam_.SetEnergy(10.0);
  SetTarget(5);
  Ccalc fragment(18, 23);
  fragment.SetMechanism(kTwoBodyReaction);
  ASSERT_GT(ReactionAngularDistribution(fragment), 0.0);
  ApplyTargetSlits();
  ASSERT_EQ(TargetTransport(fragment, false), 1.0);

  const Celement projectile(18, 22), target(4, 5), product(18, 23), partner(4, 4);
  const double ma = projectile.GetNuclearMass(), mb = target.GetNuclearMass();
  const double mc = product.GetNuclearMass(), md = partner.GetNuclearMass();
  const Compound& material = gTargetBlock->Material();
  const double T = gTargetBlock->MaterialThickness();
  constexpr int kDepths = 10, kAngles = 40;
  double sum = 0, sumSquares = 0;
  for (int d = 0; d < kDepths; ++d) {
    const double depth = (d + 0.5) / kDepths * T;
    const double beamEnergy = ResidualEnergy(projectile, 10.0, material, depth);
    for (int a = 0; a < kAngles; ++a) {
      const double made = TwoBodyLabEnergy(ma, mb, mc, md, beamEnergy, -1 + (2 * a + 1.0) / kAngles);
      const double e = ResidualEnergy(product, made, material, T - depth);
      sum += e;
      sumSquares += e * e;
    }
  }
  const double mean = sum / (kDepths * kAngles), sigma = std::sqrt(sumSquares / (kDepths * kAngles) - mean * mean);
  EXPECT_NEAR(fragment.GetResult(kSlotEnergyAfterTarget), mean, 0.015 * mean);
  EXPECT_NEAR(fragment.GetResult(kSlotEnergyDeviation), sigma, 0.04 * sigma);
}

}  // namespace
}  // namespace zefa
