#pragma once
// The production target of every reaction model: the material of the target
// block, the first block of the line.
//
// Seam: until the block line provides gTargetBlock, the target material is the
// one installed here (null: no target).

namespace zefa {

class Compound;

inline Compound* gProductionTargetMaterial = nullptr;

inline Compound* ProductionTargetMaterial() { return gProductionTargetMaterial; }

}  // namespace zefa
