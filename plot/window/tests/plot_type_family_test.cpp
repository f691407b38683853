/*
 * Runs the same expectations over four related plot-type dialogs: transmission, convolution and
 * the two systematics ones. Factories hide their differing constructors, so a test can build each
 * from a PlotTypeChoice and a PlotRangeChoice. A test sets the remembered globals first, then
 * builds the dialog, creates it, presses controls and looks at both the choice objects and the
 * globals. The fixture restores the globals between tests but not between the dialogs of one loop,
 * so loops reset what an earlier dialog may have changed.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "beamline/calc_block.h"
#include "plot/chart_axes.h"
#include "plot/window/characteristic_plot_type_dialogs.h"
#include "plot/window/systematics_plot_type_dialogs.h"
#include "plot/window/tests/plot_type_dialog_fixture.h"
#include "testing/gui_harness.h"

namespace zefa::ui {
namespace {

using testing::PlotTypeDialogTest;
using FamilyMemberFactory = std::function<std::unique_ptr<TPlotCS2Dlg>(PlotTypeChoice&, PlotRangeChoice&)>;

// A label for failure messages together with the way to build the dialog.
struct FamilyMember {
  const char* name;
  FamilyMemberFactory make;
};

// The order matters to the tests below: they pick entries by index (0 transmission, 1 convolution,
// 2 and 3 systematics) and pair them with a parallel list of names.
std::vector<FamilyMember> NewFamilyMembers() {
  return {
      {"transmission",
       [](PlotTypeChoice& t, PlotRangeChoice& r) { return std::make_unique<TPlotCStransDlg>(nullptr, t, r); }},
      {"convolution",
       [](PlotTypeChoice& t, PlotRangeChoice& r) {
         return std::make_unique<TPlotCS_VelocityConvolution_Dlg>(nullptr, t, r);
       }},
      {"Q-g systematics",
       [](PlotTypeChoice& t, PlotRangeChoice& r) { return std::make_unique<TPlotCS2QgDlg>(nullptr, t, r); }},
      {"systematics",
       [](PlotTypeChoice& t, PlotRangeChoice& r) {
         // This constructor also takes a mechanism; it is fixed here so that the factory keeps the
         // common signature.
         return std::make_unique<TPlotCS_SystematicsDlg>(nullptr, t, r, kProjectileFragmentation);
       }},
  };
}

using PlotTypeFamilyTest = PlotTypeDialogTest;

TEST_F(PlotTypeFamilyTest, UnattendedRunAcceptsTheStartValuesAtOnce) {
  gUnattendedRun = 1;
  gLocalLineKind = kPlotIsobars, gLocalLineValue = 100, gLocalLineValue2 = 110;
  gLocalLineNeutronOddEven = 1;
  for (const FamilyMember& member : NewFamilyMembers()) {
    SCOPED_TRACE(member.name);
    PlotTypeChoice type;
    PlotRangeChoice range;
    // Set again for each member, since accepting the previous dialog may have written the global.
    gLocalLineKind = kPlotIsobars;
    auto dialog = member.make(type, range);
    // Execute has to return by itself here, as nothing presses a button.
    EXPECT_EQ(dialog->Execute(), kIdOk);
    EXPECT_EQ(type.type, kPlotIsobars);
    EXPECT_EQ(range.lower, 100);
    EXPECT_EQ(range.upper, 110);
    EXPECT_EQ(gLocalLineKind, kPlotIsobars);
  }
  EXPECT_EQ(gLocalLineNeutronOddEven, 1);
}

TEST_F(PlotTypeFamilyTest, CancelStoresNothingButADimensionClickStays) {
  gLocalLineValue = 10, gLocalLineValue2 = 20;
  for (const FamilyMember& member : NewFamilyMembers()) {
    SCOPED_TRACE(member.name);
    // The dimension click below is kept in spite of Cancel, so without this reset the next dialog
    // would start with 1 and the check after the click would prove nothing.
    gTwoDimensionalPlot = 0;
    PlotTypeChoice type;
    PlotRangeChoice range;
    auto dialog = member.make(type, range);
    dialog->Create();
    Press(*dialog, kPlotTypeRadio + kPlotIsotones);
    testing_support::TypeInto(*dialog, kUpperLimitEdit, "30");
    Press(*dialog, kParityRadio + 2);
    Press(*dialog, kNeutronOddEvenBox);
    // isVisibleTo tells whether the radio would show together with the dialog, even if the dialog
    // itself is not on screen. The systematics dialog hides this control, hence the condition.
    if (FindById(*dialog, kTwoDimensionalRadio)->isVisibleTo(dialog.get())) {
      Press(*dialog, kTwoDimensionalRadio);
      EXPECT_EQ(gTwoDimensionalPlot, 1);
    }
    // Index 1 differs from the remembered entries 0 and 3, so a choice stored in spite of Cancel
    // would be noticed below.
    if (FindById(*dialog, kMethodList) != nullptr) Choose(*dialog, 1);
    Press(*dialog, kIdCancel);
    EXPECT_EQ(dialog->result(), kIdCancel);
    EXPECT_EQ(gLocalLineKind, kPlotIsotopes);
    // Still the 20 set at the start, not the 30 typed into the edit.
    EXPECT_EQ(gLocalLineValue2, 20);
    EXPECT_EQ(gLocalLineParity, 0);
    EXPECT_EQ(gLocalLineMethod, 0);
    EXPECT_EQ(gLocalLineNeutronOddEven, 0);
    EXPECT_EQ(gTransmissionPlotCharacteristic, 3);
    EXPECT_EQ(gConvolutionPlotCharacteristic, 0);
  }
}

TEST_F(PlotTypeFamilyTest, CharacteristicListsReplaceTheMethodsAndOnlyLineTypesAreOffered) {
  // One dialog whose method list holds characteristics, with the texts and the selections expected
  // from it.
  struct Case {
    FamilyMemberFactory make;
    const char* caption;
    const char* listCaption;
    std::vector<std::string> firstEntries;  // entries 0..2
    int selected;                           // the remembered characteristic
    int afterNZChart;                       // selection after "NZ chart"
  };
  const std::vector<FamilyMember> members = NewFamilyMembers();
  const Case cases[] = {
      {members[0].make, "Choose a Plot Type", "transmission characteristic to draw a plot",
       {"00  Ion Production Rate    (pps)", "01  Total: this reaction   (pps)",
        "02  Global ISOTOPE transmission for all reactions [%]"},
       3, 3},
      {members[1].make, "Fragment momentum distribution :  <Convolution> method",
       "Convolution method characteristic to draw a plot",
       {"01 :   v/v0: mean", "02 :   v/v0: peak", "03 :   FWHM*g"}, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    // Written for each case because the OK at the end of the previous one may store another kind.
    gLocalLineKind = kPlotSumAtA;  // not offered here: the type falls back to a line
    PlotTypeChoice type;
    PlotRangeChoice range;
    auto dialog = c.make(type, range);
    dialog->Create();
    EXPECT_EQ(dialog->windowTitle().toStdString(), c.caption);
    EXPECT_EQ(dialog->Text(kPlotMethodCaption), c.listCaption);
    const std::vector<std::string> entries = Methods(*dialog);
    // Ensures that begin() + 3 below stays inside the list.
    ASSERT_GE(entries.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(entries.begin(), entries.begin() + 3), c.firstEntries);
    EXPECT_EQ(dialog->SelectedIndex(kMethodList), c.selected);
    EXPECT_EQ(type.type, kLastLinePlotType);
    EXPECT_EQ(dialog->Text(kPlotTypeRadio + kPlotSumAtN), "sum(value); N=const");
    for (int t = kPlotMeanNoverZ; t < kPlotTypeCount; ++t) EXPECT_FALSE(Enabled(*dialog, kPlotTypeRadio + t));
    // Moves away from the start selection so that the effect of the chart button shows:
    // transmission jumps from 1 back to 3, while convolution stays at 1.
    Choose(*dialog, 1);
    Press(*dialog, kNZChartButton);
    EXPECT_EQ(dialog->SelectedIndex(kMethodList), c.afterNZChart);
    EXPECT_EQ(type.type, kPlotIsotones);
    EXPECT_EQ(range.upper, 200);
    Press(*dialog, kIdOk);
    EXPECT_EQ(range.method, c.afterNZChart);
  }
  // After both dialogs were accepted, each characteristic has its own global: transmission keeps
  // 3, and convolution has gone from 0 to 1. The dimension started at 0 and is 1 after the chart
  // button.
  EXPECT_EQ(gTransmissionPlotCharacteristic, 3);
  EXPECT_EQ(gConvolutionPlotCharacteristic, 1);
  EXPECT_EQ(gTwoDimensionalPlot, 1);
}

TEST_F(PlotTypeFamilyTest, OddEvenCorrectionsApplyUpToSystematicsKindOne) {
  struct Case {
    int member;  // in NewFamilyMembers
    int kind;
    bool apply;
  };
  // Each dialog is tried on both sides of the limit: kinds 0 and 1 apply the corrections, kinds 2
  // and 3 do not.
  for (const Case& c : {Case{2, 0, true}, Case{2, 2, false}, Case{3, 1, true}, Case{3, 3, false}}) {
    SCOPED_TRACE(::testing::Message() << c.member << " kind " << c.kind);
    // Unequal start values tell the two boxes apart. With kind 0 the neutron box starts checked
    // and the proton box is pressed, giving 1 and 1; with kind 2 both end at 0, and the remembered
    // neutron value of 1 is overwritten.
    gLocalLineNeutronOddEven = 1, gLocalLineProtonOddEven = 0;
    PlotTypeChoice type;
    PlotRangeChoice range;
    range.systematicsKind = c.kind;
    range.systematicsMarker = kSystematicsPlot;
    auto dialog = NewFamilyMembers()[c.member].make(type, range);
    dialog->Create();
    EXPECT_EQ(dialog->IsChecked(kNeutronOddEvenBox), c.apply);
    EXPECT_FALSE(dialog->IsChecked(kProtonOddEvenBox));
    EXPECT_EQ(Enabled(*dialog, kProtonOddEvenBox), c.apply);
    if (c.apply) Press(*dialog, kProtonOddEvenBox);
    Press(*dialog, kIdOk);
    EXPECT_EQ(dialog->result(), kIdOk);
    EXPECT_EQ(range.neutronOddEven, c.apply ? 1 : 0);
    EXPECT_EQ(range.protonOddEven, c.apply ? 1 : 0);
    EXPECT_EQ(gLocalLineNeutronOddEven, range.neutronOddEven);
    EXPECT_EQ(gLocalLineProtonOddEven, range.protonOddEven);
  }
}

TEST_F(PlotTypeFamilyTest, SystematicsDialogIsOneDimensionalWithoutTheChartControls) {
  // Comes before the dialog is built, so that the user file is already in use when the method list
  // is filled.
  UseUserCrossSections();
  gTwoDimensionalPlot = 1;
  range_.systematicsMarker = kSystematicsPlot;
  TPlotCS_SystematicsDlg dialog(nullptr, type_, range_, kProjectileFragmentation);
  dialog.Create();
  // Creating the dialog is enough to clear the remembered 1; no button has been pressed yet.
  EXPECT_EQ(gTwoDimensionalPlot, 0);
  for (int id : {kDimensionGroup, kOneDimensionalRadio, kTwoDimensionalRadio, kNZChartButton})
    EXPECT_FALSE(FindById(dialog, id)->isVisibleTo(&dialog));
  EXPECT_EQ(Methods(dialog).back(), "User CS file");
  EXPECT_EQ(range_.method, 6);
}

TEST_F(PlotTypeFamilyTest, Renderings) {
  gCalcBlock->Rebuild();
  const std::vector<FamilyMember> members = NewFamilyMembers();
  // Paired with members by index, so a new family member needs its name at the same position.
  const char* names[] = {"transmission_plot_type", "convolution_plot_type", "systematics_qg_plot_type",
                         "systematics_plot_type"};
  for (size_t i = 0; i < members.size(); ++i) {
    PlotTypeChoice type;
    PlotRangeChoice range;
    auto dialog = members[i].make(type, range);
    dialog->Create();
    // Nothing is compared here; the test creates each dialog from the fixture's start values and
    // hands it over for saving.
    testing_support::SaveRenderings(*dialog, names[i]);
  }
}

}  // namespace
}  // namespace zefa::ui
