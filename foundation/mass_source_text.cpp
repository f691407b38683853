/*
 * Builds a one-line description of the mass model's settings, checking for calculation only first
 * because the choice of database has no effect then.
 */
#include "foundation/mass_source_text.h"

#include <algorithm>
#include <filesystem>

#include "foundation/mass_model.h"
#include "foundation/nuclide_database.h"
#include "foundation/text_format.h"

namespace zefa {

const std::array<const char*, 3> kMassFormulaLabels = {
    "0 - Liquid Drop Model (regular)",
    "1 - Myers-Swiatecki liquid drop model",
    "2 - Myers-Swiatecki liquid drop model with shell corrections",
};

std::string MassSourceText() {
  if (gMassModel == nullptr) return "";
  // The clamp keeps the label index inside the array.
  const int formula = std::clamp(gMassModel->GetMassFormula(), 0, static_cast<int>(kMassFormulaLabels.size()) - 1);
  if (gMassModel->GetMassMethod() == 1) return Format("LDM #%s", kMassFormulaLabels[formula]);
  std::string text;
  if (gMassModel->GetMassDatabase() == s_mass::kUserTable)
    text = "User's ME file [" + std::filesystem::path(gMassModel->Path()).stem().string() + "]";
  else
    text = std::string(kMassEvaluationName) + " (database)";
  // The formula is named along with the table because empty cells are extrapolated with its help.
  return text + Format(" + LDM#%d", formula);
}

}  // namespace zefa
