#pragma once
// The calculated results as comparable text: one line per registry entry, in
// registry order, with its nucleus, charge states, mechanism and every result
// slot to full precision; the rate sum last.

#include <cstdio>
#include <string>
#include <vector>

#include "engine/result_registry.h"

namespace zefa::testing_support {

inline std::vector<std::string> RegistryEntries() {
  std::vector<std::string> lines;
  char number[32];
  for (int i = 0; i <= gLastResultIndex; ++i) {
    const Ccalc& entry = *gResults[i];
    std::string line = entry.GetText(14) + " m" + std::to_string(entry.GetMechanism());
    for (int slot = 0; slot < entry.GetResultCount(); ++slot) {
      std::snprintf(number, sizeof number, " %.17g", entry.GetResult(slot));
      line += number;
    }
    lines.push_back(line);
  }
  std::snprintf(number, sizeof number, "sum %.17g", gResultRateSum);
  lines.push_back(number);
  return lines;
}

}  // namespace zefa::testing_support
