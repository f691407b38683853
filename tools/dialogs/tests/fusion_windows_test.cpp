// The fusion-residue calculator and the fusion information window.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <memory>

#include "beamline/tests/line_fixture.h"
#include "deexcitation/fusion_target_table.h"
#include "foundation/charge_state_setting.h"
#include "foundation/projectile.h"
#include "foundation/text_format.h"
#include "platform/ui/cell_numbers.h"
#include "reactions/fusion_compound.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"
#include "testing/gui_harness.h"
#include "testing/recording_main_window.h"
#include "tools/dialogs/fusion_information_dialog.h"
#include "tools/dialogs/fusion_residue_calculator_dialog.h"

namespace zefa::ui {
namespace {

using testing::LineTest;
using testing_support::ClickControl;
using testing_support::FindById;
using testing_support::TypeInto;

// 48Ca at 5 MeV/u on 2.5 micron of lead tilted by 30 degrees, an empty
// stripper; the setting fragment is 254No.
class FusionWindowsTest : public LineTest {
 protected:
  // The target is set before the compound nucleus is built from the beam and the target material.
  // The globals then point at members of this fixture, so they are valid only until TearDown
  // clears them.
  void SetUp() override {
    LineTest::SetUp();
    SetLead(2.5);
    gStripperBlock->Material().SetThickness(0, kMicron);
    gProjectile = &beam_;
    compound_ = std::make_unique<C_fusion_compound>(beam_, gTargetBlock->Material());
    gFusionCompound = compound_.get();
    gSettingNucleus = &fragment_;
    gMainWindowTarget = &mainWindow_;
    // The options object is shared between tests, so the previous value is kept and put back in
    // TearDown. Zero selects fusion without compound formation, which the information window test
    // relies on.
    savedPcn_ = gOptions->PCN;
    gOptions->PCN = 0;
  }
  // The global pointers are cleared before the members they refer to are destroyed.
  void TearDown() override {
    gOptions->PCN = savedPcn_;
    gMainWindowTarget = nullptr;
    gSettingNucleus = nullptr;
    gFusionCompound = nullptr;
    gProjectile = nullptr;
    gFusionTargetTable = {};
    LineTest::TearDown();
  }
  static void SetLead(double microns) {
    Compound& lead = gTargetBlock->Material();
    // Assigning a new Compound replaces the whole material, so the isotope mass 208 and the 30
    // degree tilt have to be set again on every call.
    lead = Compound(82, microns, kMicron);
    lead.SetComponentMass(0, 208);
    lead.SetAngle(30);
  }
  Cproj beam_{20, 28, 20, 5.0, 1.0, 0};
  Creglage fragment_{102, 152};
  // Declared after beam_, so it is destroyed before the beam it was built from.
  std::unique_ptr<C_fusion_compound> compound_;
  testing_support::RecordingMainWindow mainWindow_;
  int savedPcn_ = 0;
};

TEST_F(FusionWindowsTest, CalculatorConvertsTheTypedFormAndChangesNoSetting) {
  const Compound& lead = gTargetBlock->Material();
  // Read before the dialog opens, to be compared after it has closed.
  const double thickness = lead.GetThickness(lead.GetUnit());
  {
    TFusionCalcDlg dialog(nullptr);
    dialog.show();
    EXPECT_EQ(dialog.Text(kFusionFirstFormEdit), "5");
    const FusionResidueResult r = ComputeFusionResidue(5);
    // The form edits have consecutive ids, and a form's number is both its offset from the first
    // edit and its index in r.forms.
    EXPECT_EQ(dialog.Text(kFusionFirstFormEdit + kResidueFormCmEnergy), Format("%.2f", r.forms[2]));
    EXPECT_EQ(dialog.Text(kFusionCrossSectionText), Format("%.1f", r.crossSection));
    testing_support::SaveRenderings(dialog, "fusion_residue_calculator");

    TypeInto(dialog, kFusionFirstFormEdit, "6");
    EXPECT_EQ(dialog.BeamEnergy(), 6);
    // Taken at 6 MeV/u, so the comparison after the switch would notice a recalculation from
    // another form.
    const std::string excitation = dialog.Text(kFusionFirstFormEdit + kResidueFormExcitation);
    // Selecting a form only moves the editable field: the chosen edit becomes writable and the
    // former one read-only.
    ClickControl(dialog, kFusionFirstFormRadio + kResidueFormResidueEnergy);
    EXPECT_EQ(dialog.SelectedForm(), kResidueFormResidueEnergy);
    EXPECT_EQ(dialog.Text(kFusionFirstFormEdit + kResidueFormExcitation), excitation) << "switching recomputes nothing";
    EXPECT_FALSE(testing_support::FindControl<QLineEdit>(dialog, kFusionFirstFormEdit + kResidueFormResidueEnergy)
                     ->isReadOnly());
    EXPECT_TRUE(testing_support::FindControl<QLineEdit>(dialog, kFusionFirstFormEdit)->isReadOnly());

    ClickControl(dialog, kFusionFirstFormRadio);
    TypeInto(dialog, kFusionFirstFormEdit, "0");  // refused: nothing follows from it
    EXPECT_EQ(dialog.Text(kFusionFirstFormEdit + kResidueFormBeamEnergy), "-");
    EXPECT_EQ(dialog.Text(kFusionCrossSectionText), "-");
    dialog.reject();
  }
  // 6 and 0 were typed above, yet the beam keeps its 5 MeV/u: the calculator works on its own copy
  // of the numbers.
  EXPECT_EQ(beam_.GetEnergy(), 5.0);
  EXPECT_EQ(lead.GetThickness(lead.GetUnit()), thickness);
  EXPECT_EQ(lead.GetAngle(), 30);
}

TEST_F(FusionWindowsTest, InformationWindowShowsTheRowsAcrossTheTarget) {
  // An empty handler is enough, because the recording window keeps the command number that is
  // checked after the button click.
  mainWindow_.OnCommand(kCmPlotExcitationFunction, [] {});
  TFusionInfDlg window(nullptr);
  window.show();
  // Opening the window fills this table. Entry 0 is the target entrance and entry 2 the exit.
  const FusionTargetPoint& entrance = gFusionTargetTable[0];
  EXPECT_EQ(window.Text(9460), Format("%.2f", entrance.BeamEnergy));
  EXPECT_EQ(window.Text(9490), Format("%.3g", entrance.CaptureCS)) << "without compound formation fusion is capture";
  // These two controls belong to compound formation and stay hidden while PCN is 0; with PCN at 1
  // the first is expected to show.
  EXPECT_FALSE(FindById(window, 9321)->isVisible());
  EXPECT_FALSE(FindById(window, 9325)->isVisible());
  for (int i = 0; i < 3; ++i) {
    // Each quantity has three consecutive ids, one per point in the target, so 18230 + i goes with
    // table entry i.
    EXPECT_EQ(window.Text(18230 + i), TidyNumber("%.3g", gFusionTargetTable[i].FirstChanceFissionCS)) << i;
    EXPECT_EQ(window.Text(18235 + i), TidyNumber("%.3g", gFusionTargetTable[i].BreakupCS)) << i;
  }
  // Guards against the comparisons above passing on a table of zeros.
  EXPECT_GT(gFusionTargetTable[0].FirstChanceFissionCS + gFusionTargetTable[0].EvaporationCS, 0)
      << "the de-excitation step ran";
  EXPECT_EQ(window.Text(9497), Format("%.2f", gFusionTargetTable[2].ResidueCharge));
  testing_support::SaveRenderings(window, "fusion_information");
  ClickControl(window, kFusionInfoPlotButton);
  EXPECT_EQ(mainWindow_.commands, std::vector<int>{kCmPlotExcitationFunction});
  window.reject();

  SetLead(2000);  // stops the beam
  gOptions->PCN = 1;
  TFusionInfDlg thick(nullptr);
  thick.show();
  // Two ids after the entrance energy at 9460 comes the exit energy, zero because the beam no
  // longer leaves the target.
  EXPECT_EQ(thick.Text(9462), "0.00");
  EXPECT_TRUE(FindById(thick, 9321)->isVisible());
  EXPECT_EQ(thick.Text(9332), "Compound formation CS [mb]");
}

}  // namespace
}  // namespace zefa::ui
