#pragma once
// The result registry as experiment documents read and write it: installed in
// gDocumentModel at start-up, so that a document carries its calculations.

#include "documents/document_model.h"

namespace zefa {

class RegistryDocumentResults : public DocumentResults {
 public:
  void Sort() override;
  int Count() const override;
  const Ccalc& At(int i) const override;
  void Clear() override;
  // Appends the result as read, after the last entry; false when the registry is full.
  bool Add(std::unique_ptr<Ccalc> result) override;
};

// Points gDocumentModel.results at the registry.
void InstallRegistryInDocuments();

}  // namespace zefa
