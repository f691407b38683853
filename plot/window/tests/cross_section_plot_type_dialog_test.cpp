/*
 * Exercises the cross-section plot type dialog by pressing its controls and typing limits, then
 * comparing the controls, the caller's type_ and range_, and the remembered gLocalLine globals.
 * The dialog fills itself from those globals in Create, so a test sets them beforehand. Presses
 * and typing change type_, range_ and gTwoDimensionalPlot at once, whereas the remembered line
 * values are checked after OK or Cancel. The shared fixture provides the structures, the scripted
 * user and the helpers for pressing and choosing.
 */
#include "plot/window/cross_section_plot_type_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plot/chart_axes.h"
#include "plot/window/tests/plot_type_dialog_fixture.h"
#include "testing/gui_harness.h"

namespace zefa::ui {
namespace {

using testing::PlotTypeDialogTest;
using testing_support::TypeInto;

TEST_F(PlotTypeDialogTest, FirstOpeningShowsTheSettingFragmentsZAsBothLimits) {
  TPlotCSnewDlg dialog(nullptr, type_, range_, kNoMethodList);
  dialog.Create();
  EXPECT_EQ(dialog.Text(kLowerLimitEdit), "50");
  EXPECT_EQ(dialog.Text(kUpperLimitEdit), "50");
  EXPECT_EQ(dialog.Text(kLowerLimitLabel), "Zmin = ");
  EXPECT_EQ(dialog.Text(kUpperLimitLabel), "Zmax = ");
  // With kNoMethodList the list still holds one blank entry, and it is disabled, so there is
  // nothing to choose.
  EXPECT_EQ(Methods(dialog), std::vector<std::string>{" "});
  EXPECT_FALSE(Enabled(dialog, kMethodList));
  // Isotopes: the axis cannot be Z; a single value allows no parity filter.
  EXPECT_FALSE(Enabled(dialog, kAxisRadio + kAxisZ));
  EXPECT_TRUE(dialog.IsChecked(kAxisRadio + kAxisA));
  EXPECT_FALSE(Enabled(dialog, kParityRadio + 1));
  EXPECT_FALSE(Enabled(dialog, kParityRadio + 2));
}

TEST_F(PlotTypeDialogTest, TypeDecidesLabelsAxisAndDimension) {
  struct Case {
    int type;
    const char* lowerLabel;
    int axis;         // checked after the change, from axis Z
    bool dimensions;  // the dimension radio buttons enabled
  };
  for (const Case& c : {Case{kPlotIsobars, "Amin = ", kAxisZ, true}, Case{kPlotIsospin, "(N-Z)min = ", kAxisZ, true},
                        Case{kPlotMeanNoverZ, "Zmin = ", kAxisZ, false}, Case{kPlotSumAtA, "Amin = ", kAxisA, false},
                        Case{kPlotSumAtN, "Nmin = ", kAxisN, false}}) {
    SCOPED_TRACE(c.lowerLabel);
    // Set anew for each case because the dialog writes gTwoDimensionalPlot itself: the mean N/Z
    // case leaves it at 0, and the next dialog would then not open on two dimensions as the
    // assertion below demands.
    gLocalLineKind = kPlotIsotones, gLocalLineAxis = kAxisZ, gTwoDimensionalPlot = 1;
    TPlotCSnewDlg dialog(nullptr, type_, range_, kNoMethodList);
    dialog.Create();
    ASSERT_TRUE(dialog.IsChecked(kTwoDimensionalRadio));
    Press(dialog, kPlotTypeRadio + c.type);
    EXPECT_EQ(type_.type, c.type);
    EXPECT_EQ(dialog.Text(kLowerLimitLabel), c.lowerLabel);
    EXPECT_EQ(type_.axis, c.axis);
    EXPECT_TRUE(dialog.IsChecked(kAxisRadio + c.axis));
    // Plot types and axes share their numbering for the line plots, so i == c.type is the quantity
    // held constant, which cannot also be the axis. Isobars therefore lose the A button and keep
    // the other four. For types above kLastLinePlotType the five buttons are disabled together.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Enabled(dialog, kAxisRadio + i), c.type <= kLastLinePlotType && i != c.type);
    EXPECT_EQ(Enabled(dialog, kTwoDimensionalRadio), c.dimensions);
    // The global follows the press on the plot type without waiting for OK. A type without
    // dimensions forces it from 1 to 0.
    EXPECT_EQ(gTwoDimensionalPlot, c.dimensions ? 1 : 0);
    EXPECT_EQ(dialog.Text(kAxisGroup), c.dimensions ? "Vertical Axis" : "function of");
  }
}

TEST_F(PlotTypeDialogTest, AllMethodsOnlyForOneDimensionalSingleValue) {
  UseUserCrossSections();
  // Equal limits make this a single value, the condition under which "All methods" is offered.
  gLocalLineValue = 10, gLocalLineValue2 = 10;
  TPlotCSnewDlg dialog(nullptr, type_, range_, kFragmentationList);
  dialog.Create();
  const std::vector<std::string> methods = Methods(dialog);
  // Six methods fill indices 0 to 5, then come the user file at 6 and "All methods" at 7. The
  // indices used below rest on this count, hence the assertion before the elements are read.
  ASSERT_EQ(methods.size(), 8u);
  EXPECT_EQ(methods[6], "User CS file");
  EXPECT_EQ(methods[7], "All methods");
  EXPECT_EQ(range_.method, 7);
  // A range leaves "All methods" for the default method; a single value takes it again.
  TypeInto(dialog, kUpperLimitEdit, "20");
  EXPECT_EQ(dialog.SelectedIndex(kMethodList), 3);
  TypeInto(dialog, kUpperLimitEdit, "10");
  EXPECT_EQ(dialog.SelectedIndex(kMethodList), 7);
  // Chosen again over a range, it is accepted as the default method.
  TypeInto(dialog, kUpperLimitEdit, "20");
  Choose(dialog, 7);
  Press(dialog, kIdOk);
  EXPECT_EQ(dialog.result(), kIdOk);
  // The list was left on 7, but 10 to 20 is a range, so OK stores the default method 3 in range_
  // and in the remembered choice. The limits are stored as typed.
  EXPECT_EQ(range_.method, 3);
  EXPECT_EQ(gLocalLineMethod, 3);
  EXPECT_EQ(gLocalLineValue, 10);
  EXPECT_EQ(gLocalLineValue2, 20);
}

TEST_F(PlotTypeDialogTest, SystematicsMarkerGivesNoAllMethodsAndOneDimension) {
  UseUserCrossSections();
  // Starts from two dimensions, so the 0 found after Create must come from the dialog reacting to
  // the marker.
  gTwoDimensionalPlot = 1;
  range_.systematicsMarker = kSystematicsPlot;
  TPlotCSnewDlg dialog(nullptr, type_, range_, kFragmentationList);
  dialog.Create();
  // One entry fewer than the eight of the unmarked dialog: "All methods" is missing and the user
  // file is last.
  EXPECT_EQ(Methods(dialog).size(), 7u);
  EXPECT_EQ(Methods(dialog).back(), "User CS file");
  EXPECT_EQ(gTwoDimensionalPlot, 0);
  EXPECT_TRUE(dialog.IsChecked(kOneDimensionalRadio));
}

TEST_F(PlotTypeDialogTest, NZChartPresetsTwoDimensionalIsotonesAgainstZ) {
  // Axis, parity and limits start away from the preset, so that each check below sees a real
  // change. The limits span a range because a single value would not allow parity 1.
  gLocalLineAxis = kAxisA, gLocalLineParity = 1, gLocalLineValue = 10, gLocalLineValue2 = 20;
  TPlotCSnewDlg dialog(nullptr, type_, range_, kNoMethodList);
  dialog.Create();
  Press(dialog, kNZChartButton);
  EXPECT_EQ(type_.type, kPlotIsotones);
  EXPECT_EQ(type_.axis, kAxisZ);
  // The preset reaches range_ at the press, before any OK.
  EXPECT_EQ(range_.lower, 0);
  EXPECT_EQ(range_.upper, 200);
  EXPECT_EQ(range_.parity, 0);
  EXPECT_EQ(gTwoDimensionalPlot, 1);
  EXPECT_EQ(dialog.Text(kLowerLimitLabel), "Nmin = ");
  EXPECT_TRUE(dialog.IsChecked(kParityRadio));
}

TEST_F(PlotTypeDialogTest, UpperBelowLowerIsRefusedAndNothingStored) {
  gLocalLineValue = 30, gLocalLineValue2 = 40;
  TPlotCSnewDlg dialog(nullptr, type_, range_, kNoMethodList);
  dialog.Create();
  // 20 is below the remembered lower limit of 30. OK must then report once, stay open and leave
  // the stored 40 alone.
  TypeInto(dialog, kUpperLimitEdit, "20");
  Press(dialog, kIdOk);
  ASSERT_EQ(user_.Channel().Messages().size(), 1u);
  EXPECT_EQ(user_.Channel().Messages()[0].text, "Upper Limit < Lower Limit");
  EXPECT_EQ(user_.Channel().Messages()[0].caption, "Error!");
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(gLocalLineValue2, 40);
  // Cancel keeps the remembered choice as it was.
  Press(dialog, kPlotTypeRadio + kPlotIsobars);
  Press(dialog, kIdCancel);
  EXPECT_EQ(dialog.result(), kIdCancel);
  // The press on isobars does not reach the remembered kind, which is still isotopes after Cancel.
  EXPECT_EQ(gLocalLineKind, kPlotIsotopes);
}

TEST_F(PlotTypeDialogTest, ParityFilterNeedsARangeAndIsRemembered) {
  gLocalLineValue = 10, gLocalLineValue2 = 20;
  TPlotCSnewDlg dialog(nullptr, type_, range_, kNoMethodList);
  dialog.Create();
  Press(dialog, kParityRadio + 1);
  EXPECT_EQ(range_.parity, 1);
  // Makes the limits 10 and 10. A single value has one parity, so the filter falls back to 0 and
  // its button is checked again.
  TypeInto(dialog, kUpperLimitEdit, "10");
  EXPECT_EQ(range_.parity, 0);
  EXPECT_TRUE(dialog.IsChecked(kParityRadio));
  EXPECT_FALSE(Enabled(dialog, kParityRadio + 2));
  // 10 to 16 is a range once more, which enables the parity buttons before the next press.
  TypeInto(dialog, kUpperLimitEdit, "16");
  Press(dialog, kParityRadio + 2);
  // Changing the plot type must not reset the parity chosen just before; OK below still stores 2.
  Press(dialog, kPlotTypeRadio + kPlotIsotones);
  Press(dialog, kIdOk);
  EXPECT_EQ(gLocalLineParity, 2);
  EXPECT_EQ(gLocalLineKind, kPlotIsotones);
  EXPECT_EQ(gLocalLineAxis, kAxisA);  // kept: it is not the type's own quantity

  // Fresh structures carry nothing over from the first dialog, so whatever the second one shows
  // comes from the remembered globals.
  PlotTypeChoice type;
  PlotRangeChoice range;
  TPlotCSnewDlg again(nullptr, type, range, kNoMethodList);
  again.Create();
  EXPECT_TRUE(again.IsChecked(kPlotTypeRadio + kPlotIsotones));
  EXPECT_TRUE(again.IsChecked(kParityRadio + 2));
  EXPECT_EQ(again.Text(kUpperLimitEdit), "16");
  EXPECT_EQ(range.parity, 2);
}

TEST_F(PlotTypeDialogTest, AxisChoiceCanBeSwitchedOff) {
  type_.axisMarker = kNoAxisChoice;
  TPlotCSnewDlg dialog(nullptr, type_, range_, kNoMethodList);
  dialog.Create();
  // The marker is used up on opening: it is back at 0 after Create, while the axis group stays
  // disabled in this dialog.
  EXPECT_EQ(type_.axisMarker, 0);
  EXPECT_FALSE(Enabled(dialog, kAxisGroup));
  EXPECT_FALSE(Enabled(dialog, kAxisRadio + kAxisN));
}

TEST_F(PlotTypeDialogTest, Rendering) {
  UseUserCrossSections();
  TPlotCSnewDlg dialog(nullptr, type_, range_, kFragmentationList);
  dialog.Create();
  testing_support::SaveRenderings(dialog, "cross_section_plot_type");
}

}  // namespace
}  // namespace zefa::ui
