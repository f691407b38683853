// The per-ion optics of a ray: a solenoid's rotation and a Wien filter's dispersion follow
// the rigidity of the ion, not that of the setting nucleus.

#include <cmath>
#include <memory>

#include "beamline/solenoid_block.h"
#include "beamline/wien_filter_block.h"
#include "foundation/kinematics.h"
#include "montecarlo/tests/mc_run_fixture.h"

namespace zefa {
namespace {

using testing::MonteCarloRunTest;

// Runs of two ions of different mass (charge state 1 until an event sets one).
struct TwoIons {
  static constexpr int kCount = 2;
  static Ccalc Nucleus(int i) { return i == 0 ? Ccalc(6, 6) : Ccalc(16, 26); }
  static double Mass(int i) { return Nucleus(i).GetMassWithCharge(1); }
};

TEST_F(MonteCarloRunTest, SolenoidTurnsEachIonByItsOwnRigidity) {
  gOptions->McHighOrder = 1;
  BLOCK_Sol solenoid("Sol", nullptr);
  solenoid.useSoftCorrections = 0;
  const double bl = solenoid.peakField * solenoid.TotalLength();  // T m of the hard-edge body
  constexpr double kEnergy = 100, kOffset = 1;                    // MeV/u, mm
  for (const int direction : {1, -1}) {
    solenoid.direction = direction;
    for (int i = 0; i < TwoIons::kCount; ++i) {
      SCOPED_TRACE(i * 10 + direction);
      MC_TransPlot run(TwoIons::Nucleus(i), 0, At(0, SecondDipole()), At(2, SecondDipole()));
      run.position.Set(kOffset, 0, 0);
      run.velocity.Set(0, 0, 1);
      run.SetEnergyAndSpeed(kEnergy);
      ASSERT_EQ(run.TransportOptical(solenoid), 1);
      // A parallel ray leaves a hard-edge solenoid turned by the Larmor angle B L / (2 Brho).
      const double larmor = bl / (2 * BrhoFromEnergy(kEnergy, TwoIons::Mass(i), 1));
      EXPECT_NEAR(std::atan2(-run.position.GetY(), run.position.GetX()), direction * larmor, 1e-9);
      EXPECT_NEAR(std::hypot(run.position.GetX(), run.position.GetY()), kOffset * std::cos(larmor), 1e-9);
    }
  }
}

TEST_F(MonteCarloRunTest, WienFilterDispersesEachIonByItsOwnRigidity) {
  gOptions->McHighOrder = 1;
  BLOCK_Wien wien("Wien", nullptr);
  constexpr double kSelected = 0.1;
  wien.SetElectricField(100);
  wien.Tune(NucleusMomentumFromBeta(Setting(), kSelected, 0));
  ASSERT_NEAR(wien.SelectedBeta(), kSelected, 1e-12);
  const double settingDispersion = wien.UpdateDispersion();
  const int plane = wien.SelectionPlane();
  const auto offset = [&](const MC_TransPlot& run) { return plane == 0 ? run.position.GetX() : run.position.GetY(); };

  std::array<double, TwoIons::kCount> displacement{};
  for (int i = 0; i < TwoIons::kCount; ++i) {
    SCOPED_TRACE(i);
    MC_TransPlot run(TwoIons::Nucleus(i), 0, At(0, SecondDipole()), At(2, SecondDipole()));
    // At the selected velocity every ion passes undeflected.
    for (const double beta : {kSelected, 1.01 * kSelected}) {
      run.position.Set(0, 0, 0);
      run.velocity.Set(0, 0, 1);
      run.SetEnergyAndSpeed(EnergyFromBeta(beta));
      ASSERT_EQ(run.TransportOptical(wien), 1);
      if (beta == kSelected) {
        EXPECT_NEAR(offset(run), 0, 1e-9);
      }
    }
    displacement[i] = offset(run);
    EXPECT_NE(displacement[i], 0);
    // The filter's own dispersion is put back.
    EXPECT_DOUBLE_EQ(wien.OwnMatrix()(plane == 0 ? kX : kY, kDelta), settingDispersion);
  }
  // The same velocity deviates ions by the inverse of their rigidity at the selected velocity.
  EXPECT_NEAR(displacement[0] / displacement[1], TwoIons::Mass(1) / TwoIons::Mass(0), 1e-6);
}

}  // namespace
}  // namespace zefa
