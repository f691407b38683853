#pragma once
// A 1000-micron wedge followed by a block of no length (the last block for
// calculation) and a drift, on the matter-block dialog line; the point count
// and the degrader folder (a scratch folder) are put back afterwards.

#include <QComboBox>

#include "beamline/block_kind.h"
#include "beamline/wedge_block.h"
#include "editors/nucleus_target/profile_files.h"
#include "editors/nucleus_target/tests/matter_block_fixture.h"
#include "settings/point_count.h"
#include "settings/program_paths.h"
#include "testing/gui_harness.h"

namespace zefa::testing {

class WedgeProfileDialogTest : public MatterBlockDialogTest {
 protected:
  void SetUp() override {
    MatterBlockDialogTest::SetUp();
    wedge_ = static_cast<BLOCK_Wedge*>(Add(kWedgeBlock, "Wedge"));
    wedge_->SetThickness(1000, kMicron);
    last_ = Add(kMaterialBlock, "Last");
    wedge_->SetFrom(last_);
    savedPointCount_ = gWedgePointCount;
    savedDegrader_ = gDegraderFolder;
    gDegraderFolder = ScratchPath("");
    mainWindow_.onCommand = [](int id) { ui::RunChooseProfileFile(id); };
  }
  void TearDown() override {
    gWedgePointCount = savedPointCount_;
    gDegraderFolder = savedDegrader_;
    MatterBlockDialogTest::TearDown();
  }
  static void Choose(QWidget& dialog, int id, int index) {
    auto* combo = testing_support::FindControl<QComboBox>(dialog, id);
    combo->setCurrentIndex(index);
    emit combo->activated(index);
  }

  BLOCK_Wedge* wedge_ = nullptr;
  BLOCK* last_ = nullptr;
  int savedPointCount_ = 16;
  std::string savedDegrader_;
};

}  // namespace zefa::testing
