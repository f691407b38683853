/*
 * Turns a block kind number into a new block of the matching class. One switch covers the kinds 0
 * to 17, and label and after go to the constructor unchanged; the matter blocks are also given the
 * Z of their starting material.
 */
#include "beamline/beam_line.h"
#include "beamline/block_kinds.h"
#include "beamline/matter_blocks.h"
#include "beamline/wedge_block.h"

namespace zefa {

namespace {
inline constexpr int kBerylliumZ = 4;
inline constexpr int kSiliconZ = 14;
}  // namespace

BLOCK* CreateBlock(int kind, const char* label, BLOCK* after) {
  switch (kind) {
    case kTargetBlock: return new BLOCK_Cible(label, kBerylliumZ, after);
    case kStripperBlock: return new BLOCK_Stripper(label, kBerylliumZ, after);
    case kWedgeBlock: return new BLOCK_Wedge(label, kBerylliumZ, after);
    // BLOCK_M takes its kind as an argument, where the other classes are given none.
    case kMaterialBlock: return new BLOCK_M(kMaterialBlock, label, kSiliconZ, after);
    case kFaradayCupBlock: return new BLOCK_FC(label, after);
    case kDipoleBlock: return new BLOCK_D(label, after);
    case kWienBlock: return new BLOCK_Wien(label, after);
    case kDriftBlock: return new BLOCK_Drift(label, after);
    case kRotateBlock: return new BLOCK_Rotate(label, after);
    case kShiftBlock: return new BLOCK_Shift(label, after);
    case kElecDipBlock: return new BLOCK_ED(label, after);
    case kGasFSBlock: return new BLOCK_GFS(label, after);
    case kCompDipBlock: return new BLOCK_D6(label, after);
    case kRFseparBlock: return new BLOCK_Kicker(label, after);
    case kRFbuncherBlock: return new BLOCK_Buncher(label, after);
    case kSolenoidBlock: return new BLOCK_Sol(label, after);
    case kDelayBlock: return new BLOCK_Delay(label, after);
    case kFitBlock: return new BLOCK_Fit(label, after);
    // A number outside the enum, kDestroyedBlock (-1) included, gives null, so the result needs a
    // test before use.
    default: return nullptr;
  }
}

}  // namespace zefa
