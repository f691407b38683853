#include "app/tests/fresh_results.h"

#include <cmath>
#include <cstdio>

#include "app/main_window.h"
#include "engine/result_registry.h"
#include "engine/result_registry_keep.h"
#include "foundation/calculated_fragment.h"
#include "matter/charge_state_cache.h"
#include "platform/ui/command_ids.h"
#include "settings/global_objects.h"

namespace zefa::testing_support {

namespace {

// Differences below this part of the larger figure are rounding.
constexpr double kRelativeTolerance = 1e-9;

bool Same(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  return std::fabs(a - b) <= kRelativeTolerance * std::max(std::fabs(a), std::fabs(b));
}

// A program started anew has an empty charge-state cache; the model caches
// (abrasion-ablation runs, fission models) carry the settings they were made
// with and are reused only while those hold.
void EmptyRateCaches() {
  if (gTabChargeBase != nullptr) gTabChargeBase->Invalidate();
}

}  // namespace

ResultsByEntry RegisteredResults() {
  ResultsByEntry results;
  for (int i = 0; i <= gLastResultIndex; ++i) {
    const Ccalc& entry = *gResults[i];
    std::vector<double>& values = results[entry.GetText(14) + " m" + std::to_string(entry.GetMechanism())];
    for (int slot = 0; slot < entry.GetResultCount(); ++slot) values.push_back(entry.GetResult(slot));
  }
  return results;
}

ResultsByEntry FreshResults(TMainWindow& window) {
  const Celement selected = *gSelectedNucleus;
  ResultsByEntry fresh;
  {
    const RegistryKeep keep;
    EmptyRateCaches();
    window.Command(kCmTransmissionPreviousArea);
    fresh = RegisteredResults();
  }
  gSelectedNucleus->SetZNQ(selected.GetZ(), selected.GetN(), -1);
  return fresh;
}

std::string StaleEntries(const ResultsByEntry& kept, const ResultsByEntry& fresh) {
  std::string stale;
  char line[160];
  for (const auto& [entry, values] : kept) {
    const auto found = fresh.find(entry);
    if (found == fresh.end()) {
      stale += entry + ": kept, not calculated afresh\n";
      continue;
    }
    for (std::size_t slot = 0; slot < values.size(); ++slot) {
      const double now = slot < found->second.size() ? found->second[slot] : NAN;
      if (Same(values[slot], now)) continue;
      std::snprintf(line, sizeof line, ": slot %zu kept %.6g, fresh %.6g\n", slot, values[slot], now);
      stale += entry + line;
      break;
    }
  }
  return stale;
}

std::string StaleEntries(TMainWindow& window) { return StaleEntries(RegisteredResults(), FreshResults(window)); }

}  // namespace zefa::testing_support
