#pragma once
// Whether a document holding the line as it stands would open: a command that
// computes values of the blocks (a tuning) checks them before it keeps them.

#include <optional>
#include <string>

namespace zefa {

// The first value of a block of the line that the key holding it would refuse (or that the
// block derives past its key's range), as the screen names them: "Dipole 1 would get "Brho"
// 1.953e+06 Tm (from -1e+06 to 1e+06 Tm)"; nullopt when a document holding the line would open.
std::optional<std::string> LineValueOutsideDocumentRange();

}  // namespace zefa
