/*
 * Tests the fragment dialog, which adds a list of charge states to the choice of a nucleus. Each
 * line of that list pairs a field element of the beam line with the fragment's charge at the stage
 * the element works on, so the tests build the line first and open the dialog afterwards. Edits
 * and the charge state set-up act on a working copy; OK passes it to the caller's record and to
 * the global selection.
 */
#include <gtest/gtest.h>

#include <QComboBox>

#include "beamline/tests/line_fixture.h"
#include "editors/nucleus_target/choose_fragment_dialog.h"
#include "editors/nucleus_target/tests/choose_nucleus_fixture.h"
#include "settings/program_options.h"
#include "testing/gui_harness.h"
#include "views/dialog_registry.h"

namespace zefa::ui {
namespace {

using testing::ChooseNucleusEnvironment;
using testing::LineTest;
using testing_support::ClickControl;
using testing_support::FindControl;
using testing_support::TypeInto;

// Joins two settings: the line fixture provides the test base and the blocks, and the nucleus
// environment provides the selection and the recorded messages.
class ChooseFragmentTest : public LineTest, protected ChooseNucleusEnvironment {
 protected:
  void SetUp() override {
    LineTest::SetUp();
    savedOptions_ = *gOptions;
    // Sets the electrons left on the ion per stage: none at stage 0 and two at stage 1. The
    // options are global, so the full set is saved first.
    gOptions->ChargeStateElectrons = {0, 2};
  }
  void TearDown() override {
    // A test may register its own set-up dialog; removing it keeps later tests from calling that
    // function.
    RegisterDialog(kSetupChargeStatesDialog, nullptr);
    *gOptions = savedOptions_;
    LineTest::TearDown();
  }
  // A field element behind the stripper working on charge-state stage `stage`.
  static BLOCK* AddFieldElement(int stage, const char* label) {
    // The cast relies on the dipole kind being created as an optic block, which is what carries a
    // charge index.
    auto* dipole = static_cast<BLOCK_Optic*>(CreateBlock(kDipoleBlock, label, nullptr));
    dipole->SetChargeIndex(stage);
    return dipole;
  }
  static std::vector<std::string> Lines(TCN2Dlg& dialog) {
    std::vector<std::string> lines;
    auto* list = FindControl<QComboBox>(dialog, kChargeStateList);
    for (int i = 0; i < list->count(); ++i) lines.push_back(list->itemText(i).toStdString());
    return lines;
  }

 private:
  ProgramOptions savedOptions_;
};

TEST_F(ChooseFragmentTest, NoFieldElementBehindTheStripperListsNoChargeStates) {
  Creglage fragment(28, 30);
  TCN2Dlg dialog(nullptr, fragment, nullptr, 0, nullptr);
  dialog.show();
  EXPECT_EQ(Lines(dialog), std::vector<std::string>{"No charge states"});
  EXPECT_EQ(FindControl<QComboBox>(dialog, kChargeStateList)->currentIndex(), 0);
}

TEST_F(ChooseFragmentTest, ListShowsTheChargeStateOfEveryFieldElementsStage) {
  AddFieldElement(0, "D1");
  AddFieldElement(1, "D2");
  // A drift is no field element and must add no line, so the list has two lines for three blocks.
  CreateBlock(kDriftBlock, nullptr, nullptr);
  Creglage fragment(28, 30);
  // Charges of 28 and 25 differ per stage, and 25 is not the default of 28 - 2 = 26, so the list
  // must come from the record itself.
  fragment.SetChargeState(0, 28);
  fragment.SetChargeState(1, 25);
  TCN2Dlg dialog(nullptr, fragment, nullptr, 0, nullptr);
  dialog.show();
  EXPECT_EQ(Lines(dialog), (std::vector<std::string>{"28+   D1", "25+   D2"}));
}

// A new nucleus takes the default charge states Z - electrons (at least 1); OK
// hands the whole record to the caller and gSelectedNucleus.
TEST_F(ChooseFragmentTest, NewNucleusTakesTheDefaultChargeStates) {
  AddFieldElement(0, "D1");
  AddFieldElement(1, "D2");
  Creglage fragment(28, 30);
  // Starts at -1, so the 1 checked after OK must have been written by the dialog.
  int result = -1;
  TCN2Dlg dialog(nullptr, fragment, nullptr, 0, &result);
  dialog.show();
  TypeInto(dialog, kElementEdit, "Fe");
  TypeInto(dialog, kMassEdit, "56");
  // Iron has Z = 26: stage 0 keeps no electrons and shows 26+, stage 1 keeps two and shows 24+.
  EXPECT_EQ(Lines(dialog), (std::vector<std::string>{"26+   D1", "24+   D2"}));
  ClickControl(dialog, kIdOk);
  EXPECT_EQ(result, 1);
  EXPECT_TRUE(fragment.Is(56, 26));
  EXPECT_EQ(fragment.GetChargeState(1), 24);
  EXPECT_TRUE(selected_.Is(56, 26));
  EXPECT_EQ(selected_.GetChargeState(1), 24);
}

TEST_F(ChooseFragmentTest, SetButtonFollowsTheChargeStateOption) {
  // The option is read when a dialog is built, so each mode gets a new one.
  for (int mode : {0, 1}) {
    gOptions->ChargeStateMode = mode;
    Creglage fragment(28, 30);
    TCN2Dlg dialog(nullptr, fragment, nullptr, 0, nullptr);
    dialog.show();
    EXPECT_EQ(testing_support::FindById(dialog, kSetChargeStatesButton)->isEnabled(), mode == 1);
  }
}

TEST_F(ChooseFragmentTest, ChargeStateSetupOpensThroughTheRegistry) {
  gOptions->ChargeStateMode = 1;
  AddFieldElement(1, "D2");
  Creglage fragment(28, 30);
  TCN2Dlg dialog(nullptr, fragment, nullptr, 0, nullptr);
  dialog.show();
  // Not yet there: the user is told, nothing changes.
  ClickControl(dialog, kSetChargeStatesButton);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_NE(Messages()[0].text.find("not available yet"), std::string::npos);
  // The line reads 28+ and not the default 26+, as defaults are applied when the nucleus changes,
  // not on opening.
  EXPECT_EQ(Lines(dialog), std::vector<std::string>{"28+   D2"});
  // Registered: an accepted set-up refills the list from the working copy.
  RegisterDialog(kSetupChargeStatesDialog, [](QWidget*, Creglage& nucleus) {
    nucleus.SetChargeState(1, 21);
    return kIdOk;
  });
  // The registry is asked at the moment of the click, so a dialog already open finds the function
  // registered after it was shown.
  ClickControl(dialog, kSetChargeStatesButton);
  EXPECT_EQ(Lines(dialog), std::vector<std::string>{"21+   D2"});
  EXPECT_EQ(fragment.GetChargeState(1), 28);  // the caller's record waits for OK
}

}  // namespace
}  // namespace zefa::ui
