// Lines in forms earlier versions wrote, which the earlier reader opened with
// a clear meaning: the document opens, takes what that reader took and says so,
// whatever its version line. Forms with no clear meaning stay refused.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "beamline/compensating_dipole_block.h"
#include "beamline/rf_buncher_block.h"
#include "beamline/rf_separator_block.h"
#include "beamline/solenoid_block.h"
#include "beamline/wien_filter_block.h"
#include "documents/block_key_table.h"
#include "documents/document_key.h"
#include "documents/experiment_reader.h"
#include "documents/main_key_table.h"
#include "documents/tests/document_fixture.h"
#include "foundation/mass_model.h"
#include "foundation/text_format.h"
#include "platform/system/user_channel.h"
#include "reactions/fragmentation_settings.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"
#include "testing/document_number_lines.h"

namespace zefa {
namespace {

using testing::DocumentTest;

constexpr const char* kEarlierVersion = "Version 11.2.100";
constexpr const char* kCurrentVersion = "Version 11.2.122";

// The text of the lines with the value of the key's line in [section] replaced; `at` is
// the index of that line (npos when the section holds no such key).
std::string WithValue(const std::vector<std::string>& lines, std::string_view section, std::string_view key,
                      std::string_view value, std::size_t& at) {
  std::string text;
  std::string current;
  at = std::string::npos;
  const std::string named = std::string(key) + " ";
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].starts_with('[')) current = lines[i];
    std::string line = lines[i];
    const std::size_t equal = line.find('=');
    if (at == std::string::npos && current == "[" + std::string(section) + "]" && equal != std::string::npos &&
        line.substr(0, equal).ends_with(named) &&
        (equal == named.size() || line[equal - named.size() - 1] == ' ')) {
      at = i;
      line = line.substr(0, equal + 2) + std::string(value);
    }
    text += line + "\n";
  }
  return text;
}

// What reading the text gave and the messages it showed.
struct Read {
  DocumentReadResult result;
  std::string told;
};

Read ReadTelling(const std::string& text) {
  auto [result, told] = testing::ReadExperimentTextTelling(text);
  return {std::move(result), std::move(told)};
}

// A thickness line short of its trailing numbers (earlier versions wrote
// fewer) keeps the layer's own values for them (a new document's target, a new
// block's layer); the current version's writer writes all six.
TEST_F(DocumentTest, AThicknessLineShortOfNumbersOpensWithTheLayersOwnAndSaysSo) {
  BuildEveryKindLine();
  std::vector<std::string> lines = testing::SplitLines(FormatExperimentText("experiment.zpp", false));
  struct Case {
    const char* section;
    const char* key;
    const char* value;
    int numbers;
  };
  const Case cases[] = {
      {"target", "Target thickness", "2,250,1.848,0,0", 5},
      {"target", "Target thickness", "2,250,1.848", 3},
      {"target", "Target thickness", "2,250", 2},
      {"M1_Compound", "thickness", "2,250,1.848,0,0", 5},
  };
  for (const char* version : {kCurrentVersion, kEarlierVersion}) {
    for (const Case& c : cases) {
      lines[0] = version;
      SCOPED_TRACE(lines[0] + ": " + c.key + " = " + c.value);
      std::size_t at = 0;
      const std::string text = WithValue(lines, c.section, c.key, c.value, at);
      ASSERT_NE(at, std::string::npos);
      const Read read = ReadTelling(text);
      ASSERT_EQ(read.result.code, 1) << read.result.error;
      EXPECT_NE(read.told.find(Format("line %zu: the value of \"%s\" in [%s] holds %d of its 6 numbers", at + 1, c.key,
                                      c.section, c.numbers)),
                std::string::npos)
          << read.told;
      BLOCK_Compound* layer = std::string(c.section) == "target"
                                        ? static_cast<BLOCK_Compound*>(gTargetBlock)
                                        : static_cast<BLOCK_Compound*>(FindBlockOfKind(kMaterialBlock, 1));
      ASSERT_NE(layer, nullptr);
      EXPECT_EQ(layer->Material().GetUnit(), 2);
      EXPECT_EQ(layer->Material().GetThicknessInCurrentUnit(), 250);
      EXPECT_FALSE(layer->Material().IsGasMixture());
    }
  }
}

// Values past the ranges the reader keeps now, which earlier versions wrote or
// took with a clear meaning: under the current version line as under an
// earlier one they open with what the earlier reader took (the range's end
// where the program no longer goes as far) and the message names line and
// key. Forms whose meaning is not clear are refused under either, naming them.
// What a form opens with: the end of its range, the least field or gap earlier
// versions raised it to, a layer's value earlier versions took, the least a
// model or its dialog raises the value to, the choice the reader put in the
// place of an unknown one, nothing.
enum class Taken { kRangeEnd, kFieldFloor, kLayerValue, kModelFloor, kChoice, kNone };

struct OldForm {
  Taken taken;
  const char* section;
  const char* key;
  const char* value;
  const char* told;  // what the message says of the value
  std::function<double()> read;
  double expected;
};

BLOCK* FirstOfKind(int kind) { return FindBlockOfKind(kind, 1); }
BLOCK_M* FirstLayer() { return static_cast<BLOCK_M*>(FirstOfKind(kMaterialBlock)); }
BLOCK_D6* FirstCompensatingDipole() { return static_cast<BLOCK_D6*>(FirstOfKind(kCompDipBlock)); }
BLOCK_Sol* FirstSolenoid() { return static_cast<BLOCK_Sol*>(FirstOfKind(kSolenoidBlock)); }
double WienField() { return static_cast<BLOCK_Wien*>(FirstOfKind(kWienBlock))->ElectricField(); }

const std::vector<OldForm>& OldForms() {
  static const std::vector<OldForm> forms = {
      {Taken::kRangeEnd, "C1_D6_Settings", "MaxAngle", "180",
       "holds 180, past its range (above -90 and below 90 deg): 89.9999 was taken.",
       [] { return FirstCompensatingDipole()->maxAngle; }, 89.9999},
      {Taken::kRangeEnd, "C1_D6_Settings", "MinAngle", "-180",
       "holds -180, past its range (above -90 and below 90 deg): -89.9999 was taken.",
       [] { return FirstCompensatingDipole()->minAngle; }, -89.9999},
      {Taken::kRangeEnd, "C1_D6_Settings", "MaxAngle", "90",
       "holds 90, past its range (above -90 and below 90 deg): 89.9999 was taken.",
       [] { return FirstCompensatingDipole()->maxAngle; }, 89.9999},
      {Taken::kRangeEnd, "options", "NP simple", "2048",
       "holds 2048, past its range (a whole number from 2 to 1024): 1024 was taken.",
       [] { return gSimplePointCount; }, 1024},
      {Taken::kFieldFloor, "N1_WienSettings", "E_F", "0",
       "holds 0, which earlier versions took as 0.01 kV/m: 0.01 was taken.", WienField, 0.01},
      {Taken::kFieldFloor, "N1_WienSettings", "E_F", "-5.5",
       "holds -5.5, which earlier versions took as 0.01 kV/m: 0.01 was taken.", WienField, 0.01},
      {Taken::kFieldFloor, "K1_KickerSettings", "Gap", "0", "holds 0, which earlier versions took as 1 mm: 1 was taken.",
       [] { return static_cast<BLOCK_Kicker*>(FirstOfKind(kRFseparBlock))->Gap(); }, 1},
      {Taken::kFieldFloor, "B1_BuncherSettings", "Gap", "0",
       "holds 0, which earlier versions took as 0.001 m: 0.001 was taken.",
       [] { return static_cast<BLOCK_Buncher*>(FirstOfKind(kRFbuncherBlock))->Gap(); }, 0.001},
      {Taken::kLayerValue, "target", "Target thickness", "2,250,0,0,0,0",
       "holds 0 as its number 3, which earlier versions took as 1 g/cm3: 1 was taken.",
       [] { return gTargetBlock->Material().GetDensity(); }, 1},
      {Taken::kLayerValue, "target", "Target thickness", "2,250,0",
       "holds 0 as its number 3, which earlier versions took as 1 g/cm3: 1 was taken. It holds 3 of its 6 numbers: "
       "the layer kept its own for the rest.",
       [] { return gTargetBlock->Material().GetDensity(); }, 1},
      {Taken::kLayerValue, "M1_Compound", "Defect", "0,150",
       "holds 150 as its number 2, which earlier versions took as 1 %: 1 was taken.",
       [] { return FirstLayer()->Material().GetDefect(); }, 1},
      {Taken::kLayerValue, "M1_BlockCalibration", "dE", "1,0,5,MeV",
       "holds 0 as its number 2, which earlier versions took as 1e-20: 1e-20 was taken.",
       [] { return FirstLayer()->GetCalibration(BLOCK_M::kEnergyLossCalibration).GivenSlope(); }, 1e-20},
      {Taken::kLayerValue, "target", "Target contents", "0,4,1,600",
       "holds 600 as its number 4, which earlier versions took as the element's Z: 4 was taken.",
       [] { return gTargetBlock->Material().GetComponentMass(0); }, 4},
      {Taken::kLayerValue, "target", "Target contents", "0,4,2000000,9",
       "holds 2000000 as its number 3, which earlier versions took as 1000000: 1000000 was taken.",
       [] { return gTargetBlock->Material().GetComponentAtoms(0); }, 1000000},
      {Taken::kModelFloor, "mechanism", "FusDiffuseness", "-0.5",
       "holds -0.5, which earlier versions took as 0: 0 was taken.", [] { return gOptions->FusionDiffuseness; }, 0},
      {Taken::kModelFloor, "convolution", "SigmaConv", "5",
       "holds 5, which earlier versions took as 10: 10 was taken.",
       [] { return gFragmentationSettings.convolutionSigma; }, 10},
      {Taken::kModelFloor, "evaporation", "BreakupDiffuseness", "0",
       "holds 0, which earlier versions took as 0.001: 0.001 was taken.", [] { return gOptions->BreakupDiffuseness; },
       0.001},
      {Taken::kModelFloor, "evaporation", "BreakupTemperature050", "0",
       "holds 0, which earlier versions took as 0.01 MeV: 0.01 was taken.",
       [] { return gOptions->BreakupTemperature[0]; }, 0.01},
      {Taken::kModelFloor, "L1_SolenoidSettings", "MAconstant", "0.000000",
       "holds 0, which earlier versions took as 1e-10 T/A: 1e-10 was taken.",
       [] { return FirstSolenoid()->currentConstant; }, 1e-10},
      {Taken::kModelFloor, "L1_SolenoidSettings", "CoilLength", "0",
       "holds 0, which earlier versions took as 0.001 m: 0.001 was taken.", [] { return FirstSolenoid()->coilLength; },
       0.001},
      {Taken::kChoice, "mechanism", "EPAX Cross Section", "6",
       "holds 6, which earlier versions took as 2: 2 was taken.", [] { return gOptions->CrossSectionMethod; }, 2},
      {Taken::kChoice, "mechanism", "EPAX Cross Section", "9",
       "holds 9, which earlier versions took as 2: 2 was taken.", [] { return gOptions->CrossSectionMethod; }, 2},
      {Taken::kChoice, "mechanism", "MassMethod", "5",
       "holds 5, past its range (a whole number from 0 to 1): 1 was taken.",
       [] { return gMassModel->GetMassMethod(); }, 1},
      // The earlier reader took 1 of "1e1" and of "1.5", 64 of "64 points", 12
      // of "12,5", an intensity of 0 for a unit it did not know and what the C
      // library makes of "nan"; what the text says is something else or nothing.
      {Taken::kNone, "options", "NP simple", "1e1", nullptr, {}, 0},
      {Taken::kNone, "options", "NP simple", "1.5", nullptr, {}, 0},
      {Taken::kNone, "options", "NP simple", "64 points", nullptr, {}, 0},
      {Taken::kNone, "N1_WienSettings", "E_F", "12,5", nullptr, {}, 0},
      {Taken::kNone, "settings", "Intensity", "7 mA", nullptr, {}, 0},
      {Taken::kNone, "settings", "Energy", "nan", nullptr, {}, 0},
      // The inclination sets the bend every rate goes through; a count below 2
      // and a negative density have no meaning; no earlier version stored an
      // end past a half turn.
      {Taken::kNone, "C1_D6_Settings", "InclinationAngle", "120", nullptr, {}, 0},
      {Taken::kNone, "C1_D6_Settings", "MaxAngle", "181", nullptr, {}, 0},
      {Taken::kNone, "options", "NP simple", "1", nullptr, {}, 0},
      {Taken::kNone, "target", "Target thickness", "2,250,-1,0,0,0", nullptr, {}, 0},
      // No writer wrote these and no rule gives them a meaning: a method
      // below 0, a coefficient of Leon's distribution outside its range.
      {Taken::kNone, "mechanism", "EPAX Cross Section", "-1", nullptr, {}, 0},
      {Taken::kNone, "mechanism", "gZt Correction", "0.05", nullptr, {}, 0},
      {Taken::kNone, "mechanism", "PowerCoefLeon", "20", nullptr, {}, 0},
  };
  return forms;
}

class OldFormTest : public DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    while (gLastBlock != gStripperBlock) delete gLastBlock;
    for (int kind : {kMaterialBlock, kWienBlock, kCompDipBlock, kRFseparBlock, kRFbuncherBlock, kSolenoidBlock})
      CreateBlock(kind, nullptr, nullptr);
    const std::vector<std::string> lines = testing::SplitLines(FormatExperimentText("experiment.zpp", false));
    for (const char* version : {kCurrentVersion, kEarlierVersion}) {
      versions_.push_back(lines);
      versions_.back()[0] = version;
    }
  }

  // Reads each form of the kind under each version line.
  void ReadForms(Taken taken) {
    for (const OldForm& form : OldForms()) {
      if (form.taken != taken) continue;
      const std::string key = Format("\"%s\" in [%s]", form.key, form.section);
      for (const std::vector<std::string>& lines : versions_) {
        SCOPED_TRACE(lines[0] + ": " + form.key + " = " + form.value);
        std::size_t at = 0;
        const Read read = ReadTelling(WithValue(lines, form.section, form.key, form.value, at));
        ASSERT_NE(at, std::string::npos);
        if (taken == Taken::kNone) {
          ASSERT_EQ(read.result.code, -1);
          EXPECT_TRUE(read.result.error.starts_with(Format("line %zu: ", at + 1))) << read.result.error;
          EXPECT_NE(read.result.error.find(key), std::string::npos) << read.result.error;
          EXPECT_NE(read.result.error.find(Format("The line holds \"%s\".", form.value)), std::string::npos)
              << read.result.error;
          continue;
        }
        ASSERT_EQ(read.result.code, 1) << read.result.error;
        EXPECT_NE(read.told.find(Format("line %zu: the value of %s %s", at + 1, key.c_str(), form.told)),
                  std::string::npos)
            << read.told;
        EXPECT_EQ(form.read(), form.expected);
        // What was taken is written as the reader takes it.
        EXPECT_EQ(WrittenNumberOutOfRange(BuildMainKeyTable(MainTableMode::kAll)), std::nullopt);
        for (BLOCK* b = gStripperBlock->Next(); b; b = b->Next())
          EXPECT_EQ(WrittenNumberOutOfRange(BuildBlockKeyTable(b, nullptr, true)), std::nullopt) << b->Letter();
      }
    }
  }

  std::vector<std::vector<std::string>> versions_;
};

TEST_F(OldFormTest, PastTheRangeTheProgramTakesOpenAtItsEnd) { ReadForms(Taken::kRangeEnd); }

TEST_F(OldFormTest, FieldsAndGapsBelowTheLeastOpenAtTheFloorEarlierVersionsTook) { ReadForms(Taken::kFieldFloor); }

TEST_F(OldFormTest, LayerValuesEarlierVersionsReplacedOpenWithTheirReplacement) { ReadForms(Taken::kLayerValue); }

TEST_F(OldFormTest, ValuesAModelOrItsDialogRaisesOpenAtTheLeastItTakes) { ReadForms(Taken::kModelFloor); }

TEST_F(OldFormTest, ChoicesPastTheLastOpenAsTheReaderTookThem) { ReadForms(Taken::kChoice); }

TEST_F(OldFormTest, FormsWithoutAClearMeaningStayRefused) { ReadForms(Taken::kNone); }

}  // namespace
}  // namespace zefa
