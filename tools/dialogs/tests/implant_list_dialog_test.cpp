/*
 * Tests the dialog that opens, counts and saves implant lists, with file choices answered by a
 * scripted user. The fixture starts from a stored list of two rows, held in globals for its path
 * and row count. The tests then check that rejecting the dialog brings those globals back, and
 * that accepting it stores the new list together with its total rate.
 */
#include "tools/dialogs/implant_list_dialog.h"

#include <gtest/gtest.h>

#include <vector>

#include "settings/program_paths.h"
#include "testing/gui_harness.h"
#include "testing/scripted_user.h"
#include "testing/temp_folder.h"
#include "tools/nucleardata/implant_list.h"
#include "tools/nucleardata/radiation_model.h"
#include "tools/nucleardata/tests/radiation_chart_fixture.h"

namespace zefa::ui {
namespace {

using testing_support::ClickControl;
using testing_support::FindById;

class ImplantListDialogTest : public testing_fixtures::RadiationChartTest {
 protected:
  ImplantListDialogTest() {
    AddNuclide(20, 20, 1);
    AddNuclide(50, 82, 3, 40);
    model_ = std::make_unique<Radiation>();
    keptFolder_ = gFilesFolder;
    gFilesFolder = folder_.Path();
    gPaths[kRadiationFilePath] = folder_.Write("old.radlist", "20 20 1e3\n50 82 2e3\n");
    // Has to agree with the two rows written to old.radlist, since both are expected again after a
    // rejected dialog.
    gImplantListRows = 2;
  }
  ~ImplantListDialogTest() override {
    gFilesFolder = keptFolder_;
    gPaths[kRadiationFilePath].clear();
    gImplantListRows = 0;
  }

  testing::TempFolder folder_;
  testing_support::ScriptedUser user_;
  std::unique_ptr<Radiation> model_;
  std::string keptFolder_;
};

TEST_F(ImplantListDialogTest, CancelAfterOpeningAnotherFileKeepsThePreviousList) {
  TRadCalcFileDlg dialog(nullptr, *model_, {});
  dialog.show();
  EXPECT_EQ(dialog.Text(kMcFileName), "old.radlist");
  EXPECT_EQ(dialog.Text(kMcFileRows), "2");
  EXPECT_FALSE(FindById(dialog, kMcListSave)->isEnabled());
  testing_support::SaveRenderings(dialog, "implant_list");

  // A list with nothing but comments, in either comment style, leaves no usable file, so viewing
  // is disabled.
  user_.Dialogs().QueueFileName(folder_.Write("comments.radlist", "! only\n; comments\n"));
  ClickControl(dialog, kMcFileOpen);
  EXPECT_EQ(dialog.Text(kMcFileName), "--- absent ---");
  EXPECT_FALSE(FindById(dialog, kMcFileView)->isEnabled());

  // Of these five rows, which include a zero charge, a negative rate and a charge of 150, three
  // are counted.
  user_.Dialogs().QueueFileName(folder_.Write("new.radlist", "20 20 5\n0 20 5\n20 20 -5\n150 30 1\n20 21 1\n"));
  ClickControl(dialog, kMcFileOpen);
  EXPECT_EQ(dialog.Text(kMcFileName), "new.radlist");
  EXPECT_EQ(dialog.Text(kMcFileRows), "3");
  dialog.reject();
  // The dialog was already showing new.radlist, so this confirms that reject goes back to the
  // earlier path and row count.
  EXPECT_EQ(gPaths[kRadiationFilePath], folder_ / "old.radlist");
  EXPECT_EQ(gImplantListRows, 2);
}

TEST_F(ImplantListDialogTest, SavesTheDetectorRatesAndOkKeepsTheListRelative) {
  // Rates follow the order in which the fixture added the nuclides: 0 for Z = 20 and 4500 for
  // 132Sn. The zero rate gets no row in the saved list.
  const std::vector<double> rates = {0, 4.5e3};
  TRadCalcFileDlg dialog(nullptr, *model_, rates);
  dialog.show();
  user_.Dialogs().QueueFileName(folder_ / "detector.radlist");
  ClickControl(dialog, kMcListSave);
  EXPECT_EQ(folder_.Read("detector.radlist"), "; Z\tN\tRate\n50\t82\t4.5000e+03\n");
  EXPECT_EQ(dialog.Text(kMcFileRows), "1");
  dialog.accept();
  // The file lies inside the program folder, so accepting stores only its relative name.
  EXPECT_EQ(gPaths[kRadiationFilePath], "detector.radlist");
  EXPECT_EQ(gImplantListRows, 1);
  EXPECT_EQ(gImplantListTotalRate, 4.5e3);
}

}  // namespace
}  // namespace zefa::ui
