/*
 * Forwards the documents' calls on their calculations to the global result registry, holding no
 * state itself.
 */
#include "documents/document_results.h"

#include "engine/result_registry.h"

namespace zefa {

void RegistryDocumentResults::Sort() { SortRegistry(); }

// gLastResultIndex is an index, so -1 means empty and gives 0.
int RegistryDocumentResults::Count() const { return gLastResultIndex + 1; }

const Ccalc& RegistryDocumentResults::At(int i) const { return *gResults[i]; }

void RegistryDocumentResults::Clear() { ClearResults(); }

bool RegistryDocumentResults::Add(std::unique_ptr<Ccalc> result) { return AppendResult(std::move(result)); }

void InstallRegistryInDocuments() {
  static RegistryDocumentResults registry;
  gDocumentModel.results = &registry;
}

}  // namespace zefa
