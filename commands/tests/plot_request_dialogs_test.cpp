// The plot-request dialogs on the program's default experiment: the range
// plot's material made 10.0 thick in the chosen unit, the material lists
// behind the stripper and from the target, the debug plot's abscissa under
// fragmentation and fission, and their renderings.

#include "commands/plot_request_dialogs.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QRadioButton>

#include "app/tests/program_fixture.h"
#include "beamline/beam_line.h"
#include "beamline/block.h"
#include "beamline/matter_blocks.h"
#include "foundation/charge_state_setting.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"
#include "testing/gui_harness.h"

namespace zefa::ui {
namespace {

using testing::ProgramTest;

using testing_support::ClickControl;
using testing_support::FindControl;

// Checks dialogs that hand their answer back through references given to the constructor: the
// caller's material, block pointer or plot codes are read after OK. Some choices are also
// remembered in globals from one opening to the next, so SetUp zeroes these, and a test sets them
// itself when it wants a stale choice. The state of the beam line and the main mechanism are
// changed before a dialog is constructed, and its controls are then checked against them.
constexpr int kMicronRadio = 18405;
constexpr int kFissionAbscissaRadio = 18767;
constexpr int kPreviousClassRadio = 18772;
constexpr int kMaterialList = 509;

class PlotRequestDialogsTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    ASSERT_EQ(Start(), 0);
    gDebugPlotAbscissa = gDebugPlotD4Class = gRangeMaterialIndex = 0;
  }
  // Shows the dialog before measuring it, then requires at least the size its layout asks for;
  // anything smaller would cut off controls.
  static void ExpectUnclipped(Dialog& dialog, const char* name) {
    dialog.show();
    testing_support::SaveRenderings(dialog, name);
    EXPECT_GE(dialog.width(), dialog.minimumSizeHint().width()) << name;
    EXPECT_GE(dialog.height(), dialog.minimumSizeHint().height()) << name;
  }
};

TEST_F(PlotRequestDialogsTest, RangePlotMakesTheMaterialTenThickInTheChosenUnit) {
  struct Case {
    bool micron;
    int unit;
  } cases[] = {{false, kMgPerCm2}, {true, kMicron}};
  for (const Case& c : cases) {
    Celement nucleus(*gSettingNucleus);
    // A new copy for each case, so the second does not start from the 10.0 the first one left.
    Compound material(gTargetBlock->Material());
    // Starts well away from 10.0, so the final check can pass only if OK changed the thickness.
    material.SetThickness(123.0, kMgPerCm2);
    TURangePlotDlg dialog(&Window(), nucleus, material);
    dialog.show();
    if (c.micron) FindControl<QRadioButton>(dialog, kMicronRadio)->click();
    ClickControl(dialog, kIdOk);
    EXPECT_DOUBLE_EQ(material.GetThickness(c.unit), 10.0) << c.micron;
  }
}

TEST_F(PlotRequestDialogsTest, MaterialListsLowerTheRememberedIndexAndFallBackOnTheTarget) {
  BLOCK* chosen = nullptr;
  std::vector<BLOCK*> matter;
  for (BLOCK* b = gStripperBlock->NextEnabled(); b; b = b->NextEnabled())
    if (b->IsMatter()) matter.push_back(b);
  // Two blocks are needed for matter.size() - 2 to be a valid index once the last one is disabled.
  ASSERT_GE(matter.size(), 2u);
  // Remembers the last block and then disables it. With three matter blocks the index is 2, two
  // stay listed, and opening the dialog must lower it to 1, the block that OK then returns.
  gRangeMaterialIndex = static_cast<int>(matter.size()) - 1;
  matter.back()->SetEnabled(false);
  {
    TInputNumberDlg dialog(&Window(), chosen);
    dialog.show();
    EXPECT_EQ(gRangeMaterialIndex, static_cast<int>(matter.size()) - 2);
    ClickControl(dialog, kIdOk);
    EXPECT_EQ(chosen, matter[matter.size() - 2]);
  }
  // With no matter left behind the stripper the list is empty, and OK must still give a block: the
  // target.
  for (BLOCK* b : matter) b->SetEnabled(false);
  {
    TInputNumberDlg dialog(&Window(), chosen);
    dialog.show();
    EXPECT_EQ(FindControl<QComboBox>(dialog, kMaterialList)->count(), 0);
    ClickControl(dialog, kIdOk);
    EXPECT_EQ(chosen, static_cast<BLOCK*>(gTargetBlock));
  }
  TInputAfterMaterialDlg after(&Window(), chosen);
  after.show();
  EXPECT_EQ(after.windowTitle(), "Charge Distribution plot AFTER:");
  // The matter behind the stripper is still disabled here, yet this list has an entry, because it
  // begins with the target.
  EXPECT_EQ(FindControl<QComboBox>(after, kMaterialList)->itemText(0).toStdString(), gTargetBlock->GetLabel());
}

TEST_F(PlotRequestDialogsTest, DebugPlotOffersFissionModeOnlyForFissionMechanisms) {
  // Neither -1 is a choice, so the 0 found after the first OK was written by the dialog.
  int abscissa = -1, d4Class = -1;
  gOptions->MainMechanism = 0;
  // The remembered 6 matches the fission radio, 18767 being 18761 + 6. Under mechanism 0 that
  // radio is disabled, so the dialog has to open on 18761 and return 0.
  gDebugPlotAbscissa = 6;
  {
    TDebugPlotDlg dialog(&Window(), abscissa, d4Class);
    dialog.show();
    EXPECT_TRUE(FindControl<QRadioButton>(dialog, 18761)->isChecked());
    EXPECT_FALSE(FindControl<QRadioButton>(dialog, kFissionAbscissaRadio)->isEnabled());
    ClickControl(dialog, kIdOk);
    EXPECT_EQ(abscissa, 0);
  }
  gOptions->MainMechanism = 3;
  TDebugPlotDlg dialog(&Window(), abscissa, d4Class);
  dialog.show();
  ASSERT_TRUE(FindControl<QRadioButton>(dialog, kFissionAbscissaRadio)->isEnabled());
  FindControl<QRadioButton>(dialog, kFissionAbscissaRadio)->click();
  // Together with the fission abscissa this choice is refused: OK leaves the dialog open and
  // abscissa keeps the 0 from the first dialog.
  FindControl<QRadioButton>(dialog, kPreviousClassRadio)->click();
  ClickControl(dialog, kIdOk);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(abscissa, 0);
  gOptions->MainMechanism = 0;
}

TEST_F(PlotRequestDialogsTest, DialogsRenderUnclipped) {
  Celement nucleus(*gSettingNucleus);
  Compound material(gTargetBlock->Material());
  // Declared ahead of the dialogs that refer to them, so they are destroyed after those dialogs.
  int abscissa = 0, d4Class = 0;
  BLOCK* block = nullptr;
  TAngStrPlotDlg straggling(&Window(), nucleus, material);
  TURangePlotDlg range(&Window(), nucleus, material);
  TDebugPlotDlg debug(&Window(), abscissa, d4Class);
  TInputNumberDlg materials(&Window(), block);
  ExpectUnclipped(straggling, "angular_straggling_plot");
  ExpectUnclipped(range, "range_plot");
  ExpectUnclipped(debug, "debug_plot");
  ExpectUnclipped(materials, "material_choice");
}

}  // namespace
}  // namespace zefa::ui
