#include "matter/range_table.h"

#include <array>
#include <cmath>
#include <functional>

#include <gtest/gtest.h>

#include "matter/charge_state_settings.h"
#include "matter/stopping_power.h"
#include "matter/tests/energy_loss_fixtures.h"
#include "foundation/mass_model.h"
#include "foundation/tests/mass_model_fixture.h"
#include "platform/energyloss/helium_based_stopping.h"
#include "settings/program_options.h"

namespace zefa {
namespace {

using namespace testing_fixtures;

// Options of a test, put back afterwards; the cache starts empty.
class RangeTables : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = *gOptions;
    ResetRangeTables();
  }
  void TearDown() override { *gOptions = saved_; }

 private:
  ProgramOptions saved_;
};

TEST(RangeEnergyGrid, HasTheFixedEnergies) {
  const auto& e = RangeEnergyGrid;
  ASSERT_EQ(e.size(), 268u);
  for (int k = 1; k < 268; ++k) EXPECT_LT(e[k - 1], e[k]) << k;
  struct Case {
    int k;
    double energy;
  };
  const Case cases[] = {{0, 0.001}, {3, 0.008},  {4, 0.01},   {14, 0.06},     {18, 0.1},
                        {40, 2.5},  {55, 10.0},  {80, 50.0},  {110, 200.0},   {140, 500.0},
                        {200, 1700}, {206, 2000}, {228, 5500}, {237, 10000.0}, {266, 48000.0},
                        {267, 50000.0}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(e[c.k], c.energy) << c.k;
}

TEST_F(RangeTables, SlotsAreFilledInCyclicOrder) {
  gOptions->EnergyLoss = 1;       // the cheapest tables
  gOptions->EnergyStraggling = 2;
  const Compound carbon = Element(6);
  EXPECT_EQ(SelectRangeTable(Ion(1, 1), carbon), 1);
  for (int z = 2; z <= 99; ++z) SelectRangeTable(Ion(z, 2 * z), carbon);
  EXPECT_EQ(gRangeTables[99].z, 99);
  EXPECT_EQ(SelectRangeTable(Ion(100, 250), carbon), 0);   // the hundredth
  EXPECT_EQ(SelectRangeTable(Ion(101, 250), carbon), 1);   // the oldest slot is reused
  EXPECT_EQ(gRangeTables[1].z, 101);
  // Hits select without building; the overwritten key is built again, in the next slot.
  EXPECT_EQ(SelectRangeTable(Ion(50, 120), carbon), 50);
  EXPECT_EQ(gNextRangeTableSlot, 1);
  EXPECT_EQ(SelectRangeTable(Ion(1, 1), carbon), 2);
}

TEST_F(RangeTables, KeyHoldsElementMaterialAndMethods) {
  const Compound carbon = Element(6, 10.0);
  const int first = SelectRangeTable(Ion(6, 12), carbon);
  // Other isotope, other thickness: the same table.
  EXPECT_EQ(SelectRangeTable(Ion(6, 14), Element(6, 500.0)), first);
  EXPECT_EQ(gNextRangeTableSlot, first);
  // Another material, another straggling or stopping method: new tables.
  EXPECT_NE(SelectRangeTable(Ion(6, 12), Element(13)), first);
  gOptions->EnergyStraggling = 0;
  const int straggling = SelectRangeTable(Ion(6, 12), carbon);
  EXPECT_NE(straggling, first);
  EXPECT_EQ(gRangeTables[straggling].methods.code, 2 + 10 * 0);
  // Another slope or free member of the straggling formula: new tables whose variances follow it.
  const double variance = gRangeTables[straggling].variance[200];
  for (double* coefficient : {&gStragglingCoefficientK1, &gStragglingCoefficientK2}) {
    const double saved = *coefficient;
    *coefficient *= 3;
    const int changed = SelectRangeTable(Ion(6, 12), carbon);
    EXPECT_NE(changed, straggling);
    EXPECT_GT(gRangeTables[changed].variance[200], 1.5 * variance);
    *coefficient = saved;
  }
  EXPECT_EQ(SelectRangeTable(Ion(6, 12), carbon), straggling);
  gOptions->EnergyLoss = 3;
  EXPECT_NE(SelectRangeTable(Ion(6, 12), carbon), straggling);
  // The old tables stay until their slots are reused.
  gOptions->EnergyLoss = 2;
  gOptions->EnergyStraggling = 1;
  EXPECT_EQ(SelectRangeTable(Ion(6, 12), carbon), first);
}

// A table is kept for what the stopping reads from a material, to the last bit, and for
// nothing else: an exact copy, another density or thickness, and a component's isotope
// (read from text, with the element's weight) find the table built before.
TEST_F(RangeTables, KeyIsWhatTheStoppingReads) {
  Compound lead = Element(82, 20.0);
  lead.SetComponentFromText(0, "208Pb", true);
  ASSERT_EQ(lead.GetComponentN(0), 126);
  const int first = SelectRangeTable(Ion(50, 132), lead);
  EXPECT_EQ(SelectRangeTable(Ion(50, 132), lead), first);
  Compound copy = Element(6);
  copy.CopyExactly(lead);
  Compound denser(lead);
  denser.SetDensity(2 * lead.GetDensity());
  denser.SetThickness(300.0, kMgPerCm2);
  const Compound natural = Element(82, 20.0);
  for (const Compound* same : std::array<const Compound*, 3>{&copy, &denser, &natural})
    EXPECT_EQ(SelectRangeTable(Ion(50, 132), *same), first);
  EXPECT_EQ(gNextRangeTableSlot, first);
  Compound gas(lead);
  gas.SetGas();
  EXPECT_NE(SelectRangeTable(Ion(50, 132), gas), first);
}

// A table follows everything it is built from: the material to the last bit
// and the masses of the mass model. Each change gives another range, the one
// of a table built afresh.
TEST_F(RangeTables, FollowTheMaterialAndTheMasses) {
  const testing::FormulaMasses masses;
  s_mass& model = *masses.model;
  const Celement phosphorus = Ion(15, 42);
  const int referenceA = GetRangeBinMass(15);
  Compound beryllium = Element(4, 500.0);
  const auto atomicWeight = [&] { beryllium.SetComponentMass(0, beryllium.GetComponentMass(0) * 1.0075); };
  const auto userMass = [&] {
    double error = 0;
    const double excess = model.LookupAZ(referenceA, 15, &error, s_mass::kWorkingTable);
    model.SetUserEntry(referenceA, 15, excess + 5, error, 0, true);
  };
  const auto formula = [&] {
    model.SetCode(-1, -1, model.GetMassFormula() == 0 ? 1 : 0);
    model.ApplyCode();
  };
  const std::pair<const char*, std::function<void()>> changes[] = {
      {"atomic weight +0.75 %", atomicWeight},
      {"user mass of the reference ion +5 MeV", userMass},
      {"mass formula", formula}};
  for (const auto& [name, change] : changes) {
    const double before = Range(phosphorus, 60.0, beryllium);
    change();
    const double after = Range(phosphorus, 60.0, beryllium);
    ResetRangeTables();
    EXPECT_NE(after, before) << name;
    EXPECT_EQ(after, Range(phosphorus, 60.0, beryllium)) << name;
  }
}

TEST_F(RangeTables, IsotopesShareATableScaledByMass) {
  const Compound carbon = Element(6);
  const Celement c12 = Ion(6, 12);
  const Celement c13 = Ion(6, 13);
  for (double e : {0.0005, 0.3, 50.0, 3000.0, 80000.0}) {
    const double r12 = Range(c12, e, carbon);
    const int built = gNextRangeTableSlot;
    EXPECT_NEAR(Range(c13, e, carbon) / r12, c13.GetNuclearMass() / c12.GetNuclearMass(), 1e-12)
        << e;
    EXPECT_EQ(gNextRangeTableSlot, built);
  }
}

TEST_F(RangeTables, RangesAgreeWithReferenceTables) {
  struct Case {
    Celement ion;
    double ionMass;   // u, of the reference value
    double energy;    // MeV/u
    Compound material;
    double range;     // mg/cm2
    double tolerance;
  };
  const Case cases[] = {
      // Protons in water (CSDA ranges of the NIST PSTAR tables; up to 10 MeV the ZBL fits of
      // hydrogen and oxygen lie 2-4 % above those tables).
      {Ion(1, 1), kProtonMass, 100.0 / kProtonMass, Water(), 7718.0, 0.02},
      {Ion(1, 1), kProtonMass, 10.0 / kProtonMass, Water(), 123.0, 0.04},
      // Uranium in lead (ATIMA 1.2).
      {Ion(92, 238), 238.0, 1000.0, Element(82), 16326.0, 0.02},
  };
  for (const Case& c : cases) {
    const double range = Range(c.ion, c.energy, c.material) * c.ionMass / c.ion.GetNuclearMass();
    EXPECT_NEAR(range / c.range, 1.0, c.tolerance) << c.ion.GetText() << " " << c.energy;
  }
}

// The Lindhard-Sorensen terms are summed only where a table needs them; ranges and stopping
// powers of 238U in beryllium stay those of tables summed over their whole span.
TEST_F(RangeTables, UraniumInBerylliumAsWithFullySummedCorrections) {
  gOptions->EnergyLoss = kStoppingAtimaLS;
  gOptions->EnergyStraggling = 1;
  struct Case {
    double energy;    // MeV/u
    double range;     // mg/cm2
    double stopping;  // MeV per mg/cm2
  };
  const Case cases[] = {
      {0.01, 0.11404910494032555, 21.13485775854863},
      {3.0, 8.6252317385665123, 120.82666472112777},
      {20.0, 46.462491319810376, 84.743551767556966},
      {150.0, 728.21301825726971, 33.823035779790295},
      {1000.0, 10915.498753968004, 16.492012702494591},
      {20000.0, 296349.62306610832, 16.391709115333477},
  };
  const Celement uranium = Ion(92, 238);
  const Compound beryllium = Element(4);
  for (const Case& c : cases) {
    EXPECT_NEAR(Range(uranium, c.energy, beryllium) / c.range, 1.0, 1e-4) << c.energy;
    EXPECT_NEAR(StoppingPower(uranium, beryllium, c.energy, kStoppingAtimaLS) / c.stopping, 1.0,
                1e-4)
        << c.energy;
  }
}

TEST_F(RangeTables, EnergyFromRangeInvertsRange) {
  const Celement ion = Ion(18, 40);
  const Compound aluminium = Element(13);
  for (int method : {0, 1, 2, 3}) {
    gOptions->EnergyLoss = method;
    for (double e : {0.0004, 0.0015, 0.07, 2.5, 17.3, 333.0, 20000.0, 70000.0}) {
      const double r = Range(ion, e, aluminium);
      EXPECT_GT(r, 0.0);
      EXPECT_NEAR(EnergyFromRange(ion, r, aluminium) / e, 1.0, 1e-3) << method << " " << e;
    }
  }
}

TEST_F(RangeTables, OutsideTheGrid) {
  const Celement ion = Ion(8, 16);
  const Compound gold = Element(79);
  const double first = RangeEnergyGrid.front();
  const double last = RangeEnergyGrid.back();
  // Proportional below the grid, continuous at its ends, a power law above it.
  EXPECT_NEAR(Range(ion, first / 4, gold) * 4, Range(ion, first, gold), 1e-12);
  EXPECT_NEAR(Range(ion, last * 1.0000001, gold) / Range(ion, last, gold), 1.0, 1e-6);
  const double p =
      std::log(Range(ion, 4 * last, gold) / Range(ion, 2 * last, gold)) / std::log(2.0);
  EXPECT_NEAR(std::log(Range(ion, 2 * last, gold) / Range(ion, last, gold)) / std::log(2.0), p,
              1e-9);
  int index = -1;
  SelectRangeTable(ion, gold);
  EnergyFromRangeInCurrentTable(ion, Range(ion, 3 * last, gold), &index);
  EXPECT_EQ(index, 0);
  EnergyFromRangeInCurrentTable(ion, Range(ion, 3.2, gold), &index);
  EXPECT_EQ(index, 42);  // E[41] = 3 < 3.2 <= E[42] = 3.5
}

TEST_F(RangeTables, HeliumBasedTablesPassThroughTheReferenceRange) {
  gOptions->EnergyLoss = 0;
  const int slot = SelectRangeTable(Ion(10, 20), Element(29));
  EXPECT_DOUBLE_EQ(gRangeTables[slot].range[40], GetRangeBinR(10, 29));
}

TEST_F(RangeTables, InvalidInputGivesZero) {
  const Compound carbon = Element(6);
  EXPECT_EQ(Range(Ion(6, 12), 0.0, carbon), 0.0);
  EXPECT_EQ(Range(Ion(6, 12), -5.0, carbon), 0.0);
  EXPECT_EQ(Range(Celement(0, 1, 0), 10.0, carbon), 0.0);
  EXPECT_EQ(EnergyFromRange(Ion(6, 12), 0.0, carbon), 0.0);
  EXPECT_EQ(EnergyFromRange(Celement(0, 1, 0), 10.0, carbon), 0.0);
  EXPECT_EQ(EnergyFromRangeInCurrentTable(Ion(6, 12), 10.0, nullptr), 0.0);  // nothing selected
}

}  // namespace
}  // namespace zefa
