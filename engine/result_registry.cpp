/*
 * Keeps calculated fragments in a preallocated, per-thread table whose used slots run without gaps
 * from 0 to gLastResultIndex, together with a running rate sum and a stamp of the settings behind
 * them. Registered and appended entries pass through one append path that updates all three, and
 * clearing or taking the entries out resets all three. Pins fix the stamp for the length of a
 * calculation, so results registered while options are switched still carry the surrounding
 * settings. A second table holds the working copies and, above a fixed base, the isomer entries.
 * Lookups, sorting and the overall transmission scan the used slots.
 */
#include "engine/result_registry.h"

#include <algorithm>

#include "foundation/constants.h"
#include "foundation/followed_table_files.h"
#include "engine/isomer_levels.h"
#include "foundation/mechanisms.h"
#include "foundation/scoped_value.h"
#include "foundation/shared_models.h"
#include "foundation/sign.h"
#include "reactions/production_cross_section.h"
#include "settings/debug_output.h"
#include "settings/production_lists.h"
#include "settings/program_options.h"

namespace zefa {

// Sized once for the full capacity: slots are assigned by index, and the functions here leave
// those past gLastResultIndex null.
thread_local std::vector<std::unique_ptr<Ccalc>> gResults(kMaxResults);
thread_local constinit int gLastResultIndex = -1;
thread_local constinit double gResultRateSum = 0;
thread_local std::vector<std::unique_ptr<Celement>> gAuxResults(kAuxResultCount);
thread_local constinit int gLastAuxResultIndex = -1;
thread_local constinit int gLastIsomerIndex = -1;

namespace {

thread_local ResultStampSource tStampSource;
thread_local std::string tResultsStamp;
thread_local int tPinDepth = 0;
// Read only while tPinDepth is above zero, so the text left by an ended pin is not used again.
thread_local std::string tPinnedStamp;

constexpr int kMaxAuxFragments = kIsomerResultBase;
// Transmissions below this count as nothing transmitted.
constexpr double kSmallestTransmission = 1e-10;
// Mechanisms 0..8 (all but the secondary targets) enter the overall transmission.
constexpr int kProducingMechanisms = kSecondaryTarget1;
constexpr int kAbrasionFissionRegions = kAbrasionFissionHigh - kAbrasionFissionLow + 1;

// kMatchLargestRate lands in the default branch, since it depends on the other entries and cannot
// be decided for one entry alone; FindResult handles it before coming here.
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
  // The strict comparison below keeps the first of equal rates, and a nucleus whose rates do not
  // exceed kSearchMaxStart gives -1.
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

void EmptyRegistryEntries() {
  for (int i = 0; i <= gLastResultIndex; ++i) gResults[i].reset();
  gLastResultIndex = -1;
  gResultRateSum = 0;
  tResultsStamp.clear();
}

// The new last entry; the first of an empty registry takes the stamp.
void AppendRegistryEntry(std::unique_ptr<Ccalc> entry) {
  // Tested before the index is raised, since -1 is what marks this entry as the first. A live pin
  // supplies the stamp it took at its start, whatever options the calculation has switched since.
  if (gLastResultIndex < 0) tResultsStamp = tPinDepth > 0 ? tPinnedStamp : CurrentResultStamp();
  // Must precede the move below, which leaves entry null.
  gResultRateSum += entry->GetResult(kSlotIonProductionRate);
  gResults[++gLastResultIndex] = std::move(entry);
}

}  // namespace

void UseResultStampSource(ResultStampSource source) { tStampSource = std::move(source); }

std::string CurrentResultStamp() { return tStampSource ? tStampSource() : std::string(); }

const std::string& ResultsStamp() { return tResultsStamp; }

void RestampResults() {
  if (gLastResultIndex >= 0) tResultsStamp = CurrentResultStamp();
}

namespace {

// The outermost pin on the calling thread starts a calculation: before it
// holds, the tables read from files the user may edit are read again where
// their files changed (not inside another calculation, which reads them), and
// when one did the results of the old table go.
bool BeginPin() {
  if (tPinDepth++ > 0) return false;
  if (!gSharedModelsReadOnly && FollowTableFiles()) ClearResults();
  return true;
}

}  // namespace

// outermost_ is declared before hold_, so BeginPin runs before the hold is constructed; the stamp
// is taken after both, when any changed tables have been read again.
ResultStampPin::ResultStampPin() : outermost_(BeginPin()) {
  if (outermost_) tPinnedStamp = CurrentResultStamp();
}

ResultStampPin::~ResultStampPin() { --tPinDepth; }

bool ResultStampPinned() { return tPinDepth > 0; }

void RegisterResult(const Ccalc& fragment) {
  const int mechanism = gOptions->MainMechanism;
  // The search uses the main mechanism, not the one the fragment carries, because that is what the
  // stored entry is given further down. Otherwise a second call for the same fragment could miss
  // its own entry and add a duplicate.
  int index = FindResult(fragment, kMatchIdentity, mechanism);
  if (index < 0) {
    if (gLastResultIndex >= kMaxResults - 1) return;
    gDebugOutput = 0;
    AppendRegistryEntry(std::make_unique<Ccalc>(fragment));
    index = gLastResultIndex;
  }
  Ccalc& entry = *gResults[index];
  entry.SetMechanism(mechanism);
  // Runs for a found entry too. The rate sits in slot 0, below the rounded slots, so the amount
  // already added to gResultRateSum still holds.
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
  gResultRateSum = 0;
  int removed = 0;
  int i = 0;
  while (i <= gLastResultIndex) {
    if (gResults[i]->IsSameNucleus(nucleus)) {
      gResults[i].reset();
      // The index stays put after a removal because the entry moved in has not been tested yet.
      // For nuclei A, B, A: slot 0 is cleared and gets the last A, which is cleared in turn and
      // replaced by B; B is counted, and two removals leave gLastResultIndex at 0.
      if (i != gLastResultIndex) gResults[i] = std::move(gResults[gLastResultIndex]);
      --gLastResultIndex;
      ++removed;
    } else {
      gResultRateSum += gResults[i]->GetResult(kSlotIonProductionRate);
      ++i;
    }
  }
  if (gLastResultIndex < 0) tResultsStamp.clear();
  return removed;
}

void ClearResults() {
  EmptyRegistryEntries();
  if (gKeepProductionLists) return;
  ClearIsomerEntries();
  ClearProductionLists();
}

bool AppendResult(std::unique_ptr<Ccalc> entry) {
  if (!entry || gLastResultIndex >= kMaxResults - 1) return false;
  AppendRegistryEntry(std::move(entry));
  return true;
}

void ReplaceResult(int i, std::unique_ptr<Ccalc> entry) { gResults[i] = std::move(entry); }

std::vector<std::unique_ptr<Ccalc>> TakeResultEntries() {
  std::vector<std::unique_ptr<Ccalc>> entries;
  entries.reserve(gLastResultIndex + 1);
  for (int i = 0; i <= gLastResultIndex; ++i) entries.push_back(std::move(gResults[i]));
  EmptyRegistryEntries();
  return entries;
}

RegistryContents TakeRegistryContents(bool isomers) {
  RegistryContents contents;
  // Sum and stamp are copied first because TakeResultEntries resets both.
  contents.rateSum = gResultRateSum;
  contents.stamp = tResultsStamp;
  contents.entries = TakeResultEntries();
  contents.withIsomers = isomers;
  if (!isomers) return contents;
  contents.isomers.reserve(gLastIsomerIndex + 1);
  for (int i = 0; i <= gLastIsomerIndex; ++i) contents.isomers.push_back(std::move(gAuxResults[kIsomerResultBase + i]));
  gLastIsomerIndex = -1;
  return contents;
}

void RestoreRegistryContents(RegistryContents contents) {
  EmptyRegistryEntries();
  // Slots are written directly instead of through AppendRegistryEntry, which would take a new
  // stamp and sum the rates again.
  for (std::size_t i = 0; i < contents.entries.size(); ++i) gResults[i] = std::move(contents.entries[i]);
  gLastResultIndex = static_cast<int>(contents.entries.size()) - 1;
  gResultRateSum = contents.rateSum;
  tResultsStamp = std::move(contents.stamp);
  if (!contents.withIsomers) return;
  // Empties slots beyond the restored count, which the loop below would otherwise leave filled but
  // out of reach.
  ClearIsomerEntries();
  for (std::size_t i = 0; i < contents.isomers.size(); ++i)
    gAuxResults[kIsomerResultBase + i] = std::move(contents.isomers[i]);
  gLastIsomerIndex = static_cast<int>(contents.isomers.size()) - 1;
}

int CompareResultEntries(const Ccalc& a, const Ccalc& b) {
  const auto sign = [](double difference) { return static_cast<int>(SignOfOrZero(difference)); };
  if (const int s = sign(a.GetZ() - b.GetZ())) return s;
  if (const int s = sign(a.GetN() - b.GetN())) return s;
  const int stages = std::min(a.GetChargeStateCount(), b.GetChargeStateCount());
  // Only the stages both entries have are compared; when these agree, the entry with fewer stages
  // comes first. Stages (0, 1) therefore sort before (0, 1, 0).
  for (int i = 0; i < stages; ++i)
    if (const int s = sign(a.GetChargeState(i) - b.GetChargeState(i))) return s;
  if (const int s = sign(a.GetChargeStateCount() - b.GetChargeStateCount())) return s;
  return sign(a.GetMechanism() - b.GetMechanism());
}

void SortRegistry() {
  std::stable_sort(gResults.begin(), gResults.begin() + (gLastResultIndex + 1), RegistryOrderLess);
}

void SortResultsDescending() {
  // Swapping the arguments, rather than reversing an ascending sort, keeps equal entries in their
  // present order.
  std::stable_sort(gResults.begin(), gResults.begin() + (gLastResultIndex + 1),
                   [](const std::unique_ptr<Ccalc>& a, const std::unique_ptr<Ccalc>& b) { return RegistryOrderLess(b, a); });
}

void ClearAuxResults() {
  for (int i = 0; i <= gLastAuxResultIndex; ++i) gAuxResults[i].reset();
  gLastAuxResultIndex = -1;
}

void AppendAuxResult(const Ccalc& fragment) {
  // With kMaxAuxFragments at 30000 the last index filled is 29999, so the list cannot run into the
  // isomer entries that start at kIsomerResultBase.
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

// Each mechanism's production is recovered by undoing the transmission loss: a rate of 50 at a
// transmission of 0.25 means 200 produced. The all-reactions rate is then divided by the total
// over mechanisms; 30 out of 200 gives 15 percent.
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
    // Also keeps the division below away from zero and m inside the arrays, as the
    // secondary-target mechanisms start at kProducingMechanisms.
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
      // Regions with a rate are already in total; adding an estimate would count them twice.
      if (!IsMechanismActive(m) || produced[m] > 0) continue;
      ScopedValue<int> mechanism(gOptions->MainMechanism, m);
      const double sigma = AbrasionFissionFragmentCS(epax, nucleus.GetAAsDouble(), nucleus.GetZAsDouble(), region, false);
      // The known regions give a rate per unit of cross section: with 200 over a cross section of
      // 4, an estimated sigma of 2 adds 100.
      if (sigma > 0) total += sigma * regionRate / regionCrossSection;
    }
  }
  return total > 0 ? allReactions / total * 100 : kAbsentValue;
}

}  // namespace zefa
