#pragma once
// A calculation host without windows: every question is cancelled and every
// refresh does nothing. Tests and benchmarks override only what they watch.

#include <string>

#include "app/calculation_commands.h"

namespace zefa::testing {

class QuietCalculationHost : public CalculationHost {
 public:
  int ChooseNucleus(const std::string&) override { return 0; }
  bool ChooseSecondaryReactionRange(Celement&) override { return false; }
  void ShowElapsedTime(long) override {}
  void RefreshSetupLayout() override {}
  void RefreshIsoTable() override {}
  void RefreshSetupAndMenus() override {}
  void ResetCalculation() override {}
  void ResetAndRefreshAll() override {}
};

}  // namespace zefa::testing
