#pragma once
// The name of the fusion excitation-function file (".zexf"): kept relative to
// the cross-section folder; the default is built from the reaction's texts.

#include <string>

namespace zefa {

// "<beam>_<A><material>_FR_<residue>.zexf" ("FF" for fusion-fission) as one
// file-name component: path separators, ".." and control characters of the
// texts are left out, so that the name stays inside the cross-section folder.
std::string DefaultExcitationFunctionName(const std::string& beam, int targetA, const std::string& material,
                                          bool fusionFission, const std::string& residue);

}  // namespace zefa
