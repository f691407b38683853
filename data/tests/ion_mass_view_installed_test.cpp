/*
 * Checks the texts of the ion mass view against the installed masses and ionization energies. The
 * fixture swaps the global options for its own and puts the old ones back, so a test can change
 * settings freely.
 */
#include <gtest/gtest.h>

#include "data/tests/installed_data.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"
#include "tools/nucleardata/ion_mass_view.h"

namespace zefa {
namespace {

using testing::InstalledData;

class IonMassView : public InstalledData {
 protected:
  void SetUp() override {
    kept_ = gOptions;
    gOptions = &options_;
  }
  void TearDown() override { gOptions = kept_; }
  ProgramOptions options_;
  ProgramOptions* kept_ = nullptr;
};

TEST_F(IonMassView, CarbonRowsCarryTheElectronBinding) {
  // Checked again below: making the rows must leave this option as it was.
  options_.IonizationEnergy = 0;
  const Celement carbon = Nucleus(6, 12);
  const IonMassRow stripped = IonMassRowTexts(carbon, 6);
  // 12 + (-6 x 0.51099891 + 1030.108e-6) / 931.494061
  EXPECT_EQ(stripped.massAmu, "11.99671");
  // The last digit depends on the electron binding; without it the mass would round to 11.174863.
  EXPECT_EQ(stripped.massGeV, "11.174864");
  EXPECT_EQ(stripped.configuration, " ");
  EXPECT_EQ(stripped.bindingKeV, "0.000");
  const IonMassRow atom = IonMassRowTexts(carbon, 0);
  EXPECT_EQ(atom.massAmu, "12.00000");
  EXPECT_EQ(atom.bindingKeV, "1.030");
  EXPECT_EQ(atom.configuration, "1s2.2s2.2p2");
  EXPECT_EQ(IonMassRowTexts(carbon, 9).massAmu, stripped.massAmu);  // above Z: Z
  EXPECT_EQ(options_.IonizationEnergy, 0);

  EXPECT_EQ(IonTitleLine(carbon), "\"C\"      ----      Z = 6      ----      Carbon");
  // C2+ keeps four electrons, like beryllium. Removing the next takes 47.888 eV, or 0.0479 keV,
  // and removing all four 994.465 eV, or 0.994 keV.
  EXPECT_EQ(IonListCells(6, 2), (std::vector<std::string>{"2+", "Be", "1s2.2s2", "0.0479", "0.994"}));
  EXPECT_EQ(IonListCells(1, 0), (std::vector<std::string>{"0+", "H", "1s", "0.0136", "0.014"}));
}

}  // namespace
}  // namespace zefa
