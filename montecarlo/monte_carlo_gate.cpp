#include "montecarlo/monte_carlo_gate.h"

#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"

namespace zefa {

TransPlot_component::TransPlot_component(int type, BLOCK* block, BLOCK* start, BLOCK* stop)
    : type(type), block(block), start(start), stop(stop) {
  ClearCodes();
}

void TransPlot_component::ClearCodes() {
  for (BlockCode& code : codes) code[0] = '\0';
}

o_gate::o_gate() : component(0, gStripperBlock, gStripperBlock, gStripperBlock) {}

}  // namespace zefa
