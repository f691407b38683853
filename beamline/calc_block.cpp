#include "beamline/calc_block.h"

namespace zefa {

CalcBlock* gCalcBlock = nullptr;

}  // namespace zefa
