/*
 * Holds the texts shown for each data set, where the position in an array is the model number that
 * the computing functions take, so entries must keep their order. The mass labels are strings
 * assembled at program start from the names in the foundation headers, so static initialisers of
 * other files must not read them; the other arrays are plain literals.
 */
#include "deexcitation/data_set_labels.h"

#include "foundation/mass_source_text.h"
#include "foundation/nuclide_database.h"

namespace zefa {

namespace {

// "<number> - " and the formula's label without its own number.
std::string FormulaDataSetLabel(int formula) {
  // Formula 0 becomes data set 2, because 0 and 1 are the mass databases. The label must contain "
  // - ", or substr throws during start-up.
  const std::string label = kMassFormulaLabels[formula];
  return std::to_string(formula + 2) + label.substr(label.find(" - "));
}

}  // namespace

const std::array<std::string, kMassDataSetCount> gMassModelLabels = {
    "0 - " + std::string(kMassEvaluationName) + " (database)", "1 - User's ME file", FormulaDataSetLabel(0),
    FormulaDataSetLabel(1), FormulaDataSetLabel(2)};

const std::array<const char*, kFissionBarrierModelCount> gFissionBarrierModelLabels = {
    "0 - \"Barfit\"  (A.J. Sierk, Phys. Rev. C 33 (1986) 2039)",
    "1 - \"FisRot\"  (S. Cohen, F. Plasil, W.J. Swiatecki, Ann. Phys. 82 (1974) 557)",
    "2 - \"LDM\"  (W.D. Myers, W.J. Swiatecki, Nucl. Phys. 81 (1966) 1)",
    "3 - \"ETFSI\" table  (A. Mamdouh et al., Nucl. Phys. A 679 (2001) 337)",
    "4 - \"Experimental\" table  (recommended empirical barriers)",
    "5 - \"Theoretical 2008\" table",
    "6 - \"Theoretical 2015\" table",
};

const std::array<const char*, 4> gHalfLifeSourceLabels = {
    "0 - Experimental values",
    "1 - Beta decay: table of calculated beta-decay half-lives",
    "2 - Alpha decay: Q-alpha systematics chosen in the options",
    "3 - Proton decay: see Proton Radioactivty dialog",
};

const std::array<const char*, 4> gHalfLifeCombinationLabels = {
    "0 - Experimental values",
    "1 - Min (Beta,Alpha,Proton)",
    "2 - Compilation of Experiment & Min (Beta,Alpha,Proton)",
    "3 - Experimental values + notes from the Database",
};

// Z in these formulas is the daughter's charge, the nucleus's Z less 2. The "model 3" in entry 0
// has to follow kAlphaFormulaFallback.
const std::array<const char*, 5> gAlphaHalfLifeLabels = {
    "0 - Evaluated alpha-decay half-lives, else model 3",
    "1 - log T = 9.54 Z^0.6 / sqrt(Q) - 51.37",
    "2 - log T = (1.001 Z + 51.89) / sqrt(Q) - 51.37",
    "3 - log T = 1.598 (Z / sqrt(Q) - Z^(2/3)) - 19.94",
    "4 - Experimental half-life values",
};

// These carry no leading number: "3-1" is model 2 and "3-2" is model 3.
const std::array<const char*, 6> gSfHalfLifeLabels = {
    "formula 1 [NPA759(05)64]",   "formula 2 [NPA759(05)64]",         "formula 3-1 [NPA759(05)64]",
    "formula 3-2 [NPA759(05)64]", "max of all above NPA759 formulas", "formula with the fission barrier",
};

}  // namespace zefa
