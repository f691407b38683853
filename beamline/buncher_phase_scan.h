#pragma once
// The RF buncher's phase scans for the setting fragment: the final energies of
// the five columns (rf_timing.h) over the phase shift 0..360 degrees in 91
// points, four measures of their spread, the phase of the spread valley, and
// the map of a spread measure over phase shift and voltage. A final energy of
// -776 or -777 (no energy, stopped in the gap) is no value: its phase point
// has no spread and stays out of the extremes, the valley and the map.
//
// Units: energies MeV/u, phases degrees, voltages kV.

#include <array>
#include <optional>
#include <vector>

#include "beamline/rf_timing.h"

namespace zefa {

class BLOCK_Buncher;

// Spread measures, in the order of the block's tuning mode.
enum BuncherSpread : int { kSpread3 = 0, kSpread3Mean = 1, kSpread5 = 2, kSpread5Mean = 3 };
inline constexpr const char* kBuncherSpreadNames[] = {"d3", "d3m", "d5", "d5m"};
inline constexpr int kBuncherPhasePoints = 91;
inline constexpr int kBuncherVoltagePoints = 100;

// Whether a final energy is a value (not a stop marker).
bool IsFinalEnergy(double energy);
// The four spreads of final energies F0..F4 of the five columns; none when
// one of them is no value.
std::optional<std::array<double, 4>> BuncherSpreads(const std::array<double, 5>& finals);

struct BuncherPhasePoint {
  double phase = 0;
  std::array<double, 5> finals{};
  std::optional<std::array<double, 4>> spreads;
};

struct BuncherPhaseScan {
  std::array<BuncherPhasePoint, kBuncherPhasePoints> points;
  double tunedPhase = 0;  // centre of the valley of the chosen spread
  double minEnergy = 1e50, maxEnergy = -1e50;
  double minSpread = 1e50, maxSpread = -1e50;
};

// Scans the phase shift (restored afterwards); the valley is that of the
// spread measure; without any spread the tuned phase is the block's own.
BuncherPhaseScan ScanBuncherPhase(BLOCK_Buncher& buncher, const RfColumns& columns, int measure);

struct BuncherMapCell {
  double phase = 0;
  double voltage = 0;
  double value = 0;
};
struct BuncherPhaseVoltageMap {
  std::vector<BuncherMapCell> cells;  // phase points of a voltage, voltages rising
  double phaseHalfStep = 0, voltageHalfStep = 0;
  double maxVoltage = 0;
  double minimum = 1e50, minimumPhase = 0, minimumVoltage = 0;
};

// The spread measure over the phase shift (91 points, 0..360) and the voltage
// (100 points, 0.001 to 3 times the present one); ties keep the lowest
// voltage, then the lowest phase. Voltage, voltage mode and phase shift stay.
BuncherPhaseVoltageMap MapBuncherPhaseAndVoltage(BLOCK_Buncher& buncher, const RfColumns& columns, int measure);

}  // namespace zefa
