// The target-and-wedge scan settings on the default experiment with the line
// after the stripper replaced: the first proposals, the wedge lists and their
// kinds, the range rules of "Make Analysis", the "@last block" question and Cancel.

#include "app/target_wedge_dialog.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QMessageBox>
#include <vector>

#include "beamline/beam_line.h"
#include "beamline/block_kind.h"
#include "beamline/matter_blocks.h"
#include "beamline/wedge_block.h"
#include "editors/nucleus_target/wedge_dialog.h"
#include "engine/tests/default_experiment.h"
#include "foundation/compound.h"
#include "foundation/paths.h"
#include "settings/global_objects.h"
#include "settings/option_groups.h"
#include "settings/program_paths.h"
#include "testing/gui_harness.h"
#include "testing/scripted_user.h"
#include "tools/fitting/fit_settings.h"
#include "views/dialog_registry.h"

namespace zefa::ui {
namespace {

using testing::DefaultExperiment;

using testing_support::ClickControl;
using testing_support::FindControl;
using testing_support::TypeInto;

class TargetWedgeDialogTest : public ::testing::Test {
 protected:
  TargetWedgeDialogTest()
      : experiment_(1), saved_(gTargetWedgeSettings), savedGroups_(gChangedOptionGroups), savedLog_(gTargetWedgeFitFile) {
    gTargetWedgeSettings = TargetWedgeSettings();
    gTargetWedgeFitFile = "target_wedge.fit";
    while (gLastBlock != gStripperBlock) delete gLastBlock;
  }
  ~TargetWedgeDialogTest() override {
    gTargetWedgeSettings = saved_;
    gChangedOptionGroups = savedGroups_;
    gTargetWedgeFitFile = savedLog_;
  }
  static BLOCK_Wedge* AddWedge(const char* label, int shape, int materialZ = 13) {
    auto* wedge = static_cast<BLOCK_Wedge*>(CreateBlock(kWedgeBlock, label, nullptr));
    wedge->SetShape(shape);
    wedge->Material().SetComponentZ(0, materialZ, true);
    return wedge;
  }
  // A dialog whose thickness limit is 1000 mg/cm2 and records the first
  // target element it was asked with.
  std::unique_ptr<T_TW_Dlg> Open(bool chargeSearch = false) {
    auto dialog = std::make_unique<T_TW_Dlg>(nullptr, chargeSearch);
    dialog->SetThicknessLimit([this](const Ccalc&) {
      askedWith_.push_back(gTargetBlock->Material().GetComponentZ(0));
      return 1000.0;
    });
    dialog->show();
    return dialog;
  }
  static void Pick(T_TW_Dlg& dialog, int list, int index) {
    auto* combo = FindControl<QComboBox>(dialog, list);
    combo->setCurrentIndex(index);
    emit combo->activated(index);  // as the user picks it
  }
  RecordingUserChannel& Channel() { return user_.Channel(); }

  DefaultExperiment experiment_;
  testing_support::ScriptedUser user_;
  std::vector<int> askedWith_;

 private:
  TargetWedgeSettings saved_;
  std::uint32_t savedGroups_;
  std::string savedLog_;
};

TEST_F(TargetWedgeDialogTest, FirstOpeningProposesSharesOfTheThicknessLimits) {
  CreateBlock(kDriftBlock, "D1", nullptr);
  CreateBlock(kDipoleBlock, "Dipole1", nullptr);
  CreateBlock(kDipoleBlock, "Off", nullptr)->SetEnabled(false);
  AddWedge("W1", kHomogeneousShape, 13);
  CreateBlock(kDipoleBlock, "Dipole2", nullptr);
  const int targetZ = gTargetBlock->Material().GetComponentZ(0);
  ASSERT_NE(targetZ, 13);
  auto dialog = Open();
  const TargetWedgeSettings& s = gTargetWedgeSettings;
  EXPECT_EQ(s.targetMin, 50);
  EXPECT_EQ(s.targetMax, 800);
  EXPECT_EQ(s.wedge1Min, 10);
  EXPECT_EQ(s.wedge1Max, 700);
  const std::pair<int, const char*> cells[] = {{kTwFirstRowMin, "50"},      {kTwFirstRowMin + 1, "800"},
                                               {kTwFirstRowMin + 2, "20"},  {kTwSecondRowMin, "10"},
                                               {kTwSecondRowMin + 1, "700"}, {kTwSecondRowMin + 2, "15"}};
  for (const auto& [id, text] : cells) EXPECT_EQ(dialog->Text(id), text) << id;
  // Each wedge's limit is taken with its material in the target, which is put back.
  EXPECT_EQ(askedWith_, (std::vector<int>{targetZ, 13, 13}));
  EXPECT_EQ(gTargetBlock->Material().GetComponentZ(0), targetZ);
  auto* keep = FindControl<QComboBox>(*dialog, kTwKeepList);
  QStringList entries;
  for (int i = 0; i < keep->count(); ++i) entries << keep->itemText(i);
  EXPECT_EQ(entries, (QStringList{"no keep value", "D1", "Dipole1", "Dipole2"}));
  EXPECT_TRUE(keep->isEnabled());
  EXPECT_EQ(dialog->Text(kTwFirstRowLabel), "Target");
  EXPECT_EQ(dialog->Text(kTwFirstWedgeKind), "Homogns");
  EXPECT_EQ(dialog->Text(kTwReactionText), "48Ca(140.0 MeV/u) + Be -> 42S");
  EXPECT_EQ(dialog->Text(kTwLogNameText), "target_wedge.fit");
  testing_support::SaveRenderings(*dialog, "target_wedge_optimization");
}

TEST_F(TargetWedgeDialogTest, OneWedgeServesBothListsAndCannotBeScannedAgainstItself) {
  AddWedge("W1", kWedgeShape)->wantedProfile = 2;
  auto dialog = Open();
  EXPECT_EQ(gTargetWedgeSettings.wedge1Index, 0);
  EXPECT_EQ(gTargetWedgeSettings.wedge2Index, 0);
  EXPECT_EQ(dialog->Text(kTwFirstWedgeKind), "Wedge-User");
  ClickControl(*dialog, kTwWedgeWedgeRadio);
  EXPECT_EQ(gTargetWedgeSettings.mode, 1);
  EXPECT_EQ(dialog->Text(kTwFirstRowLabel), "Wedge1");
  EXPECT_EQ(dialog->Text(kTwFirstWedgeLabel), "Wedge Block 1");
  ClickControl(*dialog, kIdOk);
  ASSERT_EQ(Channel().Messages().size(), 1u);
  EXPECT_EQ(Channel().Messages()[0].text, "The First Wedge block\nis identical to\nthe Second Wedge block!");
  EXPECT_EQ(Channel().Messages()[0].caption, "Optimization mode: Wedge & Wedge");
  EXPECT_EQ(Channel().Messages()[0].style & 0xF0, mb::kIconError);
  EXPECT_TRUE(dialog->isVisible());
}

TEST_F(TargetWedgeDialogTest, WithoutWedgesTheListsAreOffAndTheAnalysisCanStart) {
  auto dialog = Open();
  EXPECT_EQ(gTargetWedgeSettings.wedge1Index, -1);
  EXPECT_EQ(gTargetWedgeSettings.wedge2Index, -1);
  for (int id : {kTwFirstWedgeList, kTwSecondWedgeList})
    EXPECT_FALSE(FindControl<QComboBox>(*dialog, id)->isEnabled()) << id;
  EXPECT_EQ(dialog->Text(kTwFirstWedgeKind), "");
  EXPECT_EQ(dialog->Text(kTwSecondRowMin), " ");
  ClickControl(*dialog, kIdOk);
  EXPECT_EQ(dialog->result(), kIdOk);
  EXPECT_TRUE(Channel().Messages().empty());
}

// Equal limits widen by 1, reversed ones are swapped, fewer than one point is
// one and one point scans the min alone; text that is no number is refused
// with the field named.
TEST_F(TargetWedgeDialogTest, MakeAnalysisOrdersTheRangesAndRefusesOnlyWhatIsNoNumber) {
  AddWedge("W1", kHomogeneousShape);
  const struct {
    const char* min;
    const char* max;
    const char* points;
    double wantMin, wantMax;
    int wantPoints;
    const char* refusal;  // null when taken
  } cases[] = {
      {"10", "10", "5", 10, 11, 5, nullptr},
      {"1e1", "3e1", "1e1", 10, 30, 10, nullptr},
      {"30", "10", "5", 10, 30, 5, nullptr},
      {"30", "10", "1", 10, 10, 1, nullptr},
      {"10", "30", "0", 10, 10, 1, nullptr},
      {"10", "30", "-3", 10, 10, 1, nullptr},
      {"ten", "30", "5", 0, 0, 0, "Target minimum must be a number from 0 to 1e+20 mg/cm2; \"ten\" was typed."},
      {"10", "30", "2.5", 0, 0, 0, "Target points must be a whole number from -2147483648 to 100000; \"2.5\" was typed."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.min) + ".." + c.max + " in " + c.points);
    auto dialog = Open();
    TypeInto(*dialog, kTwFirstRowMin, c.min);
    TypeInto(*dialog, kTwFirstRowMin + 1, c.max);
    TypeInto(*dialog, kTwFirstRowMin + 2, c.points);
    TypeInto(*dialog, kTwSecondRowMin + 2, c.points);
    Channel().Clear();
    ClickControl(*dialog, kIdOk);
    if (c.refusal != nullptr) {
      EXPECT_TRUE(dialog->isVisible());
      ASSERT_EQ(Channel().Messages().size(), 1u);
      EXPECT_EQ(Channel().Messages()[0].text, c.refusal);
      ClickControl(*dialog, kIdCancel);
      continue;
    }
    ASSERT_EQ(dialog->result(), kIdOk);
    EXPECT_TRUE(Channel().Messages().empty());
    const TargetWedgeSettings& s = gTargetWedgeSettings;
    EXPECT_EQ(s.targetMin, c.wantMin);
    EXPECT_EQ(s.targetMax, c.wantMax);
    EXPECT_EQ(s.targetPoints, c.wantPoints);
    EXPECT_EQ(s.wedge1Points, c.wantPoints);
  }
}

TEST_F(TargetWedgeDialogTest, AnAchromaticWedgeWithoutItsLastBlockIsQuestioned) {
  BLOCK_Wedge* wedge = AddWedge("W1", kWedgeShape);
  wedge->wantedProfile = 0;
  const std::string question =
      "The first wedge block\n\rdoes not have a stated\n\r@last block for optimization.\n\r\n\rWould you like to "
      "correct it?";
  {  // Yes opens the wedge's dialog; closed without OK, the settings stay open.
    auto dialog = Open();
    Channel().QueueAnswer(kIdYes);
    int opened = 0;
    testing_support::WhenModalShows<TWedgeDlg>([&](TWedgeDlg& wedgeDialog) {
      opened = wedgeDialog.ResourceId();
      wedgeDialog.reject();
    });
    ClickControl(*dialog, kIdOk);
    EXPECT_EQ(opened, kWedgeDialog);
    EXPECT_TRUE(dialog->isVisible());
    ASSERT_FALSE(Channel().Messages().empty());
    EXPECT_EQ(Channel().Messages().back().text, question);
    EXPECT_EQ(Channel().Messages().back().caption, "ZEFA++ attention");
  }
  {  // Cancel keeps it open.
    auto dialog = Open();
    Channel().QueueAnswer(kIdCancel);
    ClickControl(*dialog, kIdOk);
    EXPECT_TRUE(dialog->isVisible());
  }
  {  // No goes on; "Make default" marks the option group.
    gChangedOptionGroups = 0;
    auto dialog = Open();
    dialog->SetChecked(kTwMakeDefaultBox);
    Channel().QueueAnswer(kIdNo);
    ClickControl(*dialog, kIdOk);
    EXPECT_EQ(dialog->result(), kIdOk);
    EXPECT_EQ(gChangedOptionGroups, 1u << 25);
  }
}

TEST_F(TargetWedgeDialogTest, ALogChosenInTheResultsFolderIsKeptRelative) {
  auto dialog = Open();
  user_.Dialogs().QueueFileName(JoinPath(gOptimisationResultsFolder, "scan_TW.fit"));
  ClickControl(*dialog, kTwBrowseButton);
  EXPECT_EQ(gTargetWedgeFitFile, "scan_TW.fit");
  EXPECT_EQ(dialog->Text(kTwLogNameText), "scan_TW.fit");
}

TEST_F(TargetWedgeDialogTest, CancelPutsBackTheModeAndTheFirstWedgeOnly) {
  AddWedge("W1", kCurvedShape);
  AddWedge("W2", kCustomShape);
  gTargetWedgeSettings.wedge2Index = 1;
  BLOCK* rfBlock = gStripperBlock;
  gTargetWedgeSettings.rfScan.Set(rfBlock, rfBlock);
  auto dialog = Open();
  EXPECT_EQ(dialog->Text(kTwSecondWedgeKind), "Custom");
  ClickControl(*dialog, kTwWedgeWedgeRadio);
  Pick(*dialog, kTwFirstWedgeList, 1);
  Pick(*dialog, kTwSecondWedgeList, 0);
  EXPECT_EQ(dialog->Text(kTwFirstWedgeKind), "Custom");
  EXPECT_EQ(dialog->Text(kTwSecondWedgeKind), "Curved");
  testing_support::SaveRenderings(*dialog, "target_wedge_optimization_two_wedges");
  TypeInto(*dialog, kTwFirstRowMin, "123");
  ClickControl(*dialog, kIdCancel);
  const TargetWedgeSettings& s = gTargetWedgeSettings;
  EXPECT_EQ(s.mode, 0);
  EXPECT_EQ(s.wedge1Index, 0);
  EXPECT_EQ(s.wedge2Index, 0);
  EXPECT_EQ(s.wedge1Min, 123);  // typed in the first row of "Wedge & Wedge"
  // The RF-separator optimisation's blocks are not the dialog's.
  EXPECT_EQ(s.rfScan.Slits(), rfBlock);
  EXPECT_EQ(s.rfScan.Separator(), rfBlock);
}

TEST_F(TargetWedgeDialogTest, TheChargeStateSearchKeepsNoValueAndTheRegistryOpensIt) {
  CreateBlock(kDipoleBlock, "Dipole1", nullptr);
  gTargetWedgeSettings.keepIndex = 1;
  {
    auto dialog = Open(true);
    EXPECT_EQ(gTargetWedgeSettings.keepIndex, 0);
    EXPECT_FALSE(FindControl<QComboBox>(*dialog, kTwKeepList)->isEnabled());
  }
  RegisterTargetWedgeDialog();
  ASSERT_TRUE(IsDialogRegistered(kTargetWedgeDialog));
  testing_support::WhenModalShows<T_TW_Dlg>([](T_TW_Dlg& dialog) { ClickControl(dialog, kIdCancel); });
  Creglage fragment(*gSelectedNucleus);
  EXPECT_EQ(RunRegisteredDialog(kTargetWedgeDialog, nullptr, fragment), kIdCancel);
  RegisterDialog(kTargetWedgeDialog, nullptr);
}

}  // namespace
}  // namespace zefa::ui
