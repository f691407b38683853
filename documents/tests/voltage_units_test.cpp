// Documents keep the units of electric fields and voltages as they always wrote them ("KV/m",
// "KV"), whatever the screen shows: a document holding them opens and writes them again.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "documents/experiment_reader.h"
#include "documents/experiment_writer.h"
#include "documents/tests/document_fixture.h"
#include "testing/document_number_lines.h"

namespace zefa {
namespace {

using VoltageUnitsTest = testing::DocumentTest;

// The lines of a document whose unit is "KV/m" or "KV".
std::vector<std::string> KilovoltLines(const std::string& document) {
  const testing::NumberLineText text(document);
  std::vector<std::string> lines;
  for (const std::string& line : text.Lines())
    if (line.find(" KV/m") != std::string::npos || line.find(" KV ") != std::string::npos || line.ends_with(" KV"))
      lines.push_back(line);
  return lines;
}

TEST_F(VoltageUnitsTest, DocumentsWithKilovoltUnitsOpen) {
  BuildEveryKindLine();
  const std::string saved = FormatExperimentText("experiment.zpp", false);
  const std::vector<std::string> kilovolts = KilovoltLines(saved);
  EXPECT_GE(kilovolts.size(), 4u);  // the Wien filter's and electrostatic dipole's fields, their voltages
  const DocumentReadResult reopened = ReadExperimentText(saved, false);
  ASSERT_EQ(reopened.code, 1) << reopened.error;
  EXPECT_EQ(KilovoltLines(FormatExperimentText("experiment.zpp", false)), kilovolts);
}

}  // namespace
}  // namespace zefa
