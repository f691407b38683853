// An electrostatic dipole's angle of any size in a document: the reading returns.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "beamline/beam_line.h"
#include "beamline/block_kind.h"
#include "beamline/dipole_block.h"
#include "documents/experiment_reader.h"
#include "documents/experiment_writer.h"
#include "documents/tests/document_fixture.h"
#include "testing/document_number_lines.h"

namespace zefa {
namespace {

using ElectricDipoleAngleTest = testing::DocumentTest;

// An angle that whole turns cannot be taken from one by one (1e200 degrees) opens and the
// block's matrix is that of an angle of one turn at most, or the document is refused naming
// the key; either way the reading returns at once.
TEST_F(ElectricDipoleAngleTest, HugeAngleOpensOrIsRefused) {
  BuildEveryKindLine();
  const testing::NumberLineText document(FormatExperimentText("experiment.zpp", false));
  const std::vector<testing::NumberLine> lines = testing::NumberLines(document.Lines());
  const auto angle = std::find_if(lines.begin(), lines.end(), [](const testing::NumberLine& l) {
    return l.section == "E1_ElectricDipoleSettings" && l.key == "Angle";
  });
  ASSERT_NE(angle, lines.end());
  for (const char* value : {"1e200", "-1e200", "1e17"}) {
    const std::string text = document.WithValue(*angle, value);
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
