#pragma once
// What the beam and setting-fragment charge-state plot changes while it runs:
// the registry is put aside and hidden, the charge-state option is switched
// on and a Faraday cup is inserted behind the plotted block. The object puts
// the line, the option, the registry with its rate sum and the flags back on
// every way out, exceptions included; the registry put back counts as
// unchanged (gResultsGeneration as it was).

#include <memory>
#include <vector>

#include "foundation/calculated_fragment.h"

namespace zefa {

class BLOCK;
class CalculationCommands;
class CalculationHost;

class ChargeStatePlotSetup {
 public:
  ChargeStatePlotSetup(BLOCK& block, CalculationHost& host);
  ~ChargeStatePlotSetup();
  ChargeStatePlotSetup(const ChargeStatePlotSetup&) = delete;
  ChargeStatePlotSetup& operator=(const ChargeStatePlotSetup&) = delete;

  // Refreshes the changed line and registers the setting fragment with the
  // default charge states and then the beam nucleus.
  void CalculateEntries(CalculationCommands& calculations);

 private:
  CalculationHost& host_;
  std::vector<std::unique_ptr<Ccalc>> entries_;
  double rateSum_;
  unsigned generation_;
  int chargeStateMode_;
  BLOCK* cup_ = nullptr;
};

}  // namespace zefa
