// The spectrometer utility: field, distance and energy found from the two
// others, the top of the field search, the detector's range warnings and the
// distance kept on Quit; the detector calibration with Cancel.

#include "tools/dialogs/spectrometer_utility_dialog.h"

#include <gtest/gtest.h>

#include <QLineEdit>

#include "editors/nucleus_target/material_dialog.h"
#include "foundation/compound.h"
#include "foundation/text_format.h"
#include "platform/ui/cell_numbers.h"
#include "settings/global_objects.h"
#include "settings/option_groups.h"
#include "testing/gui_harness.h"
#include "tools/dialogs/focal_detector_dialog.h"
#include "tools/setup/msp144_settings.h"
#include "tools/setup/msp144_spectrometer.h"

namespace zefa::ui {
namespace {

using testing_support::ClickControl;

// The detector is lent to the program through a global pointer, and the dialogs write the
// calibration into a global too, so both are put back after a test; otherwise a typed distance or
// coefficient would leak into the next one.
class SpectrometerUtilityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gMsp144Material = &detector_;
    gChangedOptionGroups = 0;
    // The energy is derived from field 1.0 and distance 2.4, so a dialog opened on this ion has a
    // known answer for either quantity: field "1" and distance "2.4".
    ion_.SetEnergy(MSP144EnergyPerNucleon(1.0, 2.4, ion_.GetQ(), ion_.GetIonMass()));
  }
  void TearDown() override {
    // The pointer refers to a member of this fixture and must be cleared before that member is
    // destroyed.
    gMsp144Material = nullptr;
    gMsp144Settings = Msp144Settings();
    gChangedOptionGroups = 0;
  }
  // True when both warnings are shown, so a false result means that at least one is hidden.
  // isHidden() looks at the label's own flag, not at whether its window is on screen.
  bool WarningsShown(const Dialog& dialog) const {
    return !dialog.Control<QWidget>(kSpectrometerWarning)->isHidden() &&
           !dialog.Control<QWidget>(kSpectrometerOutOfRange)->isHidden();
  }

  Compound detector_{18, 50, kMgPerCm2};
  Cproj ion_{18, 22, 18, 0, 1, kPnA};
};

TEST_F(SpectrometerUtilityTest, FindsEachQuantityFromTheOthers) {
  TMSP144Dlg dialog(nullptr, ion_);
  dialog.show();
  EXPECT_EQ(dialog.Text(kSpectrometerEnergyPerNucleon), TidyNumber("%.2f", ion_.GetEnergy()));
  EXPECT_EQ(dialog.Text(kSpectrometerField), "1");
  EXPECT_EQ(dialog.Text(kSpectrometerCoefficient), "12.6");
  // The default calibration turns 2.4 m into (2.4 - 2.23) * 900 / 0.19 + 100 = 905.26.
  EXPECT_EQ(dialog.Text(kSpectrometerChannels), "905.3");
  EXPECT_FALSE(WarningsShown(dialog));
  testing_support::SaveRenderings(dialog, "spectrometer_utility");

  ClickControl(dialog, kSpectrometerFindDistance);
  EXPECT_EQ(dialog.Text(kSpectrometerDistance), "2.4");
  EXPECT_TRUE(dialog.Control<QLineEdit>(kSpectrometerDistance)->isReadOnly());

  // The radio ids follow one another, so the mode's enum value added to the first id picks the
  // button.
  ClickControl(dialog, kSpectrometerFindDistance + TMSP144Dlg::kFindEnergy);
  EXPECT_TRUE(dialog.Control<QLineEdit>(kSpectrometerEnergy)->isReadOnly());
  // By the same calibration 2.5 m is channel 1378.9, beyond the upper reference channel 1000.
  dialog.SetText(kSpectrometerDistance, "2.5");
  EXPECT_TRUE(WarningsShown(dialog));
  // The edit holds the energy of the whole ion, so it is divided by the mass before it is compared
  // with a value per nucleon.
  EXPECT_NEAR(CellDouble(dialog.Text(kSpectrometerEnergy)) / ion_.GetIonMass(),
              MSP144EnergyPerNucleon(1.0, 2.5, 18, ion_.GetIonMass()), 1e-3);
}

TEST_F(SpectrometerUtilityTest, EnergyBeyondTheTopShowsDashes) {
  TMSP144Dlg dialog(nullptr, ion_);
  dialog.show();
  dialog.SetText(kSpectrometerEnergy, TidyNumber("%.3f", 100 * ion_.GetIonMass()));
  EXPECT_EQ(dialog.Text(kSpectrometerField), "---");
  EXPECT_EQ(dialog.Text(kSpectrometerCoefficient), "---");
}

TEST_F(SpectrometerUtilityTest, QuitKeepsTheDistance) {
  TMSP144Dlg dialog(nullptr, ion_);
  dialog.show();
  dialog.SetText(kSpectrometerDistance, "2.3");
  dialog.SetText(kSpectrometerDistance, "-2.3");  // refused: the field reads "-", Quit keeps 2.3
  EXPECT_EQ(dialog.Text(kSpectrometerField), "-");
  ClickControl(dialog, kIdCancel);
  EXPECT_FALSE(dialog.isVisible());
  // Quit goes through the Cancel id and still stores the last accepted distance in the settings.
  EXPECT_DOUBLE_EQ(gMsp144Settings.detXm, 2.3);
  EXPECT_NE(gChangedOptionGroups & (1u << 11), 0u);
}

// A detector of 50 mg/cm2 argon typed in the detector dialog: its length along
// the tilt is thickness / density / 1000 / cos(tilt) cm; the gas at 760 Torr and
// 293.15 K has the ideal-gas density M p / (R T). A solid layer of 0.036 cm
// used to read 0.0 cm.
TEST_F(SpectrometerUtilityTest, EffectiveLengthOfADetectorGivenInMgPerCm2) {
  struct Case {
    bool gas;
    const char* angle;  // degrees
    double cosine;
  };
  // This gives about 0.00166 g/cm3, so 50 mg/cm2 is about 30.1 cm long at 0 degrees and twice
  // that, 60.2 cm, at 60 degrees.
  const double gasDensity = 39.948 * 101325 / (8.314462618 * 293.15) * 1e-6;  // g/cm3
  for (const Case c : {Case{false, "0", 1}, Case{true, "0", 1}, Case{true, "60", 0.5}}) {
    TMSP144Dlg dialog(nullptr, ion_);
    dialog.show();
    // The handler is set before the click, because the click opens the modal dialog and does not
    // return until that is closed.
    testing_support::WhenModalShows<TThicknessDlg>([c](TThicknessDlg& materials) {
      ClickControl(materials, c.gas ? kGasRadio : kSolidRadio);
      ClickControl(materials, kFirstFormRadio + kMgPerCm2);
      testing_support::TypeInto(materials, kFirstThicknessEdit + kMgPerCm2, "50");
      testing_support::TypeInto(materials, kAngleEdit, c.angle);
      ClickControl(materials, kIdOk);
    });
    ClickControl(dialog, kSpectrometerDetectorButton);
    // The gas has an independent formula to compare with; the solid is measured against the
    // density the material itself reports.
    const double density = c.gas ? gasDensity : detector_.GetDensity();
    if (c.gas) {
      EXPECT_NEAR(detector_.GetDensity(), gasDensity, 1e-3 * gasDensity);
    }
    const double expected = 50 / density / 1000 / c.cosine;
    const std::string text = dialog.Text(kSpectrometerDetectorLength);
    // The prefix is 19 characters long. The assertion stops the test before substr(19) could be
    // asked for more than the text holds.
    ASSERT_EQ(text.rfind("Effective Length = ", 0), 0u) << text;
    // The margin of 1.5 percent leaves room for the rounding of the shown text.
    EXPECT_NEAR(CellDouble(text.substr(19)), expected, 0.015 * expected) << text;
  }
}

// Typed coefficients reach the global settings at once, before OK, so Cancel has to write the
// opening values back.
TEST_F(SpectrometerUtilityTest, CalibrationConvertsAndCancelRestores) {
  double x = 2.4;
  TMSP_det_Dlg dialog(nullptr, x);
  dialog.show();
  EXPECT_EQ(dialog.Text(kFocalDetectorChannels), "905.3");
  EXPECT_TRUE(dialog.Control<QWidget>(kFocalDetectorOutOfRange)->isHidden());
  testing_support::SaveRenderings(dialog, "focal_detector_calibration");
  ClickControl(dialog, kFocalDetectorChannelsRadio);
  dialog.SetText(kFocalDetectorChannels, "100");
  // Channel 100 is the lower reference channel, which maps to the offset 2.23 m itself.
  EXPECT_EQ(dialog.Text(kFocalDetectorMetres), "2.23");
  dialog.SetText(kFocalDetectorA, "0.5");
  dialog.SetText(kFocalDetectorX2, "100");
  EXPECT_DOUBLE_EQ(gMsp144Settings.detA, 0.5);
  EXPECT_DOUBLE_EQ(gMsp144Settings.detX2, 100);
  ClickControl(dialog, kIdCancel);
  EXPECT_DOUBLE_EQ(gMsp144Settings.detA, 0.19);
  EXPECT_DOUBLE_EQ(gMsp144Settings.detX2, 1000);
  // The converted position had moved to 2.23 in the dialog, but the caller's variable is untouched
  // on Cancel.
  EXPECT_DOUBLE_EQ(x, 2.4);
}

TEST_F(SpectrometerUtilityTest, CalibrationOkHandsBackTheDistance) {
  double x = 2.4;
  TMSP_det_Dlg dialog(nullptr, x);
  dialog.show();
  // The range warning does not block OK: 2.5 is flagged and is still handed back through the
  // reference.
  dialog.SetText(kFocalDetectorMetres, "2.5");
  EXPECT_FALSE(dialog.Control<QWidget>(kFocalDetectorOutOfRange)->isHidden());
  ClickControl(dialog, kIdOk);
  EXPECT_DOUBLE_EQ(x, 2.5);
}

// Signs and exponents are read whole; a refused text leaves the calibration
// and shows "-" for the converted position.
TEST_F(SpectrometerUtilityTest, CalibrationReadsWholeNumbersAndRefusesTheRest) {
  // X[chan] = (X[m] - B) (X2 - X1) / A + X1 with the defaults A 0.19, B 2.23, X1 100, X2 1000.
  const auto channel = [](double metres) { return Format("%.1f", (metres - 2.23) * 900 / 0.19 + 100); };
  // Expected texts come from the formula, for example -0.5 m gives -12831.6. The typed 1.9E-1
  // equals the default 0.19, so it is accepted and the calibration checks below hold for it as
  // well as for the refused entries.
  const struct {
    int edit;
    const char* typed;
    std::string channels;
  } cases[] = {{kFocalDetectorMetres, "24e-1", channel(2.4)},  {kFocalDetectorMetres, "-0.5", channel(-0.5)},
               {kFocalDetectorMetres, "2.4x", "-"},            {kFocalDetectorB, "-1", "-"},
               {kFocalDetectorA, "1.9E-1", channel(2.4)}};
  for (const auto& c : cases) {
    double x = 2.4;
    TMSP_det_Dlg dialog(nullptr, x);
    dialog.show();
    testing_support::TypeInto(dialog, c.edit, c.typed);
    EXPECT_EQ(dialog.Text(kFocalDetectorChannels), c.channels) << c.typed;
    EXPECT_DOUBLE_EQ(gMsp144Settings.detB, 2.23) << c.typed;
    EXPECT_DOUBLE_EQ(gMsp144Settings.detA, 0.19) << c.typed;
  }
}

}  // namespace
}  // namespace zefa::ui
