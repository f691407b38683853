#include "engine/result_registry.h"

namespace zefa {

double gResultRateSum = 0;
std::array<std::unique_ptr<Celement>, kAuxResultCount> gAuxResults;
int gLastIsomerIndex = -1;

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

}  // namespace zefa
