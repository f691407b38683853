#pragma once
// A run object of a record set for tests: unit weight, nothing to prepare or
// refresh; a test's subclass gives its events.

#include "foundation/calculated_fragment.h"
#include "plot/mc_records.h"

namespace zefa::testing {

class FakeIsotopeRun : public McIsotopeRun {
 public:
  bool UnitWeight() const override { return true; }
  const Ccalc& Fragment() const override { return fragment_; }
  int TargetResultIndex() const override { return 0; }
  void RefreshTransmission() override {}
  int PrepareIsotope() override { return 1; }
  void SetRayFileGeneration(bool) override {}

 private:
  Ccalc fragment_{8, 8};
};

}  // namespace zefa::testing
