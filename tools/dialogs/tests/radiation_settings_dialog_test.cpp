/*
 * Checks the settings window of the radiation calculator: what it shows, how OK corrects or
 * refuses typed values, and what reaches the options file. Most tests go through Accept, which
 * opens the modal dialog, types the texts and presses OK from inside its event loop. The dialog
 * reads and writes gOptions, so the fixture restores the defaults before and after each test,
 * together with the mask of changed groups. That mask stays clear unless the default box is
 * ticked, and the last test depends on it to get its section written.
 */
#include "tools/dialogs/radiation_settings_dialog.h"

#include <gtest/gtest.h>

#include <QTimer>
#include <string>
#include <vector>

#include "documents/options_file.h"
#include "foundation/compound.h"
#include "foundation/user_cross_sections.h"
#include "settings/global_objects.h"
#include "settings/plot_options.h"
#include "settings/option_groups.h"
#include "settings/program_options.h"
#include "testing/gui_harness.h"
#include "testing/scripted_user.h"
#include "testing/temp_folder.h"

namespace zefa::ui {
namespace {

using testing_support::TypeInto;

class RadiationSettingsDialogTest : public ::testing::Test {
 protected:
  RadiationSettingsDialogTest() {
    *gOptions = ProgramOptions{};
    gChangedOptionGroups2 = 0;  // another window's run may have marked its group
  }
  ~RadiationSettingsDialogTest() override {
    *gOptions = ProgramOptions{};
    gChangedOptionGroups2 = 0;
  }

  // Types the texts into their edits and presses OK; a dialog that refused
  // the texts is cancelled.
  static int Accept(const std::vector<std::pair<int, const char*>>& typed, bool makeDefault) {
    TRadiationSettingsDlg dialog(nullptr);
    // Execute blocks, so the typing is left to a timer that fires once its event loop runs.
    // Capturing by reference is sound because the dialog and the texts outlive that loop.
    QTimer::singleShot(0, [&] {
      for (const auto& [id, text] : typed) TypeInto(dialog, id, text);
      dialog.SetChecked(kRadiationMakeDefault, makeDefault);
      dialog.accept();
      // After a refusal the dialog is still open and Execute would never return. Rejecting it ends
      // the loop, so a refusal shows up as kIdCancel.
      if (dialog.isVisible()) dialog.reject();
    });
    return dialog.Execute();
  }
};

TEST_F(RadiationSettingsDialogTest, ShowsTheOptionsWithAllFiveMethods) {
  // Set before the dialog is built, since it fills its controls from the options.
  gOptions->RadiationModel = 3;
  TRadiationSettingsDlg dialog(nullptr);
  dialog.show();
  EXPECT_EQ(dialog.Text(kRadiationNimplantEdit), "100");
  EXPECT_EQ(dialog.Text(kRadiationAbsErrEdit), "1.000e-11");
  EXPECT_EQ(dialog.Text(kRadiationT12minEdit), "1.0e-06");
  EXPECT_TRUE(dialog.IsChecked(kRadiationModelFirst + 3));
  EXPECT_TRUE(dialog.IsChecked(kRadiationConservationCheck));
  EXPECT_FALSE(dialog.IsChecked(kRadiationMakeDefault));
  for (int model = 0; model < 5; ++model)
    EXPECT_TRUE(testing_support::FindById(dialog, kRadiationModelFirst + model)->isEnabled());
  testing_support::SaveRenderings(dialog, "radiation_settings");
}

TEST_F(RadiationSettingsDialogTest, OkClampsWhatWasTyped) {
  struct Case {
    int id;
    const char* text;
    double stored;
  };
  // The first six lie outside their limits and are moved to the nearest one. The last two are in
  // range and stay as typed; "1e3" also shows that a point count may be written with an exponent.
  const std::vector<Case> cases = {
      {kRadiationNimplantEdit, "1", 2},       {kRadiationNfinalEdit, "0", 2},
      {kRadiationNdistPlotEdit, "0", 1},      {kRadiationRelErrEdit, "0.5", 0.1},
      {kRadiationAbsErrEdit, "0", 1e-20},     {kRadiationThresholdEdit, "1e-60", 1e-50},
      {kRadiationT12minEdit, "1e-30", 1e-30}, {kRadiationNfinalEdit, "1e3", 1000},
  };
  for (const Case& c : cases) {
    *gOptions = ProgramOptions{};
    ASSERT_EQ(Accept({{c.id, c.text}}, false), kIdOk);
    const ProgramOptions& o = *gOptions;
    // Finds the option that belongs to the edit. An id not named here falls through to
    // RadiationT12min, so a case for another field needs its own branch.
    const double stored = c.id == kRadiationNimplantEdit   ? o.RadiationNimplant
                          : c.id == kRadiationNfinalEdit   ? o.RadiationNfinal
                          : c.id == kRadiationNdistPlotEdit ? o.RadiationNdistPlot
                          : c.id == kRadiationRelErrEdit   ? o.RadiationRelErr
                          : c.id == kRadiationAbsErrEdit   ? o.RadiationAbsErr
                          : c.id == kRadiationThresholdEdit ? o.RadiationYThreshold
                                                            : o.RadiationT12min;
    EXPECT_EQ(stored, c.stored) << c.id << " " << c.text;
  }
  // OK without the default box changes the options for the session but marks no group for saving.
  EXPECT_EQ(gChangedOptionGroups2, 0u);
}

// Text that is no number, a negative tolerance or half-life and a fraction of
// a point count are refused by name, and no option changes.
TEST_F(RadiationSettingsDialogTest, OkRefusesWhatIsNoNumberOfTheField) {
  testing_support::ScriptedUser user;
  const struct {
    int id;
    const char* text;
  } cases[] = {{kRadiationNimplantEdit, "e"},
               {kRadiationNfinalEdit, "2.5"},
               {kRadiationAbsErrEdit, "-1e-11"},
               {kRadiationT12maxEdit, "-1"}};
  for (const auto& c : cases) {
    // The valid 7 is typed along with each bad text. It must not be stored either: the option
    // stays at its default of 20, so the fields are taken all together or not at all.
    EXPECT_EQ(Accept({{kRadiationNdistPlotEdit, "7"}, {c.id, c.text}}, false), kIdCancel) << c.text;
    EXPECT_EQ(gOptions->RadiationNdistPlot, 20) << c.text;
  }
  // One message for each refused case, which lets the first be picked by index below.
  ASSERT_EQ(user.Channel().Messages().size(), std::size(cases));
  EXPECT_EQ(user.Channel().Messages()[0].text, "N_Implant must be a whole number from 0 to 100000; \"e\" was typed.");
}

TEST_F(RadiationSettingsDialogTest, MakeDefaultWritesTheTwelveKeysInOrder) {
  // Ticking the default box marks the radiation group as changed, which is what brings its section
  // into the file below.
  ASSERT_EQ(Accept({{kRadiationNimplantEdit, "50"}}, true), kIdOk);
  PlotOptions plotOptions;
  Compound material(13);
  CSfile crossSections;
  // The globals borrow objects of this test while the file is written; they are set back to null
  // at the end, before those objects go out of scope.
  gPlotOptions = &plotOptions;
  gMsp144Material = &material;
  gUserCrossSections = &crossSections;
  const testing::TempFolder folder;
  ASSERT_TRUE(WriteOptionsFile(folder / "r.zopt", false));
  // The whole file is compared, so this also shows that no other section was written. Only
  // Nimplant differs from the defaults.
  EXPECT_EQ(folder.Read("r.zopt"),
            "[RadiationRes]\nAbsErr=1.000e-11\nRelErr=1.000e-03\nY_threshold=1.000e-10\nmodel=3\nNimplant=50\n"
            "Nfinal=100\nNdistPlot=20\nIsotopesToPlot=0\nT12min=1.000e-06\nT12max=1.000e+20\nplot2D=0\n"
            "Conservation=1\n");
  gPlotOptions = nullptr;
  gMsp144Material = nullptr;
  gUserCrossSections = nullptr;
}

}  // namespace
}  // namespace zefa::ui
