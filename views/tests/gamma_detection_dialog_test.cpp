/*
 * Drives the gamma detector dialog through its controls and checks both the texts it shows and the
 * shared record gGammaDetection, which edits reach while the dialog is still open. The fixture
 * copies the record before a test and puts it back afterwards, so a test may set the record first
 * and then open a dialog on it. Cancelling or closing must undo the edits, while OK keeps them.
 */
#include "views/gamma_detection_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>

#include "settings/option_groups.h"
#include "testing/gui_harness.h"

namespace zefa::ui {
namespace {

class GammaDetectorTest : public ::testing::Test {
 protected:
  void SetUp() override { saved_ = gGammaDetection; }
  void TearDown() override { gGammaDetection = saved_; }
  // A dialog on the record as it stands, set up and shown.
  static TGammaDetector* Open() {
    // Created on the heap and told to delete itself on close, so a test ends with close() and must
    // not use the pointer afterwards.
    auto* dialog = new TGammaDetector(nullptr);
    dialog->SetDeleteOnClose();
    dialog->Create();
    return dialog;
  }
  static std::string Cell(TGammaDetector& d, int id) { return d.Text(id); }

  s_GammaDetector saved_;
};

TEST_F(GammaDetectorTest, DefaultsShowTheEnergyEfficiencyAndItsThreshold) {
  TGammaDetector* d = Open();
  EXPECT_EQ(Cell(*d, kTotalEfficiencyText), "0.939");  // [B] alone at 1330 keV
  testing_support::TypeInto(*d, kEnergyEdit, "99");
  // 99 lies below the energy threshold, where the efficiency drops to exactly zero.
  EXPECT_EQ(Cell(*d, kTotalEfficiencyText), "0");
  d->close();
}

TEST_F(GammaDetectorTest, DiscGeometryGivesItsEfficiency) {
  gGammaDetection.useGeometry = 1;
  gGammaDetection.useEnergy = 0;
  TGammaDetector* d = Open();
  // 2 pi (1 - d / sqrt(d^2 + r^2)) = 91.23 msr of 4 pi.
  EXPECT_EQ(Cell(*d, kEfficiencyEdit), "0.726");
  EXPECT_EQ(Cell(*d, kTotalEfficiencyText), "0.726");
  // The record keeps the unrounded percentage: 0.09123 / 12.566 * 100 = 0.72599, shown as 0.726.
  EXPECT_NEAR(gGammaDetection.geometricEfficiency, 91.23e-3 / (4 * M_PI) * 100, 1e-4);
  d->close();
}

TEST_F(GammaDetectorTest, TypedEfficiencyAboveFiftyBecomesFifty) {
  gGammaDetection.useGeometry = 1;
  gGammaDetection.geometricMode = 0;  // the area is derived
  TGammaDetector* d = Open();
  testing_support::TypeInto(*d, kEfficiencyEdit, "75");
  // A flat disc covers at most half the sphere, since the solid angle tends to 2 pi as the
  // distance goes to zero.
  EXPECT_EQ(Cell(*d, kEfficiencyEdit), "50");
  EXPECT_EQ(gGammaDetection.geometricEfficiency, 50);
  d->close();
}

TEST_F(GammaDetectorTest, CancelOrClosingRestoresEveryField) {
  const s_GammaDetector before = gGammaDetection;
  for (bool viaCancel : {true, false}) {
    TGammaDetector* d = Open();
    testing_support::ClickControl(*d, kUseGeometryCheck);
    testing_support::ClickControl(*d, kUseEnergyCheck);
    testing_support::TypeInto(*d, kGateEdit, "7");
    // The control after the area edit holds the distance, which is compared below.
    testing_support::TypeInto(*d, kAreaEdit + 1, "3");
    EXPECT_EQ(gGammaDetection.gate, 7);
    EXPECT_NE(gGammaDetection.useEnergy, before.useEnergy);
    if (viaCancel)
      testing_support::ClickControl(*d, kIdCancel);
    else
      d->close();
    EXPECT_EQ(gGammaDetection.gate, before.gate) << viaCancel;
    EXPECT_EQ(gGammaDetection.distance, before.distance) << viaCancel;
    EXPECT_EQ(gGammaDetection.useGeometry, before.useGeometry) << viaCancel;
    EXPECT_EQ(gGammaDetection.useEnergy, before.useEnergy) << viaCancel;
  }
}

TEST_F(GammaDetectorTest, OkKeepsTheEditsAndOneDialogOpensAtATime) {
  OpenGammaDetector(nullptr);
  OpenGammaDetector(nullptr);
  int open = 0;
  TGammaDetector* d = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* g = qobject_cast<TGammaDetector*>(w); g != nullptr && g->isVisible()) {
      ++open;
      d = g;
    }
  ASSERT_EQ(open, 1);
  testing_support::TypeInto(*d, kGateEdit, "12.5");
  testing_support::SaveRenderings(*d, "gamma_detection");
  testing_support::ClickControl(*d, kMakeDefaultCheck);
  const std::uint32_t changed = gChangedOptionGroups;
  testing_support::ClickControl(*d, kIdOk);
  EXPECT_EQ(gGammaDetection.gate, 12.5);
  EXPECT_NE(gChangedOptionGroups & (1u << kGammaDetectorOptionGroup), 0u);
  // The fixture restores just the detector record, so the option-group bits are put back here.
  gChangedOptionGroups = changed;
}

}  // namespace
}  // namespace zefa::ui
