/*
 * Answers range and energy queries by integrating stopping power and straggling rate once per ion
 * element, material and settings, then interpolating in the stored columns. A query first selects
 * a table, which searches the thread's slots and builds into the next slot on a miss, and then
 * reads whichever table is current. Columns belong to the reference ion, so each query scales by
 * the mass ratio on the way in or out. Energies outside the grid use a proportional law below and
 * a power law above.
 */
#include "matter/range_table.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "matter/charge_state_settings.h"
#include "matter/energy_loss_options.h"
#include "matter/stopping_power.h"
#include "matter/straggling_rate.h"
#include "foundation/interpolation.h"
#include "foundation/ionization.h"
#include "foundation/mass_model.h"
#include "foundation/nucleus.h"
#include "foundation/quantity_ranges.h"
#include "numerics/distribution.h"
#include "platform/energyloss/helium_based_stopping.h"

namespace zefa {

namespace {

// Grid segments in units of 0.001 MeV/u: indices first..last from start in steps of step.
struct GridSegment {
  int first;
  int last;
  // Integer thousandths keep the sums exact until the single division in MakeEnergyGrid, which the
  // equality in the static_assert further down relies on.
  long long start;
  long long step;
};

constexpr GridSegment kGridSegments[] = {
    {0, 0, 1, 0},                  {1, 1, 2, 0},
    {2, 2, 5, 0},                  {3, 3, 8, 0},
    {4, 14, 10, 5},                {15, 18, 70, 10},
    {19, 23, 120, 20},             {24, 29, 250, 50},
    {30, 34, 600, 100},            {35, 40, 1250, 250},
    {41, 55, 3000, 500},           {56, 70, 11000, 1000},
    {71, 75, 27000, 2000},         {76, 80, 38000, 3000},
    {81, 110, 55000, 5000},        {111, 140, 210000, 10000},
    {141, 200, 520000, 20000},     {201, 206, 1750000, 50000},
    {207, 216, 2100000, 100000},   {217, 226, 3200000, 200000},
    {227, 228, 5250000, 250000},   {229, 237, 6000000, 500000},
    {238, 257, 11000000, 1000000}, {258, 267, 32000000, 2000000},
};

constexpr std::array<double, kRangeGridPoints> MakeEnergyGrid() {
  std::array<double, kRangeGridPoints> grid{};
  // Example: k = 16 lies in segment {15, 18, 70, 10} and gets (70 + 1 * 10) / 1000 = 0.08 MeV/u.
  // The segments must cover each index once, since a gap would leave a zero in the grid.
  for (const GridSegment& s : kGridSegments)
    for (int k = s.first; k <= s.last; ++k) grid[k] = (s.start + (k - s.first) * s.step) / 1000.0;
  return grid;
}

constexpr int kLast = kRangeGridPoints - 1;
constexpr int kMaxIonZ = 200;
constexpr int kMaxReferenceTargetZ = 92;
constexpr int kStepsPerInterval = 10;
constexpr int kReferenceIndex = 40;  // E = 2.5 MeV/u, where the library gives reference ranges

const std::array<double, kRangeGridPoints>& E = RangeEnergyGrid;

// Exponent of the power law R ~ E^p above the grid, from its last two points.
double TopExponent(const RangeColumn& range) {
  // The slope of ln R against ln E between 48000 and 50000 MeV/u.
  return std::log(range[kLast] / range[kLast - 1]) / std::log(E[kLast] / E[kLast - 1]);
}

// Integrals over [E[k-1], E[k]] of A_ref / S and of A_ref g / S^3 (Simpson, 10 steps).
void IntervalIntegrals(const Celement& ion, const Compound& material, int k, int referenceMass,
                       distribution& inverseStopping, distribution& varianceRate, double& dR,
                       double& dV) {
  const int method = EnergyLossOptions().EnergyLoss;
  inverseStopping.SetRange(E[k - 1], E[k]);
  varianceRate.SetRange(E[k - 1], E[k]);
  // Eleven nodes bound the ten steps. Both distributions are reused for the next interval, so
  // every node has to be written again here.
  for (int j = 0; j <= kStepsPerInterval; ++j) {
    const double x = inverseStopping.GetX(j);
    double s = StoppingPower(ion, material, x, method);
    // A zero stopping power would make both integrands infinite and spoil every later sum, so 1
    // takes its place.
    if (s == 0.0) s = 1.0;
    const double g = EnergyStragglingRate(ion, x, material, kMethodFromOptions);
    inverseStopping.PutValue(j, 1.0 / s);
    varianceRate.PutValue(j, g / (s * s * s));
  }
  // Energies are per nucleon, so the mass number turns dE into the ion's total energy loss.
  dR = referenceMass * inverseStopping.IntegralSimpson();
  dV = referenceMass * varianceRate.IntegralSimpson();
}

// Range at 2.5 MeV/u from the library's reference ranges in the pure elements.
double ReferenceRange(int z, const Compound& material) {
  double sum = 0.0;
  for (int c = 0; c < kMaxComponents; ++c) {
    if (!material.IsComponentUsed(c)) continue;
    // Target elements above Z = 92 take the reference range of element 92.
    const int zc = std::clamp(material.GetComponentZ(c), 1, kMaxReferenceTargetZ);
    sum += GetRangeBinR(z, zc) * material.GetComponentMassFraction(c);
  }
  return sum;
}

// The table of the element's reference ion (Z, A_ref), whichever isotope asks
// for it first; the columns stay empty for an element without reference ion.
void BuildRangeTable(const Celement& asking, const Compound& material, RangeTable& table) {
  const int z = std::clamp(asking.GetZ(), 1, kMaxIonZ);
  table.referenceMass = GetRangeBinMass(z);
  table.methods = CurrentRangeMethods();
  table.z = z;
  table.material.emplace(material);
  // The key fields are already set, so the slot is found again instead of being rebuilt for each
  // query. CurrentTable rejects it because referenceMass is not positive, and its columns are not
  // read.
  if (table.referenceMass <= 0) return;
  const Celement ion(z, table.referenceMass - z);

  RangeColumn dR{};
  RangeColumn dV{};
  distribution inverseStopping(E[0], E[1], kStepsPerInterval);
  distribution varianceRate(E[0], E[1], kStepsPerInterval);
  for (int k = 1; k <= kLast; ++k)
    IntervalIntegrals(ion, material, k, table.referenceMass, inverseStopping, varianceRate, dR[k],
                      dV[k]);

  // Below the grid the range is taken as proportional to the energy.
  const double r0 = dR[1] * E[0] / (E[1] - E[0]);
  RangeColumn& R = table.range;
  // With E[0] = 0.001 and E[1] = 0.002 the factor E[0] / (E[1] - E[0]) is 1, so r0 equals dR[1].
  R[0] = r0;
  if (EnergyLossOptions().EnergyLoss == kStoppingHubert && !material.IsGas()) {
    // Through the library's reference range at 2.5 MeV/u and through R0 at the bottom: the
    // increments below the reference point are scaled so that they join the two.
    R[kReferenceIndex] = ReferenceRange(z, material);
    for (int k = kReferenceIndex + 1; k <= kLast; ++k) R[k] = R[k - 1] + dR[k];
    // Integrates downwards from the reference point. The curve may end above r0 or below zero;
    // only its differences, its bottom and its value at index 1 are used.
    RangeColumn provisional{};
    provisional[kReferenceIndex] = R[kReferenceIndex];
    for (int k = kReferenceIndex; k >= 1; --k) provisional[k - 1] = provisional[k] - dR[k];
    // c compares the gap at the bottom with the climb from index 1 to the reference point.
    // Example: reference 10, provisional[0] = 0.5, r0 = 0.01 and provisional[1] = 0.51 give c =
    // -0.49 / 9.49 = -0.052, so the increments are stretched by 1.052.
    const double c = (r0 - provisional[0]) / (R[kReferenceIndex] - provisional[1]);
    for (int k = 1; k < kReferenceIndex; ++k)
      R[k] = R[k - 1] + (provisional[k] - provisional[k - 1]) * (1.0 - c);
  } else {
    for (int k = 1; k <= kLast; ++k) R[k] = R[k - 1] + dR[k];
  }

  double s0 = StoppingPower(ion, material, E[0], EnergyLossOptions().EnergyLoss);
  if (s0 == 0.0) s0 = 1.0;
  RangeColumn& V = table.variance;
  // The integral of A_ref g / S^3 from 0 to E[0] with g and S held constant, where r0 stands for
  // A_ref E[0] / S.
  V[0] = EnergyStragglingRate(ion, E[0], material, kMethodFromOptions) * r0 / (s0 * s0);
  // The variance sums its own increments and is not rescaled with the range in the Hubert branch.
  for (int k = 1; k <= kLast; ++k) V[k] = V[k - 1] + dV[k];
}

// The current table when it holds data, else null.
const RangeTable* CurrentTable() {
  const RangeTable& table = gRangeTables[gRangeTableSlot];
  return table.z > 0 && table.referenceMass > 0 ? &table : nullptr;
}

double MassScale(const Celement& ion, const RangeTable& table) {
  return ion.GetNuclearMass() / table.referenceMass;
}

}  // namespace

// Constant initialization fills the grid before any dynamic initializer can read it through E.
constinit const std::array<double, kRangeGridPoints> RangeEnergyGrid = MakeEnergyGrid();
static_assert(MakeEnergyGrid().back() == kHighestEnergyPerNucleon, "the energy range ends where the grid ends");

// Each thread builds and evicts its own tables, so no locking is needed here. A RangeTable pointer
// stays meaningful only until its slot is rebuilt.
thread_local std::vector<RangeTable> gRangeTables(kRangeTableCount);
thread_local constinit int gRangeTableSlot = 0;
thread_local constinit int gNextRangeTableSlot = 0;

// Unlike ==, this tells +0.0 from -0.0. For a table key that costs at most an extra build.
bool SameBits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

bool StoppingMatter::Component::operator==(const Component& other) const {
  return z == other.z && SameBits(atomicWeight, other.atomicWeight) && SameBits(massFraction, other.massFraction);
}

StoppingMatter::StoppingMatter(const Compound& material) : gas(material.IsGas()) {
  for (int c = 0; c < kMaxComponents; ++c) {
    if (!material.IsComponentUsed(c)) continue;
    // Values stay at their slot index, so the same components in another order form a different
    // key.
    components[c] = {material.GetComponentZ(c), material.GetComponentMass(c), material.GetComponentMassFraction(c)};
  }
}

bool RangeTable::Matches(int ionZ, const StoppingMatter& other, const RangeTableMethods& settings) const {
  // The test of material must come before *material, because an emptied slot holds none.
  return z == ionZ && material && methods == settings && *material == other;
}

// Affects the calling thread only. The columns keep their old numbers, but z = -1 hides them from
// both Matches and CurrentTable; until the next selection the current slot is an empty one.
void ResetRangeTables() {
  for (RangeTable& table : gRangeTables) {
    table.z = -1;
    table.material.reset();
  }
  gRangeTableSlot = 0;
  gNextRangeTableSlot = 0;
}

RangeTableMethods CurrentRangeMethods() {
  const ProgramOptions& options = EnergyLossOptions();
  // Loss method 2 with straggling method 1 gives code 12. Any further setting that changes the
  // integrands must join this key, or old tables would keep matching.
  return {options.EnergyLoss + 10 * options.EnergyStraggling, gStragglingCoefficientK1, gStragglingCoefficientK2,
          MassTableChanges(), IonizationTableChanges(), options.IonizationEnergy};
}

int SelectRangeTable(const Celement& ion, const Compound& material) {
  const RangeTableMethods methods = CurrentRangeMethods();
  const StoppingMatter matter(material);
  // The current table is the usual hit; a key is held by one slot only, so testing it first
  // finds the same table as the search in slot order.
  if (gRangeTables[gRangeTableSlot].Matches(ion.GetZ(), matter, methods)) return gRangeTableSlot;
  for (int i = 0; i < kRangeTableCount; ++i) {
    if (gRangeTables[i].Matches(ion.GetZ(), matter, methods)) return gRangeTableSlot = i;
  }
  // Slots are reused in turn, 99 being followed by 0, so the oldest build is overwritten however
  // recently it was read.
  gNextRangeTableSlot = (gNextRangeTableSlot + 1) % kRangeTableCount;
  BuildRangeTable(ion, material, gRangeTables[gNextRangeTableSlot]);
  return gRangeTableSlot = gNextRangeTableSlot;
}

double InterpolateOnRangeGrid(const RangeColumn& column, double energy) {
  // The search bounds keep k within 1..267. Example: 0.012 MeV/u gives k = 5 (0.015), and the
  // parabola runs through 0.008, 0.010 and 0.015; k = 1 lacks a third point and takes the line.
  const int k = static_cast<int>(std::lower_bound(E.begin() + 1, E.end() - 1, energy) - E.begin());
  if (k == 1) return InterpolateLinear(E[0], column[0], E[1], column[1], energy);
  return InterpolateParabola(E[k - 2], column[k - 2], E[k - 1], column[k - 1], E[k], column[k],
                             energy);
}

double Range(const Celement& ion, double energy, const Compound& material) {
  // Written as a negation so that a NaN energy also returns 0.
  if (!(energy > 0.0) || ion.GetZ() < 1) return 0.0;
  SelectRangeTable(ion, material);
  const RangeTable* table = CurrentTable();
  if (!table) return 0.0;
  const RangeColumn& R = table->range;
  const double m = MassScale(ion, *table);
  if (energy < E[0]) return R[0] * energy / E[0] * m;
  if (energy > E[kLast]) return R[kLast] * std::pow(energy / E[kLast], TopExponent(R)) * m;
  return InterpolateOnRangeGrid(R, energy) * m;
}

// The caller must have selected the table for this ion's element and material: neither is checked
// here, and only the ion's mass enters.
double EnergyFromRangeInCurrentTable(const Celement& ion, double range, int* index) {
  if (index) *index = 0;
  const RangeTable* table = CurrentTable();
  if (!(range > 0.0) || !table) return 0.0;
  const RangeColumn& R = table->range;
  // Undoes the mass scaling of Range, so that r compares with the reference ion's column.
  const double r = range / MassScale(ion, *table);
  if (r < R[0]) return r * E[0] / R[0];
  if (r > R[kLast]) return E[kLast] * std::pow(r / R[kLast], 1.0 / TopExponent(R));
  // The binary search needs R ascending. The parabola is now fitted to E as a function of R, so
  // between grid points a round trip through Range need not return exactly the same energy.
  const int k = static_cast<int>(std::lower_bound(R.begin() + 1, R.end() - 1, r) - R.begin());
  if (index) *index = k;
  if (k == 1) return InterpolateLinear(R[0], E[0], R[1], E[1], r);
  return InterpolateParabola(R[k - 2], E[k - 2], R[k - 1], E[k - 1], R[k], E[k], r);
}

double EnergyFromRange(const Celement& ion, double range, const Compound& material) {
  if (!(range > 0.0) || ion.GetZ() < 1) return 0.0;
  SelectRangeTable(ion, material);
  return EnergyFromRangeInCurrentTable(ion, range, nullptr);
}

}  // namespace zefa
