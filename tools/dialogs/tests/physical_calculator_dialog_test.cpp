#include "tools/dialogs/physical_calculator_dialog.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <algorithm>
#include <QTreeWidget>

#include "beamline/dipole_block.h"
#include "beamline/tests/line_fixture.h"
#include "foundation/charge_state_setting.h"
#include "settings/global_objects.h"
#include "testing/gui_harness.h"
#include "testing/recording_main_window.h"
#include "testing/scripted_user.h"
#include "tools/dialogs/tests/printed_dialog.h"

namespace zefa::ui {
namespace {

using testing_support::FindById;
using testing_support::TypeInto;

// 12C on a line of target, stripper, a dipole at 3.2 Tm and two silicon layers.
class PhysicalCalculatorDialogTest : public LineTest {
 protected:
  void SetUp() override {
    LineTest::SetUp();
    auto* dipole = static_cast<BLOCK_D*>(Add(kDipoleBlock));
    dipole->SetField(3.2);
    for (double microns : {300.0, 500.0})
      static_cast<BLOCK_Compound*>(Add(kMaterialBlock))->Material() = Compound(14, microns, kMicron);
    gSettingNucleus = &setting_;
    gPhysCalcMaterial = &rangeMaterial_;
    gLastCalculatorBrho = 0;
    gMainWindowTarget = &mainWindow_;
  }
  void TearDown() override {
    gMainWindowTarget = nullptr;
    gPhysCalcMaterial = nullptr;
    gSettingNucleus = nullptr;
    gLastCalculatorBrho = 0;
    LineTest::TearDown();
  }
  Creglage setting_{6, 6};
  Compound rangeMaterial_{14, 100, kMicron};
  testing_support::RecordingMainWindow mainWindow_;
  testing_support::ScriptedUser user_;
};

TEST_F(PhysicalCalculatorDialogTest, OpensOnTheFirstFieldAndKeepsBrhoAndRangeMaterialAfterQuit) {
  {
    TPhysCalculDlg dialog;
    dialog.show();
    EXPECT_EQ(dialog.Text(kPhysInputEdits[kInputBrho]), "3.2000");
    EXPECT_EQ(dialog.InputMode(), kInputBrho);
    EXPECT_NEAR(dialog.Calculator().Values().brho, 3.2, 1e-9);
    EXPECT_EQ(dialog.Text(kPhysInputEdits[kInputEnergy]), dialog.Calculator().InputText(kInputEnergy));
    EXPECT_FALSE(FindById(dialog, kIdOk)->isVisible());
    EXPECT_FALSE(FindById(dialog, kPhysAfterList)->isVisible());
    auto* list = testing_support::FindControl<QTreeWidget>(dialog, kPhysBlockList);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->topLevelItemCount(), 2);
    const PhysicalCalculator& calc = dialog.Calculator();
    const std::vector<EndStackRow> rows = EndStackRows(calc.Ion(), calc.Energy(), FindEndStack());
    for (int row = 0; row < 2; ++row)
      EXPECT_EQ(list->topLevelItem(row)->text(2).toStdString(), rows[row].texts[0]) << row;
    EXPECT_EQ(dialog.Text(9704), Compound(14, 300, kMicron).GetText(1)) << "the first layer is the into-material";
    testing_support::SaveRenderings(dialog, "/tmp/zefa-renders/c7", "physical_calculator");
    TypeInto(dialog, kPhysInputEdits[kInputBrho], "2.5");
    FindById(dialog, kIdCancel)->setFocus();
    dialog.reject();
  }
  EXPECT_NEAR(gLastCalculatorBrho, 2.5, 1e-12);  // the Brho of the energy typed 2.5 gives
  EXPECT_TRUE(mainWindow_.commands.empty()) << "no block was edited";
  TPhysCalculDlg again;
  again.show();
  EXPECT_EQ(again.Text(kPhysInputEdits[kInputBrho]), "2.5000");
}

TEST_F(PhysicalCalculatorDialogTest, TypedInputsFollowTheRules) {
  TPhysCalculDlg dialog;
  dialog.show();
  testing_support::ClickControl(dialog, kPhysFirstInputRadio + kInputBeta);
  ASSERT_EQ(dialog.InputMode(), kInputBeta);
  testing_support::FindControl<QLineEdit>(dialog, kPhysInputEdits[kInputBeta])->setText("1.2");  // pasted
  EXPECT_EQ(dialog.Text(kPhysInputEdits[kInputBeta]), "0.10");
  EXPECT_NEAR(dialog.Calculator().Values().beta, 0.1, 1e-12);

  testing_support::ClickControl(dialog, kPhysFirstInputRadio + kInputEnergy);
  TypeInto(dialog, kPhysInputEdits[kInputEnergy], "0");
  for (int id : {kPhysInputEdits[kInputBrho], kPhysEnergyLossValue})
    EXPECT_EQ(dialog.Text(id), "") << "an energy below the lowest leaves no stale value in " << id;
  TypeInto(dialog, kPhysInputEdits[kInputEnergy], "100");
  EXPECT_NE(dialog.Text(kPhysInputEdits[kInputBrho]), "");
  EXPECT_EQ(dialog.Text(kPhysRangeMassLabel), "mg/cm2");
}

TEST_F(PhysicalCalculatorDialogTest, PrintsTheWindowAsShown) {
  TPhysCalculDlg dialog;
  dialog.show();
  ASSERT_TRUE(FindById(dialog, kPhysPrintButton)->isEnabled());
  const PrintedDialog printed = PrintThroughButton(dialog, kPhysPrintButton, "physical_calculator_printout");
  EXPECT_EQ(printed.pdf.substr(0, 5), "%PDF-");
  EXPECT_GT(printed.pdf.size(), 2000u);
  EXPECT_TRUE(user_.Channel().Messages().empty());
  const auto* list = testing_support::FindControl<QTreeWidget>(dialog, kPhysBlockList);
  const std::string shown[] = {dialog.Text(kPhysInputEdits[kInputBrho]), dialog.Text(kPhysInputEdits[kInputEnergy]),
                               dialog.Text(kPhysEnergyLossValue), "Brho", "Z \\ Thickness", "Range and Energy Loss to",
                               list->topLevelItem(1)->text(2).toStdString()};
  for (const std::string& text : shown)
    EXPECT_NE(std::find(printed.texts.begin(), printed.texts.end(), text), printed.texts.end()) << text;
}

}  // namespace
}  // namespace zefa::ui
