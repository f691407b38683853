#include "engine/result_registry.h"

#include <algorithm>

#include "foundation/constants.h"
#include "engine/isomer_levels.h"
#include "foundation/mechanisms.h"
#include "foundation/scoped_value.h"
#include "foundation/sign.h"
#include "reactions/production_cross_section.h"
#include "settings/debug_output.h"
#include "settings/production_lists.h"
#include "settings/program_options.h"

namespace zefa {

thread_local std::vector<std::unique_ptr<Ccalc>> gResults(kMaxResults);
thread_local constinit int gLastResultIndex = -1;
thread_local constinit double gResultRateSum = 0;
thread_local constinit unsigned gResultsGeneration = 0;
thread_local std::vector<std::unique_ptr<Celement>> gAuxResults(kAuxResultCount);
thread_local constinit int gLastAuxResultIndex = -1;
thread_local constinit int gLastIsomerIndex = -1;

namespace {

constexpr int kMaxAuxFragments = kIsomerResultBase;
// Transmissions below this count as nothing transmitted.
constexpr double kSmallestTransmission = 1e-10;
// Mechanisms 0..8 (all but the secondary targets) enter the overall transmission.
constexpr int kProducingMechanisms = kSecondaryTarget1;
constexpr int kAbrasionFissionRegions = kAbrasionFissionHigh - kAbrasionFissionLow + 1;

bool EntryMatches(const Ccalc& entry, const Creglage& nucleus, int kind, int mechanism) {
  switch (kind) {
    case kMatchNucleus: return entry.IsSameNucleus(nucleus);
    case kMatchSetting: return entry.IsSame(nucleus);
    case kMatchNucleusMechanism: return entry.MatchesNucleus(nucleus, mechanism);
    case kMatchIdentity: return entry.Matches(nucleus, mechanism, 0);
    default: return false;
  }
}

int FindLargestRate(const Celement& nucleus) {
  int found = -1;
  double largest = kSearchMaxStart;
  for (int i = 0; i <= gLastResultIndex; ++i) {
    const Ccalc& entry = *gResults[i];
    if (!entry.IsSameNucleus(nucleus)) continue;
    const double rate = entry.GetResult(kSlotIonProductionRate);
    if (rate > largest) {
      largest = rate;
      found = i;
    }
  }
  return found;
}

void RoundFullTransmissions(Ccalc& entry) {
  for (int slot = kSlotTotalTransmission; slot < entry.GetResultCount(); ++slot) {
    const double value = entry.GetResult(slot);
    if (value >= kFullTransmissionLow && value < kFullTransmissionHigh) entry.SetResult(slot, 1.0);
  }
}

bool RegistryOrderLess(const std::unique_ptr<Ccalc>& a, const std::unique_ptr<Ccalc>& b) {
  return CompareResultEntries(*a, *b) < 0;
}

void ClearProductionLists() {
  for (P2calcArray& list : gP2calcLists) list.Clear();
  for (D2calcArray& list : gD2calcLists) list.Clear();
}

}  // namespace

void RegisterResult(const Ccalc& fragment) {
  ++gResultsGeneration;
  const int mechanism = gOptions->MainMechanism;
  int index = FindResult(fragment, kMatchIdentity, mechanism);
  if (index < 0) {
    if (gLastResultIndex >= kMaxResults - 1) return;
    index = ++gLastResultIndex;
    gDebugOutput = 0;
    gResults[index] = std::make_unique<Ccalc>(fragment);
    gResultRateSum += gResults[index]->GetResult(kSlotIonProductionRate);
  }
  Ccalc& entry = *gResults[index];
  entry.SetMechanism(mechanism);
  RoundFullTransmissions(entry);
}

int FindResult(const Creglage& nucleus, int kind, int mechanism) {
  if (kind == kMatchLargestRate) return FindLargestRate(nucleus);
  for (int i = 0; i <= gLastResultIndex; ++i)
    if (EntryMatches(*gResults[i], nucleus, kind, mechanism)) return i;
  return -1;
}

int CountResults(const Creglage& nucleus, int kind, int mechanism) {
  if (gLastResultIndex < 0) return -1;
  int count = 0;
  for (int i = 0; i <= gLastResultIndex; ++i)
    if (EntryMatches(*gResults[i], nucleus, kind, mechanism)) ++count;
  return count;
}

int FindDifferingResult(const Creglage& nucleus, int kind, int mechanism) {
  if (kind != kMatchSetting && kind != kMatchNucleusMechanism) return -1;
  for (int i = 0; i <= gLastResultIndex; ++i) {
    const Ccalc& entry = *gResults[i];
    if (!entry.IsSameNucleus(nucleus)) continue;
    const bool differs = kind == kMatchSetting ? !entry.IsSame(nucleus) : entry.GetMechanism() != mechanism;
    if (differs) return i;
  }
  return -1;
}

int FindNucleusResult(const Celement& nucleus) { return FindResult(Creglage(nucleus), kMatchNucleus, 0); }

int RemoveNucleusResults(const Celement& nucleus) {
  ++gResultsGeneration;
  gResultRateSum = 0;
  int removed = 0;
  int i = 0;
  while (i <= gLastResultIndex) {
    if (gResults[i]->IsSameNucleus(nucleus)) {
      gResults[i].reset();
      if (i != gLastResultIndex) gResults[i] = std::move(gResults[gLastResultIndex]);
      --gLastResultIndex;
      ++removed;
    } else {
      gResultRateSum += gResults[i]->GetResult(kSlotIonProductionRate);
      ++i;
    }
  }
  return removed;
}

void ClearResults() {
  ++gResultsGeneration;
  for (int i = 0; i <= gLastResultIndex; ++i) gResults[i].reset();
  gLastResultIndex = -1;
  gResultRateSum = 0;
  if (gKeepProductionLists) return;
  ClearIsomerEntries();
  ClearProductionLists();
}

int CompareResultEntries(const Ccalc& a, const Ccalc& b) {
  const auto sign = [](double difference) { return static_cast<int>(SignOfOrZero(difference)); };
  if (const int s = sign(a.GetZ() - b.GetZ())) return s;
  if (const int s = sign(a.GetN() - b.GetN())) return s;
  const int stages = std::min(a.GetChargeStateCount(), b.GetChargeStateCount());
  for (int i = 0; i < stages; ++i)
    if (const int s = sign(a.GetChargeState(i) - b.GetChargeState(i))) return s;
  if (const int s = sign(a.GetChargeStateCount() - b.GetChargeStateCount())) return s;
  return sign(a.GetMechanism() - b.GetMechanism());
}

void SortRegistry() {
  std::stable_sort(gResults.begin(), gResults.begin() + (gLastResultIndex + 1), RegistryOrderLess);
}

void SortResultsDescending() {
  std::stable_sort(gResults.begin(), gResults.begin() + (gLastResultIndex + 1),
                   [](const std::unique_ptr<Ccalc>& a, const std::unique_ptr<Ccalc>& b) { return RegistryOrderLess(b, a); });
}

void ClearAuxResults() {
  for (int i = 0; i <= gLastAuxResultIndex; ++i) gAuxResults[i].reset();
  gLastAuxResultIndex = -1;
}

void AppendAuxResult(const Ccalc& fragment) {
  if (gLastAuxResultIndex >= kMaxAuxFragments - 1) return;
  gAuxResults[++gLastAuxResultIndex] = std::make_unique<Ccalc>(fragment);
}

void CopyResultsToAux() {
  ClearAuxResults();
  for (int i = 0; i <= gLastResultIndex; ++i) AppendAuxResult(*gResults[i]);
}

int FindIsomerResult(const Celement& nucleus) {
  if (gLastIsomerIndex < 0) return -1;
  for (int i = 0; i <= gLastIsomerIndex; ++i) {
    const Celement* entry = gAuxResults[kIsomerResultBase + i].get();
    if (entry && entry->IsSameNucleus(nucleus)) return i;
  }
  return -2;
}

void ClearIsomerEntries() {
  for (int i = 0; i <= gLastIsomerIndex; ++i) gAuxResults[kIsomerResultBase + i].reset();
  gLastIsomerIndex = -1;
}

int CollectIsomers() {
  ClearIsomerEntries();
  for (int i = 0; i <= gLastResultIndex; ++i) RegisterIsomerResult(*gResults[i]);
  return gLastIsomerIndex;
}

double OverallTransmission(const Celement& nucleus, bool estimate) {
  // Per mechanism: rate before the line, comparison value, cross section in the target.
  std::array<double, kProducingMechanisms> produced{}, compared{}, crossSection{};
  double allReactions = 0;
  for (int i = 0; i <= gLastResultIndex; ++i) {
    const Ccalc& entry = *gResults[i];
    if (!entry.IsSameNucleus(nucleus)) continue;
    allReactions = entry.GetResult(kSlotAllReactionsRate);
    const double transmission = entry.GetResult(kSlotTotalTransmission);
    const int m = entry.GetMechanism();
    if (transmission < kSmallestTransmission || m < 0 || m >= kProducingMechanisms) continue;
    const double rate = entry.GetResult(kSlotIonProductionRate);
    if (rate > compared[m]) {
      produced[m] = rate / transmission;
      compared[m] = entry.GetResult(kSlotReactionRate);
      crossSection[m] = entry.GetResult(kSlotTargetCrossSection);
    }
  }

  double total = 0;
  for (double p : produced)
    if (p > 0) total += p;
  int regionsWithRate = 0, activeRegions = 0;
  double regionRate = 0, regionCrossSection = 0;
  for (int m = kAbrasionFissionLow; m <= kAbrasionFissionHigh; ++m) {
    if (IsMechanismActive(m)) ++activeRegions;
    if (produced[m] <= 0) continue;
    ++regionsWithRate;
    regionRate += produced[m];
    regionCrossSection += crossSection[m];
  }

  // A selected region without entries is scaled from the others: without any
  // other region there is no scale and nothing is estimated.
  if (estimate && regionsWithRate != activeRegions && regionCrossSection > 0) {
    EPAX epax;
    for (int region = 0; region < kAbrasionFissionRegions; ++region) {
      const int m = kAbrasionFissionLow + region;
      if (!IsMechanismActive(m) || produced[m] > 0) continue;
      ScopedValue<int> mechanism(gOptions->MainMechanism, m);
      const double sigma = AbrasionFissionFragmentCS(epax, nucleus.GetAAsDouble(), nucleus.GetZAsDouble(), region, false);
      if (sigma > 0) total += sigma * regionRate / regionCrossSection;
    }
  }
  return total > 0 ? allReactions / total * 100 : kAbsentValue;
}

}  // namespace zefa
