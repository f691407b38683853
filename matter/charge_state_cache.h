#pragma once
// The cache of per-component charge-state distributions: up to 100 entries, filled
// in turn and then overwritten cyclically; an entry matches its own energy only, so
// that a result never depends on what was calculated before it, and the model with
// the coefficients and limits it was calculated with, so that a changed option
// (a document or options file read, a dialog) is never met by an old distribution.

#include <array>
#include <memory>

#include "matter/charge_state_fractions.h"
#include "matter/charge_state_settings.h"

namespace zefa {

// The model of a distribution with everything of the options that enters it:
// Leon's coefficients (the Leon model, the Winger model's fallback and the
// low-energy part of the code models) and the code's limits.
struct ChargeStateModelKey {
  int model = -1;  // -1: none
  LeonCoefficients leon;
  double upperBoundaryGlobal = 0;  // "UB_Global"
  int lowestZGlobal = 0;           // "MinZ_Global"
  bool operator==(const ChargeStateModelKey&) const = default;
};

// The model and coefficients in force (gOptions and gLeonCoefficients).
ChargeStateModelKey CurrentChargeStateModel();

class TabCharge {
 public:
  TabCharge() { fractions_.fill(0); }

  // Same ion Z, component Z, model key, solid flag and energy. The masses are stored
  // but not compared. An empty entry matches nothing.
  bool Matches(int Z, double energy, int targetZ, const ChargeStateModelKey& model, bool solid) const;
  void Fill(const ChargeFractions& fractions, int Z, double A, double energy, int targetZ, double targetMass,
            const ChargeStateModelKey& model, double mean, bool solid);
  void Clear() { model_.model = -1; }
  const ChargeFractions& Fractions() const { return fractions_; }
  double Mean() const { return mean_; }

 private:
  ChargeFractions fractions_;
  int Z_ = 0;
  int targetZ_ = 0;
  double A_ = 0;
  double targetMass_ = 0;
  double energy_ = 0;
  ChargeStateModelKey model_;  // model -1: empty
  bool solid_ = true;
  double mean_ = 0;
};

class TabChargeBase {
 public:
  static constexpr int kCapacity = 100;

  // The first matching entry's fractions with its mean, or null.
  const ChargeFractions* Find(int Z, double A, double energy, int targetZ, double targetMass,
                              const ChargeStateModelKey& model, double& mean, bool solid) const;
  void Store(const ChargeFractions& fractions, int Z, double A, double energy, int targetZ, double targetMass,
             const ChargeStateModelKey& model, double mean, bool solid);
  // Marks every entry empty.
  void Invalidate();
  int EntryCount() const { return last_ + 1; }

 private:
  std::array<std::unique_ptr<TabCharge>, kCapacity> entries_;
  int last_ = -1;  // the last created entry
  int next_ = -1;  // the entry overwritten last, once all exist
};

// Created at start-up stage 6 and destroyed at teardown; without it nothing is cached.
// Per thread: a worker of a parallel run keeps its own.
extern thread_local constinit TabChargeBase* gTabChargeBase;

}  // namespace zefa
