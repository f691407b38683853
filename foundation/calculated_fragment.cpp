/*
 * Adds a vector of results to a Creglage and keeps its length equal to the current column count.
 * The mechanism is stored among the results, so whatever zeroes them also resets it to 0. The beam
 * flag depends on that mechanism, which is why sizing comes before setting the mechanism or the
 * flag.
 */
#include "foundation/calculated_fragment.h"

#include <algorithm>

#include "foundation/mechanisms.h"
#include "settings/program_options.h"

namespace zefa {

namespace {
int MainMechanism() { return gOptions ? gOptions->MainMechanism : kProjectileFragmentation; }
}  // namespace

Ccalc::Ccalc(int Z, int N) : Creglage(Z, N, -1) {
  ResizeResults();
  SetMechanism(MainMechanism());
}

Ccalc::Ccalc(const Creglage& setting) : Creglage(setting) {
  ResizeResults();
  SetMechanism(MainMechanism());
  // Comes last: for a beam it replaces the main mechanism by projectile fragmentation, without
  // which IsSetting would clear the flag.
  SetSettingFlag(setting.IsSetting());
}

Ccalc::Ccalc(const Ccalc& other) : Creglage(other), secondaryFlag_(other.secondaryFlag_) {
  CopyResults(other);
}

void Ccalc::CopyResults(const Ccalc& other) {
  const int size = ResultArraySize();
  // Results of another length are neither cut nor padded: every slot becomes 0.
  if (other.GetResultCount() == size)
    results_ = other.results_;
  else
    results_.assign(size, 0.0);
}

void Ccalc::Assign(const Ccalc& other) {
  if (&other == this) return;
  Creglage::Assign(other);
  CopyResults(other);
  secondaryFlag_ = other.secondaryFlag_;
}

void Ccalc::AssignSetting(const Creglage& setting) {
  Creglage::Assign(setting);
  ResizeResults();
  // Follows the resize, which could zero the mechanism that this call writes for a beam.
  SetSettingFlag(setting.IsSetting());
  secondaryFlag_ = false;
}

void Ccalc::SetNucleus(const Celement& nucleus) {
  Celement::Assign(nucleus);
  // Resets the charges to the new Z only when the stage count changed; otherwise the old charges
  // stay, and so do the results below.
  ResizeChargeStates();
  ResizeResults();
  secondaryFlag_ = false;
}

void Ccalc::SetZN(int Z, int N) {
  Set(Z, N, -1);
  ResizeChargeStates();
  ResizeResults();
  secondaryFlag_ = false;
}

bool Ccalc::ResizeResults() {
  const int size = ResultArraySize();
  if (GetResultCount() == size) return true;
  results_.assign(size, 0.0);
  return false;
}

void Ccalc::ClearResults() { std::fill(results_.begin(), results_.end(), 0.0); }

void Ccalc::SetResultsToOne() { std::fill(results_.begin(), results_.end(), 1.0); }

int Ccalc::GetMechanism() const {
  if (GetResultCount() <= kSlotMechanism) return -1;
  return static_cast<int>(results_[kSlotMechanism]);
}

void Ccalc::SetMechanism(int mechanism) {
  if (GetResultCount() > kSlotMechanism) results_[kSlotMechanism] = mechanism;
}

bool Ccalc::Matches(const Creglage& other, int mechanism, int n) const {
  if (!IsSameNucleus(other) || GetMechanism() != mechanism) return false;
  const int stages = GetChargeStateCount();
  if (n <= 0 || n > stages) n = stages;
  return SameLeadingChargeStates(other, n);
}

bool Ccalc::MatchesNucleus(const Celement& other, int mechanism) const {
  return IsSameNucleus(other) && GetMechanism() == mechanism;
}

void Ccalc::SetSettingFlag(bool flag) {
  Creglage::SetSettingFlag(flag);
  if (flag) SetMechanism(kProjectileFragmentation);
}

bool Ccalc::IsSetting() const {
  if (!Creglage::IsSetting()) return false;
  if (GetMechanism() == kProjectileFragmentation) return true;
  // The query itself drops the flag, so a later return to projectile fragmentation does not bring
  // it back.
  ClearSettingFlag();
  return false;
}

}  // namespace zefa
