#pragma once
// Document keys of the Monte Carlo: the four gates (type 75: in use,
// condition, limits), their components (type 76: parameter type, RF flag and
// three block codes).

#include "documents/document_key.h"

namespace zefa {

class o_gate;

// "%d %d %.4f %.4f": in use, condition, lower and upper limit.
ConfigKey GateKey(const KeySpec& spec, o_gate* gate);
// "%d %d,%s,%s,%s": type, RF flag, codes of block, start and stop. Writing
// takes the codes from the blocks; reading stores the codes, which
// ResolveMonteCarloGates turns into blocks once the line is read.
ConfigKey GateComponentKey(const KeySpec& spec, o_gate* gate);

}  // namespace zefa
