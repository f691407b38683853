/*
 * Checks the ionization table's lookups by element and ion charge, first for carbon and hydrogen,
 * then for arguments beyond its entries.
 */
#include <gtest/gtest.h>

#include "data/tests/installed_data.h"
#include "foundation/ionization.h"

namespace zefa {
namespace {

using testing::InstalledData;
using IonizationAccessors = InstalledData;

TEST_F(IonizationAccessors, ReadEnergiesConfigurationsAndShells) {
  const s_ionization& table = *gIonization;
  // Entry q is the energy, in eV, that takes an electron from the ion of charge q.
  const double carbon[] = {11.260288, 24.383143, 47.88778, 64.49352, 392.09056, 489.99320779};
  double sum = 0;
  // Going down from the last electron makes the running sum the total binding of charge q: 489.993
  // for 5, then 882.084 for 4.
  for (int q = 5; q >= 0; --q) {
    sum += carbon[q];
    EXPECT_NEAR(table.GetIonizationEnergy(6, q), carbon[q], 1e-6) << q;
    EXPECT_NEAR(table.GetTotalBindingEnergy(6, q), sum, 1e-6) << q;
  }
  EXPECT_NEAR(table.GetTotalBindingEnergy(6, 0), 1030.108, 1e-3);
  EXPECT_EQ(table.GetConfiguration(6, 0), "1s2.2s2.2p2");
  EXPECT_EQ(table.GetShellNumber(6, 0), 2);
  EXPECT_EQ(table.GetConfiguration(1, 0), "1s");
  EXPECT_EQ(table.GetShellNumber(1, 0), 0);

  struct Beyond {
    int Z;
    int q;
  };
  // No electron is left in these: Z 118 is read as element 110, so charge 110 is bare. Shell
  // number 0 is also the answer for hydrogen's 1s, so it cannot mark a bare nucleus.
  for (const Beyond& b : {Beyond{6, 6}, Beyond{6, 7}, Beyond{1, 1}, Beyond{118, 110}}) {
    EXPECT_EQ(table.GetConfiguration(b.Z, b.q), " ") << b.Z << " " << b.q;
    EXPECT_EQ(table.GetTotalBindingEnergy(b.Z, b.q), 0);
    EXPECT_EQ(table.GetIonizationEnergy(b.Z, b.q), 0);
    EXPECT_EQ(table.GetShellNumber(b.Z, b.q), 0);
  }
  // Above 110 the entries of element 110.
  EXPECT_EQ(table.GetIonizationEnergy(118, 3), table.GetIonizationEnergy(110, 3));
  EXPECT_EQ(table.GetConfiguration(118, 3), table.GetConfiguration(110, 3));
}

}  // namespace
}  // namespace zefa
