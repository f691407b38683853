/*
 * Ties the quantities of plot axes and gates to blocks of the beam line and keeps those ties valid
 * when the line changes. A component holds each block both as a pointer and as a short text code,
 * and can rebuild either from the other. Validation swaps pointers that left the line for the
 * stripper and may mark the gate absent. The shared gates also remember the line they were bound
 * to, so GatesStampText first lets them follow the current line and then describes the active
 * ones.
 */
#include "montecarlo/monte_carlo_gate.h"

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "beamline/beam_line.h"
#include "beamline/line_copy.h"
#include "beamline/matter_blocks.h"
#include "montecarlo/parameter_names.h"

namespace zefa {

namespace {

// Whether the address is that of a block of the line (never dereferenced).
bool IsBlockOfLine(const BLOCK* b) {
  for (const BLOCK* u = gFirstBlock; u; u = u->Next())
    if (u == b) return true;
  return false;
}

// A code is the block's letter and ordinal, so "D12" finds letter D with ordinal 12. The search
// starts at the stripper; an empty or unmatched code gives null.
BLOCK* FindByCode(const TransPlot_component::BlockCode& code) {
  if (code[0] == '\0') return nullptr;
  const int ordinal = std::atoi(code.data() + 1);
  for (BLOCK* b = gStripperBlock; b; b = b->NextNotFit())
    if (b->Letter() == code[0] && b->Ordinal() == ordinal) return b;
  return nullptr;
}

}  // namespace

TransPlot_component::TransPlot_component(int type, BLOCK* block, BLOCK* start, BLOCK* stop)
    : type(type), block(block), start(start), stop(stop) {
  ClearCodes();
}

void TransPlot_component::ClearCodes() {
  for (BlockCode& code : codes) code[0] = '\0';
}

// Time of flight and flight length run between start and stop; other types are taken at one block.
bool TransPlot_component::Needs(Which which) const {
  const bool interval = type == kMCTimeOfFlight || type == kMCFlightLength;
  return interval ? which != kBlock : which == kBlock;
}

void TransPlot_component::SetCode(Which which, std::string_view text) {
  BlockCode& code = codes[which];
  // Text that would leave no room for the terminator is stored as empty, because a cut ordinal
  // could name another block.
  const std::size_t length = text.size() < code.size() ? text.size() : 0;
  text.copy(code.data(), length);
  code[length] = '\0';
}

void TransPlot_component::ResolveBlocks() {
  for (Which which : kPointers) {
    BLOCK* found = FindByCode(codes[which]);
    Pointer(which) = found ? found : gStripperBlock;
  }
}

void TransPlot_component::StoreCodes() {
  for (Which which : kPointers) {
    BLOCK* b = Pointer(which);
    // The pointer may be stale, so it is checked by address before Letter() and Ordinal()
    // dereference it.
    if (!IsBlockOfLine(b)) b = gStripperBlock;
    char text[16] = "";
    if (b) std::snprintf(text, sizeof text, "%c%d", b->Letter(), b->Ordinal());
    SetCode(which, text);
  }
}

o_gate::o_gate() : component(0, gStripperBlock, gStripperBlock, gStripperBlock) {}

int o_gate::Validate(bool check) {
  if (!check) return condition_;
  if (component.type < 0 || component.type >= kMCParameterCount) component.type = 0;
  auto replace = [this](TransPlot_component::Which which) {
    component.Pointer(which) = gStripperBlock;
    // A replaced pointer makes the gate absent only if its type uses that pointer.
    if (component.Needs(which)) condition_ = kGateAbsent;
  };
  // This pass compares addresses only and must come first, so that IsInLine receives blocks of the
  // line.
  for (TransPlot_component::Which which : TransPlot_component::kPointers)
    if (!IsBlockOfLine(component.Pointer(which))) replace(which);
  if (condition_ == kGateAbsent) return condition_;
  for (TransPlot_component::Which which : TransPlot_component::kPointers)
    if (!IsInLine(component.Pointer(which), true)) replace(which);
  return condition_;
}

namespace {

// The line the gates' blocks belong to; none before they were first bound.
std::optional<LineBinding>& GatesBinding() {
  static std::optional<LineBinding> binding;
  return binding;
}

}  // namespace

void ResolveMonteCarloGates() {
  for (const std::unique_ptr<o_gate>& gate : gMCGates) {
    if (!gate) continue;
    gate->component.ResolveBlocks();
    gate->Validate(true);
  }
  GatesBinding().emplace();
}

void ValidateMonteCarloGates() {
  for (const std::unique_ptr<o_gate>& gate : gMCGates)
    if (gate) gate->Validate(true);
  GatesBinding().emplace();
}

void GatesFollowLine() {
  std::optional<LineBinding>& binding = GatesBinding();
  if (binding && binding->Current()) return;
  // Rebinding must precede validation, which would otherwise replace pointers into the previous
  // line by the stripper.
  if (binding)
    for (const std::unique_ptr<o_gate>& gate : gMCGates)
      if (gate)
        for (const TransPlot_component::Which which : TransPlot_component::kPointers)
          gate->component.Pointer(which) = binding->Rebound(gate->component.Pointer(which));
  ValidateMonteCarloGates();
}

std::string GatesStampText() {
  GatesFollowLine();
  std::string text;
  for (int i = 0; i < kMonteCarloGateCount; ++i) {
    const o_gate* gate = gMCGates[i].get();
    if (!gate || !gate->IsActive()) continue;
    const TransPlot_component& c = gate->component;
    const auto identity = [](const BLOCK* b) { return static_cast<unsigned long long>(b ? b->Identity() : 0); };
    char line[256];
    // Seventeen significant digits keep different limits distinct in the text.
    std::snprintf(line, sizeof line, "[G%d] %d %.17g %.17g %d %d %llu %llu %llu\n", i + 1, gate->Condition(),
                  gate->low, gate->high, c.type, c.rf, identity(c.block), identity(c.start), identity(c.stop));
    text += line;
  }
  return text;
}

}  // namespace zefa
