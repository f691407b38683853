/*
 * Remembers charge distributions by ion, target element, energy and model key. A caller asks Find
 * first and hands a newly computed result to Store, which creates entries up to the capacity and
 * then overwrites them in turn. The fractions Find returns live in the cache, so they must be
 * copied before a later Store reuses their slot.
 */
#include "matter/charge_state_cache.h"

#include <algorithm>

#include "foundation/constants.h"
#include "settings/program_options.h"

namespace zefa {

thread_local constinit TabChargeBase* gTabChargeBase = nullptr;

ChargeStateModelKey CurrentChargeStateModel() {
  return {gOptions->ChargeStateMethod, gLeonCoefficients, gOptions->UBGlobal, gOptions->MinZGlobal};
}

bool TabCharge::Matches(int Z, double energy, int targetZ, const ChargeStateModelKey& model, bool solid) const {
  return model_.model >= 0 && Z == Z_ && targetZ == targetZ_ && model == model_ && solid == solid_ && energy == energy_;
}

void TabCharge::Fill(const ChargeFractions& fractions, int Z, double A, double energy, int targetZ,
                     double targetMass, const ChargeStateModelKey& model, double mean, bool solid) {
  const int n = ChargeStateCount(Z);
  std::copy(fractions.begin(), fractions.begin() + n, fractions_.begin());
  // A reused slot may hold a heavier ion's fractions, so the entries past n are cleared.
  std::fill(fractions_.begin() + n, fractions_.end(), 0.0);
  Z_ = Z;
  A_ = A;
  energy_ = energy;
  targetZ_ = targetZ;
  targetMass_ = targetMass;
  model_ = model;
  mean_ = mean;
  solid_ = solid;
}

const ChargeFractions* TabChargeBase::Find(int Z, double, double energy, int targetZ, double,
                                           const ChargeStateModelKey& model, double& mean, bool solid) const {
  for (int i = 0; i <= last_; ++i) {
    if (!entries_[i]->Matches(Z, energy, targetZ, model, solid)) continue;
    mean = entries_[i]->Mean();
    return &entries_[i]->Fractions();
  }
  return nullptr;
}

void TabChargeBase::Store(const ChargeFractions& fractions, int Z, double A, double energy, int targetZ,
                          double targetMass, const ChargeStateModelKey& model, double mean, bool solid) {
  int slot;
  if (last_ + 1 < kCapacity) {
    slot = ++last_;
    entries_[slot] = std::make_unique<TabCharge>();
  } else {
    // next_ starts at -1, so the first overwrite takes slot 0, the oldest, and slot 99 is followed
    // by 0 again.
    next_ = (next_ + 1) % kCapacity;
    slot = next_;
  }
  entries_[slot]->Fill(fractions, Z, A, energy, targetZ, targetMass, model, mean, solid);
}

void TabChargeBase::Invalidate() {
  // The objects and last_ stay, so EntryCount does not drop and Store goes on with the next slot.
  for (int i = 0; i <= last_; ++i) entries_[i]->Clear();
}

}  // namespace zefa
