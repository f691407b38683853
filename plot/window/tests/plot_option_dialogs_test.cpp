// The plot window's option dialogs on windows made as the builders make them.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <cmath>
#include <string>
#include <vector>

#include "numerics/distribution.h"
#include "platform/ui/cell_numbers.h"
#include "platform/ui/controls.h"
#include "plot/window/drawing_methods_dialog.h"
#include "plot/window/plot_choice_dialog.h"
#include "plot/window/plot_radio_choice_dialogs.h"
#include "plot/window/plot_scale_dialogs.h"
#include "plot/window/tests/graph_fixture.h"
#include "testing/gui_harness.h"
#include "testing/scripted_user.h"

namespace zefa::ui {
namespace {

using testing_support::FindControl;
using testing_support::MakeGraph;
using testing_support::TypeInto;

// Drives the plot window's option dialogs through their numeric control ids and checks what they
// show, what OK stores and what Cancel leaves alone. The helpers press buttons, pick list entries
// and read controls back. A test hands a dialog a window from PlotsWindow or references to local
// variables, works the controls, then compares the window or the variables with what was there
// before. Pressing id 1 is OK and id 2 is Cancel. Some controls act before OK, such as the plot
// buttons of the plot choice and the curve visibility box of the drawing methods.
void Press(QWidget& root, int id) {
  auto* button = FindControl<QAbstractButton>(root, id);
  ASSERT_NE(button, nullptr) << id;
  button->click();
}

void Choose(QWidget& root, int id, int index) {
  auto* combo = FindControl<QComboBox>(root, id);
  combo->setCurrentIndex(index);
  // Qt sends activated when the user picks an entry, not when code sets the index, so a handler
  // connected to it needs this explicit signal.
  emit combo->activated(index);
}

std::vector<std::string> Entries(QWidget& root, int id) {
  std::vector<std::string> out;
  auto* combo = FindControl<QComboBox>(root, id);
  for (int i = 0; i < combo->count(); ++i) out.push_back(combo->itemText(i).toStdString());
  return out;
}

// Serves edit cells and button captions alike.
std::string OptionTextOf(QWidget& root, int id) { return ControlText(testing_support::FindById(root, id)); }
bool Checked(QWidget& root, int id) { return FindControl<QAbstractButton>(root, id)->isChecked(); }
// isHidden asks whether the control itself was hidden; isVisible would also be false whenever a
// parent is not on screen.
bool Shown(QWidget& root, int id) { return !testing_support::FindById(root, id)->isHidden(); }

// A hidden window of count curve plots.
std::unique_ptr<TGraph> PlotsWindow(int count) {
  auto window = std::make_unique<TGraph>(nullptr, kPlotGridCurves, 0);
  // The unique_ptr owns the window; deletion by Qt on closing would free it twice.
  window->setAttribute(Qt::WA_DeleteOnClose, false);
  window->StopProgress();
  window->CreatePlots(count, false);
  for (int i = 0; i < count; ++i) testing_support::FillCurvePlot(window->Plot(i));
  return window;
}

class PlotOptionDialogs : public ::testing::Test {
 protected:
  // Lets events still queued by the test run while user_ exists, since members are destroyed after
  // TearDown.
  void TearDown() override { QApplication::processEvents(); }
  testing_support::ScriptedUser user_;
};

// --- Plot choice -------------------------------------------------------------------

TEST_F(PlotOptionDialogs, PlotButtonsFollowThePlotCount) {
  struct Case {
    int plots;
    // From five plots on, the numbers run down the columns: the first three buttons take the odd
    // plots, the last three the even ones. With 5 plots, 18735 is the middle of the lower row and
    // carries "4", while 18736 would be plot 6 and is hidden. Two plots sit side by side instead.
    std::vector<std::string> captions;  // of 18731 .. 18736; "" hidden
  } cases[] = {
      {2, {"1", "2", "", "", "", ""}},
      {5, {"1", "3", "5", "2", "4", ""}},
      {7, {"1", "3", "5", "2", "4", "6"}},
  };
  for (const Case& c : cases) {
    auto window = PlotsWindow(c.plots);
    int chosen = -1;
    TChoicePlotDlg dialog(window.get(), *window, &chosen);
    dialog.show();
    for (int b = 0; b < 6; ++b) {
      const int id = 18731 + b;
      EXPECT_EQ(Shown(dialog, id), !c.captions[b].empty()) << c.plots << " plots, button " << id;
      if (!c.captions[b].empty()) {
        EXPECT_EQ(OptionTextOf(dialog, id), c.captions[b]) << c.plots << " plots";
      }
    }
    // The list stops at six entries as the buttons do, so 7 plots still give 6.
    EXPECT_EQ(Entries(dialog, 18715).size(), std::min<std::size_t>(c.plots, 6));
    dialog.close();
  }
}

TEST_F(PlotOptionDialogs, ChoiceIsTheFirstPlotOrTheButtonPressedAndCancelWritesNothing) {
  auto window = PlotsWindow(4);
  // No index of a four-plot window, so a value left unwritten can be recognised.
  int chosen = 42;
  {
    TChoicePlotDlg dialog(window.get(), *window, &chosen);
    dialog.show();
    // OK without a selection means the first plot, index 0.
    Press(dialog, 1);
    EXPECT_EQ(dialog.result(), kIdOk);
    EXPECT_EQ(chosen, 0);
  }
  {
    TChoicePlotDlg dialog(window.get(), *window, &chosen);
    dialog.show();
    // A plot button closes the dialog with OK by itself, and the stored index counts from 0: plot
    // 4 gives 3.
    Press(dialog, 18735);  // plot 4 in the lower middle
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), kIdOk);
    EXPECT_EQ(chosen, 3);
  }
  chosen = 42;
  TChoicePlotDlg dialog(window.get(), *window, &chosen);
  dialog.show();
  // Picks the third entry so that Cancel has a selection to drop.
  Choose(dialog, 18715, 2);
  Press(dialog, 2);
  EXPECT_EQ(dialog.result(), kIdCancel);
  EXPECT_EQ(chosen, 42);
}

// --- Axis scales -------------------------------------------------------------------

// A logarithmic axis shows the limits it was given, not the decades the
// scaler widened them to, so an untouched OK changes nothing.
TEST_F(PlotOptionDialogs, AxisLimitsOfALogarithmicAxisAreShownAsGivenAndAnUntouchedOkKeepsThem) {
  auto window = PlotsWindow(1);
  window->Plot(0).SetLayout(0, 1000, 900, 0, 2, 0, 10, 0.01, 200, true, false, false);
  // The upper end the scaler chose, which may lie beyond the limit of 200. Showing it in the cell
  // would turn it into the new limit at the next OK.
  const double top = window->Plot(0).Scale().GetYHigh();
  // The second round opens on what the first OK stored, so a drift in the limits would show there.
  for (int ok = 0; ok < 2; ++ok) {
    TSetAxisDlg dialog(window.get(), *window);
    dialog.show();
    EXPECT_EQ(OptionTextOf(dialog, 18711), "0");
    EXPECT_EQ(OptionTextOf(dialog, 18712), "10");
    EXPECT_EQ(OptionTextOf(dialog, 18713), "0.01");
    EXPECT_EQ(OptionTextOf(dialog, 18714), "200");
    Press(dialog, 1);
    ASSERT_EQ(dialog.result(), kIdOk);
    EXPECT_EQ(window->Plot(0).HomeY().high, 200);
    EXPECT_EQ(window->Plot(0).Scale().GetYHigh(), top);
  }
}

TEST_F(PlotOptionDialogs, ReversedYLimitsApplyInOrderToThePlotShownOnly) {
  auto window = PlotsWindow(2);
  TMyPlot& first = window->Plot(0);
  TMyPlot& second = window->Plot(1);
  // Zooms the second plot so that the test can also see OK end the zoom.
  second.ApplyZoom({100, 900, 800, 200});
  ASSERT_TRUE(second.Zoomed());
  const ValueRange firstX = first.HomeX(), firstY = first.HomeY();
  TSetAxisDlg dialog(window.get(), *window);
  dialog.show();
  TypeInto(dialog, 18712, "7");  // for the first plot, then discarded
  Press(dialog, 18732);          // the second plot
  EXPECT_TRUE(dialog.isVisible());
  // Changing the plot reloads the cells: this one shows the second plot's end of x, formatted as
  // the dialog does it, and the typed 7 is gone.
  EXPECT_EQ(OptionTextOf(dialog, 18712), TidyNumber("%g", second.Scale().GetXHigh()));
  TypeInto(dialog, 18711, "2");
  TypeInto(dialog, 18712, "8");
  // Low 10 and high 1 are typed the wrong way round; OK sorts them, and the plot gets 1 to 10.
  TypeInto(dialog, 18713, "10");
  TypeInto(dialog, 18714, "1");
  Press(dialog, 1);
  ASSERT_EQ(dialog.result(), kIdOk);
  EXPECT_EQ(second.HomeX().low, 2);
  EXPECT_EQ(second.HomeX().high, 8);
  EXPECT_EQ(second.HomeY().low, 1);
  EXPECT_EQ(second.HomeY().high, 10);
  EXPECT_EQ(second.Scale().GetYLow(), 1);
  EXPECT_EQ(second.Scale().GetYHigh(), 10);
  EXPECT_FALSE(second.Zoomed());
  // A 7 here would mean that the discarded entry had reached the first plot.
  EXPECT_EQ(first.HomeX().high, firstX.high);
  EXPECT_EQ(first.HomeY().high, firstY.high);
}

TEST_F(PlotOptionDialogs, ZeroIsRefusedOnALogarithmicAxisOnly) {
  for (const bool log : {true, false}) {
    auto window = PlotsWindow(1);
    window->Plot(0).SetLayout(0, 1000, 900, 0, 2, 0, 10, 1, 100, log, false, false);
    // Both rounds share one recorded channel, so the message of the logarithmic round must not
    // count in the linear one.
    user_.Channel().Clear();
    TSetAxisDlg dialog(window.get(), *window);
    dialog.show();
    TypeInto(dialog, 18713, "0");
    Press(dialog, 1);
    if (log) {
      // A refused OK leaves the dialog open and the plot's lower limit at 1.
      EXPECT_TRUE(dialog.isVisible());
      ASSERT_EQ(user_.Channel().Messages().size(), 1u);
      EXPECT_EQ(user_.Channel().Messages()[0].text, "Values on a logarithmic axis must be above 0.");
      EXPECT_EQ(user_.Channel().Messages()[0].caption, "Check cells!");
      EXPECT_EQ(window->Plot(0).HomeY().low, 1);
      dialog.close();
    } else {
      EXPECT_EQ(dialog.result(), kIdOk);
      EXPECT_TRUE(user_.Channel().Messages().empty());
      EXPECT_EQ(window->Plot(0).HomeY().low, 0);
    }
  }
}

// --- Z scale and lin/log -------------------------------------------------------------

TEST_F(PlotOptionDialogs, LogZScaleSelectsTheLastStepNotAboveTheCurrentOne) {
  const struct {
    double step;
    const char* selected;
  } cases[] = {{0.3, "0.25"}, {0.05, "0.1"}, {20, "10"}, {1.0 / 3, "0.333"}, {1, "1"}};
  for (const auto& c : cases) {
    double threshold = 1e-8, step = c.step;
    TZscaleDlg dialog(nullptr, threshold, step);
    dialog.show();
    EXPECT_EQ(FindControl<QComboBox>(dialog, 12064)->currentText().toStdString(), c.selected) << c.step;
    EXPECT_EQ(Entries(dialog, 12064).size(), 12u);
    EXPECT_EQ(OptionTextOf(dialog, 12063), "1e-08");
    dialog.close();
  }
}

TEST_F(PlotOptionDialogs, LogZScaleThresholdOfZeroOrBelowBecomesTheLowest) {
  // A logarithm needs a threshold above 0, so both entries are raised to 1e-10 instead of being
  // refused with the dialog left open.
  for (const char* typed : {"0", "-5"}) {
    double threshold = 1, step = 1;
    TZscaleDlg dialog(nullptr, threshold, step);
    dialog.show();
    TypeInto(dialog, 12063, typed);
    // Index 11 is the last of the twelve steps, 10.
    Choose(dialog, 12064, 11);
    Press(dialog, 1);
    EXPECT_EQ(threshold, 1e-10) << typed;
    EXPECT_EQ(step, 10);
  }
}

TEST_F(PlotOptionDialogs, LinearZScaleShowsTidyValuesAndStoresWhatIsTyped) {
  double minimum = 2.5, step = 0;
  TZscaleLinDlg dialog(nullptr, minimum, step);
  dialog.show();
  EXPECT_EQ(OptionTextOf(dialog, 12076), "2.5");
  EXPECT_EQ(OptionTextOf(dialog, 12077), "0");
  // The linear scale takes a negative minimum without a message. Both typed numbers are exact in
  // binary, so they can be compared with EXPECT_EQ.
  TypeInto(dialog, 12076, "-1.25");
  TypeInto(dialog, 12077, "0.5");
  Press(dialog, 1);
  EXPECT_EQ(dialog.result(), kIdOk);
  EXPECT_TRUE(user_.Channel().Messages().empty());
  EXPECT_EQ(minimum, -1.25);
  EXPECT_EQ(step, 0.5);
}

TEST_F(PlotOptionDialogs, LinLogShowsTheFlagsAndQuitLeavesThem) {
  bool xLog = false, yLog = true;
  {
    TPlotLinLogDlg dialog(nullptr, xLog, yLog);
    dialog.show();
    // For x, 7903 is logarithmic and 7904 linear; for y, 7905 is logarithmic and 7906 linear. The
    // flags false and true therefore tick the middle two.
    EXPECT_TRUE(Checked(dialog, 7904));
    EXPECT_TRUE(Checked(dialog, 7905));
    // Both axes are switched before quitting, so flags written too early would show below.
    Press(dialog, 7903);
    Press(dialog, 7906);
    Press(dialog, 2);
  }
  EXPECT_FALSE(xLog);
  EXPECT_TRUE(yLog);
  TPlotLinLogDlg dialog(nullptr, xLog, yLog);
  dialog.show();
  Press(dialog, 7903);
  Press(dialog, 7906);
  Press(dialog, 1);
  EXPECT_TRUE(xLog);
  EXPECT_FALSE(yLog);
}

// --- Drawing methods -------------------------------------------------------------------

TEST_F(PlotOptionDialogs, MethodsListTheCurvesAndHideOneAtOnce) {
  auto window = PlotsWindow(1);
  TMyPlot& plot = window->Plot(0);
  distribution c(0, 10, 10);
  // A distribution made with 10 has points 0 to 10, both ends included.
  for (int i = 0; i <= 10; ++i) c.SetValue(i, 1);
  distribution* curves[] = {&c};
  // Longer than the list shows: the dialog cuts the name to 48 characters.
  const std::string longName(60, 'n');
  const char* names[] = {longName.c_str()};
  const double weights[] = {1};
  plot.AddCurves(1, curves, names, weights);
  DrawingMethodChoice choice{kDrawSpline, 4, false, true, true, false};
  const DrawingMethodChoice before = choice;
  TMethodsDlg dialog(window.get(), choice, *window);
  dialog.show();
  EXPECT_EQ(Entries(dialog, 15210), std::vector<std::string>{"1"});
  // AddCurves appends: the two curves from FillCurvePlot keep their places ahead of the new one.
  EXPECT_EQ(Entries(dialog, 15223), (std::vector<std::string>{"$132$Sn", "$130$Cd", std::string(48, 'n')}));
  // The method buttons have the ids 15200 plus the method's value, so renumbering the methods
  // would move them to other buttons.
  EXPECT_TRUE(Checked(dialog, 15200 + kDrawSpline));
  EXPECT_EQ(FindControl<QComboBox>(dialog, 15213)->currentText(), "4");
  EXPECT_TRUE(Checked(dialog, 15222));
  // The box acts on the selected curve in the plot itself, not on choice, so the curve disappears
  // before OK.
  Press(dialog, 15222);
  EXPECT_FALSE(plot.Curves()[0].visible);
  // Selecting the second curve reloads the box, which is ticked again because that curve is still
  // visible.
  Choose(dialog, 15223, 1);
  EXPECT_TRUE(Checked(dialog, 15222));
  Choose(dialog, 15213, 8);
  Press(dialog, 15220);
  Press(dialog, 2);
  // Cancel does not bring the curve back, while the thickness and symbols changed above never
  // reach choice.
  EXPECT_FALSE(plot.Curves()[0].visible);
  EXPECT_EQ(choice.lineThickness, before.lineThickness);
  EXPECT_EQ(choice.symbols, before.symbols);
}

TEST_F(PlotOptionDialogs, MethodsOkWritesTheSettings) {
  auto window = PlotsWindow(1);
  DrawingMethodChoice choice{kDrawSpline, 4, false, true, true, false};
  TMethodsDlg dialog(window.get(), choice, *window);
  dialog.show();
  Press(dialog, 15200 + kDrawVerticalHistogram);
  Press(dialog, 15220);
  Press(dialog, 15211);
  Choose(dialog, 15213, 8);
  Press(dialog, 1);
  EXPECT_EQ(choice.method, kDrawVerticalHistogram);
  // The thickness is the list index plus one: index 8 stores 9.
  EXPECT_EQ(choice.lineThickness, 9);
  EXPECT_TRUE(choice.symbols);
  EXPECT_TRUE(choice.errorBars);
  EXPECT_FALSE(choice.slits);
  EXPECT_FALSE(choice.grids);
}

// --- Small choices --------------------------------------------------------------------------

TEST_F(PlotOptionDialogs, ProjectionWithoutContourOffersTheWindowOnly) {
  for (const bool contour : {false, true}) {
    // Kind 0 preselects 5821, and 5824 stores 3.
    int kind = 0;
    TProjectionDlg dialog(nullptr, kind, contour);
    dialog.show();
    EXPECT_TRUE(Checked(dialog, 5821));
    // The two contour choices are greyed out, not hidden, when there is no contour.
    EXPECT_EQ(testing_support::FindById(dialog, 5823)->isEnabled(), contour);
    EXPECT_EQ(testing_support::FindById(dialog, 5824)->isEnabled(), contour);
    if (contour) {
      Press(dialog, 5824);
      EXPECT_FALSE(Checked(dialog, 5821));
      Press(dialog, 1);
      EXPECT_EQ(kind, 3);
    }
    dialog.close();
  }
}

TEST_F(PlotOptionDialogs, RadioChoicesPreselectTheValueAndStoreOnOkOnly) {
  int sigmas = 3;
  {
    TSigmaDlg dialog(nullptr, sigmas);
    dialog.show();
    // The button id is 5810 plus the number of sigmas, so 3 ticks 5813 and pressing 5811 stores 1.
    EXPECT_TRUE(Checked(dialog, 5813));
    EXPECT_EQ(OptionTextOf(dialog, 5813), "3 sigmas");
    Press(dialog, 5811);
    Press(dialog, 1);
  }
  EXPECT_EQ(sigmas, 1);
  int gamma = 2;
  TGammaPlotDlg dialog(nullptr, gamma);
  dialog.show();
  // Here the id is 5830 plus the value: 2 ticks 5832.
  EXPECT_TRUE(Checked(dialog, 5832));
  EXPECT_EQ(OptionTextOf(dialog, 5832), "Fragments  in coincidence with Any Gamma");
  Press(dialog, 5830);
  Press(dialog, 2);
  EXPECT_EQ(gamma, 2);
}

TEST_F(PlotOptionDialogs, RenderForALook) {
  auto window = PlotsWindow(5);
  int chosen = 0, sigmas = 2, gamma = 1, kind = 0;
  double a = 1e-3, b = 0.5;
  bool xLog = false, yLog = true;
  DrawingMethodChoice choice;
  // Declared after the window and the variables, so the dialogs, which refer to them, are
  // destroyed first.
  std::vector<std::pair<std::unique_ptr<Dialog>, const char*>> dialogs;
  dialogs.emplace_back(std::make_unique<TChoicePlotDlg>(window.get(), *window, &chosen), "plot_choice");
  dialogs.emplace_back(std::make_unique<TSetAxisDlg>(window.get(), *window), "axis_scales");
  dialogs.emplace_back(std::make_unique<TZscaleDlg>(nullptr, a, b), "z_scale_log");
  dialogs.emplace_back(std::make_unique<TZscaleLinDlg>(nullptr, a, b), "z_scale_linear");
  dialogs.emplace_back(std::make_unique<TPlotLinLogDlg>(nullptr, xLog, yLog), "lin_log_switch");
  dialogs.emplace_back(std::make_unique<TMethodsDlg>(window.get(), choice, *window), "drawing_methods");
  dialogs.emplace_back(std::make_unique<TProjectionDlg>(nullptr, kind, false), "projection");
  // Passing false renders the form with its contour choices disabled.
  dialogs.emplace_back(std::make_unique<TSigmaDlg>(nullptr, sigmas), "ellipse_width");
  dialogs.emplace_back(std::make_unique<TGammaPlotDlg>(nullptr, gamma), "gamma_plot");
  for (auto& [dialog, name] : dialogs) {
    dialog->show();
    testing_support::SaveRenderings(*dialog, name);
    // Closed before the next one is shown, so that one dialog is open at a time.
    dialog->close();
  }
}

}  // namespace
}  // namespace zefa::ui
