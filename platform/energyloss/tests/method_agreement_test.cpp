// The three stopping methods describe the same physics with different data; where all of
// them are valid they must agree.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <utility>

#include <gtest/gtest.h>

#include "platform/energyloss/element_data.h"
#include "platform/energyloss/helium_based_stopping.h"
#include "platform/energyloss/ion_stopping.h"
#include "platform/energyloss/low_energy_stopping.h"
#include "platform/energyloss/tests/test_ions.h"

namespace zefa {
namespace {

using testing::Ion;

double Dedx(const Ion& ion, int zTarget, double energy) {
  return dedx(ion.z, zTarget, ion.mass, Get_SCOEF(zTarget, 4), nullptr, 0.0, 1.0, energy, false, 1);
}

double Hubert(const Ion& ion, int zTarget, double energy) {
  return HubertStopping(ion.z, ion.mass, zTarget, Get_SCOEF(zTarget, 4), energy, false);
}

double Ziegler(const Ion& ion, int zTarget, double energy) {
  const double mTarget = Get_SCOEF(zTarget, 4);
  return ZieglerStopping(ion.z, energy, zTarget, false) * 0.6022 / mTarget +
         NuclearStopping(ion.z, ion.mass, zTarget, mTarget, energy);
}

// Energies from `from` to `to` in equal logarithmic steps.
template <typename F>
void ForEnergies(double from, double to, int steps, F&& f) {
  for (int i = 0; i <= steps; ++i) f(from * std::pow(to / from, static_cast<double>(i) / steps));
}

// Beryllium and carbon have effective-charge coefficients of their own.
TEST(MethodAgreement, HeliumBasedFollowsBetheForLightIonsInLightTargets) {
  for (const Ion ion : {Ion{6, 12.0}, Ion{18, 40.0}}) {
    for (int zt : {4, 6, 13}) {
      ForEnergies(10.0, 500.0, 24, [&](double e) {
        EXPECT_NEAR(Hubert(ion, zt, e) / Dedx(ion, zt, e), 1.0, 0.05)
            << "Z " << ion.z << " in Z " << zt << " E " << e;
      });
    }
  }
}

// Largest relative spread max/min - 1 of the given methods over the ions, targets and
// energies; prints where it occurs.
template <typename Methods>
double WorstSpread(std::initializer_list<Ion> ions, std::initializer_list<int> targets,
                   double from, double to, Methods&& methods, const char* label) {
  double worst = 0.0;
  char where[160] = "";
  for (const Ion& ion : ions) {
    for (int zt : targets) {
      ForEnergies(from, to, 16, [&](double e) {
        const auto [lo, hi] = methods(ion, zt, e);
        if (hi / lo - 1.0 > worst) {
          worst = hi / lo - 1.0;
          std::snprintf(where, sizeof where, "Z %d in Z %d at %.3g MeV/u: %.4g .. %.4g", ion.z, zt,
                        e, lo, hi);
        }
      });
    }
  }
  std::printf("%s: largest spread %.1f %% (%s)\n", label, 100.0 * worst, where);
  return worst;
}

std::pair<double, double> ZieglerAndDedx(const Ion& ion, int zt, double e) {
  return std::minmax(Ziegler(ion, zt, e), Dedx(ion, zt, e));
}

std::pair<double, double> AllThree(const Ion& ion, int zt, double e) {
  return std::minmax({Hubert(ion, zt, e), Ziegler(ion, zt, e), Dedx(ion, zt, e)});
}

// Heavier ions part near 30 MeV/u, where the Bethe part carries the Pierce-Blann effective
// charge and the hydrogen-based method the ZBL one.
TEST(MethodAgreement, ZieglerAndBetheMethodsAgreeForLightIonsUpToHundredMeVPerNucleon) {
  const double worst = WorstSpread({{6, 12.0}, {8, 16.0}, {18, 40.0}}, {6, 13, 29, 79}, 2.5, 100.0,
                                   ZieglerAndDedx, "methods 1, 2");
  EXPECT_LT(worst, 0.05);
}

// The published helium-based effective charge of heavy ions is low at a few MeV/u, so only
// light ions are held to all three methods agreeing.
TEST(MethodAgreement, AllMethodsAgreeForLightIons) {
  EXPECT_LT(WorstSpread({{6, 12.0}, {8, 16.0}}, {6, 13, 29, 79}, 2.5, 100.0, AllThree,
                        "methods 0, 1, 2, light ions"),
            0.10);
}

}  // namespace
}  // namespace zefa
