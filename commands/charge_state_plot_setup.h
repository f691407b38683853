#pragma once
// What the beam and setting-fragment charge-state plot changes while it runs:
// the registry is put aside and hidden, the charge-state option is switched
// on and a Faraday cup is inserted behind the plotted block. The object puts
// the line, the option, the registry (RegistryKeep, the isomer entries and
// production lists left in place) and the flags back on every way out,
// exceptions included.

#include "engine/result_registry_keep.h"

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
  RegistryKeep results_{RegistryKeep::Lists::kLeave};
  int chargeStateMode_;
  BLOCK* cup_ = nullptr;
};

}  // namespace zefa
