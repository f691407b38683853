/*
 * Drives the foil lifetime dialog as a user would and checks that its cells, its computed figures
 * and the shared gFoilSettings stay in step. The fixture sets the beam, the spot and default
 * settings in process globals before a dialog is built, because the dialog takes its opening
 * values from them. Tests then click or type and read back either the shown text or the settings.
 * File names and the handler for the modal sigma dialog must be supplied before the click that
 * needs them. Plot windows are found as children of the dialog.
 */
#include "tools/dialogs/foil_lifetime_dialog.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <filesystem>

#include "plot/my_plot.h"
#include "plot/window/graph_window.h"
#include "testing/gui_harness.h"
#include "testing/scripted_user.h"
#include "testing/temp_folder.h"
#include "settings/program_paths.h"
#include "tools/dialogs/flux_sigma_dialog.h"
#include "tools/setup/foil_file.h"
#include "tools/setup/foil_settings.h"

namespace zefa::ui {
namespace {

using testing_support::TypeInto;

// Radio buttons wider than their text take clicks on the indicator only.
void ClickFoilControl(QWidget& root, int id) {
  // Clicks 6 pixels from the left edge at mid-height, which also falls inside push buttons and
  // check boxes. A failed assertion here leaves only this helper, so the calling test goes on.
  QWidget* widget = testing_support::FindById(root, id);
  ASSERT_NE(widget, nullptr) << id;
  QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, QPoint(6, widget->height() / 2));
}

// Setup is in the constructor and cleanup in the destructor, whose body runs before the members
// are destroyed. So gProjectile is nulled while beam_ is still alive.
class FoilLifetimeDialogTest : public ::testing::Test {
 protected:
  FoilLifetimeDialogTest() {
    // The beam is copied out before its two spot sizes are set to 1, the value the opening test
    // reads as sigma.
    savedBeam_.Assign(gBeam);
    gBeam[kX] = 1;
    gBeam[kY] = 1;
    gProjectile = &beam_;
    gFoilSettings = FoilSettings{};
    gInteractionArea = 1;
  }
  ~FoilLifetimeDialogTest() override {
    gBeam.Assign(savedBeam_);
    gProjectile = nullptr;
    gFoilSettings = FoilSettings{};
    // Gives the file name a fixed value, so no test inherits the one another test ended with.
    gFoilFile = "empty.foil";
  }
  BEAM savedBeam_;
  // gProjectile points here, so a change to beam_ is what the next dialog sees. The zero-intensity
  // test relies on that.
  Cproj beam_{18, 22, 18, 50, 1000, kPnA};
  testing_support::ScriptedUser user_;
};

TEST_F(FoilLifetimeDialogTest, ShowsTheStationaryBeamAndKeepsEnter) {
  TFoilLifeTimeDlg dialog(nullptr);
  dialog.show();
  EXPECT_EQ(dialog.Text(kFoilSigmaValue), "1");
  EXPECT_EQ(dialog.Text(kFoilAreaLabel), "Area (90.0%) =");
  EXPECT_EQ(dialog.Text(9503), "15.9");
  EXPECT_EQ(dialog.Text(kFoilFileNameText), " ");
  EXPECT_EQ(gFoilFile, ".foil");
  // The mark "*!*" goes with the temperature of a pulsed or rotating foil, so a stationary beam
  // must show none.
  EXPECT_EQ(dialog.Text(kFoilTemperatureValue).find("*!*"), std::string::npos);
  EXPECT_FALSE(testing_support::FindById(dialog, kFoilPulseLengthEdit)->isVisible());
  EXPECT_FALSE(testing_support::FindById(dialog, 9720)->isVisible());
  EXPECT_TRUE(testing_support::FindById(dialog, kFoilRadiusFromAreaButton)->isVisible());
  // Enter in a Qt dialog normally ends in accept(). The window has to stay open, so that
  // confirming a typed value does not close it.
  dialog.accept();
  EXPECT_TRUE(dialog.isVisible());
  testing_support::SaveRenderings(dialog, "foil_lifetime");
}

TEST_F(FoilLifetimeDialogTest, TheShortPulseWarningIsSpelledRight) {
  TFoilLifeTimeDlg dialog(nullptr);
  dialog.show();
  // Counted because the loop alone would also pass if the warning were missing. The final check
  // wants exactly one.
  int warnings = 0;
  for (const QLabel* label : dialog.findChildren<QLabel*>()) {
    EXPECT_FALSE(label->text().contains("curios.")) << label->text().toStdString();
    if (label->text().contains("very short pulses")) {
      ++warnings;
      EXPECT_TRUE(label->text().endsWith("Might be curious.")) << label->text().toStdString();
      EXPECT_TRUE(label->isVisible());
    }
  }
  EXPECT_EQ(warnings, 1);
  testing_support::SaveRenderings(dialog, "foil_lifetime_short_pulse_warning");
}

TEST_F(FoilLifetimeDialogTest, StructuresAndShapesShowTheirCells) {
  TFoilLifeTimeDlg dialog(nullptr);
  dialog.show();
  // The expected look for one flux structure: whether the pulse and rotation cells show and
  // whether the temperature carries its mark. Structure 0 comes last, so the cells opened by the
  // others must also be hidden again.
  struct Case {
    int structure;
    bool pulse, rotation, starred;
  };
  for (const Case c : {Case{1, true, false, true}, Case{2, false, true, true}, Case{3, true, true, true},
                       Case{0, false, false, false}}) {
    // The radio ids are consecutive, and the offset from the first is the very value stored in
    // FluxStructure.
    ClickFoilControl(dialog, kFoilFirstFluxRadio + c.structure);
    EXPECT_EQ(gFoilSettings.FluxStructure, c.structure);
    EXPECT_EQ(testing_support::FindById(dialog, kFoilPulseLengthEdit)->isVisible(), c.pulse) << c.structure;
    EXPECT_EQ(testing_support::FindById(dialog, kFoilRadiusEdit)->isVisible(), c.rotation) << c.structure;
    EXPECT_EQ(dialog.Text(kFoilTemperatureValue).ends_with(" *!*"), c.starred) << c.structure;
  }
  // The loop ended on structure 0, where the pulse cell is hidden, so the pulsed one is chosen
  // again before typing into it.
  ClickFoilControl(dialog, kFoilFirstFluxRadio + 1);
  TypeInto(dialog, kFoilPulseLengthEdit, "0.5");  // longer than its period: continuous
  EXPECT_EQ(dialog.Text(kFoilTemperatureValue).find("*!*"), std::string::npos);

  ClickFoilControl(dialog, kFoilFirstShapeRadio + kFoilUniformRectangle);
  EXPECT_TRUE(testing_support::FindById(dialog, 9560)->isVisible());
  EXPECT_FALSE(testing_support::FindById(dialog, kFoilRadiusFromAreaButton)->isVisible());
  EXPECT_EQ(dialog.Text(9562), "4");
}

TEST_F(FoilLifetimeDialogTest, ZeroIntensityAndEnergyShowNoNonsense) {
  // Set before the dialog is built, so its first calculation already runs with no beam.
  beam_.SetIntensity(0, kPnA);
  TFoilLifeTimeDlg dialog(nullptr);
  dialog.show();
  // These cells must show finite figures even where the intensity would be a divisor. The two
  // sublimation times are left out, as an unbounded time is spelled "INF" there in capitals, which
  // this lower-case search would not match anyway.
  for (const int id : {9505, 9509, 9504, 9542, kFoilTemperatureValue, kFoilRadiationLifetimeValue, 9596, 9597}) {
    const std::string text = dialog.Text(id);
    EXPECT_EQ(text.find("nan"), std::string::npos) << id;
    EXPECT_EQ(text.find("inf"), std::string::npos) << id;
  }
  EXPECT_EQ(dialog.Text(kFoilSublimationSeconds), "INF");
  EXPECT_EQ(dialog.Text(kFoilSublimationHours), "INF");
}

TEST_F(FoilLifetimeDialogTest, K1FunctionAndSharedSettings) {
  TFoilLifeTimeDlg first(nullptr);
  first.show();
  EXPECT_EQ(first.Text(kFoilK1Edit), "14.2");
  // Unticking the box switches the cell from the function's 14.2 to the fixed setting of 50.
  ClickFoilControl(first, kFoilK1Check);
  EXPECT_EQ(gFoilSettings.UseK1Function, 0);
  EXPECT_EQ(first.Text(kFoilK1Edit), "50");
  TypeInto(first, kFoilEpsilonEdit, "0.5");
  EXPECT_EQ(gFoilSettings.epsilon, 0.5);

  // Opened while the first dialog still exists, and it shows the changed values because both work
  // on the one gFoilSettings.
  TFoilLifeTimeDlg second(nullptr);
  second.show();
  EXPECT_EQ(second.Text(kFoilEpsilonEdit), "0.5");
  EXPECT_EQ(second.Text(kFoilK1Edit), "50");
}

// A cell holding no number of its range keeps the setting and shows no figures until mended.
TEST_F(FoilLifetimeDialogTest, ARefusedCellShowsNoFigures) {
  TFoilLifeTimeDlg dialog(nullptr);
  dialog.show();
  // The pulse length cell shows only for a structure with pulses, and the first case types into
  // it.
  ClickFoilControl(dialog, kFoilFirstFluxRadio + kFoilPulsedBeam);
  // Pairs a cell with a pointer to the settings member behind it, so one loop can check for
  // different fields that the stored value survives.
  const struct { int id; double FoilSettings::*field; const char* typed; } cases[] = {
      {kFoilPulseLengthEdit, &FoilSettings::PulseDuration, "0"},
      {9538, &FoilSettings::InitialTemperature, "-5"},
      {kFoilEpsilonEdit, &FoilSettings::epsilon, "-2"},
      {kFoilEpsilonEdit, &FoilSettings::epsilon, "3"},  // above 1: refused, not taken as 1
      {9584, &FoilSettings::ZEFAcoef, "0.05"},
      {9541, &FoilSettings::DisplacementEnergy, "e"}};
  for (const auto& c : cases) {
    const double kept = gFoilSettings.*c.field;
    // The old text is typed back at the end of the pass. That shows the figures return from "-"
    // and gives the next case a valid dialog to start from.
    const std::string before = dialog.Text(c.id);
    TypeInto(dialog, c.id, c.typed);
    EXPECT_EQ(gFoilSettings.*c.field, kept) << c.typed;
    EXPECT_EQ(dialog.Text(kFoilTemperatureValue), "-") << c.typed;
    testing_support::ClickControl(dialog, kFoilSaveButton);  // refused before any file is asked for
    const std::string told = user_.Channel().Messages().back().text;
    EXPECT_NE(told.find('"' + std::string(c.typed) + "\" was typed"), std::string::npos) << told;
    // An equality of two booleans: the name ZEFAcoef must be in the message for cell 9584 and
    // absent for the others.
    EXPECT_EQ(told.find("ZEFAcoef") != std::string::npos, c.id == 9584) << told;
    TypeInto(dialog, c.id, QString::fromStdString(before));
    EXPECT_NE(dialog.Text(kFoilTemperatureValue), "-") << c.typed;
  }
}

TEST_F(FoilLifetimeDialogTest, RadiusFromAreaSetsTheSpot) {
  TFoilLifeTimeDlg dialog(nullptr);
  dialog.show();
  testing_support::WhenModalShows<TFluxSigmaDlg>([](TFluxSigmaDlg& sigma) {
    EXPECT_EQ(sigma.Text(kFluxSigmaValue), "2.63");
    testing_support::SaveRenderings(sigma, "flux_sigma");
    // At 4.99 percent the sigma comes out as 0. The main dialog takes that over as its spot, and
    // the lost power must then be 0, not the result of dividing by it.
    TypeInto(sigma, kAreaPercentEdit, "4.99");
    EXPECT_EQ(sigma.Text(kFluxSigmaValue), "0");
    ClickFoilControl(sigma, kIdOk);
  });
  ClickFoilControl(dialog, kFoilRadiusFromAreaButton);
  EXPECT_EQ(dialog.Text(kFoilSigmaValue), "0");
  EXPECT_DOUBLE_EQ(gFoilSettings.procent, 4.99);
  EXPECT_EQ(dialog.Results().powerLost, 0);
}

TEST_F(FoilLifetimeDialogTest, FoilFilesOpenSaveAndCancel) {
  const testing::TempFolder folder;
  TFoilLifeTimeDlg dialog(nullptr);
  dialog.show();

  // No file name was queued, so the request comes back empty and the name must stay as it was.
  ClickFoilControl(dialog, kFoilOpenButton);  // cancelled
  EXPECT_EQ(gFoilFile, ".foil");

  gFoilSettings.alpha1 = 1e9;
  user_.Dialogs().QueueFileName(folder / "set.foil");
  ClickFoilControl(dialog, kFoilSaveButton);
  EXPECT_EQ(dialog.Text(kFoilFileNameText), "set.foil");
  // Changed after saving, so that 1e9 can come back only by reading the file.
  gFoilSettings.alpha1 = 5;

  user_.Dialogs().QueueFileName(folder / "set.foil");
  ClickFoilControl(dialog, kFoilOpenButton);
  EXPECT_EQ(gFoilSettings.alpha1, 1e9);

  // Write serves to get a path. A directory then takes the file's place, which makes opening it as
  // a file fail. The settings loaded before must survive that.
  const std::string broken = folder.Write("broken.foil", "");
  std::filesystem::remove(broken);
  std::filesystem::create_directory(broken);
  user_.Dialogs().QueueFileName(broken);
  ClickFoilControl(dialog, kFoilOpenButton);
  ASSERT_FALSE(user_.Channel().Messages().empty());
  EXPECT_EQ(user_.Channel().Messages().back().text, "Can't open Stripper Foil File!");
  EXPECT_EQ(gFoilSettings.alpha1, 1e9);
}

// The plot window last opened on the dialog.
TGraph* LastFoilGraph(QWidget& dialog) {
  const QList<TGraph*> graphs = dialog.findChildren<TGraph*>();
  return graphs.isEmpty() ? nullptr : graphs.back();
}

// Renderings for a look: build/test/renderings/foil_*.png.
TEST_F(FoilLifetimeDialogTest, ThePlotButtonsOpenTheirWindows) {
  TFoilLifeTimeDlg dialog(nullptr);
  dialog.show();
  // Kept to show at the end that drawing the curves leaves the setting as it was.
  const double epsilon = gFoilSettings.epsilon;
  struct Case {
    int button;
    int plots;
    const char* title;
    const char* rendering;
  };
  for (const Case& c : {Case{kFoilDamagePlotButton, 2, "Influence of radiation damages", "foil_radiation_damage"},
                        Case{kFoilStationaryPlotButton, 3, "Influence of sublimation (Stationary beam [2])",
                             "foil_stationary_sublimation"},
                        Case{kFoilPulsedPlotButton, 2, "Influence of sublimation (Pulsed beam [1])",
                             "foil_pulsed_sublimation"}}) {
    ClickFoilControl(dialog, c.button);
    TGraph* graph = LastFoilGraph(dialog);
    ASSERT_NE(graph, nullptr) << c.title;
    EXPECT_EQ(graph->Title(), c.title);
    ASSERT_EQ(graph->PlotCount(), c.plots) << c.title;
    graph->showNormal();
    graph->resize(960, 640);
    testing_support::SaveRenderings(*graph, c.rendering);
    if (c.button == kFoilDamagePlotButton) {
      EXPECT_EQ(graph->Plot(0).Count(), 5);  // the beam is a reference nucleus
      EXPECT_EQ(graph->Plot(1).YTitle(), "Temperature (K)");
    }
    // Deleted outright, not just closed, so the next lookup among the dialog's children cannot
    // return this window again.
    delete graph;
  }
  EXPECT_EQ(gFoilSettings.epsilon, epsilon);
}

}  // namespace
}  // namespace zefa::ui
