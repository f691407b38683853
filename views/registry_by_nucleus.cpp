#include "views/registry_by_nucleus.h"

#include "engine/result_registry.h"
#include "foundation/constants.h"

namespace zefa {

namespace {

int NucleusKey(int Z, int N) { return Z * 1000 + N; }

}  // namespace

const Ccalc* NucleusEntries::SameSettingAndMechanism(const Creglage& record, int mechanism) const {
  for (const Ccalc* entry : entries_)
    if (entry->Matches(record, mechanism, 0)) return entry;
  return nullptr;
}

const Ccalc* NucleusEntries::LargestRate() const {
  const Ccalc* found = nullptr;
  double largest = kSearchMaxStart;
  for (const Ccalc* entry : entries_) {
    const double rate = entry->GetResult(kSlotIonProductionRate);
    if (rate > largest) {
      largest = rate;
      found = entry;
    }
  }
  return found;
}

bool NucleusEntries::AnyOtherSetting(const Creglage& record) const {
  for (const Ccalc* entry : entries_)
    if (!entry->IsSame(record)) return true;
  return false;
}

bool NucleusEntries::AnyOtherMechanism(int mechanism) const {
  for (const Ccalc* entry : entries_)
    if (entry->GetMechanism() != mechanism) return true;
  return false;
}

RegistryByNucleus::RegistryByNucleus() {
  for (int i = 0; i <= gLastResultIndex; ++i) {
    const Ccalc* entry = gResults[i].get();
    byNucleus_[NucleusKey(entry->GetZ(), entry->GetN())].push_back(entry);
  }
}

NucleusEntries RegistryByNucleus::Of(int Z, int N) const {
  const auto found = byNucleus_.find(NucleusKey(Z, N));
  if (found == byNucleus_.end()) return {};
  return NucleusEntries(found->second);
}

}  // namespace zefa
