// Numbers at the ends of the bound of keys no dialog field bounds, lengths at
// theirs, and numbers from which a block derives a value out of the range of
// the key holding it (the cases of the document sweep, the arc of a bend), in
// the document with every block kind: the document opened with one such number
// either is refused naming the key and its section, or is saved, reopened and
// saved again with the two saves equal.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "beamline/beam_line.h"
#include "beamline/block_kind.h"
#include "beamline/block_kinds.h"
#include "beamline/calc_block.h"
#include "beamline/optics_recalculation.h"
#include "documents/document_model.h"
#include "documents/experiment_reader.h"
#include "documents/experiment_writer.h"
#include "engine/spectrometer_tuning.h"
#include "engine/tests/default_experiment.h"
#include "testing/document_number_lines.h"

namespace zefa {
namespace {

using testing::DefaultExperiment;

void RebuildAllStages() {
  gCalcBlock->Rebuild();
  RecalculateOptics();
}

struct ExtremeCase {
  const char* section;
  const char* key;
  std::size_t place;
  const char* value;
  bool opens;
};

constexpr ExtremeCase kCases[] = {
    {"abrasion_fission", "L_CS_Ex", 2, "-1e20", false},   {"abrasion_fission", "M_CS_Ex", 2, "0", false},
    {"abrasion_fission", "H_CS_Ex", 2, "1e20", true},     {"B1_BuncherSettings", "Gap", 0, "-1e20", false},
    {"K1_KickerSettings", "Gap", 0, "-1", false},
    // A gap of 0 opens at the floor earlier versions took (with a note).
    {"B1_BuncherSettings", "Gap", 0, "0", true},
    {"L1_SolenoidSettings", "FirstHalf", 0, "-1e20", false}, {"L1_SolenoidSettings", "SecondHalf", 0, "-1e20", false},
    {"L1_SolenoidSettings", "SecondHalf", 0, "1e3", true},
    // Lengths take their range: far beyond any beam line.
    {"S1_General", "Length", 0, "1e20", false},           {"S1_General", "Length", 0, "1e6", true},
    {"B1_BuncherSettings", "La", 0, "1e20", false},       {"B1_BuncherSettings", "Lb", 0, "1e20", false},
    {"B1_BuncherSettings", "Gap", 0, "1e20", false},      {"B1_BuncherSettings", "La", 0, "1e5", true},
    {"B1_BuncherSettings", "Gap", 0, "1e5", true},        {"K1_KickerSettings", "Lelectrode", 0, "1e5", true},
    {"L1_SolenoidSettings", "FirstHalf", 0, "1e20", false}, {"L1_SolenoidSettings", "SecondHalf", 0, "1e5", true},
    // Values derived from several keys out of their own key's range: the dispersion of the Wien
    // filter (the new one: the tuned one's stays inside), the electric rigidity, the gas thickness and
    // density, the field of an RF gap.
    {"N2_WienSettings", "DiC", 0, "1e20", false},        {"N1_WienSettings", "DiC", 0, "1e20", true},
    {"N2_WienSettings", "DiC", 0, "-1e20", false},        {"E1_ElectricDipoleSettings", "E_F", 0, "1e20", false},
    {"E1_ElectricDipoleSettings", "E_F", 0, "-1e20", false}, {"G1_GFS_Settings", "Radius", 0, "1e20", false},
    {"G1_GFS_Settings", "Density", 0, "1e20", false},     {"K1_KickerSettings", "Voltage", 0, "1e20", false},
    {"K1_KickerSettings", "Voltage", 0, "-1e20", false},  {"B1_BuncherSettings", "Voltage", 0, "1e20", false},
    {"B1_BuncherSettings", "Voltage", 0, "-1e20", false}, {"C1_D6_Settings", "L1", 0, "1e20", false},
    {"K1_KickerSettings", "Voltage", 0, "1000", true},    {"E1_ElectricDipoleSettings", "E_F", 0, "5000", true},
    {"N1_WienSettings", "DiC", 0, "0.001", true},
    // The fields of the electrostatic dipole and the Wien filter take their ranges; the filter's
    // below 0.01 kV/m, which using it would raise, opens at 0.01 (with a note), as earlier versions took it.
    {"E1_ElectricDipoleSettings", "E_F", 0, "1.1e15", false}, {"E1_ElectricDipoleSettings", "E_F", 0, "-1.1e15", false},
    {"E1_ElectricDipoleSettings", "E_F", 0, "1e15", false},  // its rigidity over a radius of 3 m
    {"E1_ElectricDipoleSettings", "E_F", 0, "-5000", true},
    {"E1_ElectricDipoleSettings", "CorrespondErho", 0, "1.1e15", false},
    {"N1_WienSettings", "E_F", 0, "0.005", true},         {"N1_WienSettings", "E_F", 0, "-5", true},
    {"N1_WienSettings", "E_F", 0, "-1e20", true},
    {"N1_WienSettings", "E_F", 0, "0.011", true},         {"N1_WienSettings", "E_F", 0, "1e15", true},
    // The length of a bend set as an element (its arc) and the bend of a compensating dipole with
    // rectangular faces (from its platform) take the range of a block's length.
    {"D1_DipoleSettings", "Radius", 0, "1e6", true},      {"D1_DipoleSettings", "Radius", 0, "2e6", false},
    // The radius of a bend takes 1 mm to the document's bound; its arc, the length of a block, in
    // either mode: a dipole set as a section of 45 degrees refused, one without bend (the transport
    // import's bend without field) taken.
    {"D1_DipoleSettings", "Radius", 0, "1e20", false},    {"D2_DipoleSettings", "Radius", 0, "1e20", false},
    {"D2_DipoleSettings", "Radius", 0, "1e6", true},      {"D3_DipoleSettings", "Radius", 0, "1e20", true},
    {"D3_DipoleSettings", "Radius", 0, "0.001", true},    {"D3_DipoleSettings", "Radius", 0, "0.0009", false},
    {"E1_ElectricDipoleSettings", "Radius", 0, "1e20", false},
    {"C1_D6_Settings", "InclinationAngle", 0, "89", true}, {"C1_D6_Settings", "InclinationAngle", 0, "89.99999", false},
};

template <class Block>
Block& FirstOfKind(int kind) {
  BLOCK* block = gFirstBlock;
  while (block->GetKind() != kind) block = block->Next();
  return static_cast<Block&>(*block);
}

TEST(ExtremeValueRoundTrip, RefusedNamingTheKeyOrReopenedEqual) {
  DefaultExperiment experiment(0);
  gDocumentModel.resetAndRefreshAll = RebuildAllStages;
  RebuildAllStages();
  TuneDipolesForSettingNucleus();
  for (int kind = kWedgeBlock; kind < kBlockKindCount; ++kind) {
    BLOCK* block = CreateBlock(kind, nullptr, nullptr);
    if (kind == kDipoleBlock) static_cast<BLOCK_D*>(block)->SetAngle(0);
  }
  FirstOfKind<BLOCK_D>(kDipoleBlock).SetLengthMode(kElementMethod);
  auto& compensating = FirstOfKind<BLOCK_D6>(kCompDipBlock);
  compensating.faceShape = kRectangularFace;
  compensating.UpdateGeometry();
  RebuildAllStages();
  ReadExperimentText(FormatExperimentText("experiment.zpp", false), false);
  const testing::NumberLineText text(FormatExperimentText("experiment.zpp", false));
  const std::vector<testing::NumberLine> lines = testing::NumberLines(text.Lines());
  for (const ExtremeCase& c : kCases) {
    SCOPED_TRACE(std::string(c.section) + " " + c.key + " number " + std::to_string(c.place + 1) + " = " + c.value);
    const auto line = std::find_if(lines.begin(), lines.end(), [&c](const testing::NumberLine& l) {
      return l.section == c.section && l.key == c.key;
    });
    ASSERT_NE(line, lines.end());
    const std::vector<testing::NumberPlace> numbers = testing::NumbersOf(text.Lines()[line->index], line->valueStart);
    ASSERT_LT(c.place, numbers.size());
    const DocumentReadResult read = ReadExperimentText(text.WithNumber(*line, numbers[c.place], c.value), false);
    if (!c.opens) {
      EXPECT_NE(read.code, 1);
      EXPECT_NE(read.error.find(std::string("\"") + c.key + "\""), std::string::npos) << read.error;
      EXPECT_NE(read.error.find(std::string("[") + c.section + "]"), std::string::npos) << read.error;
      continue;
    }
    ASSERT_EQ(read.code, 1) << read.error;
    const std::string saved = FormatExperimentText("experiment.zpp", false);
    const DocumentReadResult reread = ReadExperimentText(saved, false);
    ASSERT_EQ(reread.code, 1) << reread.error;
    EXPECT_EQ(testing::LinesButStamp(saved), testing::LinesButStamp(FormatExperimentText("experiment.zpp", false)));
  }
  gDocumentModel = DocumentModel();
}

}  // namespace
}  // namespace zefa
