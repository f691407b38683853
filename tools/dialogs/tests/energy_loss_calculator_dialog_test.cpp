/*
 * Drives the energy loss calculator on the default experiment, where a chosen block decides how
 * far the fragment is traced and two further lists bound its flight path. Each choice recalculates
 * and the results are read back as the window's texts. Two tests change the beam line while the
 * calculator is open, by remaking its blocks and by deleting one in the design window, and check
 * that answers and choices follow the line. The last test prints the window and looks for the
 * shown texts in the printout.
 */
#include "tools/dialogs/energy_loss_calculator_dialog.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QTreeWidget>
#include <algorithm>
#include <string>
#include <vector>

#include "beamline/beam_line.h"
#include "beamline/block_kind.h"
#include "beamline/matter_blocks.h"
#include "beamline/wedge_block.h"
#include "editors/design_matrices/spectrometer_dialog.h"
#include "engine/tests/default_experiment.h"
#include "reactions/production_cross_section.h"
#include "testing/gui_harness.h"
#include "testing/scripted_user.h"
#include "tools/dialogs/tests/printed_dialog.h"

namespace zefa::ui {
namespace {

using testing::DefaultExperiment;
using testing::PrintThroughButton;
using testing::PrintedDialog;

// The default experiment: 42S behind 48Ca on beryllium, the default line.
class EnergyLossCalculatorDialogTest : public ::testing::Test {
 protected:
  // Chooses the line as the user does, which recalculates.
  static void Choose(TCalculDlg& dialog, int list, int index) {
    // Setting the index from code does not emit activated, the signal Qt sends for a user's
    // choice, so it is emitted by hand; without it the calculator would not take this as a choice.
    auto* combo = testing_support::FindControl<QComboBox>(dialog, list);
    ASSERT_NE(combo, nullptr);
    combo->setCurrentIndex(index);
    emit combo->activated(index);
  }
  DefaultExperiment experiment_{2};
  testing_support::ScriptedUser user_;
};

TEST_F(EnergyLossCalculatorDialogTest, TracesTheFragmentToTheChosenBlock) {
  auto* wedge = static_cast<BLOCK_Compound*>(FindBlockOfKind(kWedgeBlock, 1));
  wedge->Material().SetThickness(100, kMgPerCm2);
  TCalculDlg dialog(nullptr);
  dialog.show();
  EXPECT_EQ(gCalculatorSetupActive, 0) << "the quick cross sections end with the set-up";
  EXPECT_EQ(testing_support::FindControl<QComboBox>(dialog, kGoodiesAfterList)->currentIndex(), 2);
  EXPECT_NE(dialog.Text(kGoodiesEnergyValue), "---");
  // atof gives 0 for a text that is no number, so a positive result also proves that a number is
  // shown.
  EXPECT_GT(std::atof(dialog.Text(kGoodiesEnergyValue).c_str()), 0);
  EXPECT_EQ(dialog.Text(kGoodiesIntoText), "into " + wedge->GetLabel()) << "after stripper, dipole and wedge";
  EXPECT_GT(std::atof(dialog.Text(kGoodiesEnergyLossValue).c_str()), 0);

  Choose(dialog, kGoodiesAfterList, 0);  // the stripper
  // With the stripper chosen, these two fields hold a single blank, not a zero or dashes.
  EXPECT_EQ(dialog.Text(kGoodiesIntoText), " ");
  EXPECT_EQ(dialog.Text(kGoodiesEnergyLossValue), " ");

  const int stops = testing_support::FindControl<QComboBox>(dialog, kGoodiesStopList)->count();
  // Start at the last entry and stop at the first, the wrong way round; the same two blocks are
  // then chosen in the right order and must give the same time of flight text.
  Choose(dialog, kGoodiesStartList, stops - 1);
  Choose(dialog, kGoodiesStopList, 0);
  const std::string swapped = dialog.Text(kGoodiesTofValue);
  EXPECT_GT(std::atof(swapped.c_str()), 0) << "a stop upstream of the start is swapped";
  Choose(dialog, kGoodiesStartList, 0);
  Choose(dialog, kGoodiesStopList, stops - 1);
  EXPECT_EQ(dialog.Text(kGoodiesTofValue), swapped);
  // Start and stop are now both entry 0, so the path between them has no length.
  Choose(dialog, kGoodiesStopList, 0);
  EXPECT_EQ(dialog.Text(kGoodiesLengthValue), "0");
  testing_support::SaveRenderings(dialog, "energy_loss_calculator");
}

// The blocks behind the stripper made anew while the calculator is open, as reading the
// document again does: its next answer takes the blocks of the line as it is now and equals
// the answer before.
TEST_F(EnergyLossCalculatorDialogTest, AnswersOnTheLineAsItIsNowAfterAnEdit) {
  static_cast<BLOCK_Compound*>(FindBlockOfKind(kWedgeBlock, 1))->Material().SetThickness(100, kMgPerCm2);
  TCalculDlg dialog(nullptr);
  dialog.show();
  const int shown[] = {kGoodiesEnergyValue, kGoodiesEnergyLossValue, kGoodiesTofValue, kGoodiesIntoText};
  std::vector<std::string> before;
  for (int id : shown) before.push_back(dialog.Text(id));
  std::vector<BLOCK*> edited;
  // The blocks are gathered before the line is touched: making and deleting blocks alters the
  // chain, and Next() must not be asked of a deleted block.
  for (BLOCK* b = gStripperBlock->Next(); b; b = b->Next()) edited.push_back(b);
  for (BLOCK* b : edited) b->Clone();
  for (BLOCK* b : edited) delete b;
  // Choosing entry 2, the one the first test finds chosen on opening, makes the calculator trace
  // again, now over the new blocks.
  Choose(dialog, kGoodiesAfterList, 2);
  std::vector<std::string> after;
  for (int id : shown) after.push_back(dialog.Text(id));
  EXPECT_EQ(after, before);
}

// A new user's steps: After = "after Dipole 2"; in Spectrometer Design the Wedge deleted, OK;
// then From = "Wedge" chosen in the list as it still showed, or the lists looked at once the
// window was told. The After choice stays on Dipole 2 and To on its block; the Wedge's choice
// is dropped and named; the lists show the line as it is now.
TEST_F(EnergyLossCalculatorDialogTest, ItsChoicesStayOnTheirBlocksWhenTheLineIsEdited) {
  static_cast<BLOCK_Compound*>(FindBlockOfKind(kWedgeBlock, 1))->Material().SetThickness(100, kMgPerCm2);
  // Reads the entries as they stand in the list, which may lag behind the line; the test relies on
  // that difference.
  const auto texts = [](TCalculDlg& dialog, int list) {
    std::vector<std::string> shown;
    auto* combo = testing_support::FindControl<QComboBox>(dialog, list);
    for (int i = 0; i < combo->count(); ++i) shown.push_back(combo->itemText(i).toStdString());
    return shown;
  };
  const auto current = [](TCalculDlg& dialog, int list) {
    return testing_support::FindControl<QComboBox>(dialog, list)->currentText().toStdString();
  };
  // The first round chooses from a list that has not yet heard of the edit, the second lets the
  // news arrive first. A new calculator is opened for each round.
  for (const bool oldList : {true, false}) {
    SCOPED_TRACE(oldList ? "chosen in the old list" : "the lists followed the line");
    TCalculDlg dialog(nullptr);
    dialog.show();
    const std::vector<std::string> after = texts(dialog, kGoodiesAfterList), flight = texts(dialog, kGoodiesStopList);
    // An entry that is missing gives the size of the list, one past its last index.
    const auto index = [](const std::vector<std::string>& list, const std::string& entry) {
      return static_cast<int>(std::find(list.begin(), list.end(), entry) - list.begin());
    };
    Choose(dialog, kGoodiesAfterList, index(after, "after Dipole 2"));
    Choose(dialog, kGoodiesStopList, index(flight, "Material 2"));
    // Set up before Execute, which runs the design window modally and returns once the steps here
    // have closed it.
    testing_support::WhenModalShows<TSpectrometerDlg>([this](TSpectrometerDlg& design) {
      auto* rows = testing_support::FindControl<QTreeWidget>(design, kBlockList);
      for (int i = 0; i < rows->topLevelItemCount(); ++i)
        if (rows->topLevelItem(i)->text(1) == "Wedge") rows->setCurrentItem(rows->topLevelItem(i));
      // Deleting asks for confirmation, so the answer has to be waiting before the button is
      // clicked.
      user_.Channel().QueueAnswer(kIdYes);
      testing_support::ClickControl(design, kDeleteBlockButton);
      testing_support::ClickControl(design, kIdOk);
    });
    TSpectrometerDlg(nullptr).Execute();
    ASSERT_EQ(FindBlockOfKind(kWedgeBlock, 1), nullptr);
    // Texts from the edit itself are counted here, so that the checks below see only what the
    // calculator adds.
    const std::size_t statusTexts = user_.Channel().StatusTexts().size();
    if (oldList) {
      // No events have been processed since the edit, so the list still offers the Wedge and its
      // old index is still valid.
      EXPECT_EQ(texts(dialog, kGoodiesStartList), flight) << "not yet told";
      Choose(dialog, kGoodiesStartList, index(flight, "Wedge"));
      ASSERT_EQ(user_.Channel().StatusTexts().size(), statusTexts + 1);
      EXPECT_EQ(user_.Channel().StatusTexts().back(), "The block Wedge left the beam line: the choice was dropped");
      // The dropped choice leaves the list with nothing chosen and does not slide to a
      // neighbouring block.
      EXPECT_EQ(current(dialog, kGoodiesStartList), "");
    } else {
      // Lets the pending notice reach the calculator. None of its choices stood on the Wedge, so
      // it updates the lists without a status text.
      QApplication::processEvents();
      EXPECT_EQ(user_.Channel().StatusTexts().size(), statusTexts) << "no choice was dropped";
    }
    EXPECT_EQ(current(dialog, kGoodiesAfterList), "after Dipole 2");
    EXPECT_EQ(current(dialog, kGoodiesStopList), "Material 2");
    // The expected list is the old one without its Wedge entry, in the same order, so a reordered
    // or rebuilt list with other entries would fail.
    std::vector<std::string> left = flight;
    left.erase(left.begin() + index(flight, "Wedge"));
    EXPECT_EQ(texts(dialog, kGoodiesStartList), left);
    // Puts a Wedge back behind the first dipole, because the second round needs one to delete.
    new BLOCK_Wedge("Wedge", 13, FindBlockOfKind(kDipoleBlock, 1));
  }
}

TEST_F(EnergyLossCalculatorDialogTest, PrintsTheWindowAsShown) {
  TCalculDlg dialog(nullptr);
  dialog.show();
  ASSERT_TRUE(testing_support::FindById(dialog, kGoodiesPrintButton)->isEnabled());
  const PrintedDialog printed = PrintThroughButton(dialog, kGoodiesPrintButton, "energy_loss_calculator_printout");
  EXPECT_EQ(printed.pdf.substr(0, 5), "%PDF-");
  // The header alone would also be found in a nearly empty file; the size asks for real content.
  EXPECT_GT(printed.pdf.size(), 2000u);
  EXPECT_TRUE(user_.Channel().Messages().empty());
  // Values, the block reached and the current list entry are taken from the window, while "Range
  // to" is a fixed label, so both changing and constant texts are covered. Each must match a
  // printed text as a whole, not as part of a longer one.
  const std::string shown[] = {dialog.Text(kGoodiesEnergyValue), dialog.Text(kGoodiesEnergyLossValue),
                               dialog.Text(kGoodiesTofValue), dialog.Text(kGoodiesIntoText), "Range to",
                               testing_support::FindControl<QComboBox>(dialog, kGoodiesAfterList)
                                   ->currentText()
                                   .toStdString()};
  for (const std::string& text : shown)
    EXPECT_NE(std::find(printed.texts.begin(), printed.texts.end(), text), printed.texts.end()) << text;
}

}  // namespace
}  // namespace zefa::ui
