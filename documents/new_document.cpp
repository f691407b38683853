#include "documents/new_document.h"

#include <memory>

#include "documents/experiment_writer.h"

namespace zefa {

namespace {

std::unique_ptr<DocumentText> gNewDocument;

}  // namespace

void RememberNewDocument() { gNewDocument = std::make_unique<DocumentText>(MainPartText()); }

void ForgetNewDocument() { gNewDocument.reset(); }

const DocumentText* NewDocument() { return gNewDocument.get(); }

}  // namespace zefa
