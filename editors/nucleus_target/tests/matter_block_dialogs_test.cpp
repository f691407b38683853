/*
 * Exercises the dialogs of blocks that hold matter: targets, stripper, material, wedge, Faraday
 * cup and the thickness calibration of a detector. The fixture supplies the target, the stripper
 * and the beam, Add puts further blocks into the line, and the dialogs work on these blocks
 * directly. OK checks the typed numbers and, if one is refused, sends a message and stays open;
 * Cancel puts the block back. Refresh commands reach mainWindow_ through the event loop, so tests
 * that look for them call processEvents first. The line, the message list and the document flag
 * are shared state, which is why several tests compare with a count or value taken earlier.
 */
#include "editors/nucleus_target/matter_block_dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/spectrometer_tuning.h"
#include "platform/ui/command_ids.h"
#include "editors/nucleus_target/tests/matter_block_fixture.h"
#include "editors/nucleus_target/thickness_calibration_dialog.h"
#include "editors/nucleus_target/wedge_dialog.h"
#include "views/dialog_registry.h"

namespace zefa::ui {
namespace {

using testing::MatterBlockDialogTest;
using testing_support::ClickControl;
using testing_support::FindById;
using testing_support::TypeInto;

TEST_F(MatterBlockDialogTest, ATargetOfAnyLabelShowsRangeRatioAndLostPower) {
  gTargetBlock->SetLabel("Production target", true);
  TTargetDlg dialog(nullptr, *gTargetBlock, kMaterialFull);
  dialog.show();
  EXPECT_EQ(dialog.windowTitle(), "Production target");
  // The text "-" would read as 0 here, so the check for a ratio above 0 also proves that a number
  // is shown.
  const double ratio = std::atof(dialog.Text(kRangeRatioText).c_str());
  EXPECT_GT(ratio, 0);
  EXPECT_LT(ratio, 1);
  EXPECT_GT(dialog.LostPower(), 0);
  // The target cannot absorb more than the whole beam power; both sides must be in kilowatts for
  // the comparison to mean anything.
  EXPECT_LT(dialog.LostPower(), projectile_.GetIntensity(kKilowatt));
  EXPECT_FALSE(FindById(dialog, kAcceptancesButton)->isVisible());
  testing_support::SaveRenderings(dialog, "target");
}

// Numbers are taken as typed; other texts and impossible values are refused on
// OK with the field named, and the derived values show "-" meanwhile.
TEST_F(MatterBlockDialogTest, ImpossibleThicknessOrAngleShowsNoDerivedValuesAndIsRefused) {
  // The low two bits of the unit give the form, 0 to 3, and so the editable cell. The other form
  // is the next one, wrapping from 3 to 0, and serves as a cell that is derived from the typed
  // one.
  const int form = gTargetBlock->Material().GetUnit() & 3;
  const int thickness = kFirstThicknessEdit + form;
  const int otherForm = kFirstThicknessEdit + (form + 1) % 4;
  struct Case {
    int edit;
    const char* typed;
    const char* refusal;  // null when taken
  } cases[] = {
      {thickness, "1e2", nullptr},
      {thickness, "-5", "Thickness must be a number from 0 to 1e+20"},
      {thickness, "abc", "Thickness must be a number from 0 to 1e+20"},
      {thickness, "", "Thickness must be a number from 0 to 1e+20"},
      {kAngleEdit, "95", "Angle must be a number at least 0 and below 90 deg"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // Read again for each case, because the first case is taken and leaves 100 behind.
    const double before = gTargetBlock->Material().GetThicknessInCurrentUnit();
    TTargetDlg dialog(nullptr, *gTargetBlock, kMaterialFull);
    dialog.show();
    TypeInto(dialog, c.edit, c.typed);
    EXPECT_EQ(dialog.Text(c.edit), c.typed);
    // Messages from earlier cases remain, so the refusal must add exactly one to this count.
    const std::size_t messages = Messages().size();
    ClickControl(dialog, kIdOk);
    if (c.refusal == nullptr) {
      EXPECT_FALSE(dialog.isVisible());
      EXPECT_DOUBLE_EQ(gTargetBlock->Material().GetThicknessInCurrentUnit(), 100);
      continue;
    }
    // The thickness in another form, the range ratio and the lost power all depend on the typed
    // value, so none may keep a number from the last valid one.
    for (int id : {otherForm, kRangeRatioText, kLostPowerTarget}) EXPECT_EQ(dialog.Text(id), "-") << id;
    ASSERT_EQ(Messages().size(), messages + 1);
    // The message quotes the typed text, for example "-5" was typed., and has a wording of its own
    // for an empty cell.
    const std::string typed = *c.typed ? "\"" + std::string(c.typed) + "\" was typed." : "nothing was typed.";
    EXPECT_EQ(Messages().back().text, std::string(c.refusal) + "; " + typed);
    EXPECT_TRUE(dialog.isVisible());
    ClickControl(dialog, kIdCancel);
    EXPECT_DOUBLE_EQ(gTargetBlock->Material().GetThicknessInCurrentUnit(), before);
  }
}

TEST_F(MatterBlockDialogTest, FusionRadiosOnlyForSeveralComponents) {
  TTargetFusionDlg dialog(nullptr, *gTargetBlock, kMaterialFull);
  dialog.show();
  EXPECT_FALSE(FindById(dialog, kFirstFusionRadio)->isVisible());
  EXPECT_FALSE(FindById(dialog, kFusionExplanation)->isVisible());
  // Switching on the second component makes a choice possible, so the radios appear; their index
  // is that of the component.
  ClickControl(dialog, kFirstComponentBox + 1);
  EXPECT_TRUE(FindById(dialog, kFirstFusionRadio + 1)->isVisible());
  ClickControl(dialog, kFirstFusionRadio + 1);
  EXPECT_EQ(gTargetBlock->Material().GetFusionComponent(), 1);
  testing_support::SaveRenderings(dialog, "fusion_target");
}

TEST_F(MatterBlockDialogTest, ReactionsInAMaterialSwitchTheSlitsOff) {
  auto* material = static_cast<BLOCK_Compound_CS*>(Add(kMaterialBlock, "Degrader"));
  // The slits are switched on first, otherwise finding them off at the end would prove nothing.
  material->Plane(0).slits.Enable();
  material->Plane(1).slits.Enable();
  // A new block has thickness 0, so it gets some matter here before its reactions are turned on.
  material->Material().SetThickness(100, kMgPerCm2);
  TMatDlg dialog(nullptr, *material, kMaterialFull);
  dialog.show();
  EXPECT_TRUE(FindById(dialog, kReactionsBox)->isVisible());
  EXPECT_FALSE(FindById(dialog, kRetuneButton)->isEnabled());  // no field element follows
  ClickControl(dialog, kReactionsBox);
  ClickControl(dialog, kIdOk);
  // The refresh command is delivered by the event loop, after OK has returned; without this call
  // the list of commands would still be empty.
  QApplication::processEvents();
  EXPECT_TRUE(material->IsProductionTarget());
  EXPECT_FALSE(material->Plane(0).slits.IsEnabled());
  EXPECT_FALSE(material->Plane(1).slits.IsEnabled());
  EXPECT_EQ(mainWindow_.commands, std::vector<int>{kCmRefreshSetupPanel});
}

// A retuning no document would hold is refused: the dipole keeps its field, the document is not
// modified, and the user is told once.
TEST_F(MatterBlockDialogTest, ARefusedRetuneLeavesTheLineAndTheDocument) {
  auto* material = static_cast<BLOCK_Compound_CS*>(Add(kMaterialBlock, "Degrader"));
  // The dipole stands behind the material, which gives the retuning something to tune and makes
  // its button usable.
  BLOCK_D* dipole = AddDipole("D1");
  dipole->SetField(1.25);
  // The check stands in for a document that would not hold the tuned line: a returned text is the
  // reason for refusing, an empty optional would let the tuning pass.
  UseTunedLineCheck([] { return std::optional<std::string>("D1 would get \"Brho\" 2e+06 Tm"); });
  gDocumentModified = 0;
  TMatDlg dialog(nullptr, *material, kMaterialFull);
  dialog.show();
  ClickControl(dialog, kRetuneButton);
  QApplication::processEvents();
  // The check is global, so it is taken off before the assertions; an ASSERT that fails leaves the
  // test early and would hand the check on to later tests.
  UseTunedLineCheck({});
  EXPECT_EQ(dipole->MainField(), 1.25);
  EXPECT_EQ(gDocumentModified, 0);
  EXPECT_TRUE(mainWindow_.commands.empty());
  ASSERT_EQ(Messages().size(), 1u);
  // The reason given by the check must reach the user inside the message, whatever text the dialog
  // puts around it.
  EXPECT_NE(Messages()[0].text.find("D1 would get"), std::string::npos);
}

TEST_F(MatterBlockDialogTest, RetuneFollowsTheMaterialAndIsHiddenForACup) {
  auto* material = static_cast<BLOCK_Compound_CS*>(Add(kMaterialBlock, "Degrader"));
  AddDipole("D1");
  TMatDlg dialog(nullptr, *material, kMaterialFull);
  dialog.show();
  // Compare the test of the slits, where no dipole follows and the same button is disabled.
  ASSERT_TRUE(FindById(dialog, kRetuneButton)->isEnabled());
  ClickControl(dialog, kRetuneButton);
  QApplication::processEvents();
  // A retuning that is accepted marks the document and asks for one refresh of the setup panel.
  EXPECT_EQ(gDocumentModified, 1);
  EXPECT_EQ(mainWindow_.commands, std::vector<int>{kCmRefreshSetupPanel});
  testing_support::SaveRenderings(dialog, "matter_block");

  // A Faraday cup uses the same dialog class, so what does not apply to it has to be hidden by the
  // kind of block.
  auto* cup = static_cast<BLOCK_Compound_CS*>(Add(kFaradayCupBlock, "Cup"));
  TMatDlg cupDialog(nullptr, *cup, kMaterialWithoutThickness);
  cupDialog.show();
  EXPECT_FALSE(FindById(cupDialog, kRetuneButton)->isVisible());
  EXPECT_FALSE(FindById(cupDialog, kReactionsBox)->isVisible());
}

// A target of thickness 0 (as the ISOL mode sets it) and a stripper of thickness 0, which is no
// stripper, are taken; a negative thickness is refused, naming the field.
TEST_F(MatterBlockDialogTest, TargetAndStripperTakeThicknessZero) {
  struct Case {
    const char* name;
    BLOCK_Compound_CS* block;
    std::function<std::unique_ptr<TThicknessDlg>()> open;
  };
  // Each case carries a function that builds its dialog, so the dialog is created in its own turn
  // and sees the block as the case before left it.
  const Case cases[] = {
      {"target", gTargetBlock, [] { return std::make_unique<TTargetDlg>(nullptr, *gTargetBlock, kMaterialFull); }},
      {"fusion_target", gTargetBlock,
       [] { return std::make_unique<TTargetFusionDlg>(nullptr, *gTargetBlock, kMaterialFull); }},
      {"stripper", gStripperBlock,
       [] { return std::make_unique<TStripperDlg>(nullptr, *gStripperBlock, kMaterialFull); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::unique_ptr<TThicknessDlg> dialog = c.open();
    dialog->show();
    if (c.block == gStripperBlock) testing_support::SaveRenderings(*dialog, c.name);
    const int form = c.block->Material().GetUnit() & 3;
    TypeInto(*dialog, kFirstThicknessEdit + form, "-1");
    ClickControl(*dialog, kIdOk);
    EXPECT_TRUE(dialog->isVisible());
    ASSERT_FALSE(Messages().empty());
    // rfind with start 0 finds the text only at the very beginning, so this compares the start of
    // the message and ignores the typed value quoted after it.
    EXPECT_EQ(Messages().back().text.rfind("Thickness must be a number from 0 to 1e+20", 0), 0u) << Messages().back().text;
    const std::size_t messages = Messages().size();
    TypeInto(*dialog, kFirstThicknessEdit + form, "0");
    ClickControl(*dialog, kIdOk);
    // If the dialog stays open, the failure shows the newest message, provided one came since the
    // 0 was typed.
    EXPECT_FALSE(dialog->isVisible()) << (Messages().size() > messages ? Messages().back().text : "");
    EXPECT_EQ(c.block->Material().GetThicknessInCurrentUnit(), 0);
    // The first two cases share the target block, so its thickness is put back for the next one.
    c.block->Material().SetThickness(100, kMgPerCm2);
  }
}

// A wedge or material block of thickness 0 (as a new one is) takes OK for a change of
// anything else, and keeps its thickness 0, which the document holds.
TEST_F(MatterBlockDialogTest, BlocksOfThicknessZeroTakeOk) {
  for (const int kind : {kMaterialBlock, kWedgeBlock}) {
    SCOPED_TRACE(kind);
    auto* block = static_cast<BLOCK_Compound_CS*>(Add(kind, "Layer"));
    // The test rests on new blocks starting at 0; if that changed, the rest would no longer check
    // this case.
    ASSERT_EQ(block->Material().GetThicknessInCurrentUnit(), 0);
    std::unique_ptr<TThicknessBlockDlg> dialog;
    if (kind == kWedgeBlock)
      dialog = std::make_unique<TWedgeDlg>(nullptr, static_cast<BLOCK_Wedge&>(*block));
    else
      dialog = std::make_unique<TMatDlg>(nullptr, *block, kMaterialFull);
    dialog->show();
    const std::size_t messages = Messages().size();
    // Any other field would do: the point is that OK accepts the untouched thickness 0 along with
    // a real change.
    TypeInto(*dialog, kDensityEdit, "2.5");
    ClickControl(*dialog, kIdOk);
    EXPECT_FALSE(dialog->isVisible()) << (Messages().size() > messages ? Messages().back().text : "");
    EXPECT_DOUBLE_EQ(block->Material().GetDensity(), 2.5);
    EXPECT_EQ(block->Material().GetThicknessInCurrentUnit(), 0);
  }
}

// Adds a detector whose resolutions and defect all have known values that are not zero, so a cell
// read from the wrong place shows up. Energy resolution is kept twice, index 0 in percent (2) and
// index 1 in MeV (0.5), and the unit, here 1 for MeV, says which one is in use. The base SetUp
// must run first, as it prepares the line that Add extends.
class ThicknessCalibrationTest : public MatterBlockDialogTest {
 protected:
  void SetUp() override {
    MatterBlockDialogTest::SetUp();
    detector_ = static_cast<BLOCK_M*>(Add(kMaterialBlock, "Detector"));
    Compound& material = detector_->Material();
    material.SetEnergyResolutionUnit(1);
    material.SetEnergyResolution(0, 2);
    material.SetEnergyResolution(1, 0.5);
    material.SetTofResolution(0.1);
    material.SetXResolution(1);
    material.SetYResolution(2);
    material.SetDefect(3, 0);
  }
  // Returns the detector's own material and not a copy, so after OK or Cancel it shows what was
  // stored.
  Compound& Material() { return detector_->Material(); }

  BLOCK_M* detector_ = nullptr;
};

TEST_F(ThicknessCalibrationTest, OkStoresBothEnergyLossCellsAndRefusesNegativeResolutions) {
  TCalibrThickDlg dialog(nullptr, *detector_, Material());
  dialog.show();
  // The unit hides the cell that is not in use, but the cell is still filled, as the next lines
  // show.
  EXPECT_FALSE(FindById(dialog, kResolutionPercentEdit)->isVisible());
  EXPECT_TRUE(FindById(dialog, kResolutionMeVEdit)->isVisible());
  EXPECT_EQ(dialog.Text(kResolutionPercentEdit), "2");
  EXPECT_EQ(dialog.Text(kTofResolutionEdit), "0.1");
  EXPECT_EQ(dialog.Text(kDefectPercentEdit), "3");
  testing_support::SaveRenderings(dialog, "thickness_calibration");

  ClickControl(dialog, kResolutionPercentRadio);
  EXPECT_TRUE(FindById(dialog, kResolutionPercentEdit)->isVisible());
  EXPECT_FALSE(FindById(dialog, kResolutionMeVEdit)->isVisible());
  TypeInto(dialog, kResolutionPercentEdit, "1.5");
  TypeInto(dialog, kResolutionMeVEdit, "0.7");  // hidden, read all the same
  TypeInto(dialog, kTofResolutionEdit, "-1");
  TypeInto(dialog, kXResolutionEdit, "3e-1");
  ClickControl(dialog, kIdOk);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(Messages().back().text, "TOF resolution must be a number from 0 to 1e+20 ns; \"-1\" was typed.");
  // One bad cell stops the whole OK: the 0.3 typed for X was valid, yet X still holds 1. All cells
  // are checked before the first is stored.
  EXPECT_DOUBLE_EQ(Material().GetXResolution(), 1);  // nothing stored yet
  TypeInto(dialog, kTofResolutionEdit, "0.1");
  ClickControl(dialog, kIdOk);
  EXPECT_FALSE(dialog.isVisible());
  // Choosing percent changed the unit from 1 to 0, and both energy cells were stored, each under
  // its own index.
  EXPECT_EQ(Material().GetEnergyResolutionUnit(), 0);
  EXPECT_DOUBLE_EQ(Material().GetEnergyResolution(0), 1.5);
  EXPECT_DOUBLE_EQ(Material().GetEnergyResolution(1), 0.7);
  EXPECT_DOUBLE_EQ(Material().GetTofResolution(), 0.1);
  EXPECT_DOUBLE_EQ(Material().GetXResolution(), 0.3);
  // Y was left alone and must come through OK with its old value.
  EXPECT_DOUBLE_EQ(Material().GetYResolution(), 2);
}

TEST_F(ThicknessCalibrationTest, CancelRestoresTheDefectAndLeavesTheResolutions) {
  TCalibrThickDlg dialog(nullptr, *detector_, Material());
  dialog.show();
  ClickControl(dialog, kDefectMicronRadio);
  // Defect edits go into the material as they are typed, so Cancel has to undo them; resolutions
  // are read on OK, so the 7 typed below is simply dropped.
  TypeInto(dialog, kDefectMicronEdit, "5");
  TypeInto(dialog, kTofResolutionEdit, "7");
  ClickControl(dialog, kIdCancel);
  EXPECT_FALSE(Material().IsDefectInMicrons());
  EXPECT_DOUBLE_EQ(Material().GetDefect(), 3);
  EXPECT_DOUBLE_EQ(Material().GetTofResolution(), 0.1);
}

TEST_F(ThicknessCalibrationTest, TheMaterialBlockOpensItAndItsCalibrationButtonsReachTheRecords) {
  RegisterMatterBlockDialogs();
  std::vector<std::string> quantities;
  std::vector<const Calibration*> records;
  RegisterCalibrationDialog(kChannelCalibrationDialog,
                            [&](QWidget*, Calibration& calibration, const std::string& quantity) {
                              records.push_back(&calibration);
                              quantities.push_back(quantity);
                              return kIdOk;
                            });
  // Set up before the button is clicked, because the calibration dialog is modal and the click
  // returns after it has closed. OK at the end of the handler is what lets it close.
  testing_support::WhenModalShows<TCalibrThickDlg>([&](TCalibrThickDlg& calibration) {
    for (int i = 0; i < 4; ++i) ClickControl(calibration, kEnergyLossCalibrationButton + i);
    ClickControl(calibration, kIdOk);
  });
  TMatDlg dialog(nullptr, *detector_, kMaterialFull);
  dialog.show();
  ClickControl(dialog, kCalibrationButton);
  RegisterCalibrationDialog(kChannelCalibrationDialog, nullptr);
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(quantities, (std::vector<std::string>{"Energy loss", "Time of flight", "X (horizontal space)",
                                                  "Y (vertical space)"}));
  ASSERT_EQ(records.size(), 4u);
  // Addresses are compared, so the buttons must pass the detector's own records; edits to a copy
  // would be lost.
  EXPECT_EQ(records[0], &detector_->GetCalibration(BLOCK_M::kEnergyLossCalibration));
  EXPECT_EQ(records[1], &detector_->GetCalibration(BLOCK_M::kTofCalibration));
  EXPECT_EQ(records[3], &detector_->GetCalibration(BLOCK_M::kYCalibration));
}

}  // namespace
}  // namespace zefa::ui
