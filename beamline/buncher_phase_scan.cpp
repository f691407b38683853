/*
 * Steps the buncher through phase shifts, and for the map through voltages too, and measures how
 * far the five final energies spread at each setting. The map runs one phase scan per voltage, and
 * each scan turns its energies into spreads through BuncherSpreads. Both scans work on the
 * caller's buncher itself and put its settings back at the end, so it must not be used elsewhere
 * meanwhile.
 */
#include "beamline/buncher_phase_scan.h"

#include <algorithm>
#include <cmath>

#include "beamline/rf_buncher_block.h"
#include "foundation/charge_state_setting.h"
#include "numerics/distribution.h"
#include "settings/global_objects.h"

namespace zefa {

namespace {

// Both ends of the circle are points, so 91 points make 90 steps of 4 degrees.
constexpr double kPhaseStep = 360.0 / (kBuncherPhasePoints - 1);
constexpr int kValleyHalfWidth = 5;

double RootMeanSquare(std::initializer_list<double> deviations) {
  double sum = 0;
  for (double d : deviations) sum += d * d;
  return std::sqrt(sum / static_cast<double>(deviations.size()));
}

}  // namespace

bool IsFinalEnergy(double energy) { return energy != -776 && energy != -777; }

// Column 1 is the reference of the first and third measures. Finals of 98, 100, 102, 99 and 101
// give about 1.41 (pairwise differences of columns 1, 3, 4), 0.82 (the same three about their
// mean), 1.58 (the other four against column 1) and 1.41 (all five about their mean).
std::optional<std::array<double, 4>> BuncherSpreads(const std::array<double, 5>& F) {
  if (!std::all_of(F.begin(), F.end(), IsFinalEnergy)) return std::nullopt;
  const double m3 = (F[1] + F[3] + F[4]) / 3;
  const double m5 = (F[0] + F[1] + F[2] + F[3] + F[4]) * 0.2;
  return std::array<double, 4>{RootMeanSquare({F[1] - F[3], F[4] - F[1], F[4] - F[3]}),
                               RootMeanSquare({F[1] - m3, F[3] - m3, F[4] - m3}),
                               std::sqrt((std::pow(F[0] - F[1], 2) + std::pow(F[2] - F[1], 2) +
                                          std::pow(F[3] - F[1], 2) + std::pow(F[4] - F[1], 2)) /
                                         4),
                               RootMeanSquare({F[0] - m5, F[1] - m5, F[2] - m5, F[3] - m5, F[4] - m5})};
}

BuncherPhaseScan ScanBuncherPhase(BLOCK_Buncher& buncher, const RfColumns& columns, int measure) {
  BuncherPhaseScan scan;
  const double phase = buncher.phaseShift;
  measure = std::clamp(measure, 0, 3);
  for (int i = 0; i < kBuncherPhasePoints; ++i) {
    BuncherPhasePoint& point = scan.points[i];
    point.phase = i * kPhaseStep;
    buncher.phaseShift = point.phase;
    for (int k = 0; k < 5; ++k) {
      point.finals[k] = buncher.EnergyKick(*gSettingNucleus, columns.energy[k], columns.time[k]);
      if (!IsFinalEnergy(point.finals[k])) continue;
      scan.minEnergy = std::min(scan.minEnergy, point.finals[k]);
      scan.maxEnergy = std::max(scan.maxEnergy, point.finals[k]);
    }
    point.spreads = BuncherSpreads(point.finals);
    if (!point.spreads) continue;
    for (double s : *point.spreads) {
      scan.minSpread = std::min(scan.minSpread, s);
      scan.maxSpread = std::max(scan.maxSpread, s);
    }
  }
  buncher.phaseShift = phase;
  scan.tunedPhase = phase;
  // The extremes start crossed at 1e50 and -1e50, so they are still crossed when no point had a
  // spread.
  if (scan.maxSpread < scan.minSpread) return scan;
  // Points without a spread stand at the highest spread, outside any valley.
  distribution curve(0, 360, kBuncherPhasePoints - 1);
  for (int i = 0; i < kBuncherPhasePoints; ++i) {
    const auto& spreads = scan.points[i].spreads;
    // The maximum is taken over all four measures, so the filler is never below the chosen one.
    curve.PutValue(i, spreads ? (*spreads)[measure] : scan.maxSpread);
  }
  scan.tunedPhase = curve.ValleyCentroid(kValleyHalfWidth);
  return scan;
}

BuncherPhaseVoltageMap MapBuncherPhaseAndVoltage(BLOCK_Buncher& buncher, const RfColumns& columns, int measure) {
  BuncherPhaseVoltageMap map;
  const double voltage = buncher.Voltage();
  const bool voltageMode = buncher.IsVoltageMode();
  // The voltage was read before this switch and is written back before the old mode returns.
  buncher.SetVoltageMode(1);
  map.maxVoltage = 3 * voltage;
  // The first voltage is 0.001 and the last 3 times the present one: at 100 kV, 99 steps of about
  // 3.03 kV.
  const double voltageStep = (map.maxVoltage - 0.001) / (kBuncherVoltagePoints - 1);
  map.phaseHalfStep = kPhaseStep / 2;
  map.voltageHalfStep = voltageStep / 2;
  map.cells.reserve(kBuncherPhasePoints * kBuncherVoltagePoints);
  for (int t = 0; t < kBuncherVoltagePoints; ++t) {
    const double u = 0.001 + t * voltageStep;
    buncher.SetVoltage(u);
    const BuncherPhaseScan scan = ScanBuncherPhase(buncher, columns, measure);
    for (const BuncherPhasePoint& point : scan.points) {
      if (!point.spreads) continue;
      const double value = (*point.spreads)[std::clamp(measure, 0, 3)];
      map.cells.push_back({point.phase, u, value});
      // Strictly less, with voltages in the outer loop, is what makes ties keep the earliest cell.
      if (value < map.minimum) {
        map.minimum = value;
        map.minimumPhase = point.phase;
        map.minimumVoltage = u;
      }
    }
  }
  buncher.SetVoltage(voltage);
  buncher.SetVoltageMode(voltageMode ? 1 : 0);
  return map;
}

}  // namespace zefa
