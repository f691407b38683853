/*
 * Gives tests of experiment documents a full set of the program's global objects and takes it down
 * again afterwards. SetUp puts aside the options and calculation block that exist, creates fresh
 * globals and points gDocumentModel at a result list owned by the fixture; TearDown undoes this
 * and restores the saved pointers. The static helpers reduce the beam line and the written
 * document to values that can be compared, and they need the globals SetUp made.
 */
#pragma once
// The program-wide objects an experiment document binds, created as start-up
// creates them, and helpers to compare documents.

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "beamline/beam_line.h"
#include "beamline/calc_block.h"
#include "beamline/matter_blocks.h"
#include "foundation/calculated_fragment.h"
#include "foundation/charge_state_setting.h"
#include "foundation/mass_model.h"
#include "foundation/projectile.h"
#include "settings/document_model.h"
#include "settings/experiment_writer.h"
#include "settings/global_objects.h"
#include "settings/point_count.h"
#include "settings/program_options.h"
#include "settings/startup_stages.h"
#include "settings/switch_label.h"

namespace zefa::testing {

// A registry of results kept in a vector.
class VectorResults : public DocumentResults {
 public:
  // Does nothing, so results stay in the order they were added.
  void Sort() override {}
  int Count() const override { return static_cast<int>(results.size()); }
  const Ccalc& At(int i) const override { return *results[i]; }
  // Takes ownership in either case: a result refused because the registry is full is destroyed
  // when the call ends.
  bool Add(std::unique_ptr<Ccalc> result) override {
    if (Count() >= kMaxRegisteredResults) return false;
    results.push_back(std::move(result));
    return true;
  }
  std::vector<std::unique_ptr<Ccalc>> results;
};

class DocumentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedOptions_ = gOptions;
    savedCalcBlock_ = gCalcBlock;
    // Cleared so that CreateGlobalObjects starts without the earlier objects; their pointers are
    // kept in the fixture until the end of TearDown.
    gOptions = nullptr;
    gCalcBlock = nullptr;
    CreateGlobalObjects();
    gMassModel = new s_mass(0, 0, 2);
    gProjectile = new Cproj(20, 28, 20, 140, 1, 1);
    gSettingNucleus = new Creglage(16, 26);
    CreateSwitchLabels();
    gInitStage = 1;
    gDocumentModel.results = &results_;
  }
  void TearDown() override {
    // Done first, because the model still points at results_, which belongs to this fixture and
    // ends with it.
    gDocumentModel = DocumentModel();
    gChargeStateSwitch.reset();
    gFitFileSwitch.reset();
    gAcquisitionSwitch.reset();
    delete gMassModel;
    gMassModel = nullptr;
    delete gProjectile;
    gProjectile = nullptr;
    delete gSettingNucleus;
    gSettingNucleus = nullptr;
    FreeGlobalObjects();
    // Plain globals are not freed with the objects, so a document read by one test could otherwise
    // leave its point counts to the next.
    gSimplePointCount = 64;
    gChargeStatePointCount = 32;
    gDefaultBinCount = 64;
    gInitStage = 0;
    // Must follow FreeGlobalObjects, so that the objects freed are those of the test and not the
    // saved ones.
    gOptions = savedOptions_;
    gCalcBlock = savedCalcBlock_;
  }

  // The letters of the blocks after the stripper.
  static std::string LineBehindStripper() {
    // Walks the linked blocks until Next() gives null, one letter each; gStripperBlock must exist,
    // and the stripper's own letter is not included.
    std::string letters;
    for (BLOCK* b = gStripperBlock->Next(); b; b = b->Next()) letters += b->Letter();
    return letters;
  }

  // The lines of the document as written now, without its date and time.
  static std::vector<std::string> DocumentLines(bool configOnly) {
    std::vector<std::string> lines;
    std::istringstream in(FormatExperimentText("experiment.zpp", configOnly));
    // Lines with the date or time are dropped because two writes of an unchanged document can
    // differ in them.
    for (std::string line; std::getline(in, line);)
      if (line.find(" Date = ") == std::string::npos && line.find(" Time = ") == std::string::npos)
        lines.push_back(line);
    return lines;
  }

  VectorResults results_;

 private:
  ProgramOptions* savedOptions_ = nullptr;
  CalcBlock* savedCalcBlock_ = nullptr;
};

}  // namespace zefa::testing
