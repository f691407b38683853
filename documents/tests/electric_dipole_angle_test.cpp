// An electrostatic dipole's angle of any size in a document: the reading returns.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "beamline/beam_line.h"
#include "beamline/block_kind.h"
#include "beamline/dipole_block.h"
#include "documents/experiment_reader.h"
#include "documents/experiment_writer.h"
#include "documents/tests/document_fixture.h"

namespace zefa {
namespace {

using ElectricDipoleAngleTest = testing::DocumentTest;

// The document with the number of `key` in `section` replaced by `value` (the keys stand
// right-aligned before " = "); empty when the key is not there.
std::string WithValue(const std::string& document, const std::string& section, const std::string& key,
                      const std::string& value) {
  std::string text = document;
  const std::size_t start = text.find("\n" + section + "\n");
  if (start == std::string::npos) return {};
  const std::size_t equals = text.find(" " + key + " = ", start);
  if (equals == std::string::npos || text.find("\n[", start + 1) < equals) return {};
  const std::size_t number = equals + key.size() + 4;
  return text.replace(number, text.find_first_of(" \n", number) - number, value);
}

// An angle that whole turns cannot be taken from one by one (1e200 degrees) opens and the
// block's matrix is that of an angle of one turn at most, or the document is refused naming
// the key; either way the reading returns at once.
TEST_F(ElectricDipoleAngleTest, HugeAngleOpensOrIsRefused) {
  BuildEveryKindLine();
  const std::string document = FormatExperimentText("experiment.zpp", false);
  for (const char* value : {"1e200", "-1e200", "1e17"}) {
    const std::string text = WithValue(document, "[E1_ElectricDipoleSettings]", "Angle", value);
    ASSERT_FALSE(text.empty());
    while (gLastBlock != gStripperBlock) delete gLastBlock;
    const DocumentReadResult result = ReadExperimentText(text, false);
    if (result.code != 1) {
      EXPECT_NE(result.error.find("Angle"), std::string::npos) << value << ": " << result.error;
      continue;
    }
    auto* dipole = dynamic_cast<BLOCK_D*>(FindBlockOfKind(kElecDipBlock, 1));
    ASSERT_NE(dipole, nullptr);
    EXPECT_EQ(dipole->Angle(), std::stod(value));
    const MATRIX& matrix = dipole->OwnMatrix();
    for (int i = 0; i < matrix.Rows(); ++i)
      for (int j = 0; j < matrix.Cols(); ++j) EXPECT_TRUE(std::isfinite(matrix(i, j))) << value << " " << i << j;
  }
}

}  // namespace
}  // namespace zefa
