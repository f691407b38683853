#pragma once
// The optical and active block kinds as far as the line, the factory and the
// optics recalculation need them: their categories, plane defaults and the
// settings the line reads. The standard drift builds its matrix and shares its
// length with neighbouring multipoles; the rotation builds its rotation matrix.

#include <array>
#include <string>

#include "beamline/axis_blocks.h"
#include "beamline/compensating_dipole_block.h"
#include "beamline/electrostatic_dipole_block.h"
#include "beamline/gas_filled_separator_block.h"
#include "beamline/rf_buncher_block.h"
#include "beamline/rf_separator_block.h"
#include "beamline/solenoid_block.h"
#include "beamline/wedge_block.h"
#include "beamline/wien_filter_block.h"
#include "beamline/block.h"
#include "beamline/dipole_block.h"
#include "beamline/efficiency_file.h"
#include "beamline/drift_block.h"
#include "beamline/fit_block.h"
#include "beamline/optical_block.h"
#include "foundation/compound.h"

namespace zefa {

// Delay block: survival ("Time"), regular efficiency ("Eff") and rate efficiency
// ("Rate") multiply its transmission.
enum DelayTable : int { kSurvivalTable = 0, kRegularEfficiencyTable = 1, kRateEfficiencyTable = 2 };

// One mass region of a delay table: up to mass number A, the value (drift
// time in s or efficiency in %) or the efficiency file that gives it.
struct EfficiencyRegion {
  int massNumber = 500;
  double value = 100;
  EfficiencyFile file;
};
inline constexpr int kEfficiencyRegionCount = 3;

class BLOCK_Delay : public BLOCK_Optic {
 public:
  BLOCK_Delay(const char* label, BLOCK* after);
  BLOCK* Clone() const override;
  // The base product times the three factors, written at +5, +6, +7.
  double Transmission(double* row) override;
  void SetFullTransmission() override;

  bool IsAvailable(int table) const { return available_[table]; }
  void SetAvailable(int table, bool available) { available_[table] = available; }
  double Factor(int table) const { return factors_[table]; }
  void SetFactor(int table, double factor) { factors_[table] = factor; }
  EfficiencyRegion& Region(int table, int region) { return regions_[table][region]; }

 private:
  std::array<bool, 3> available_{};
  std::array<double, 3> factors_{1, 1, 1};
  std::array<std::array<EfficiencyRegion, kEfficiencyRegionCount>, 3> regions_{};
};

}  // namespace zefa
