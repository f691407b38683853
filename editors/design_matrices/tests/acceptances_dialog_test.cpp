/*
 * Tests the acceptance dialog and the limit dialog by driving their controls and reading back both
 * the displayed texts and the stored values. The first fixture adds blocks to a beam line, sets
 * slits or acceptances directly, opens TAccDlg on a block, and checks that OK stores and that
 * leaving otherwise restores. Nested modal dialogs are served by a handler registered before the
 * click that opens them. The second fixture adds no blocks: its Enter helper runs one complete
 * entry in TAccLimitDlg.
 */
#include "editors/design_matrices/acceptances_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QSlider>

#include "beamline/optical_block.h"
#include "editors/design_matrices/angle_converter_dialog.h"
#include "editors/design_matrices/slit_limit_dialog.h"
#include "editors/design_matrices/tests/line_dialog_fixture.h"
#include "testing/gui_harness.h"
#include "testing/scripted_user.h"

namespace zefa::ui {
namespace {

using testing::LineDialogTest;
using testing_support::ClickControl;
using testing_support::FindById;
using testing_support::FindControl;
using testing_support::TypeInto;

constexpr const char* kEllipseMessage =
    "X and Y slits in the\nElliptical mode should\nbe together turned on,\nor turned off.\nCheck settings!";

class AcceptancesDialogTest : public LineDialogTest {
 protected:
  static BLOCK_Optic* AddDipole() { return static_cast<BLOCK_Optic*>(Add(kDipoleBlock)); }
};

TEST_F(AcceptancesDialogTest, WithoutOpticsUpstreamEverythingIsAccepted) {
  BLOCK* cup = Add(kFaradayCupBlock);
  TAccDlg dialog(nullptr, *cup);
  dialog.show();
  for (int id : {6035, 6038, 6051, 6061}) EXPECT_EQ(dialog.Text(id), "0.00") << id;
  for (int id : {6036, 6039, 6052, 6062}) EXPECT_EQ(dialog.Text(id), "100") << id;
  // A Faraday cup is a matter block: its slits stand before it.
  EXPECT_EQ(dialog.Text(6072), "\"" + cup->GetLabel() + "\" block : Apertures (throughout), Slits (before)");
  dialog.reject();
}

TEST_F(AcceptancesDialogTest, MomentumAcceptanceFromTheDispersionUpstream) {
  BLOCK_Optic* dipole = AddDipole();
  // The matrix elements are set by hand, so the results do not depend on how the dipole itself is
  // computed. The sign of the dispersion is kept in its own display but dropped from the
  // acceptance derived from it.
  dipole->CumulativeMatrix()(kX, kDelta) = -2.0;   // mm/%
  dipole->CumulativeMatrix()(kY, kDelta) = 0.0004;  // below 0.001: none
  dipole->CumulativeMatrix()(kA, kDelta) = 0.5;     // mrad/%
  dipole->X().slits.SetLimits(-10, 10, false, kKeepAsGiven);
  dipole->X().angularAcceptance = 10;
  BLOCK* cup = Add(kFaradayCupBlock);  // looks back to the dipole
  TAccDlg dialog(nullptr, *cup);
  dialog.show();
  EXPECT_EQ(dialog.Text(6035), "-2.00");
  EXPECT_EQ(dialog.Text(6038), "0.00");
  EXPECT_EQ(dialog.Text(6039), "100");
  dialog.reject();

  TAccDlg own(nullptr, *dipole);
  own.show();
  EXPECT_EQ(own.Text(6036), "10");  // |20 / -2|
  EXPECT_EQ(own.Text(6052), "40");  // |2 x 10 / 0.5|
  own.reject();
}

TEST_F(AcceptancesDialogTest, SolidAngleOfTheShapes) {
  BLOCK_Optic* dipole = AddDipole();
  dipole->X().angularAcceptance = dipole->Y().angularAcceptance = 100;
  dipole->SetAngularAcceptanceShape(1);
  TAccDlg dialog(nullptr, *dipole);
  dialog.show();
  // Both acceptances are 100 mrad: 2 pi x 1000 x (1 - cos 0.1) = 6283.19 x 0.0049958 = 31.39.
  EXPECT_EQ(dialog.Text(6043), "31.39");
  ClickControl(dialog, 6176);
  // The other shape multiplies the same figure by 4 / pi: 31.39 x 1.2732 = 39.97.
  EXPECT_EQ(dialog.Text(6043), "39.97");
  EXPECT_FALSE(FindById(dialog, 6041)->isEnabled());  // until the acceptance is used
  ClickControl(dialog, 6050);
  TypeInto(dialog, 6041, "800");
  EXPECT_EQ(dialog.Text(6043), "244.58");  // sqrt((1 - cos 0.8)(1 - cos 0.1)) 2 pi 1000, no factor
  dialog.reject();
  EXPECT_EQ(dipole->X().angularAcceptance, 100);  // written on OK only
}

TEST_F(AcceptancesDialogTest, JointSliderMovesBothEdgesAndCancelRestoresThem) {
  BLOCK_Optic* dipole = AddDipole();
  SlitRange& x = dipole->X().slits;
  x.SetSymmetric(true, kSwapInverted);
  x.SetLimits(-12.25, 12.25, true, kKeepAsGiven);
  // The expected values are read back from the range rather than written as literals, so the check
  // covers whatever SetLimits stored. A slider holds integers and could not give back 12.25, so
  // Cancel has to restore from saved values.
  const double lower = x.Lower(), upper = x.Upper();
  TAccDlg dialog(nullptr, *dipole);
  dialog.show();
  auto* high = FindControl<QSlider>(dialog, 6026);
  auto* low = FindControl<QSlider>(dialog, 6025);
  EXPECT_FALSE(low->isEnabled());
  EXPECT_FALSE(FindById(dialog, 6020)->isEnabled());
  EXPECT_EQ(high->tickInterval(), 10);  // half-range 50
  high->setValue(30);
  // Called directly to carry the slider position into the slits; the block changes at once, while
  // the dialog is still open.
  dialog.TrackSliders();
  EXPECT_EQ(x.Lower(), -30);
  EXPECT_EQ(x.Upper(), 30);
  EXPECT_EQ(low->value(), -30);
  EXPECT_EQ(dialog.Text(6021), "R slit: 30");
  // The vertical sliders run top down.
  auto* top = FindControl<QSlider>(dialog, 6028);
  SlitRange& y = dipole->Y().slits;
  const double yLower = y.Lower(), yUpper = y.Upper();
  // The slider value mirrors the slit position within its bounds: lower bound + upper bound -
  // position. With bounds symmetric about zero the sum vanishes, so -40 on the slider is an upper
  // slit of 40.
  EXPECT_EQ(top->value(), static_cast<int>(y.LowerBound() + y.UpperBound() - y.Upper()));
  top->setValue(-40);
  dialog.TrackSliders();
  EXPECT_EQ(y.Upper(), 40);
  ClickControl(dialog, kIdCancel);
  EXPECT_EQ(dialog.result(), kIdCancel);
  EXPECT_EQ(x.Lower(), lower);
  EXPECT_EQ(x.Upper(), upper);
  EXPECT_EQ(y.Lower(), yLower);
  EXPECT_EQ(y.Upper(), yUpper);
}

TEST_F(AcceptancesDialogTest, EllipticalFramesMustUseBothPlanesOrNone) {
  BLOCK_Optic* dipole = AddDipole();
  const struct {
    int click;   // turns the frame to ellipse
    int single;  // the one plane used
    const char* caption;
  } cases[] = {{6003, 6019, "frame: Slits"}, {6177, 6050, "frame: Angular Acceptance"}, {6171, 6172, "frame: Apertures"}};
  for (const auto& c : cases) {
    // Each case starts from everything in use and no ellipse, because the block keeps what the
    // previous case stored with OK.
    dipole->X().slits.SetEnabled(true);
    dipole->Y().slits.SetEnabled(true);
    dipole->X().acceptanceInUse = dipole->Y().acceptanceInUse = true;
    dipole->X().slits.SetBoundsEnabled(true);
    dipole->Y().slits.SetBoundsEnabled(true);
    dipole->SetAngularAcceptanceShape(0);
    dipole->Aperture().SetSlitShape(kShapeSlits);
    dipole->Aperture().SetApertureShape(kShapeSlits);
    TAccDlg dialog(nullptr, *dipole);
    dialog.show();
    ClickControl(dialog, c.click);
    ClickControl(dialog, c.single);  // one plane off
    const std::size_t before = Messages().size();
    ClickControl(dialog, kIdOk);
    ASSERT_EQ(Messages().size(), before + 1) << c.caption;
    EXPECT_EQ(Messages().back().text, kEllipseMessage);
    EXPECT_EQ(Messages().back().caption, c.caption);
    EXPECT_TRUE(dialog.isVisible());
    ClickControl(dialog, c.single);  // both again
    ClickControl(dialog, kIdOk);
    EXPECT_EQ(dialog.result(), kIdOk) << c.caption;
  }
  // State left by the last case: its OK stored the aperture ellipse, while the slit shape was
  // reset at the top of the loop and not clicked again.
  EXPECT_EQ(dipole->Aperture().ApertureShape(), kShapeEllipse);
  EXPECT_EQ(dipole->Aperture().SlitShape(), kShapeSlits);
}

TEST_F(AcceptancesDialogTest, MatterBlocksLoseTheirAngularAcceptanceOnOkOnly) {
  BLOCK* material = Add(kMaterialBlock);
  material->X().acceptanceInUse = material->Y().acceptanceInUse = true;
  {
    // The inner scope ends the rejected dialog before the second one opens on the same block; the
    // flags must still be set in between.
    TAccDlg dialog(nullptr, *material);
    dialog.show();
    EXPECT_FALSE(FindById(dialog, 6080)->isVisible());
    EXPECT_EQ(dialog.Text(6072), "\"" + material->GetLabel() + "\" block : Apertures (throughout), Slits (before)");
    dialog.reject();
  }
  EXPECT_TRUE(material->X().acceptanceInUse);
  TAccDlg dialog(nullptr, *material);
  dialog.show();
  ClickControl(dialog, kIdOk);
  EXPECT_FALSE(material->X().acceptanceInUse);
  EXPECT_FALSE(material->Y().acceptanceInUse);
}

TEST_F(AcceptancesDialogTest, StripperWedgeAndRotationCloseAtOnceUnchanged) {
  for (int kind : {kWedgeBlock, kRotateBlock}) Add(kind);
  // Next() walks the line in the order of the two Add calls: stripper, wedge, rotation. The uneven
  // limits -3 and 7 would show any symmetrising or resetting.
  for (BLOCK* block : {static_cast<BLOCK*>(gStripperBlock), gStripperBlock->Next(), gStripperBlock->Next()->Next()}) {
    block->X().acceptanceInUse = true;
    block->X().slits.SetLimits(-3, 7, false, kKeepAsGiven);
    TAccDlg dialog(nullptr, *block);
    EXPECT_EQ(dialog.Execute(), kIdCancel);
    EXPECT_TRUE(block->X().acceptanceInUse);
    EXPECT_EQ(block->X().slits.Lower(), -3);
    EXPECT_EQ(block->X().slits.Upper(), 7);
  }
}

TEST_F(AcceptancesDialogTest, LimitButtonsApplyTheValueTyped) {
  BLOCK_Optic* dipole = AddDipole();
  TAccDlg dialog(nullptr, *dipole);
  dialog.show();
  // Registered before the click below, since that click does not return until the modal limit
  // dialog is closed.
  testing_support::WhenModalShows<TAccLimitDlg>([](TAccLimitDlg& limit) {
    EXPECT_EQ(limit.windowTitle(), "Right limit");
    TypeInto(limit, 6070, "80");
    ClickControl(limit, kIdOk);
  });
  ClickControl(dialog, 6031);
  EXPECT_EQ(dipole->X().slits.UpperBound(), 80);
  EXPECT_EQ(dialog.Text(6031), "Right limit\n(aperture)\n80 mm");
  EXPECT_EQ(FindControl<QSlider>(dialog, 6026)->maximum(), 80);
  EXPECT_EQ(FindControl<QSlider>(dialog, 6026)->tickInterval(), 10);  // half of 130
  dialog.reject();
  // The new limit was applied to the block at once, so reject has to bring back the old 50.
  EXPECT_EQ(dipole->X().slits.UpperBound(), 50);
}

TEST_F(AcceptancesDialogTest, AngleConverterWritesMilliradiansBack) {
  BLOCK_Optic* dipole = AddDipole();
  dipole->X().angularAcceptance = 100;
  dipole->Y().angularAcceptance = 20;
  TAccDlg dialog(nullptr, *dipole);
  dialog.show();
  testing_support::WhenModalShows<TAngleDM_Dlg>([](TAngleDM_Dlg& converter) {
    // 0.1 rad x 180 / pi = 5.73 degrees, and 20 mrad make 1.146; the 2 degrees typed below make
    // 34.907 mrad, shown as 34.91.
    EXPECT_EQ(converter.Text(6066), "5.73");  // 100 mrad
    EXPECT_EQ(converter.Text(6068), "1.146");
    TypeInto(converter, 6068, "2");
    EXPECT_EQ(converter.Text(6067), "34.91");
    ClickControl(converter, kIdOk);
  });
  ClickControl(dialog, 6040);
  EXPECT_EQ(dialog.Text(6042), "34.91");
  ClickControl(dialog, kIdOk);
  // The block receives the rounded figure of the cell, 34.91, not 34.9066.
  EXPECT_EQ(dipole->Y().angularAcceptance, 34.91);
}

class SlitLimitDialogTest : public ::testing::Test {
 protected:
  // Types one value, presses OK and reports 0 when the dialog refused it and stayed open. The
  // result is read before reject(), which would replace it; reject() is there to end a dialog that
  // is still open.
  int Enter(std::optional<double> minimum, std::optional<double> maximum, const char* typed, double& value) {
    TAccLimitDlg dialog(nullptr, value, minimum, maximum, "Left limit");
    dialog.show();
    TypeInto(dialog, 6070, typed);
    ClickControl(dialog, kIdOk);
    const int result = dialog.isVisible() ? 0 : dialog.result();
    dialog.reject();
    return result;
  }
  testing_support::ScriptedUser user_;
};

TEST_F(SlitLimitDialogTest, LimitsAreInclusiveAndOptional) {
  double value = 0;
  // The calls share value, so a refused entry is checked against what the last accepted one
  // stored.
  EXPECT_EQ(Enter(-50.0, std::nullopt, "-50", value), kIdOk);
  EXPECT_EQ(value, -50);
  EXPECT_EQ(Enter(-50.0, std::nullopt, "-50.01", value), 0);
  EXPECT_EQ(value, -50);
  const auto& refusal = user_.Channel().Messages().back();
  EXPECT_EQ(refusal.text, "Check the input value!\nShould be: \"Value\" >= -50");
  EXPECT_EQ(refusal.caption, "\"ZEFA++\" -  Attention!");
  EXPECT_EQ(Enter(-777.0, std::nullopt, "-800", value), 0);  // -777 is a limit like any other
  EXPECT_EQ(Enter(std::nullopt, 12.5, "13", value), 0);
  EXPECT_EQ(user_.Channel().Messages().back().text, "Check the input value!\nShould be: \"Value\" <= 12.5");
  EXPECT_EQ(Enter(std::nullopt, std::nullopt, "-1e4", value), kIdOk);
  EXPECT_EQ(value, -1e4);
  // An unfinished number breaks no limit; the field's own range check refuses it, with a different
  // message.
  EXPECT_EQ(Enter(std::nullopt, std::nullopt, "1e", value), 0);
  EXPECT_EQ(user_.Channel().Messages().back().text, "Value must be a number from -1e+20 to 1e+20; \"1e\" was typed.");
}

TEST_F(SlitLimitDialogTest, ShowsOnlyTheLimitsGiven) {
  double value = 3.14159;
  TAccLimitDlg dialog(nullptr, value, std::nullopt, 20.0, "Top position");
  dialog.show();
  EXPECT_EQ(dialog.Text(6070), "3.14");
  EXPECT_EQ(dialog.Text(6071), "Input the Top position value:");
  EXPECT_EQ(dialog.Text(6063), "20.00");
  EXPECT_FALSE(FindById(dialog, 6064)->isVisible());
  dialog.reject();
  EXPECT_EQ(value, 3.14159);
}

}  // namespace
}  // namespace zefa::ui
