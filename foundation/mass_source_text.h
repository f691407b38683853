#pragma once
// The one-line text that says where the masses of the mass model come from.

#include <array>
#include <string>

namespace zefa {

// The labels of the mass formulas 0..2 as the mass settings list them.
extern const std::array<const char*, 3> kMassFormulaLabels;

// Calculation only: "LDM #" and the formula's label; otherwise the database
// (the evaluation's name, or "User's ME file [name]" for the user's file)
// followed by " + LDM#" and the formula number. Empty without a mass model.
std::string MassSourceText();

}  // namespace zefa
