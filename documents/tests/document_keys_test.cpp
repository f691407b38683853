// Every key of the main part and of the part of every block kind: the
// vocabulary in table order, and every plain number read back as written.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "beamline/drift_block.h"
#include "documents/block_key_table.h"
#include "documents/experiment_reader.h"
#include "documents/main_key_table.h"
#include "documents/tests/document_fixture.h"
#include "foundation/mechanisms.h"
#include "foundation/text_format.h"
#include "testing/test_paths.h"

namespace zefa {
namespace {

using testing::FissileRegionDocumentTest;

// The tables of the main part and of every block's part, built for the writer.
std::vector<KeyTable> WritingTables() {
  std::vector<KeyTable> tables{BuildMainKeyTable(MainTableMode::kAll)};
  for (BLOCK* b = gStripperBlock->Next(); b; b = b->Next()) tables.push_back(BuildBlockKeyTable(b, nullptr, true));
  return tables;
}

// "[section]" lines, each followed by the names of its keys, for the main
// part and for every block's part as the reader offers them.
std::string KeyVocabulary() {
  std::vector<KeyTable> tables{BuildMainKeyTable(MainTableMode::kAll)};
  for (BLOCK* b = gStripperBlock->Next(); b; b = b->Next()) tables.push_back(BuildBlockKeyTable(b, nullptr, false));
  std::string text;
  for (const KeyTable& table : tables)
    for (const ConfigSection& section : table) {
      text += "[" + section.name + "]\n";
      for (const ConfigKey& key : section.keys) text += key.name + "\n";
    }
  return text;
}

TEST_F(FissileRegionDocumentTest, EverySectionHoldsItsKeysInOrder) {
  BuildEveryKindLine();
  EXPECT_EQ(KeyVocabulary(), testing::ReadSourceFile("documents/tests/golden/document_keys.txt"));
}

// Keys bound to one number of the model that nothing derives from others.
bool IsPlainNumber(const ConfigKey& key) { return key.type == 1 || key.type == 2 || key.type == 17 || key.type == 24; }

// Section and key of every plain number, with its value text as written now.
std::map<std::string, std::string> PlainNumbers() {
  std::map<std::string, std::string> values;
  for (KeyTable& table : WritingTables())
    for (ConfigSection& section : table)
      for (ConfigKey& key : section.keys) {
        std::string units;
        const std::optional<std::string> text = IsPlainNumber(key) ? key.write(units) : std::nullopt;
        if (text) values["[" + section.name + "] " + key.name] = *text;
      }
  return values;
}

// Gives every plain number a value of its own, different from the one it has:
// the n-th key moves by `step` times a multiple that depends on n. Values the
// reader corrects on purpose take ones it keeps.
void GiveEveryPlainNumberANewValue(int step) {
  static const std::map<std::string, std::string> kKept = {
      {"Reaction", "2"},  // active in "CalcOther"
      {"CalcOther", Format("%u", (1u << kFusionFission) | (1u << kAbrasionFissionLow))},
      {"EPAX Cross Section", "4"},  // of 0 to 5
  };
  int n = 0;
  for (KeyTable& table : WritingTables())
    for (ConfigSection& section : table)
      for (ConfigKey& key : section.keys) {
        if (!IsPlainNumber(key)) continue;
        const int multiple = step * (1 + n++ % 5);
        if (const auto kept = kKept.find(key.name); kept != kKept.end() && step == 1) {
          testing::ApplyKeyValue(key, kept->second);
          continue;
        }
        std::string units;
        const std::string before = key.write(units).value_or("0");
        const double value = ValueToDouble(before);
        const double up = value + multiple * (key.type == 2 ? 0.25 : 1.0);
        // Half the value for a key of a narrow range (a probability between 0 and 1).
        for (const double next : {up, value - multiple, value == 0 ? 1.0 : 0.0, value / (1 + step)}) {
          testing::ApplyKeyValue(key, key.type == 2 ? Format("%.9g", next) : Format("%d", static_cast<int>(next)));
          if (key.write(units) != before) break;
        }
      }
}

TEST_F(FissileRegionDocumentTest, EveryPlainNumberReadsBackTheValueItWasSavedWith) {
  BuildEveryKindLine();
  // A beam-line drift with quadrupoles after it writes its drawing switches.
  auto* drift = static_cast<BLOCK_Drift*>(FindBlockOfKind(kDriftBlock, 1));
  drift->SetDriftType(kBeamlineDrift);
  drift->SetQuadrupoles(0, 1);
  const std::map<std::string, std::string> defaults = PlainNumbers();
  GiveEveryPlainNumberANewValue(1);
  const std::map<std::string, std::string> saved = PlainNumbers();
  const std::string document = FormatExperimentText("experiment.zpp", false);

  GiveEveryPlainNumberANewValue(2);
  const DocumentReadResult result = ReadExperimentText(document, false);
  ASSERT_EQ(result.code, 1) << result.error;

  // The reader switches the primary beam's scattering off and derives the
  // electrostatic dipole's rigidity from its field; the writer keeps the user
  // cross sections inside when their own file cannot be written.
  static const std::string kSetByTheReader[] = {"[options] Prim.beam scatter",
                                                "[E1_ElectricDipoleSettings] CorrespondErho",
                                                "[cs_file] AttachedInside"};
  const std::map<std::string, std::string> read = PlainNumbers();
  std::string unchanged, lost;
  for (const auto& [key, value] : saved) {
    if (std::find(std::begin(kSetByTheReader), std::end(kSetByTheReader), key) != std::end(kSetByTheReader)) continue;
    if (defaults.contains(key) && defaults.at(key) == value) unchanged += "\n  " + key + " = " + value;
    const auto back = read.find(key);
    const std::string text = back == read.end() ? "(no key)" : back->second;
    if (text != value) lost += "\n  " + key + ": saved " + value + ", read back " + text;
  }
  EXPECT_EQ(lost, "") << "keys that do not read back their value:";
  EXPECT_EQ(unchanged, "") << "keys that kept their default value:";
  EXPECT_EQ(read.size(), saved.size());
}

}  // namespace
}  // namespace zefa
