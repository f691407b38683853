// Equilibrium thicknesses and the charge-exchange cross sections behind them.

#include "matter/equilibrium_thickness.h"

#include <cmath>
#include <filesystem>
#include <fstream>

#include "matter/charge_exchange_cross_sections.h"
#include "matter/tests/charge_state_fixture.h"
#include "foundation/constants.h"
#include "settings/program_paths.h"
#include "testing/temp_folder.h"

namespace zefa {
namespace {

using testing::ChargeStateTest;
using EquilibriumTest = ChargeStateTest;

TEST_F(EquilibriumTest, CodeGivesNothingForLightIonsOrSlowOnes) {
  EXPECT_EQ(EquilibriumThickness(kEquilibriumByGlobal, Ion(2, 4), 500, Element(6)), kAbsentValue);
  // The limit of 30 MeV/u is itself excluded; 31 is the first whole number that gives a thickness.
  EXPECT_EQ(EquilibriumThickness(kEquilibriumByGlobal, Ion(92, 238), 30, Element(6)), kAbsentValue);
  EXPECT_GT(EquilibriumThickness(kEquilibriumByGlobal, Ion(92, 238), 31, Element(6)), 0);
  // Methods outside 0..1 are the code.
  EXPECT_EQ(EquilibriumThickness(7, Ion(92, 238), 300, Element(29)),
            EquilibriumThickness(kEquilibriumByGlobal, Ion(92, 238), 300, Element(29)));
}

TEST_F(EquilibriumTest, ThicknessOfUraniumGrowsWithEnergy) {
  // (The cross-section model in gold grows only with the installation's capture data.)
  for (int method : {kEquilibriumByGlobal, kEquilibriumByCrossSections}) {
    for (int targetZ : {6, 13, 29, 79}) {
      if (method == kEquilibriumByCrossSections && targetZ == 79) continue;
      // Starts at 0 for each target, so the first comparison also demands a positive thickness.
      double previous = 0;
      for (double energy : {100.0, 300.0, 1000.0}) {
        const double t = EquilibriumThickness(method, Ion(92, 238), energy, Element(targetZ));
        EXPECT_GT(t, previous) << method << " Z " << targetZ << " " << energy;
        previous = t;
      }
    }
  }
}

// Copper with gold added must give exactly the thickness of pure copper, for both methods.
TEST_F(EquilibriumTest, OnlyTheFirstComponentCounts) {
  Compound mixture = Element(29);
  mixture.SetComponentUsed(1, true, true);
  mixture.SetComponentZ(1, 79, true);
  for (int method : {kEquilibriumByGlobal, kEquilibriumByCrossSections})
    EXPECT_EQ(EquilibriumThickness(method, Ion(92, 238), 400, mixture),
              EquilibriumThickness(method, Ion(92, 238), 400, Element(29)));
}

TEST_F(EquilibriumTest, CrossSectionModelFromItsThreeCrossSections) {
  double nrc = 0;
  // The cross section comes back through the last argument; the return value is a status, which
  // the data file test below goes through.
  NonRadiativeCaptureCrossSection(92, 29, 500, nrc);
  const double rec = RadiativeCaptureCrossSection(92, 29, 500);
  // Half of the fine-structure constant times Z, for uranium 0.336. The ionization cross section
  // is therefore divided by (1 + 0.113)^2 = 1.24.
  const double reduction = 0.5 * kFineStructure * 92;
  const double ion = KShellIonizationCrossSection(92, 29, 500) / std::pow(1 + reduction * reduction, 2);
  const double mass = Element(29).GetComponentMass(0);
  // The two capture cross sections enter with half their sum, ionization in full. The atomic mass
  // in mg turns atoms per area into mass per area.
  EXPECT_NEAR(ChargeExchangeEquilibriumThickness(Ion(92, 238), 500, Element(29)),
              4.6 / (0.5 * (nrc + rec) + ion) * mass * kAtomicMassUnitMg, 1e-12);
}

TEST_F(EquilibriumTest, DataFileRecordsAndErrors) {
  zefa::testing::TempFolder folder;
  const std::string previous = gProgramDir;
  // Sends the data path to an empty folder, so the result does not depend on installed data. The
  // subfolder is made here because an ofstream does not create one.
  gProgramDir = folder.Path();
  std::filesystem::create_directory(folder.Path() + "/charge_data");
  // Each write replaces the whole file, and the temporary stream closes it at the end of the
  // statement, before the next read.
  auto write = [](const char* text) { std::ofstream(ChargeExchangeDataPath(29)) << text; };
  double sigma = -1;
  // No file gives -1, an empty one -2 and a record count of 0 gives -3.
  EXPECT_EQ(NonRadiativeCaptureCrossSection(92, 29, 500, sigma), -1);
  write("");
  EXPECT_EQ(NonRadiativeCaptureCrossSection(92, 29, 500, sigma), -2);
  EXPECT_EQ(sigma, 0);
  write("0\n");
  EXPECT_EQ(NonRadiativeCaptureCrossSection(92, 29, 500, sigma), -3);
  // The K record stops before its last number, the 2 that the complete record below has, which
  // gives -4 and a cross section of 0.
  write("1\nK\n28.7\n29\n1\n1\n1\n");
  EXPECT_EQ(NonRadiativeCaptureCrossSection(92, 29, 500, sigma), -4);
  EXPECT_EQ(sigma, 0);
  write("2\nK\n28.7\n29\n1\n1\n1\n2\nL\n24.85\n29\n2\n1\n1\n1\n");
  EXPECT_EQ(NonRadiativeCaptureCrossSection(92, 29, 500, sigma), 1);
  // The L record's first shell exceeds its last: it adds nothing.
  EXPECT_DOUBLE_EQ(sigma, ShellCaptureSum(28.7, 92, 29, 1, 1, 1, 2, 500));
  // The same sum written out: the shells 1 and 2 count with their 2 n^2 electrons, 2 and 8.
  EXPECT_DOUBLE_EQ(sigma, 2 * EikonalCaptureCrossSection(28.7, 92, 29, 1, 1, 500) +
                              8 * EikonalCaptureCrossSection(28.7, 92, 29, 1, 2, 500));
  // The fixture does not restore this path. The checks above are all EXPECT, so a failed one still
  // lets the test reach this line.
  gProgramDir = previous;
}

TEST_F(EquilibriumTest, QuasiFreeElectronsStayWithinTheShells) {
  EXPECT_EQ(QuasiFreeElectrons(6, 1000), 6);
  for (double energy : {1.0, 10.0, 100.0, 1000.0}) {
    for (double Z : {2.0, 29.0, 79.0, 100.0}) {
      const double n = QuasiFreeElectrons(Z, energy);
      EXPECT_GE(n, 0);
      // At most 60 electrons may count as bound, the full shells 2 + 8 + 18 + 32. For Z 100 at
      // least 40 are therefore free.
      EXPECT_GE(n, Z - 60) << Z << " " << energy;
      EXPECT_LE(n, Z);
    }
  }
  // At 1 GeV/u gold's K and L electrons (0.53 c and 0.27 c) are too fast, its M electrons
  // (0.16 c) are free.
  EXPECT_EQ(QuasiFreeElectrons(79, 1000), 69);
}

// At 5 MeV/u the result is a plain 0 that callers can add to other cross sections.
TEST_F(EquilibriumTest, IonizationIsZeroWhereTheFunctionHasNoValue) {
  EXPECT_EQ(KShellIonizationCrossSection(92, 29, 5), 0);
  EXPECT_GT(KShellIonizationCrossSection(92, 29, 50), 0);
}

}  // namespace
}  // namespace zefa
