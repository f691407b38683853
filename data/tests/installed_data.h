/*
 * Gives tests a fixture that loads the installed data once per test suite into static members and
 * points the program's globals at them. The databases are opened before the tables and masses
 * built from them, and teardown clears the pointers before it frees what they point to. Tests of a
 * suite share the loaded state, including the current record of each database.
 */
#pragma once
// The program's data loaded as start-up loads them: the nuclide and isomer
// tables, the nuclide states, the evaluated masses and the ionization table.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/chart_tables.h"
#include "foundation/ionization.h"
#include "foundation/mass_model.h"
#include "foundation/nucleus.h"
#include "foundation/nuclide_database.h"
#include "settings/databases.h"
#include "settings/global_objects.h"
#include "settings/program_paths.h"
#include "settings/startup_paths.h"
#include "testing/test_paths.h"

namespace zefa::testing {

inline const std::string kProgramDir = testing::ProgramDir();

class InstalledData : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    gProgramDir = gWorkDir = kProgramDir + "/";
    gIonizationFile = "bin/ionization.csv";
    gMassTableFile = "AME2016.zme";
    nuclides_.path = kProgramDir + "/bin/zefa2016.dbf";
    isomers_.path = kProgramDir + "/bin/isomer.dbf";
    ASSERT_EQ(d_open(nuclides_), 0);
    ASSERT_EQ(d_open(isomers_), 0);
    // The readers below take no database argument, so the globals must be set before they run. The
    // chart tables must likewise exist before the states are read into them.
    gNuclideDatabase = &nuclides_;
    gIsomerDatabase = &isomers_;
    gInitStage = 2;
    AllocateChartTables();
    ASSERT_EQ(ReadNuclideStateTable(), 1);
    mass_ = std::make_unique<s_mass>(0, 0, 2);
    gMassModel = mass_.get();
    gMassModel->LoadDatabaseMasses();
    gMassModel->Rebuild();
    ionization_ = std::make_unique<s_ionization>();
    gIonization = ionization_.get();
  }
  static void TearDownTestSuite() {
    // Cleared before the owners are reset, so that no global points at a freed object.
    gIonization = nullptr;
    gMassModel = nullptr;
    ionization_.reset();
    mass_.reset();
    gNuclideDatabase = gIsomerDatabase = nullptr;
    d_close(nuclides_);
    d_close(isomers_);
    gInitStage = 0;
    FreePathTable();
  }

  // Takes A, while Celement takes N, and makes the ion fully stripped: (6, 14) becomes Z 6, N 8,
  // charge 6.
  static Celement Nucleus(int Z, int A) { return Celement(Z, A - Z, Z, true); }

  static inline DBF nuclides_;
  static inline DBF isomers_;
  static inline std::unique_ptr<s_mass> mass_;
  static inline std::unique_ptr<s_ionization> ionization_;
};

}  // namespace zefa::testing
