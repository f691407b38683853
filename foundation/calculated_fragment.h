#pragma once
// Ccalc: a calculated fragment, a Creglage with one value per result column
// (rates, cross sections, energies, per-block transmissions; the mechanism in slot 2).
// The entry type of the result registry.

#include <vector>

#include "foundation/charge_state_setting.h"

namespace zefa {

// The nine leading result slots.
enum ResultSlot : int {
  kSlotIonProductionRate = 0,   // pps
  kSlotReactionRate = 1,        // total rate of this reaction, pps
  kSlotMechanism = 2,           // mechanism index stored as a double
  kSlotAllReactionsRate = 3,    // total rate of all reactions, pps
  kSlotTargetCrossSection = 4,  // mb
  kSlotStripperCrossSection = 5,  // mb
  kSlotTotalTransmission = 6,   // product of the block transmissions
  kSlotEnergyAfterTarget = 7,   // MeV/u
  kSlotEnergyDeviation = 8,     // MeV/u
};

class Ccalc : public Creglage {
 public:
  Ccalc(int Z = 1, int N = 0);
  explicit Ccalc(const Creglage& setting);
  Ccalc(const Ccalc& other);
  Ccalc& operator=(const Ccalc& other) { Assign(other); return *this; }

  void Assign(const Ccalc& other);
  // Takes nucleus, charge states and beam flag of the setting; result slots keep their values.
  void AssignSetting(const Creglage& setting);
  void SetNucleus(const Celement& nucleus);
  void SetZN(int Z, int N);

  // Sizes the results to the current column count; a new size zeroes them.
  // True when the size was already right.
  bool ResizeResults();
  void ClearResults();
  void SetResultsToOne();
  int GetResultCount() const { return static_cast<int>(results_.size()); }
  double GetResult(int slot) const { return results_[slot]; }
  void SetResult(int slot, double value) { results_[slot] = value; }
  double* Results() { return results_.data(); }

  // Slot 6 := the product of the block transmissions (the first column of each
  // block's group) along the enabled line, over the target, the stripper and
  // every block up to the last optical block before the first Faraday cup.
  // Returns it. Defined with the beam line (beamline/calc_block.cpp).
  double ComputeTotalTransmission();

  // The mechanism of slot 2; -1 before the result columns exist.
  int GetMechanism() const;
  void SetMechanism(int mechanism);

  // Same nucleus, the first n charge states equal (all when n <= 0 or beyond the
  // stages) and this mechanism.
  bool Matches(const Creglage& other, int mechanism, int n) const;
  bool MatchesNucleus(const Celement& other, int mechanism) const;

  bool GetSecondaryFlag() const { return secondaryFlag_; }
  void SetSecondaryFlag(bool flag) { secondaryFlag_ = flag; }

  // Setting the beam flag also sets the mechanism to projectile fragmentation.
  void SetSettingFlag(bool flag) override;
  // The beam flag holds only under projectile fragmentation; otherwise it is cleared.
  bool IsSetting() const override;

 private:
  void CopyResults(const Ccalc& other);

  std::vector<double> results_;
  bool secondaryFlag_ = false;
};

// Number of result slots the result arrays follow (at least 1): the column
// count of gCalcBlock. Defined with the layout (beamline/calc_block.cpp).
int ResultArraySize();

}  // namespace zefa
