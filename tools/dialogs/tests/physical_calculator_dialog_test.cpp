/*
 * Runs the physical calculator window on small beam lines and checks what it derives, refuses,
 * prints and remembers. A typed number or a block chosen in the After list sets the ion's energy
 * in the window's calculator, and the other fields and the rows of the layers at the end of the
 * line follow from it. Expected texts come from the same calculator and line functions. The
 * line-edit fixture changes the beam line under an open window, where the choices must stay with
 * their blocks and not with their positions. The last Brho is kept in a global beyond the window's
 * life, so the fixture resets it around each test.
 */
#include "tools/dialogs/physical_calculator_dialog.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <cmath>
#include <algorithm>
#include <functional>
#include <QTreeWidget>

#include "beamline/dipole_block.h"
#include "beamline/line_copy.h"
#include "beamline/tests/line_fixture.h"
#include "foundation/background_work.h"
#include "foundation/charge_state_setting.h"
#include "settings/global_objects.h"
#include "tools/calculators/end_stack.h"
#include "views/block_dialog_resources.h"
#include "views/dialog_registry.h"
#include "testing/gui_harness.h"
#include "testing/recording_main_window.h"
#include "testing/scripted_user.h"
#include "tools/dialogs/tests/printed_dialog.h"

namespace zefa::ui {
namespace {

using testing::LineTest;
using testing::PrintThroughButton;
using testing::PrintedDialog;
using testing_support::FindById;
using testing_support::TypeInto;
using testing_support::FindControl;

// 12C on a line of target, stripper, a dipole at 3.2 Tm and two silicon layers.
class PhysicalCalculatorDialogTest : public LineTest {
 protected:
  // The blocks are added behind the line that LineTest sets up, in beam order: the dipole, then
  // the layers of 300 and 500 microns that form the end stack.
  void SetUp() override {
    LineTest::SetUp();
    auto* dipole = static_cast<BLOCK_D*>(Add(kDipoleBlock));
    dipole->SetField(3.2);
    for (double microns : {300.0, 500.0})
      static_cast<BLOCK_Compound*>(Add(kMaterialBlock))->Material() = Compound(14, microns, kMicron);
    gSettingNucleus = &setting_;
    gPhysCalcMaterial = &rangeMaterial_;
    // With no remembered Brho the window opens on the field of the first dipole, 3.2 Tm.
    gLastCalculatorBrho = 0;
    gMainWindowTarget = &mainWindow_;
  }
  // The globals point at members of this fixture, so they are cleared before those members are
  // destroyed.
  void TearDown() override {
    gMainWindowTarget = nullptr;
    gPhysCalcMaterial = nullptr;
    gSettingNucleus = nullptr;
    gLastCalculatorBrho = 0;
    LineTest::TearDown();
  }
  Creglage setting_{6, 6};
  Compound rangeMaterial_{14, 100, kMicron};
  testing_support::RecordingMainWindow mainWindow_;
  testing_support::ScriptedUser user_;
};

TEST_F(PhysicalCalculatorDialogTest, OpensOnTheFirstFieldAndKeepsBrhoAndRangeMaterialAfterQuit) {
  {
    // The inner scope destroys this window before the second one opens, so the Brho can only reach
    // the second through the global.
    TPhysCalculDlg dialog;
    dialog.show();
    EXPECT_EQ(dialog.Text(kPhysInputEdits[kInputBrho]), "3.2000");
    EXPECT_EQ(dialog.InputMode(), kInputBrho);
    EXPECT_NEAR(dialog.Calculator().Values().brho, 3.2, 1e-9);
    EXPECT_EQ(dialog.Text(kPhysInputEdits[kInputEnergy]), dialog.Calculator().InputText(kInputEnergy));
    EXPECT_FALSE(FindById(dialog, kIdOk)->isVisible());
    EXPECT_FALSE(FindById(dialog, kPhysAfterList)->isVisible());
    auto* list = testing_support::FindControl<QTreeWidget>(dialog, kPhysBlockList);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->topLevelItemCount(), 2);
    const PhysicalCalculator& calc = dialog.Calculator();
    // Works out the rows anew for the same ion and energy; the first text of a row is shown in
    // column 2 of the list.
    const std::vector<EndStackRow> rows = EndStackRows(calc.Ion(), calc.Energy(), FindEndStack());
    for (int row = 0; row < 2; ++row)
      EXPECT_EQ(list->topLevelItem(row)->text(2).toStdString(), rows[row].texts[0]) << row;
    // rangeMaterial_ was set to 100 microns, so a text for 300 shows that the first layer of the
    // line took its place.
    EXPECT_EQ(dialog.Text(9704), Compound(14, 300, kMicron).GetText(1)) << "the first layer is the into-material";
    testing_support::SaveRenderings(dialog, "physical_calculator");
    TypeInto(dialog, kPhysInputEdits[kInputBrho], "2.5");
    // Moving the focus makes the window take the typed number as it does when the user leaves the
    // field, before reject closes it.
    FindById(dialog, kIdCancel)->setFocus();
    dialog.reject();
  }
  EXPECT_NEAR(gLastCalculatorBrho, 2.5, 1e-12);  // the Brho of the energy typed 2.5 gives
  EXPECT_TRUE(mainWindow_.commands.empty()) << "no block was edited";
  TPhysCalculDlg again;
  again.show();
  EXPECT_EQ(again.Text(kPhysInputEdits[kInputBrho]), "2.5000");
}

// Numbers are taken as typed; other texts and numbers outside the field's range
// are refused on leaving the field with the field named, and nothing is derived.
TEST_F(PhysicalCalculatorDialogTest, TypedNumbersAreTakenAsTypedAndOthersRefusedWithTheFieldNamed) {
  // At beta = 0.5 gamma is 1 / sqrt(0.75), about 1.1547, the value expected later for the typed
  // "5e-1".
  const double gammaAtHalfLight = 1 / std::sqrt(1 - 0.25);
  struct Case {
    int input;
    const char* typed;
    const char* refusal;  // null when taken
    int derivedId;        // an edit derived from the input
  } cases[] = {
      {kInputEnergy, "1e3", nullptr, kPhysInputEdits[kInputBrho]},
      {kInputEnergy, "-5", "Energy must be a number above 0 and at most 50000 MeV/u", kPhysInputEdits[kInputBrho]},
      {kInputEnergy, "abc", "Energy must be a number above 0 and at most 50000 MeV/u", kPhysInputEdits[kInputBrho]},
      {kInputEnergy, "", "Energy must be a number above 0 and at most 50000 MeV/u", kPhysInputEdits[kInputBrho]},
      {kInputEnergy, "999999999", "Energy must be a number above 0 and at most 50000 MeV/u", kPhysEnergyLossValue},
      {kInputEnergy, "0", "Energy must be a number above 0 and at most 50000 MeV/u", kPhysEnergyLossValue},
      {kInputBrho, "1e0", nullptr, kPhysInputEdits[kInputEnergy]},
      {kInputBrho, "-5", "Brho must be a number above 0 and at most 1e+20 Tm", kPhysInputEdits[kInputEnergy]},
      {kInputBeta, "5e-1", nullptr, kPhysInputEdits[kInputGamma]},
      {kInputBeta, "1.2", "Beta must be a number above 0 and below 1", kPhysInputEdits[kInputGamma]},
  };
  TPhysCalculDlg dialog;
  dialog.show();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + " in input " + std::to_string(c.input));
    const int edit = kPhysInputEdits[c.input];
    // Each case first goes back to a valid energy of 100 MeV/u, so a "-" found afterwards comes
    // from this case and not from the one before.
    testing_support::ClickControl(dialog, kPhysFirstInputRadio + kInputEnergy);
    TypeInto(dialog, kPhysInputEdits[kInputEnergy], "100");
    testing_support::ClickControl(dialog, kPhysFirstInputRadio + c.input);
    TypeInto(dialog, edit, c.typed);
    EXPECT_EQ(dialog.Text(edit), c.typed) << "no character dropped";
    // Cleared after the typing, so only messages raised on leaving the field are counted.
    user_.Channel().Clear();
    // The event is sent straight to the edit, so the check does not depend on the window having
    // the real keyboard focus.
    QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(FindControl<QLineEdit>(dialog, edit), &leave);
    if (c.refusal == nullptr) {
      EXPECT_TRUE(user_.Channel().Messages().empty());
      EXPECT_NE(dialog.Text(c.derivedId), "-");
      continue;
    }
    ASSERT_EQ(user_.Channel().Messages().size(), 1u);
    // For "-5" the message ends in "; "-5" was typed."; for an empty field it ends in "; nothing
    // was typed.", without quotes.
    const std::string typed = *c.typed ? "\"" + std::string(c.typed) + "\" was typed." : "nothing was typed.";
    EXPECT_EQ(user_.Channel().Messages()[0].text, std::string(c.refusal) + "; " + typed);
    EXPECT_EQ(dialog.Text(c.derivedId), "-");
    // The calculator must still hold a usable energy: a refused text blanks the derived fields but
    // does not enter the calculation.
    const double energy = dialog.Calculator().Energy();
    EXPECT_TRUE(energy > 0 && energy <= 50000) << "nothing computed from the refused text: " << energy;
  }
  // The taken numbers as typed: the last case left Beta refused; type the taken ones again.
  TypeInto(dialog, kPhysInputEdits[kInputBeta], "5e-1");
  // No leave event is sent here: the calculator follows the text while it is being typed.
  EXPECT_NEAR(dialog.Calculator().Values().gamma, gammaAtHalfLight, 1e-9);
  testing_support::ClickControl(dialog, kPhysFirstInputRadio + kInputBrho);
  TypeInto(dialog, kPhysInputEdits[kInputBrho], "1e0");
  EXPECT_NEAR(dialog.Calculator().Values().brho, 1.0, 1e-9);
  testing_support::ClickControl(dialog, kPhysFirstInputRadio + kInputEnergy);
  TypeInto(dialog, kPhysInputEdits[kInputEnergy], "1e3");
  EXPECT_DOUBLE_EQ(dialog.Calculator().Energy(), 1000);
}

// Three dipoles with a layer between each two, and three layers behind the last. In mode
// "After" the calculator holds Dipole DB in its After list and the row of layer MB in its
// block list. An edit under a hold: the window follows once told, or at once when the user
// double-clicks a row of the list as it still shows before then.
class PhysicalCalculatorLineEditTest : public PhysicalCalculatorDialogTest {
 protected:
  void SetUp() override {
    PhysicalCalculatorDialogTest::SetUp();
    BuildLine();
    // Stands in for the material dialog: it records the block it was asked to open and returns
    // kIdCancel, as if the user had changed nothing.
    RegisterBlockDialog(kMatterBlockDialog, [this](QWidget*, BLOCK& block) {
      opened_ = &block;
      return kIdCancel;
    });
  }
  void TearDown() override {
    // The registered function holds a pointer to this fixture, so it is removed before the fixture
    // goes away.
    RegisterBlockDialog(kMatterBlockDialog, nullptr);
    PhysicalCalculatorDialogTest::TearDown();
  }
  // Stripper, DA, W, DB, V, DC, MA, MB, MC.
  static void BuildLine() {
    while (gLastBlock != gStripperBlock) delete gLastBlock;
    // The loop above first removes the blocks behind the stripper, so a second call replaces the
    // line. The field is lowered before each use: DA gets 3.2, DB 3.1 and DC 3.0 Tm, so that each
    // dipole leaves the ion with another energy.
    double field = 3.3;
    for (const char* label : {"DA", "W", "DB", "V", "DC", "MA", "MB", "MC"}) {
      if (label[0] == 'D') {
        static_cast<BLOCK_D*>(Add(kDipoleBlock, label))->SetField(field -= 0.1);
      } else {
        static_cast<BLOCK_Compound*>(Add(kMaterialBlock, label))->Material() = Compound(14, 200, kMicron);
      }
    }
  }
  static BLOCK* Labelled(const char* label) {
    // Finds the first block with this label, or null when it has left the line.
    for (BLOCK* b = gFirstBlock; b != nullptr; b = b->Next())
      if (b->GetLabel() == label) return b;
    return nullptr;
  }
  // The hold ends when this function returns. The window learns of the edit only when events are
  // processed afterwards, which leaves a moment in which it still shows the old line.
  static void EditUnderHold(const std::function<void()>& edit) {
    BackgroundWorkHold hold;
    edit();
  }
  static QTreeWidget* Rows(TPhysCalculDlg& dialog) { return FindControl<QTreeWidget>(dialog, kPhysBlockList); }
  static std::string SelectedRow(TPhysCalculDlg& dialog) {
    const auto selected = Rows(dialog)->selectedItems();
    return selected.empty() ? "" : selected.front()->text(0).toStdString();
  }
  void DoubleClickSelectedRow(TPhysCalculDlg& dialog) {
    // Reset first, so that a block opened by an earlier double-click cannot pass for this one.
    opened_ = nullptr;
    const auto selected = Rows(dialog)->selectedItems();
    // With no row selected the signal carries null, which happens when the list was emptied before
    // the double-click.
    emit Rows(dialog)->itemDoubleClicked(selected.empty() ? nullptr : selected.front(), 0);
  }
  // The last status text since the first `count` that names a dropped choice; empty when none.
  std::string StatusSince(std::size_t count) {
    // Looks only at the texts added after the caller took the count, and passes over other status
    // messages.
    const std::vector<std::string>& texts = user_.Channel().StatusTexts();
    std::string named;
    for (std::size_t i = count; i < texts.size(); ++i)
      if (texts[i].find("the choice was dropped") != std::string::npos) named = texts[i];
    return named;
  }
  BLOCK* opened_ = nullptr;
};

TEST_F(PhysicalCalculatorLineEditTest, ItsChoicesStayOnTheirBlocksOrAreDroppedAndNamed) {
  // Deleting DA and MA shifts the positions: row 1 held MB and would now be MC, so a choice kept
  // by position would be wrong. Reading another document builds new blocks under the same labels,
  // so a choice kept by label would be wrong as well.
  const struct {
    const char* edit;
    std::function<void()> apply;
    bool kept;
  } cases[] = {
      {"blocks before the held ones deleted", [] {
         delete Labelled("DA");
         delete Labelled("MA");
       }, true},
      {"the held blocks deleted", [] {
         delete Labelled("DB");
         delete Labelled("MB");
       }, false},
      {"another document read", [] {
         BuildLine();
         MarkLineRead("other.zpp");
       }, false},
  };
  for (const auto& c : cases)
    for (const bool told : {true, false}) {
      SCOPED_TRACE(std::string(c.edit) + (told ? ", the window told" : ", a row double-clicked before"));
      // Every round needs a fresh line, since the round before deleted or replaced its blocks.
      BuildLine();
      MarkLineRead("line.zpp");
      TPhysCalculDlg dialog;
      dialog.show();
      testing_support::ClickControl(dialog, kPhysFirstInputRadio + kInputAfterBlock);
      auto* after = FindControl<QComboBox>(dialog, kPhysAfterList);
      std::vector<double> energies;
      for (const char* label : {"DA", "DB", "DC"}) {
        const int index = after->findText(label);
        after->setCurrentIndex(index);
        // Setting the index in code does not raise activated, so the signal is sent as for a
        // choice by the user.
        emit after->activated(index);
        energies.push_back(dialog.Calculator().Energy());
      }
      ASSERT_TRUE(energies[0] != energies[1] && energies[1] != energies[2]) << "the dipoles tell apart";
      // The loop ended on DC, so DB is chosen again. DB and row 1 are the two choices that the
      // edit below must keep or drop.
      after->setCurrentIndex(after->findText("DB"));
      emit after->activated(after->currentIndex());
      Rows(dialog)->setCurrentItem(Rows(dialog)->topLevelItem(1));
      ASSERT_EQ(SelectedRow(dialog), "MB");
      const std::size_t statusTexts = user_.Channel().StatusTexts().size();

      EditUnderHold(c.apply);
      // Processing events tells the window of the edit. Otherwise the double-click reaches a list
      // that still shows the old rows, and a deleted block must not be opened through it.
      if (told) QCoreApplication::processEvents();
      DoubleClickSelectedRow(dialog);
      if (c.kept) {
        EXPECT_EQ(after->currentText().toStdString(), "DB");
        // The energy is the same as before even with DA gone.
        EXPECT_DOUBLE_EQ(dialog.Calculator().Energy(), energies[1]) << "the energy after DB";
        EXPECT_EQ(SelectedRow(dialog), "MB");
        EXPECT_EQ(opened_, Labelled("MB"));
        EXPECT_EQ(StatusSince(statusTexts), "") << "nothing dropped";
      } else {
        EXPECT_EQ(after->currentIndex(), -1);
        EXPECT_EQ(dialog.Text(kPhysInputEdits[kInputBrho]), "-") << "nothing derived without a block";
        EXPECT_EQ(Rows(dialog)->topLevelItemCount(), 0);
        EXPECT_EQ(opened_, nullptr);
        // Both lost choices are named in one text, the After block first.
        EXPECT_EQ(StatusSince(statusTexts), "The blocks DB, MB left the beam line: the choice was dropped");
        EXPECT_EQ(user_.Channel().StatusTexts().back(), StatusSince(statusTexts)) << "shown last";
      }
      std::vector<std::string> listed;
      for (int i = 0; i < after->count(); ++i) listed.push_back(after->itemText(i).toStdString());
      std::vector<std::string> onLine;
      for (BLOCK* b : BlocksWithExitEnergy()) onLine.push_back(b->GetLabel());
      EXPECT_EQ(listed, onLine) << "the After list shows the line as it is now";
    }
}

// Outside mode "After" only the selected row is a choice: one whose block left the line falls
// back to the first row, named; the rows are those of the line as it is now.
TEST_F(PhysicalCalculatorLineEditTest, ARowWhoseBlockLeftFallsBackToTheFirstNamed) {
  // The window opens in Brho mode, where the energy does not depend on a block of the line.
  TPhysCalculDlg dialog;
  dialog.show();
  Rows(dialog)->setCurrentItem(Rows(dialog)->topLevelItem(1));
  ASSERT_EQ(SelectedRow(dialog), "MB");
  const std::size_t statusTexts = user_.Channel().StatusTexts().size();
  EditUnderHold([] { delete Labelled("MB"); });
  QCoreApplication::processEvents();
  ASSERT_EQ(Rows(dialog)->topLevelItemCount(), 2);
  EXPECT_EQ(Rows(dialog)->topLevelItem(1)->text(0).toStdString(), "MC");
  // MC has moved up into the old position of MB, yet the selection goes to the first row and not
  // to the one that took its place.
  EXPECT_EQ(SelectedRow(dialog), "MA");
  EXPECT_EQ(StatusSince(statusTexts), "The block MB left the beam line: the choice was dropped");
  // Unlike in mode "After", losing the row leaves the energy in place.
  EXPECT_NE(dialog.Text(kPhysInputEdits[kInputEnergy]), "-");
}

TEST_F(PhysicalCalculatorDialogTest, PrintsTheWindowAsShown) {
  TPhysCalculDlg dialog;
  dialog.show();
  ASSERT_TRUE(FindById(dialog, kPhysPrintButton)->isEnabled());
  // Presses the window's own print button and collects both the PDF and the texts drawn on it.
  const PrintedDialog printed = PrintThroughButton(dialog, kPhysPrintButton, "physical_calculator_printout");
  EXPECT_EQ(printed.pdf.substr(0, 5), "%PDF-");
  EXPECT_GT(printed.pdf.size(), 2000u);
  EXPECT_TRUE(user_.Channel().Messages().empty());
  const auto* list = testing_support::FindControl<QTreeWidget>(dialog, kPhysBlockList);
  // A mix of computed fields, fixed labels and a value from the second layer's row, so the print
  // is checked for all three. Each must match a printed text in full, not just a part of it.
  const std::string shown[] = {dialog.Text(kPhysInputEdits[kInputBrho]), dialog.Text(kPhysInputEdits[kInputEnergy]),
                               dialog.Text(kPhysEnergyLossValue), "Brho", "Z \\ Thickness", "Range and Energy Loss to",
                               list->topLevelItem(1)->text(2).toStdString()};
  for (const std::string& text : shown)
    EXPECT_NE(std::find(printed.texts.begin(), printed.texts.end(), text), printed.texts.end()) << text;
}

}  // namespace
}  // namespace zefa::ui
