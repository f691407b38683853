#pragma once
// A fresh folder that is program, work and options folder at once, with
// "default.zopt" as default options file, for starting the program up in tests;
// the test environment's paths, options record and calculation block are put
// aside meanwhile, and the point counts and the start-up stage reset afterwards.

#include <array>
#include <string>

#include "beamline/calc_block.h"
#include "settings/global_objects.h"
#include "settings/option_groups.h"
#include "settings/point_count.h"
#include "settings/program_options.h"
#include "settings/program_paths.h"
#include "testing/temp_folder.h"

namespace zefa::testing {

class StartupFolder {
 public:
  StartupFolder() {
    savedPaths_ = gPaths;
    savedOptions_ = gOptions;
    savedCalcBlock_ = gCalcBlock;
    gOptions = nullptr;
    gCalcBlock = nullptr;
    gProgramDir = gWorkDir = gOptionsFolder = folder_.Path() + "/";
    gDefaultOptionsFile = "default.zopt";
    gChangedOptionGroups = gChangedOptionGroups2 = 0;
  }
  ~StartupFolder() {
    gChangedOptionGroups = gChangedOptionGroups2 = 0;
    gSimplePointCount = 64;
    gChargeStatePointCount = 32;
    gDefaultBinCount = 64;
    gInitStage = 0;
    gPaths = savedPaths_;
    gOptions = savedOptions_;
    gCalcBlock = savedCalcBlock_;
  }
  StartupFolder(const StartupFolder&) = delete;
  StartupFolder& operator=(const StartupFolder&) = delete;

  const std::string& Path() const { return folder_.Path(); }

 private:
  testing::TempFolder folder_;
  std::array<std::string, kPathTableSize> savedPaths_;
  ProgramOptions* savedOptions_ = nullptr;
  CalcBlock* savedCalcBlock_ = nullptr;
};

}  // namespace zefa::testing
