#pragma once
// Range tables: the range and the range variance of an ion element in a material on a fixed
// grid of 268 energies, integrated once from the stopping power and the straggling rate and
// kept in a cache of 100 slots; ranges and their inverse by interpolation in the tables.
//
// Units: energies in MeV/u, ranges in mg/cm2 along the path. A table holds the values of the
// reference ion of its element (mass number A_ref); an ion of mass M reads them scaled by
// M / A_ref, so all isotopes of one element share one table.
//
// The cache is per thread: every lookup selects its table and makes it current
// (gRangeTableSlot); EnergyFromRangeInCurrentTable reads the current table without selecting.

#include <array>
#include <optional>
#include <vector>

#include "foundation/compound.h"

namespace zefa {

class Celement;

inline constexpr int kRangeGridPoints = 268;
inline constexpr int kRangeTableCount = 100;

// E[0..267]: 0.001 .. 50000 MeV/u, ascending; also the abscissa of the range plots.
extern const std::array<double, kRangeGridPoints> RangeEnergyGrid;

using RangeColumn = std::array<double, kRangeGridPoints>;

// StoppingMatter: what the stopping powers and straggling rates read from a material, the
// key of the tables built from them. Per component slot its element, atomic weight and mass
// fraction, and whether the material is a gas; the density, thickness, isotopes and atom
// counts are not read (the atom counts enter through the mass fractions). Compared to the
// last bit, so that a material matches only the tables built from the same values.
struct StoppingMatter {
  struct Component {
    int z = 0;  // 0: the slot is not used
    double atomicWeight = 0;
    double massFraction = 0;
    bool operator==(const Component& other) const;
  };

  explicit StoppingMatter(const Compound& material);
  bool operator==(const StoppingMatter&) const = default;

  std::array<Component, kMaxComponents> components{};
  bool gas = false;
};

// The same double to the last bit (a NaN equals itself).
bool SameBits(double a, double b);

// The settings a table is built with: the methods, the slope and free member of the
// empirical straggling rate (which the other straggling method falls back to) and what
// the ion's mass is taken from, so that a change of any of them builds new tables.
struct RangeTableMethods {
  int code = 0;  // energy-loss option + 10 x energy-straggling option
  double stragglingSlope = 0;
  double stragglingFreeMember = 0;
  unsigned massTables = 0;    // MassTableChanges(): the mass model, its code and the user's masses
  unsigned ionizationTables = 0;  // IonizationTableChanges(): the electrons' binding in the ion masses
  int ionizationEnergy = 0;   // the option that adds the electrons' binding to ion masses
  bool operator==(const RangeTableMethods&) const = default;
};

struct RangeTable {
  int z = -1;                         // key: ion Z clamped into 1..200; -1 marks an empty slot
  std::optional<StoppingMatter> material;  // key: what the stopping reads from the material
  RangeTableMethods methods;          // key
  int referenceMass = 0;              // A_ref; 0 when the library has no data for Z
  RangeColumn range{};                // mg/cm2 of the reference ion at E[k]
  RangeColumn variance{};             // (mg/cm2)^2, cumulative range variance at E[k]

  bool Matches(int ionZ, const StoppingMatter& other, const RangeTableMethods& settings) const;
};

extern thread_local std::vector<RangeTable> gRangeTables;  // kRangeTableCount slots
extern thread_local constinit int gRangeTableSlot;       // the current table
extern thread_local constinit int gNextRangeTableSlot;   // advanced (modulo 100) before each build

// Empties every slot; the first table built afterwards goes into slot 1.
void ResetRangeTables();

// The methods and straggling coefficients as tables are keyed now.
RangeTableMethods CurrentRangeMethods();

// Makes the table of (ion element, material, current methods) current, building it in the
// next slot when no slot holds it; returns its index.
int SelectRangeTable(const Celement& ion, const Compound& material);

// Range of the ion at E (0 unless E > 0, for Z < 1 and for A_ref 0): proportional to E below
// E[0], a power law through the last two points above 50000 MeV/u.
double Range(const Celement& ion, double energy, const Compound& material);

// Energy whose range is R (0 unless R > 0, for Z < 1 and for A_ref 0).
double EnergyFromRange(const Celement& ion, double range, const Compound& material);

// The same in the current table; index, when given, receives the upper grid index of the
// interval used (0 outside the table).
double EnergyFromRangeInCurrentTable(const Celement& ion, double range, int* index);

// Value of a column at E within [E[0], E[267]]: the line through the first two points for
// E <= E[1], above it the parabola through the three points ending at the first E[k] >= E.
double InterpolateOnRangeGrid(const RangeColumn& column, double energy);

}  // namespace zefa
