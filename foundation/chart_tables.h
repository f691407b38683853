#pragma once
// The nuclide-chart state tables: one character per nucleus over Z = 0..200
// and N = 0..500, the character '0' + s for state s (gNuclideStateText).
// The nuclide state table holds the decay mode of every known nucleus, the
// discovery table marks the nuclei with a discovery history, the rate state
// table is a copy of the nuclide states with producible unknown nuclei marked
// (state 19) or a table file loaded for display.
//
// Table file: 201 blank-separated words, one per Z from 0; character N of a
// word is the cell (Z, N). Written rows are 501 characters; row 0 is all '0'.

#include <array>
#include <string>
#include <vector>

namespace zefa {

class Celement;

inline constexpr int kChartMaxZ = 200;
inline constexpr int kChartMaxN = 500;
inline constexpr int kChartRowLength = kChartMaxN + 1;
inline constexpr int kChartCellCount = (kChartMaxZ + 1) * kChartRowLength;

enum NuclideState : int {
  kStateAbsent = 0,
  kStateStable = 1,
  kStateBetaPlus = 2,
  kStateBetaMinus = 3,
  kStateUnbound = 15,
  kStateUnknown = 16,
  kStateProducible = 19,  // rate table only
};
inline constexpr int kNuclideStateCount = 20;
extern const std::array<const char*, kNuclideStateCount> gNuclideStateText;

using ChartTable = std::vector<char>;  // kChartCellCount cells
// The three tables; empty until allocated at start-up.
extern ChartTable gNuclideStateTable;
extern ChartTable gDiscoveryTable;
extern ChartTable gRateStateTable;
// Gives the three tables their cells, every one '0'.
void AllocateChartTables();

// The file of each table: "bin/table2016.iso" and "discovery.iso" in the user's data folder.
std::string NuclideStateTablePath();
std::string DiscoveryTablePath();

// Reads a table file into the table: the number of characters taken from the
// file, -1 (the table unchanged) when it cannot be read. A word that is no row
// of states (longer than a row, or a character that is no state) leaves its
// element's cells '0' and words past Z = 200 are not read: their lines, and a
// last line without its line end, are named (SayTableLineNotes).
int ReadChartTable(ChartTable& table, const std::string& path);
// False when the file cannot be written (the old file then stays).
bool WriteChartTable(const ChartTable& table, const std::string& path);

// 1, or -1 when the file cannot be read (the table held stays). States that
// differ from those held are counted a change. The file is followed where
// every command begins (FollowTableFiles), read again where another program
// may have written it.
int ReadNuclideStateTable();
int ReadDiscoveryTable();
// The number of characters read into the rate table, -1 when the file cannot be read.
int ReadChartTableFile(const std::string& path);
// The program's own write is marked, so that it is not followed as a change
// from outside; a command that edits the states followed the file first.
bool WriteNuclideStateTable();
bool WriteDiscoveryTable();

// The facility rate file: a user cross-section file whose values are rates
// (nuclei per second), "bin/rates/KAVO_rate108.cs" in the program directory.
std::string FacilityRateFilePath();
// Copies the nuclide states into the rate table and marks (state 19) every
// unknown nucleus of which the facility's rates make more than one in the
// time (days) divided by the divisor (taken as 1 below 2). Returns the result
// of reading the rate file (CSfile::Read); the states are copied even when
// the file cannot be read.
int BuildRateStateTable(double days, int divisor);

void SetNuclideState(const Celement& nucleus, int state);
// The number of changes made to the nuclide state table (reads, states set)
// since start: equal counts, states as they were.
unsigned NuclideStateChanges();
void SetDiscoveryState(const Celement& nucleus, int state);
// 0 outside Z 0..200, N 0..500 or for a table not allocated; -1 for (0, 0);
// the state, with 0 for 'C' and above.
int NuclideStateAt(int Z, int N);
int DiscoveryStateAt(int Z, int N);
// As NuclideStateAt on the rate table, but every character gives its state (19 for 'C').
int RateStateAt(int Z, int N);
int GetNuclideState(const Celement& nucleus);
int GetDiscoveryState(const Celement& nucleus);
int GetRateState(const Celement& nucleus);

// True when the nucleus lies in the tables and the nuclide database has its record.
bool IsInNuclideDatabase(const Celement& nucleus);
// -1 isomer database not open, -2 outside the tables, else the number of isomer records.
int CountIsomerRecords(const Celement& nucleus);
// Index of the nucleus (Z x 1000 + N) in the installation's isomer list, -1 when absent.
int FindListedIsomer(const Celement& nucleus);

}  // namespace zefa
