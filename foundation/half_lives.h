#pragma once
// Half-lives in seconds: from the nuclide database (value and unit fields) and
// from the tabulated beta-decay systematics; by the decay models in
// deexcitation/half_life_methods.h.
// -777 means no value, 1e20 stable; results are never above 1e20.

#include <array>
#include <memory>
#include <string>

#include "foundation/constants.h"
#include "foundation/mass_table.h"

namespace zefa {

class Celement;

struct HalfLifeUnit {
  const char* name;
  double factor;  // seconds per unit; 0 for the names that are no time
};

inline constexpr int kHalfLifeUnitCount = 22;
inline constexpr int kUnitStable = 18;
inline constexpr int kUnitUnbound = 19;
inline constexpr int kUnitUnknown = 20;
inline constexpr int kUnitPrivate = 21;

inline constexpr std::array<HalfLifeUnit, kHalfLifeUnitCount> kHalfLifeUnits = {{
    {"ys", 1e-24}, {"zs", 1e-21}, {"as", 1e-18}, {"fs", 1e-15}, {"ps", 1e-12},   {"ns", 1e-9},
    {"us", 1e-6},  {"ms", 1e-3},  {"sec", 1},    {"m", 60},     {"h", 3600},     {"d", 86400},
    {"y", kSecondsPerYear}, {"ky", kSecondsPerYear * 1e3}, {"My", kSecondsPerYear * 1e6},
    {"Gy", kSecondsPerYear * 1e9}, {"Ty", kSecondsPerYear * 1e12}, {"Py", kSecondsPerYear * 1e15},
    {"stable", 0}, {"unbound", 0}, {"unknown", 0}, {"private", 0},
}};

// Index of the unit named by the text with every blank removed; 22 when none.
int FindHalfLifeUnit(std::string text);

// Written by every database half-life read.
struct HalfLifeNote {
  double StableLimit = -777;  // the number given with the unit "stable"
  bool PrivateUnit = false;   // the unit was "private"
};
extern thread_local HalfLifeNote gHalfLifeNote;  // of the thread's last half-life lookup

// The beta-decay half-lives, alpha-decay half-lives (s) and branching ratios.
inline constexpr int kBetaHalfLifeTable = 0;
inline constexpr int kAlphaHalfLifeTable = 1;
inline constexpr int kBranchingRatioTable = 2;
extern std::array<std::unique_ptr<s_me_table>, 3> gHalfLifeTables;
// Reads the three tables from the files of the path table under the program
// folder; a file that cannot be read leaves its table empty. A table whose
// cells differ from those held is replaced and counted a change.
void LoadHalfLifeTables();
// Frees the three tables (the program's end); a follow reads their files again.
void FreeHalfLifeTables();
// The same for the tables whose files may have changed since they were read
// (FileMayDifferFromText): true when a table's cells changed. Followed where
// every command begins (FollowTableFiles); a file that held a table and can
// no longer be read is named then.
bool FollowHalfLifeFiles();
// The number of tables replaced by LoadHalfLifeTables and FollowHalfLifeFiles.
unsigned HalfLifeTableChanges();
// The value of a table at the nucleus; -777 when there is none.
double HalfLifeTableValue(int table, const Celement& nucleus);

// The database half-life: 1e20 for "stable", -777 for no value, "unbound",
// "unknown", "private" (whose text goes to *text) or an unknown unit.
double DatabaseHalfLife(const Celement& nucleus, double* error = nullptr, std::string* text = nullptr);
// The unit name and the value in it: "ys" with -776 below 1e-21 s, "stable"
// with -777 from 1e20 s.
const char* HalfLifeInUnits(double seconds, double& value);

}  // namespace zefa
