/*
 * Checks the momentum width of a reaction product against closed formulas. The global main
 * mechanism decides which path MomentumWidth takes: fragmentation formulas, zero, or the fusion
 * residue width, which also needs the global compound nucleus. The transverse width builds on the
 * parallel one and hands that back through its last argument.
 */
#include "reactions/momentum_width.h"

#include <gtest/gtest.h>

#include <cmath>

#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "foundation/compound.h"
#include "foundation/mechanisms.h"
#include "foundation/projectile.h"
#include "reactions/fusion_compound.h"
#include "reactions/tests/argon_on_beryllium.h"
#include "settings/program_options.h"

namespace zefa {
namespace {

using testing::ArgonOnBeryllium;
using MomentumWidths = ArgonOnBeryllium;

TEST_F(MomentumWidths, GoldhaberAndMorrisseyForArgonToSilicon) {
  // The values with evaluated masses are checked with the installation data.
  const double goldhaber = MomentumWidth(si30_, kWidthGoldhaber, true, false);
  // 90 * sqrt(300 / 39) is about 249.6 MeV/c. The tolerance is loose because MomentumWidth works
  // with nuclear masses, whereas GoldhaberWidth takes whole mass numbers and must agree closely.
  EXPECT_NEAR(goldhaber / (90 * std::sqrt(30.0 * 10 / 39)), 1.0, 1e-3);
  EXPECT_NEAR(GoldhaberWidth(40, 30), 90 * std::sqrt(30.0 * 10 / 39), 1e-12);
  const double removed = beam_.GetNuclearMass() - si30_.GetNuclearMass();
  EXPECT_DOUBLE_EQ(MomentumWidth(si30_, kWidthMorrissey, true, false), 87 * std::sqrt(removed));
  EXPECT_EQ(ParallelMomentumWidth(si30_, false), goldhaber);
  EXPECT_EQ(ParallelMomentumWidth(si30_, true), 0.0);
}

TEST_F(MomentumWidths, OneNucleonRemovedTakesTheFloor) {
  // Removing one nucleon takes slightly less than one mass unit because of binding; the expected
  // width counts it as a full 1.
  const Celement ar39(18, 21);
  EXPECT_NEAR(MomentumWidth(ar39, kWidthGoldhaber, false, false),
              90 * std::sqrt(39 / (beam_.GetNuclearMass() - 1)), 1e-9);
  // 4 is not a known width model and gives -1.
  EXPECT_EQ(MomentumWidth(ar39, 4, false, false), -1.0);
}

TEST_F(MomentumWidths, Corrections) {
  EXPECT_EQ(MomentumWidthCorrection(kParticleMassWidthCorrection, 90, si30_, true), 90.0);  // switch off
  // This correction ignores the width passed in: 70 + 2/3 * 39.95 is about 96.6.
  EXPECT_DOUBLE_EQ(MomentumWidthCorrection(kParticleMassWidthCorrection, 90, si30_, false),
                   70 + 2.0 / 3.0 * beam_.GetNuclearMass());
  const double coulomb = MomentumWidthCorrection(kCoulombWidthCorrection, 90, si30_, false);
  EXPECT_LT(coulomb, 90.0);
  EXPECT_GT(coulomb, 80.0);
  EXPECT_EQ(MomentumWidthCorrection(7, 90, si30_, false), 90.0);
}

TEST_F(MomentumWidths, MechanismsAndTransverseWidth) {
  double parallel = 0;
  // The beam nucleus itself gets no added deflection. EXPECT_EQ holds parallel by reference, so it
  // is compared after the call has filled it.
  EXPECT_EQ(TransverseMomentumWidth(beam_, false, parallel), parallel);
  const double transverse = TransverseMomentumWidth(si30_, false, parallel);
  // With masses near 30 and 40 the deflection term is 200 * sqrt(30 * 29 / (40 * 39)), about 149
  // MeV/c, added in quadrature to the parallel width.
  const double q = (si30_.GetNuclearMass() - 1) / (beam_.GetNuclearMass() - 1);
  EXPECT_NEAR(transverse,
              std::sqrt(200.0 * 200 * si30_.GetNuclearMass() / beam_.GetNuclearMass() * q + parallel * parallel),
              1e-9);
  for (int mechanism = kFusionFission; mechanism <= kIsolMethod; ++mechanism) {
    gOptions->MainMechanism = mechanism;
    EXPECT_EQ(MomentumWidth(si30_, kWidthGoldhaber, true, false), 0.0);
  }
}

TEST_F(MomentumWidths, FusionResidues) {
  gOptions->MainMechanism = kFusionResidue;
  Cproj beam(8, 8, 8, 10.0, 1.0, kPnA);
  Compound carbon(6, 100, kMicron);
  C_fusion_compound compound(beam, carbon);  // 28Si*
  gFusionCompound = &compound;
  // The compound nucleus itself has evaporated nothing; its width is a tiny positive number
  // instead of 0.
  EXPECT_EQ(MomentumWidth(Celement(14, 14), kWidthGoldhaber, true, false), 0.001);
  const double width = MomentumWidth(Celement(13, 12), kWidthGoldhaber, true, false);
  EXPECT_GT(width, 0.0);
  EXPECT_DOUBLE_EQ(width, FusionResidueMomentumWidth(compound, Celement(13, 12), compound.GetExcitation()));
  EXPECT_EQ(FusionResidueMomentumWidth(compound, Celement(13, 12), 0.0), 0.0);
  double parallel = 0;
  const double transverse = TransverseMomentumWidth(Celement(13, 12), false, parallel);
  // Two perpendicular components, each as wide as the parallel one, give the factor sqrt(2).
  EXPECT_DOUBLE_EQ(transverse, std::sqrt(2.0) * parallel);
  // The global pointer must not outlive the local compound nucleus.
  gFusionCompound = nullptr;
}

}  // namespace
}  // namespace zefa
