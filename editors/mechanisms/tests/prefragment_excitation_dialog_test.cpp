#include "editors/mechanisms/prefragment_excitation_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <cmath>

#include "deexcitation/tests/evaporation_fixture.h"
#include "editors/mechanisms/tests/known_nuclei.h"
#include "platform/ui/cell_numbers.h"
#include "testing/gui_harness.h"

namespace zefa::ui {
namespace {

using testing_support::ClickControl;
using testing_support::FindControl;
using testing_support::TypeInto;

// 48Ca at 140 MeV/u on beryllium; the prefragment 38Ar has ten abraded nucleons.
class PrefragmentExcitationTest : public testing::EvaporationTest {
 protected:
  void SetUp() override {
    EvaporationTest::SetUp();
    UseBeam(20, 28, 140, 4, 1000);
  }
  void TearDown() override {
    QApplication::processEvents();
    EvaporationTest::TearDown();
  }
  static double Shown(const Dialog& dialog, int id) { return CellDouble(dialog.Text(id)); }

  Celement argon_{18, 20};
  KnownNuclei known_;
};

TEST_F(PrefragmentExcitationTest, ModelDisplaysFollowTheCoefficients) {
  TApfExDlg dialog(nullptr, argon_, 10, nullptr);
  dialog.show();
  EXPECT_NEAR(Shown(dialog, kMeanC), 133.0, 0.005);                      // 13.3 x 10
  EXPECT_NEAR(Shown(dialog, kSigmaC), 30.36, 0.005);                     // 9.6 x sqrt 10
  EXPECT_NEAR(Shown(dialog, kSigmaA), 9.6 * std::sqrt(10.0), 0.005);
  EXPECT_NEAR(Shown(dialog, kMeanPerNucleonD), Shown(dialog, kMeanD) / 10, 0.01);
  EXPECT_NEAR(Shown(dialog, kExcitationInCode), 133.0, 0.005);           // method C, no thermalization

  TypeInto(dialog, kEnergyCoefficientFirst + 2, "1");  // CB2: + d^2
  EXPECT_NEAR(Shown(dialog, kMeanC), 233.0, 0.005);
  EXPECT_EQ(gPrefragmentSettings.energyByAbradedMass[2], 0);  // private until OK
}

TEST_F(PrefragmentExcitationTest, TheProjectileAsPrefragmentCountsOneAbradedNucleonForModelD) {
  Celement calcium(20, 28);
  TApfExDlg dialog(nullptr, calcium, 10, nullptr);
  dialog.show();
  EXPECT_NEAR(Shown(dialog, kMeanPerNucleonD), Shown(dialog, kMeanD), 0.01);
  EXPECT_NEAR(Shown(dialog, kSigmaPerNucleonD), Shown(dialog, kSigmaD), 0.01);
  EXPECT_NEAR(Shown(dialog, kSigmaA), 9.6, 0.005);
}

TEST_F(PrefragmentExcitationTest, AbrasionFactorOutsideItsRangeStoresOne) {
  TApfExDlg dialog(nullptr, argon_, 10, nullptr);
  dialog.show();
  TypeInto(dialog, kAbrasionFactor, "2.5");
  EXPECT_EQ(gExcitationModelOptions.abrasionFactor, 2.5);
  TypeInto(dialog, kAbrasionFactor, "150");
  EXPECT_EQ(gExcitationModelOptions.abrasionFactor, 1);
}

TEST_F(PrefragmentExcitationTest, CancelRestoresTheLiveSettingsTheDisplaysUsed) {
  TApfExDlg dialog(nullptr, argon_, 10, nullptr);
  dialog.show();
  ClickControl(dialog, kMethodFirst);  // A
  const double before = Shown(dialog, kMeanA);
  TypeInto(dialog, kSurfaceGamma, "1.9");
  EXPECT_EQ(gFireballSettings.surfaceCoefficient, 1.9);
  EXPECT_NE(Shown(dialog, kMeanA), before);
  ClickControl(dialog, kIdCancel);
  EXPECT_EQ(gFireballSettings.surfaceCoefficient, 0.95);
  EXPECT_EQ(gExcitationModelOptions.method, 2);
}

TEST_F(PrefragmentExcitationTest, MethodAndPrivateValuesAreStoredOnlyByAnAcceptedOk) {
  TApfExDlg dialog(nullptr, argon_, 10, nullptr);
  dialog.show();
  ClickControl(dialog, kMethodFirst + 1);  // B
  EXPECT_FALSE(FindControl<QLineEdit>(dialog, kHoleDepth)->isReadOnly());
  EXPECT_TRUE(FindControl<QLineEdit>(dialog, kMeanTemperature)->isReadOnly());
  TypeInto(dialog, kHoleDepth, "35");
  TypeInto(dialog, kProtonEdit, "0");  // no nucleus: OK is refused
  ClickControl(dialog, kIdOk);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(gExcitationModelOptions.method, 2);
  EXPECT_EQ(gExcitationModelOptions.holeDepth, 40);

  TypeInto(dialog, kProtonEdit, "18");
  TypeInto(dialog, kMassEdit, "38");
  ClickControl(dialog, kIdOk);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(gExcitationModelOptions.method, 1);
  EXPECT_EQ(gExcitationModelOptions.holeDepth, 35);
}

TEST_F(PrefragmentExcitationTest, Renders) {
  TApfExDlg dialog(nullptr, argon_, 10, nullptr);
  dialog.show();
  testing_support::SaveRenderings(dialog, "/tmp/zefa-renders", "prefragment_excitation");
  EXPECT_FALSE(testing_support::Render(dialog, 2.0).isNull());
}

}  // namespace
}  // namespace zefa::ui
