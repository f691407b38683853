#pragma once
// The installation's nuclide database beside the benchmark executable, open for
// the object's lifetime: its nuclide states read into the chart tables and its
// masses loaded into the mass model in force.

#include <string>

#include "foundation/chart_tables.h"
#include "foundation/mass_model.h"
#include "platform/dbase/dbase.h"
#include "settings/databases.h"
#include "settings/program_paths.h"
#include "testing/test_paths.h"

namespace zefa::bench {

class InstalledNuclides {
 public:
  InstalledNuclides() {
    const std::string folder = zefa::testing::ProgramDir() + "/";
    const std::string workDir = gWorkDir;
    gWorkDir = folder;
    loaded_ = ReadNuclideStateTable() == 1;
    gWorkDir = workDir;
    nuclides_.path = folder + "bin/zefa2016.dbf";
    if (!loaded_ || d_open(nuclides_) != 0) {
      loaded_ = false;
      return;
    }
    gNuclideDatabase = &nuclides_;
    gMassModel->LoadDatabaseMasses();
    gMassModel->Rebuild();
  }
  ~InstalledNuclides() {
    if (gNuclideDatabase != &nuclides_) return;
    gNuclideDatabase = nullptr;
    d_close(nuclides_);
  }
  InstalledNuclides(const InstalledNuclides&) = delete;
  InstalledNuclides& operator=(const InstalledNuclides&) = delete;

  bool Loaded() const { return loaded_; }

 private:
  DBF nuclides_;
  bool loaded_ = false;
};

}  // namespace zefa::bench
