/*
 * Decides which calculated fragments pass the charge-state and mechanism filters, and gathers
 * related ones into groups. The filter functions share MatchesResultFilter and take their switches
 * as arguments, while GroupResults takes its rules from the plot options. Unless anyNucleus is
 * set, the filters compare with the nucleus of registry entry 0, so the registry must be filled
 * first.
 */
#include "engine/result_filters.h"

#include <algorithm>

#include "engine/result_registry.h"
#include "settings/program_options.h"

namespace zefa {
namespace {

bool ChargeStateOptionOn() { return gOptions && gOptions->ChargeStateMode == 1; }
int MainMechanism() { return gOptions ? gOptions->MainMechanism : 0; }

// Every stage i holds Z - the default number of electrons removed at stage i.
bool HoldsDefaultChargeStates(const Creglage& setting) {
  const std::vector<int>* electrons = gOptions ? &gOptions->ChargeStateElectrons : nullptr;
  for (int i = 0; i < setting.GetChargeStateCount(); ++i) {
    // A stage beyond the electron list counts as fully stripped: for Z = 20 and a list holding
    // just 1, stage 0 must be 19 and later stages 20.
    const int removed = electrons && i < static_cast<int>(electrons->size()) ? (*electrons)[i] : 0;
    if (setting.GetChargeState(i) != setting.GetZ() - removed) return false;
  }
  return true;
}

const Ccalc* RegistryEntry(int i, int n) {
  if (n <= 0) return nullptr;
  // Indices wrap at n, so 7 with n = 5 reads entry 2. A negative i keeps a negative remainder and
  // gives null, and n may exceed the registry, hence the second check.
  const int index = i % n;
  if (index < 0 || index > gLastResultIndex) return nullptr;
  return gResults[index].get();
}

// Whether entry e joins the group whose first entry is f, under the options c and r.
bool JoinsGroup(const Ccalc& e, const Ccalc& f, int c, int r) {
  if (!e.IsSameNucleus(f)) return false;
  // A value of 2 merges over that property. With neither option at 2, nothing joins and each
  // accepted entry forms its own group.
  if (c == 2 && r == 2) return true;
  if (c == 2) return e.MatchesNucleus(f, f.GetMechanism());
  if (r == 2) return e.IsSame(f);
  return false;
}

}  // namespace

bool HasDefaultChargeStates(const Creglage& setting) {
  if (!ChargeStateOptionOn() || gOptions->PlotChargeStates == 1) return true;
  return HoldsDefaultChargeStates(setting);
}

bool ResultHasDefaultChargeStates(int i, int n) {
  const Ccalc* entry = RegistryEntry(i, n);
  return entry && HasDefaultChargeStates(*entry);
}

bool MatchesResultFilter(const Ccalc& entry, bool chargeFilter, bool mechanismFilter, bool anyNucleus) {
  if (!anyNucleus && (gLastResultIndex < 0 || !entry.IsSameNucleus(*gResults[0]))) return false;
  // Unlike HasDefaultChargeStates, this tests the charge states even when the charge-state option
  // is off.
  if (chargeFilter && !HoldsDefaultChargeStates(entry)) return false;
  if (mechanismFilter && entry.GetMechanism() != MainMechanism()) return false;
  return true;
}

bool ResultMatchesFilter(int i, bool chargeFilter, bool mechanismFilter, int n, bool anyNucleus) {
  // Here n is just a switch, since the wrapping uses the registry size.
  if (n <= 0) return false;
  const Ccalc* entry = RegistryEntry(i, gLastResultIndex + 1);
  return entry && MatchesResultFilter(*entry, chargeFilter, mechanismFilter, anyNucleus);
}

int CountMatchingResults(bool chargeFilter, bool mechanismFilter, int n, bool anyNucleus) {
  int matching = 0;
  for (int i = 0; i <= gLastResultIndex; ++i)
    if (ResultMatchesFilter(i, chargeFilter, mechanismFilter, n, anyNucleus)) ++matching;
  return matching;
}

int CountMatchingEntries(int count, std::span<const std::unique_ptr<Ccalc>> entries, bool chargeFilter,
                         bool mechanismFilter, bool anyNucleus) {
  if (gLastResultIndex < 0) return 0;
  int matching = 0;
  for (int i = 0; i < count; ++i) {
    // Wraps at the registry size, not the span size: with three registry entries and a count of 5,
    // entries 0 and 1 are counted twice.
    const size_t index = static_cast<size_t>(i % (gLastResultIndex + 1));
    if (index >= entries.size() || !entries[index]) continue;
    if (MatchesResultFilter(*entries[index], chargeFilter, mechanismFilter, anyNucleus)) ++matching;
  }
  return matching;
}

int GroupResults(int count, std::span<const std::unique_ptr<Ccalc>> entries, std::span<ResultGroup> out) {
  count = std::min({count, static_cast<int>(entries.size()), static_cast<int>(out.size())});
  // With charge states off, c = 1 neither rejects entries nor merges over charge.
  const int c = ChargeStateOptionOn() ? gOptions->PlotChargeStates : 1;
  const int r = gOptions ? gOptions->PlotReaction : 1;
  int groups = 0;
  for (int j = 0; j < count; ++j) {
    // The array out serves two purposes: out[j].group belongs to entry j, while first and members
    // of out[k] describe group k. For entries X, Y, X where the two X merge, the group fields are
    // 0, 1, 0, and groups 0 and 1 have 2 and 1 members.
    out[j].group = -1;
    const Ccalc* entry = entries[j].get();
    if (!entry) continue;
    if (c == 0 && !HasDefaultChargeStates(*entry)) continue;
    if (r == 0 && entry->GetMechanism() != MainMechanism()) continue;
    for (int k = 0; k < groups && out[j].group < 0; ++k) {
      if (out[k].first < 0 || !JoinsGroup(*entry, *entries[out[k].first], c, r)) continue;
      out[j].group = k;
      ++out[k].members;
    }
    if (out[j].group >= 0) continue;
    out[j].group = groups;
    // The number of groups never exceeds j here, so this slot is within out. Slots from the
    // returned count on keep whatever first and members the caller left there.
    out[groups].first = j;
    out[groups].members = 1;
    ++groups;
  }
  return groups;
}

}  // namespace zefa
