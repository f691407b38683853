/*
 * Checks the window that lists a nucleus's charge states with their ion masses, electron shells
 * and binding energies. The fixture writes a small ionization table to a temporary folder, loads
 * it and points the program's globals at it, so expected figures come from the lines above it or
 * from the same row function the window's code offers. The tests then drive the real controls by
 * click and typing and read the texts back. A last case takes the table away and runs the
 * registered command instead.
 */
#include <gtest/gtest.h>

#include <QTest>
#include <QTreeWidget>
#include <filesystem>
#include <fstream>

#include "editors/nucleus_target/tests/choose_nucleus_fixture.h"
#include "foundation/ionization.h"
#include "foundation/tests/mass_model_fixture.h"
#include "platform/ui/report_list_view.h"
#include "settings/program_options.h"
#include "testing/gui_harness.h"
#include "tools/dialogs/database_dialogs.h"
#include "tools/dialogs/ion_mass_calculator_dialog.h"
#include "tools/nucleardata/ion_mass_view.h"
#include "views/dialog_registry.h"

namespace zefa::ui {
namespace {

using testing::ChooseNucleusTest;
using testing_support::TypeInto;

// Carbon and hydrogen: "Z,electrons,potential,1,ground shells".
constexpr const char* kIonizationLines =
    "1,1,13.5984346,1,1s\n"
    "6,6,11.260288,1,1s2.2s2.2p2\n6,5,24.383143,1,1s2.2s2.2p\n6,4,47.88778,1,1s2.2s2\n"
    "6,3,64.49352,1,1s2.2s\n6,2,392.09056,1,1s2\n6,1,489.99320779,1,1s\n";

// Both globals point into this object. The destructor body runs before the members go, so it
// clears or restores them while the table and the options still exist.
class IonMassCalculator : public ChooseNucleusTest {
 protected:
  IonMassCalculator() {
    const std::string path = (std::filesystem::path(masses_.folder.Path()) / "ionization.csv").string();
    // The unnamed stream closes at the end of this statement, so the file is complete on disk
    // before the table is read from it.
    std::ofstream(path) << kIonizationLines;
    table_ = std::make_unique<s_ionization>(path);
    gIonization = table_.get();
    options_.IonizationEnergy = 0;
    gOptions = &options_;
  }
  ~IonMassCalculator() override {
    gIonization = nullptr;
    gOptions = savedOptions_;
  }

  // This initializer runs before the constructor body replaces gOptions, so it holds the pointer
  // to put back.
  ProgramOptions* savedOptions_ = gOptions;

  testing::FormulaMasses masses_;
  std::unique_ptr<s_ionization> table_;
  ProgramOptions options_;
  Celement carbon_{6, 6, 6};
};

TEST_F(IonMassCalculator, RowsFollowTheChosenChargeState) {
  TIonisationCalculDlg dialog(nullptr, carbon_);
  dialog.show();
  QTreeWidget* list = dialog.List().List();
  // Row index equals charge: six rows run from 0+ to 5+, and the bare 6+ ion has no row.
  ASSERT_EQ(list->topLevelItemCount(), 6);
  EXPECT_EQ(list->topLevelItem(5)->text(1), "5+");
  EXPECT_EQ(list->topLevelItem(0)->text(2), "C");
  EXPECT_FALSE(list->topLevelItem(0)->icon(0).isNull());
  EXPECT_EQ(dialog.Text(kIonShellsFirst), "1s2.2s2.2p2");
  // The six carbon potentials add up to 1030.108 eV, shown in keV as 1.030.
  EXPECT_EQ(dialog.Text(kIonBindingFirst), "1.030");
  EXPECT_EQ(dialog.Text(kIonAmuFirst + 2), IonMassRowTexts(carbon_, 6).massAmu);

  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->topLevelItem(5)).center());
  QApplication::processEvents();
  EXPECT_EQ(dialog.Text(kChargeEdit), "5");
  EXPECT_EQ(dialog.Text(kIonAmuFirst + 1), IonMassRowTexts(Celement(6, 6), 5).massAmu);
  EXPECT_EQ(options_.IonizationEnergy, 0);

  // A charge above Z is cut to Z, here 9 to 6, so the chosen ion's mass must then equal that of
  // the fully stripped one.
  TypeInto(dialog, kChargeEdit, "9");
  EXPECT_EQ(dialog.Text(kChargeEdit), "6");
  EXPECT_EQ(dialog.Text(kIonAmuFirst + 1), dialog.Text(kIonAmuFirst + 2));
  testing_support::ClickControl(dialog, kIdCancel);
  EXPECT_EQ(options_.IonizationEnergy, 0);
}

TEST_F(IonMassCalculator, HydrogenHasOneRow) {
  Celement hydrogen(1, 0, 1);
  TIonisationCalculDlg dialog(nullptr, hydrogen);
  dialog.show();
  QTreeWidget* list = dialog.List().List();
  ASSERT_EQ(list->topLevelItemCount(), 1);
  EXPECT_EQ(list->topLevelItem(0)->text(1), "0+");
  EXPECT_EQ(list->topLevelItem(0)->text(2), "H");
  // Hydrogen without its electron has no shells to name and nothing left to bind.
  EXPECT_EQ(dialog.Text(kIonShellsFirst + 2), " ");
  EXPECT_EQ(dialog.Text(kIonBindingFirst + 2), "0.000");
}

TEST_F(IonMassCalculator, TheCommandRefusesAMissingTable) {
  RegisterDatabaseDialogs();
  gIonization = nullptr;
  EXPECT_EQ(RunRegisteredDialog(kIonMassCalculatorDialog, nullptr, selected_), kIdCancel);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0].text, "Ionisation Database is not opened!");
}

TEST_F(IonMassCalculator, RendersTidily) {
  TIonisationCalculDlg dialog(nullptr, carbon_);
  dialog.show();
  testing_support::SaveRenderings(dialog, "ion_mass_calculator");
}

}  // namespace
}  // namespace zefa::ui
