#pragma once
// Creglage: a nucleus with one charge state per charge-state stage of the beam line
// and the beam flag (the unreacted primary beam).

#include <string>
#include <vector>

#include "foundation/nucleus.h"

namespace zefa {

class Creglage : public Celement {
 public:
  explicit Creglage(int Z = 1, int N = 0, int Q = -1);
  explicit Creglage(const Celement& nucleus);
  Creglage(const Creglage& other);
  Creglage& operator=(const Creglage& other) { Assign(other); return *this; }

  void Assign(const Creglage& other);
  void SetNucleus(const Celement& nucleus);
  void SetZNQ(int Z, int N, int Q);

  // Sizes the charge states to the number of stages of the options; a new size
  // resets every stage to Z. True when the size was already right.
  bool ResizeChargeStates();
  // Stage i := Z - the default number of electrons removed at stage i (at least 1).
  void SetChargeStatesFromElectrons();
  void SetAllChargeStates(int q);
  int GetChargeStateCount() const { return static_cast<int>(chargeStates_.size()); }
  int GetChargeState(int stage) const { return chargeStates_[stage]; }
  void SetChargeState(int stage, int q) { chargeStates_[stage] = q; }
  const Creglage& GetCreglage() const { return *this; }

  // Same nucleus, same beam flag and the same charge states over this object's stages.
  bool IsSame(const Creglage& other) const;
  // The first n charge states of both are equal (false when either has fewer).
  bool SameLeadingChargeStates(const Creglage& other, int n) const;

  virtual void SetSettingFlag(bool flag) { settingFlag_ = flag; }
  // The flag, cleared first when the nucleus is no longer the projectile's.
  virtual bool IsSetting() const;

  // Modes 2-4 and 12-14 add the charge states: the first and last joined by ".."
  // (2), all in a row (3) or each after a blank (4).
  std::string GetText(int mode = 0, bool keepBlank = false, int tag = -1) const override;
  // Reads "58Ni 28+27+": mass number, two-character symbol, a charge per stage.
  void Parse(std::string& text);

 protected:
  bool RawSettingFlag() const { return settingFlag_; }
  void ClearSettingFlag() const { settingFlag_ = false; }
  // Copies the other's charge states when they have the current size, else sets all to Z.
  void CopyChargeStates(const Creglage& other);

 private:
  std::vector<int> chargeStates_;
  mutable bool settingFlag_ = false;
};

// Number of charge-state stages the charge-state arrays follow (at least 1).
int ChargeStateArraySize();

}  // namespace zefa
