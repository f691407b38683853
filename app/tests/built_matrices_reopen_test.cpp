// An electrostatic dipole and an RF buncher inserted into the default line
// through the spectrometer dialog and then set through the program's own
// windows: after each step the line's figures (the blocks' matrices, the status
// line's dispersion and the rate of 42S) are those the document gives when it
// is saved through File > Save As and opened again through File > Open.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QTreeWidget>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/document_commands.h"
#include "app/frame.h"
#include "app/status_texts.h"
#include "app/tests/program_fixture.h"
#include "beamline/beam_line.h"
#include "beamline/block_kinds.h"
#include "beamline/electrostatic_dipole_block.h"
#include "beamline/rf_buncher_block.h"
#include "editors/blocks/block_dialog.h"
#include "editors/blocks/block_dialogs.h"
#include "editors/blocks/dipole_dialog.h"
#include "editors/blocks/electrostatic_dipole_dialog.h"
#include "editors/blocks/rf_block_dialog.h"
#include "editors/design_matrices/fast_optics_dialog.h"
#include "editors/design_matrices/spectrometer_dialog.h"
#include "engine/result_registry_keep.h"
#include "foundation/text_format.h"
#include "platform/ui/command_ids.h"
#include "platform/ui/dialog.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"
#include "testing/gui_harness.h"
#include "testing/registry_entries.h"

namespace zefa {
namespace {

using testing::ProgramTest;
using testing_support::ClickControl;
using testing_support::FindControl;
using testing_support::RegistryEntries;
using testing_support::TypeInto;

// Rows of the spectrometer dialog's list in the default line.
constexpr int kWienRow = 5;

// What the line shows and calculates.
struct LineFigures {
  std::vector<std::string> matrices;  // every element, block by block
  std::string status;                 // the status line's dispersion
  std::vector<std::string> rates;     // 42S from an empty registry

  bool operator==(const LineFigures&) const = default;
};

std::string MatrixText(const char* name, OPTICAL_MATRIX& m) {
  std::string text = name;
  for (int i = 0; i < kPhaseSpaceSize; ++i)
    for (int j = 0; j < kPhaseSpaceSize; ++j) text += Format(" %.12g", m(i, j));
  return text;
}

class BuiltMatricesReopen : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    ASSERT_EQ(Start(), 0);
    QApplication::processEvents();
  }
  void TearDown() override {
    for (QWidget* window : QApplication::topLevelWidgets())
      if (qobject_cast<ui::Dialog*>(window) && window->isVisible()) window->close();
    QApplication::processEvents();
    ProgramTest::TearDown();
  }

  void Run(int id) { App().Frame()->EvCommand(id); }
  static BLOCK* Find(int kind) {
    for (BLOCK* b = gFirstBlock; b != nullptr; b = b->Next())
      if (b->GetKind() == kind) return b;
    return nullptr;
  }
  void EditBlock(int kind, const std::function<void(ui::Dialog&)>& act) {
    BLOCK* block = Find(kind);
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(WithModal([&] { ui::RunBlockDialog(&Window(), *block); }, act));
  }

  LineFigures Figures() {
    LineFigures figures;
    auto* dipole = static_cast<BLOCK_ED*>(Find(kElecDipBlock));
    auto* buncher = static_cast<BLOCK_Buncher*>(Find(kRFbuncherBlock));
    if (dipole != nullptr) {
      figures.matrices.push_back(MatrixText("dipole", dipole->OwnMatrix()));
      figures.matrices.push_back(MatrixText("momentum", dipole->MomentumMatrix()));
    }
    if (buncher != nullptr) figures.matrices.push_back(MatrixText("buncher", buncher->OwnMatrix()));
    figures.status = CurrentDistributionInfoText();
    const RegistryKeep kept;
    *gSelectedNucleus = *gSettingNucleus;
    gSelectedNucleus->SetChargeStatesFromElectrons();
    Window().Calculations().CalculateAllMechanisms();
    figures.rates = RegistryEntries();
    return figures;
  }
  // The figures now, then those of the document saved and opened again.
  void ExpectSameAfterReopen(const char* step) {
    const LineFigures before = Figures();
    const std::string path = Home().Path() + "/line" + std::to_string(++saves_) + ".zpp";
    Dialogs().QueueFileName(path);
    Run(kCmDocumentSaveAs);
    Dialogs().QueueFileName(path);
    Run(kCmDocumentOpen);
    QApplication::processEvents();
    const LineFigures after = Figures();
    EXPECT_EQ(before.matrices, after.matrices) << step;
    EXPECT_EQ(before.status, after.status) << step;
    EXPECT_EQ(before.rates, after.rates) << step;
  }

  int saves_ = 0;
};

TEST_F(BuiltMatricesReopen, AnInsertedDeflectorAndBuncherAsTheirSettingsChange) {
  EXPECT_TRUE(WithModal([this] { Run(kCmSpectrometerDesign); },
                        [](ui::Dialog& dialog) {
                          auto* list = FindControl<QTreeWidget>(dialog, ui::kBlockList);
                          list->setCurrentItem(list->topLevelItem(kWienRow));
                          ClickControl(dialog, ui::kInsertAfter);
                          ClickControl(dialog, ui::kKindButtonFirst + kElecDipBlock);
                          ClickControl(dialog, ui::kKindButtonFirst + kRFbuncherBlock);
                        }));
  ASSERT_NE(Find(kElecDipBlock), nullptr);
  ASSERT_NE(Find(kRFbuncherBlock), nullptr);
  ExpectSameAfterReopen("inserted");

  EditBlock(kElecDipBlock, [](ui::Dialog&) {});
  ExpectSameAfterReopen("dialog's OK, nothing changed");

  ASSERT_TRUE(Window().Command(kCmTuneOnBeamAxis));
  ExpectSameAfterReopen("tuned");

  EditBlock(kElecDipBlock, [](ui::Dialog& dialog) {
    ClickControl(dialog, ui::kElementRadio);
    ClickControl(dialog, ui::kCylindricalRadio + 1);
    TypeInto(dialog, ui::kRadiusCell, "2.5");
    TypeInto(dialog, ui::kAngleCell, "30");
  });
  ExpectSameAfterReopen("geometry changed");

  EditBlock(kRFbuncherBlock, [](ui::Dialog& dialog) {
    TypeInto(dialog, ui::kBeforeCell, "0.3");
    TypeInto(dialog, ui::kMiddleCell, "0.05");
  });
  ExpectSameAfterReopen("buncher's lengths changed");

  // With charge states followed, one electron taken at the deflector in the
  // fast-editing table: its matrices follow the fragment's speed at that stage.
  App().SetStatusCheckBox(true);
  ASSERT_TRUE(Window().Command(kCmChargeStateBox));
  ASSERT_EQ(gOptions->ChargeStateMode, 1);
  auto* dipole = static_cast<BLOCK_ED*>(Find(kElecDipBlock));
  const std::string label = dipole->GetLabel();
  const std::string fullyStripped = MatrixText("dipole", dipole->OwnMatrix());
  EXPECT_TRUE(WithModal([this] { Run(kCmFastOpticsTable); },
                        [&label](ui::Dialog& dialog) {
                          auto* list = FindControl<QTreeWidget>(dialog, ui::kFastBlockList);
                          for (int row = 0; row < list->topLevelItemCount(); ++row)
                            if (list->topLevelItem(row)->text(1).toStdString() == label)
                              list->setCurrentItem(list->topLevelItem(row));
                          TypeInto(dialog, ui::kFastChargeCell, "1");
                        }));
  EXPECT_EQ(dipole->ChargeChange(), 1);
  EXPECT_NE(MatrixText("dipole", dipole->OwnMatrix()), fullyStripped);
  ExpectSameAfterReopen("charge change in the fast-editing table");
}

}  // namespace
}  // namespace zefa
