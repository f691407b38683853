#include "documents/new_document.h"

#include <memory>
#include <optional>
#include <vector>

#include "documents/experiment_writer.h"
#include "montecarlo/monte_carlo_gate.h"

namespace zefa {

namespace {

std::unique_ptr<DocumentText> gNewDocument;

}  // namespace

void RememberNewDocument() {
  // Writing a gate stores its block codes; a new experiment's gates keep theirs as they are.
  std::vector<std::optional<TransPlot_component>> gates;
  for (const std::unique_ptr<o_gate>& gate : gMCGates)
    gates.push_back(gate ? std::optional<TransPlot_component>(gate->component) : std::nullopt);
  gNewDocument = std::make_unique<DocumentText>(MainPartText());
  for (std::size_t i = 0; i < gates.size(); ++i)
    if (gMCGates[i] && gates[i]) gMCGates[i]->component = *gates[i];
}

void ForgetNewDocument() { gNewDocument.reset(); }

const DocumentText* NewDocument() { return gNewDocument.get(); }

}  // namespace zefa
