#include "documents/document_results.h"

#include "engine/result_registry.h"

namespace zefa {

void RegistryDocumentResults::Sort() { SortRegistry(); }

int RegistryDocumentResults::Count() const { return gLastResultIndex + 1; }

const Ccalc& RegistryDocumentResults::At(int i) const { return *gResults[i]; }

void RegistryDocumentResults::Clear() { ClearResults(); }

bool RegistryDocumentResults::Add(std::unique_ptr<Ccalc> result) {
  if (!result || gLastResultIndex >= kMaxResults - 1) return false;
  ++gResultsGeneration;
  gResultRateSum += result->GetResult(kSlotIonProductionRate);
  gResults[++gLastResultIndex] = std::move(result);
  return true;
}

void InstallRegistryInDocuments() {
  static RegistryDocumentResults registry;
  gDocumentModel.results = &registry;
}

}  // namespace zefa
