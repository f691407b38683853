#pragma once
// The program-wide objects an experiment document binds, created as start-up
// creates them, and helpers to compare documents.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <tuple>
#include <utility>
#include <sstream>
#include <string>
#include <vector>

#include "beamline/beam_line.h"
#include "beamline/block_kind.h"
#include "beamline/calc_block.h"
#include "beamline/degrader_profile.h"
#include "beamline/matter_blocks.h"
#include "beamline/wedge_block.h"
#include "foundation/calculated_fragment.h"
#include "foundation/charge_state_setting.h"
#include "foundation/mass_model.h"
#include "foundation/mechanisms.h"
#include "foundation/projectile.h"
#include "foundation/text_format.h"
#include "beamline/beam.h"
#include "deexcitation/af_fissile_region.h"
#include "deexcitation/fission_barrier.h"
#include "deexcitation/prefragment_excitation.h"
#include "matter/charge_state_settings.h"
#include "reactions/fragmentation_parametrisations.h"
#include "reactions/fragmentation_settings.h"
#include "reactions/secondary_reaction_filter.h"
#include "settings/secondary_reaction_switch.h"
#include "engine/result_registry.h"
#include "montecarlo/monte_carlo_choices.h"
#include "montecarlo/monte_carlo_gate.h"
#include "documents/document_model.h"
#include "settings/evaporation_settings.h"
#include "documents/block_key_table.h"
#include "documents/main_key_table.h"
#include "settings/plot_options.h"
#include "settings/program_paths.h"
#include "settings/scheme_options.h"
#include "settings/secondary_target_options.h"
#include "tools/fitting/fit_settings.h"
#include "tools/nucleardata/gamma_detection.h"
#include "documents/experiment_reader.h"
#include "documents/experiment_writer.h"
#include "platform/system/user_channel.h"
#include "settings/global_objects.h"
#include "settings/point_count.h"
#include "settings/program_options.h"
#include "documents/startup_stages.h"
#include "settings/switch_label.h"
#include "testing/temp_folder.h"

namespace zefa::testing {

// The keys of the reading tables of the experiment, by section name and key text.
class KeyIndex {
 public:
  KeyIndex() {
    tables_.push_back(BuildMainKeyTable(MainTableMode::kAll));
    for (BLOCK* b = gStripperBlock->Next(); b; b = b->Next()) tables_.push_back(BuildBlockKeyTable(b, nullptr, false));
    for (KeyTable& table : tables_)
      for (ConfigSection& section : table) sections_[section.name] = &section;
  }
  const ConfigKey* Find(const std::string& section, const std::string& key) const {
    const auto found = sections_.find(section);
    return found == sections_.end() ? nullptr : FindLineKey(*found->second, key);
  }

 private:
  std::vector<KeyTable> tables_;
  std::map<std::string, const ConfigSection*> sections_;
};

// Reads the value through the key and makes its change; false when the key refuses it.
inline bool ApplyKeyValue(const ConfigKey& key, std::string_view value) {
  KeyValueRead read = ReadKeyValue(key, value);
  if (read.change) read.change();
  return !read.fault;
}

// Reads the text as the document (as a configuration when `configOnly`) with the user's messages
// recorded: the result and the messages' texts, joined.
inline std::pair<DocumentReadResult, std::string> ReadExperimentTextTelling(const std::string& text,
                                                                            bool configOnly = false) {
  auto channel = std::make_unique<RecordingUserChannel>();
  RecordingUserChannel* messages = channel.get();
  std::unique_ptr<UserChannel> previous = InstallUserChannel(std::move(channel));
  DocumentReadResult result = ReadExperimentText(text, configOnly);
  std::string told;
  for (const RecordingUserChannel::Message& message : messages->Messages()) told += message.text;
  InstallUserChannel(std::move(previous));
  return {std::move(result), told};
}

// A curved degrader profile file of 16 steps whose height grows by `slope` mm a step.
inline std::string SixteenStepProfileText(double slope = 0.1) {
  std::string text = "; Version 1.0\n;\n; b\n; c\n; N  left  width  Hmax  thick\n; 16 5 10 0 100\n; \n";
  text += ";========================== curved degrader ===============================\n";
  for (int i = 0; i <= 16; ++i) text += Format("%d\t%.4f\t1\t%.4f\t%.5g\n", i, -5 + 10.0 * i / 16, slope * i, 0.02 * i);
  return text;
}

// Gives the line's first wedge a curved profile of SixteenStepProfileText() kept
// inside the document; null when there is no wedge or the profile does not load.
inline BLOCK_Wedge* FirstWedgeWithProfileInside() {
  TempFolder folder;
  auto profile = std::make_unique<CurvedProfile>();
  auto* wedge = static_cast<BLOCK_Wedge*>(FindBlockOfKind(kWedgeBlock, 1));
  if (!wedge || profile->Load(folder.Write("profile.txt", SixteenStepProfileText())) != 1) return nullptr;
  wedge->SetShape(kCurvedShape);
  wedge->SetProfileInternal(1);
  wedge->SetProfileFileName("profile.txt");
  wedge->SetCurvedProfile(std::move(profile));
  return wedge;
}

// A registry of results kept in a vector.
class VectorResults : public DocumentResults {
 public:
  void Sort() override {}
  int Count() const override { return static_cast<int>(results.size()); }
  const Ccalc& At(int i) const override { return *results[i]; }
  void Clear() override {
    results.clear();
    gResultRateSum = 0;
  }
  bool Add(std::unique_ptr<Ccalc> result) override {
    if (Count() >= kMaxResults) return false;
    results.push_back(std::move(result));
    return true;
  }
  std::vector<std::unique_ptr<Ccalc>> results;
};

// Copies of the program-wide values documents bind that start-up does not
// recreate; restored after each test.
template <class... T>
class SavedValues {
 public:
  explicit SavedValues(T&... values) : references_(values...), copies_(values...) {}
  ~SavedValues() { references_ = copies_; }

 private:
  std::tuple<T&...> references_;
  std::tuple<T...> copies_;
};

class DocumentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedOptions_ = gOptions;
    savedCalcBlock_ = gCalcBlock;
    gOptions = nullptr;
    gCalcBlock = nullptr;
    CreateGlobalObjects();
    gMassModel = new s_mass(0, 0, 2);
    gProjectile = new Cproj(20, 28, 20, 140, 1, 1);
    gSettingNucleus = new Creglage(16, 26);
    CreateSwitchLabels();
    SetMainMechanismActive();
    gInitStage = 1;
    gDocumentModel.results = &results_;
  }
  void TearDown() override {
    gDocumentModel = DocumentModel();
    gChargeStateSwitch.reset();
    gFitFileSwitch.reset();
    gAcquisitionSwitch.reset();
    for (std::unique_ptr<o_gate>& gate : gMCGates) gate.reset();
    delete gMassModel;
    gMassModel = nullptr;
    delete gProjectile;
    gProjectile = nullptr;
    delete gSettingNucleus;
    gSettingNucleus = nullptr;
    FreeGlobalObjects();
    gSimplePointCount = 64;
    gChargeStatePointCount = 32;
    gDefaultBinCount = 64;
    gInitStage = 0;
    gOptions = savedOptions_;
    gCalcBlock = savedCalcBlock_;
  }

  // One block of every kind after the stripper, in kind order.
  static void BuildEveryKindLine() {
    while (gLastBlock != gStripperBlock) delete gLastBlock;
    for (int kind = kWedgeBlock; kind < kBlockKindCount; ++kind) CreateBlock(kind, nullptr, nullptr);
  }

  // The letters of the blocks after the stripper.
  static std::string LineBehindStripper() {
    std::string letters;
    for (BLOCK* b = gStripperBlock->Next(); b; b = b->Next()) letters += b->Letter();
    return letters;
  }

  // The lines of a written document, without its date and time.
  static std::vector<std::string> LinesOf(const std::string& document) {
    std::vector<std::string> lines;
    std::istringstream in(document);
    for (std::string line; std::getline(in, line);)
      if (line.find(" Date = ") == std::string::npos && line.find(" Time = ") == std::string::npos)
        lines.push_back(line);
    return lines;
  }

  // The lines of the document as written now.
  static std::vector<std::string> DocumentLines(bool configOnly) {
    return LinesOf(FormatExperimentText("experiment.zpp", configOnly));
  }

  // Line by line, naming the section of a line that differs.
  static void ExpectSameLines(const std::vector<std::string>& actual, const std::vector<std::string>& expected) {
    std::string section;
    for (std::size_t i = 0; i < std::min(actual.size(), expected.size()); ++i) {
      if (expected[i].starts_with('[')) section = expected[i];
      EXPECT_EQ(actual[i], expected[i]) << section;
    }
    EXPECT_EQ(actual.size(), expected.size());
  }

  VectorResults results_;

 private:
  SavedValues<FragmentationSettings, EpaxUserCoefficients, FireballSettings, PrefragmentSettings,
              ExcitationModelOptions, EvaporationSettings, ChannelSwitches, LeonCoefficients, double, double,
              ChargeStateSuppression, double, double, int, int, SecondaryReactionFilter, SecondaryReactionFilter,
              s_GammaDetector, SecondaryTargetOptions, LevmarSettings, SchemeOptions, double, int, DocumentTexts,
              int, std::string, uint32_t, int>
      saved_{gFragmentationSettings, gEpaxUserCoefficients, gFireballSettings, gPrefragmentSettings,
             gExcitationModelOptions, gEvaporationSettings, gEvaporationChannels, gLeonCoefficients,
             gStragglingCoefficientK1, gStragglingCoefficientK2, gChargeStateSuppression, gNdeltaOddEven,
             gZdeltaOddEven, gSecondaryReactionPoints, gUseSecondaryReactions, gFissionFilter, gFragmentFilter,
             gGammaDetection, gSecondaryTargetOptions, gLevmarSettings, gSchemeOptions, gTimeOffset,
             gWedgePointCount, gDocumentTexts, gDifferentialCrossSectionCount, gDocumentComment,
             gActiveMechanisms, gMCIsotopeSource};
  ProgramOptions* savedOptions_ = nullptr;
  CalcBlock* savedCalcBlock_ = nullptr;
};

// With the abrasion-fission region, whose nuclei documents also hold.
class FissileRegionDocumentTest : public DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    gAfFissileRegion = new AF_FissileRegion();
  }
  void TearDown() override {
    delete gAfFissileRegion;
    gAfFissileRegion = nullptr;
    DocumentTest::TearDown();
  }
};

}  // namespace zefa::testing
