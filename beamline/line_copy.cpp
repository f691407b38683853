#include "beamline/line_copy.h"

#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"

namespace zefa {

LineAnchors CurrentLine() { return {gFirstBlock, gLastBlock, gTargetBlock, gStripperBlock}; }

LineAnchors SwitchLine(const LineAnchors& line) {
  const LineAnchors previous = CurrentLine();
  gFirstBlock = line.first;
  gLastBlock = line.last;
  gTargetBlock = line.target;
  gStripperBlock = line.stripper;
  return previous;
}

void AppendLineCopy(const LineAnchors& source) {
  for (const BLOCK* b = source.first; b; b = b->Next()) {
    BLOCK* copy = b->Clone();
    if (b == source.target) gTargetBlock = static_cast<BLOCK_Cible*>(copy);
    if (b == source.stripper) gStripperBlock = static_cast<BLOCK_Stripper*>(copy);
  }
}

void DeleteLine() {
  while (gLastBlock) delete gLastBlock;
  gTargetBlock = nullptr;
  gStripperBlock = nullptr;
}

LineCopy::LineCopy(const LineAnchors& source) {
  const ScopedLine empty{LineAnchors{}};
  AppendLineCopy(source);
  line_ = CurrentLine();
}

LineCopy::~LineCopy() {
  const ScopedLine own(line_);
  DeleteLine();
}

}  // namespace zefa
