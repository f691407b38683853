// The file dialogs of the Monte Carlo dialog on the default experiment: the
// isotope list and input rays files (open, view, clear, OK and Cancel), the
// rays generator's settings and refusals, and a run over an isotope list.

#include "app/monte_carlo_file_dialogs.h"

#include <gtest/gtest.h>

// Before the fixtures that declare zefa::testing, so that its ::testing::Test is gtest's.
#include "montecarlo/tests/mc_run_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <string>

#include "app/monte_carlo_axis.h"
#include "app/monte_carlo_dialog.h"
#include "app/rays_generator_dialog.h"
#include "beamline/beam_line.h"
#include "engine/result_registry.h"
#include "montecarlo/input_rays.h"
#include "montecarlo/monte_carlo_choices.h"
#include "montecarlo/ray_file_settings.h"
#include "plot/window/mc_transmission_window.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"
#include "settings/program_paths.h"
#include "testing/gui_harness.h"
#include "testing/scripted_user.h"
#include "testing/temp_folder.h"
#include "views/list_win.h"

namespace zefa {
namespace {

using testing::MonteCarloRunTest;
using testing_support::ClickControl;
using testing_support::FindControl;

// The line starting with a semicolon is a heading and is not counted, so this text gives 2
// isotopes. The second row ends in a free remark, which the reader must accept after the fourth
// column.
constexpr const char* kTwoIsotopes =
    "; Z\tN\tReaction\tQ1\n"
    "16\t26\tR0\t16+\n"
    "15\t26\tR0\t15+  phosphorus\n";

// Five lines in all: one comment, three rays and one blank line. The blank line counts as a line
// but neither as a ray nor as a comment, so the dialog has to show 3 rays, 1 comment and 5 lines.
constexpr const char* kThreeRays =
    "! Z N q  x sx x' sx' y sy y' sy' E sE\n"
    "16 26 16  0 1 0 2 0 1 0 2 140 0\n"
    "\n"
    "16 26 16  1 1 0 2 0 1 0 2 141 0\n"
    "16 26 16  2 1 0 2 0 1 0 2 142 0\n";

// Gives each test an empty temporary folder and no stored file names. The dialogs under test work
// on global state, so SetUp copies the paths and the generator record, and TearDown puts them
// back.
class MonteCarloFilesTest : public MonteCarloRunTest {
 protected:
  void SetUp() override {
    MonteCarloRunTest::SetUp();
    // Both copies are taken before the assignments below, otherwise TearDown would restore the
    // test's own values.
    savedPaths_ = gPaths;
    savedRays_ = gRayGenerator;
    // With the folders set to the temporary one, a file written there is stored by its bare name,
    // such as "two.listiso", and a bare name is found there again.
    gFilesFolder = folder_.Path();
    gFitResultsFolder = folder_.Path();
    gMcIsotopeListFile.clear();
    gMcInputRaysFile.clear();
    gInputRayCount = 0;
    ClearAuxResults();
    gMCAxisChoice = {0, 2};
    gMCIsotopeSource = 0;
    ui::gChosenReaction = 0;
    ui::RegisterMonteCarloFileDialogs();
  }
  // Undoes SetUp in reverse order: windows go first, while the globals they were opened with are
  // still in place, then the globals are restored, and the base fixture is torn down last.
  void TearDown() override {
    // A window may be the child of another: each is deleted once.
    std::vector<QPointer<QWidget>> windows;
    for (QWidget* w : QApplication::topLevelWidgets()) windows.emplace_back(w);
    // Deleting a parent deletes its child windows too. Their QPointers then turn null, and
    // deleting null does nothing.
    for (const QPointer<QWidget>& w : windows) delete w.data();
    gPaths = savedPaths_;
    gRayGenerator = savedRays_;
    gInputRayCount = 0;
    ClearAuxResults();
    MonteCarloRunTest::TearDown();
  }
  // Creates a dialog without a parent that deletes itself when it closes. Treat the returned
  // pointer as dead after an accepted OK or a Cancel; the tests call Open again for a new one.
  template <class T>
  static T* Open() {
    auto* dialog = new T(nullptr);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->Create();
    return dialog;
  }
  // Reads the Qt property "text" instead of casting to a widget class, so labels, edit cells and
  // buttons all work. A widget without that property gives an empty string.
  static std::string Text(QWidget& dialog, int id) {
    return FindControl<QWidget>(dialog, id)->property("text").toString().toStdString();
  }
  static bool Enabled(QWidget& dialog, int id) { return testing_support::FindById(dialog, id)->isEnabled(); }
  // The text windows open now, by title.
  static int WindowsTitled(const std::string& part) {
    // Each match adds a bool, so 1. The cast comes first and yields null for other kinds of
    // window, which are then skipped without looking at their title.
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
      n += qobject_cast<TListWin*>(w) && w->windowTitle().toStdString().find(part) != std::string::npos;
    return n;
  }
  // Runs the button's handler through Qt's own click(), which does nothing on a disabled button.
  static void Click(QWidget& dialog, int id) { FindControl<QAbstractButton>(dialog, id)->click(); }

  testing::TempFolder folder_;
  std::array<std::string, kPathTableSize> savedPaths_;
  s_RayFileData savedRays_;
  testing_support::ScriptedUser user_;
};

// Follows one list file through open, view, clear and OK. gLastAuxResultIndex is the index of the
// last isotope held, so 1 stands for two isotopes, 0 for one and -1 for an empty list.
TEST_F(MonteCarloFilesTest, IsotopeListOpensViewsClearsAndIsKeptByOk) {
  const std::string path = folder_.Write("two.listiso", kTwoIsotopes);
  auto* dialog = Open<ui::TMC_ListFileDlg>();
  EXPECT_EQ(Text(*dialog, ui::kMcFileName), "--- absent ---");
  EXPECT_FALSE(Enabled(*dialog, ui::kMcFileView));
  EXPECT_FALSE(Enabled(*dialog, ui::kMcListSave));  // nothing calculated

  // The name must be queued before the click, because the file dialog is answered while the click
  // is being handled.
  user_.Dialogs().QueueFileName(path);
  ClickControl(*dialog, ui::kMcFileOpen);
  EXPECT_EQ(Text(*dialog, ui::kMcFileName), "two.listiso");
  EXPECT_EQ(Text(*dialog, ui::kMcFileRows), "2");
  EXPECT_EQ(gLastAuxResultIndex, 1);
  // Opening a list shows a report window of its own, apart from the window that the view button
  // opens below.
  EXPECT_EQ(WindowsTitled("Information of MC isotope list reading"), 1);
  testing_support::SaveRenderings(*dialog, "isotope_list_dialog");

  ClickControl(*dialog, ui::kMcFileView);
  EXPECT_EQ(WindowsTitled("two.listiso"), 1);

  // Clear then OK: the path table forgets the file, the list stays for the next run.
  ClickControl(*dialog, ui::kMcFileClear);
  EXPECT_EQ(Text(*dialog, ui::kMcFileName), "--- absent ---");
  // A missing count is shown as one space, not as an empty string.
  EXPECT_EQ(Text(*dialog, ui::kMcFileRows), " ");
  ClickControl(*dialog, kIdOk);
  EXPECT_TRUE(gMcIsotopeListFile.empty());
  EXPECT_EQ(gLastAuxResultIndex, 1);

  // OK with the file stores it relative to the "files" folder.
  dialog = Open<ui::TMC_ListFileDlg>();
  user_.Dialogs().QueueFileName(path);
  ClickControl(*dialog, ui::kMcFileOpen);
  ClickControl(*dialog, kIdOk);
  // The full path was chosen, but the part that equals gFilesFolder is dropped before storing.
  EXPECT_EQ(gMcIsotopeListFile, "two.listiso");
}

// Opening a file replaces the shared list at once, before OK. Cancel therefore has to read the
// stored file again: the index goes from 0 for the one-row file back to 1 for the stored two-row
// file.
TEST_F(MonteCarloFilesTest, IsotopeListCancelReadsTheStoredFileAgain) {
  folder_.Write("two.listiso", kTwoIsotopes);
  const std::string other = folder_.Write("one.listiso", "20 28 R0 20\n");
  gMcIsotopeListFile = "two.listiso";
  auto* dialog = Open<ui::TMC_ListFileDlg>();
  EXPECT_EQ(Text(*dialog, ui::kMcFileName), "two.listiso");
  user_.Dialogs().QueueFileName(other);
  ClickControl(*dialog, ui::kMcFileOpen);
  EXPECT_EQ(gLastAuxResultIndex, 0);
  ClickControl(*dialog, kIdCancel);
  EXPECT_EQ(gMcIsotopeListFile, "two.listiso");
  EXPECT_EQ(gLastAuxResultIndex, 1);

  // A stored file that is gone is forgotten by Cancel.
  gMcIsotopeListFile = "gone.listiso";
  dialog = Open<ui::TMC_ListFileDlg>();
  ClickControl(*dialog, kIdCancel);
  EXPECT_TRUE(gMcIsotopeListFile.empty());
  // The stored file cannot be read, so Cancel leaves neither a name nor isotopes behind.
  EXPECT_EQ(gLastAuxResultIndex, -1);
}

// With a registered result the save button is enabled, unlike in the first test. Saving also makes
// the written file the current list.
TEST_F(MonteCarloFilesTest, IsotopeListSavedFromTheRegistryBecomesTheList) {
  Ccalc entry(16, 26);
  entry.SetMechanism(0);
  RegisterResult(entry);
  ASSERT_GE(gLastResultIndex, 0);
  const std::string path = folder_ / "saved.listiso";
  auto* dialog = Open<ui::TMC_ListFileDlg>();
  EXPECT_TRUE(Enabled(*dialog, ui::kMcListSave));
  user_.Dialogs().QueueFileName(path);
  ClickControl(*dialog, ui::kMcListSave);
  EXPECT_EQ(Text(*dialog, ui::kMcFileName), "saved.listiso");
  // Each saved result comes back as one isotope, so both lists end at the same index.
  EXPECT_EQ(gLastAuxResultIndex, gLastResultIndex);
  // rfind with position 0 can match only at the start of the text, so this checks that the file
  // begins with the heading.
  EXPECT_EQ(folder_.Read("saved.listiso").rfind("; Z\tN\tReaction", 0), 0u);
  // The registry is global, and the first test expects the save button to be disabled because
  // nothing is registered, so the entry must not outlive this test.
  ClearResults();
}

// Checks the three counts shown after reading, then what OK stores, and finally that a file with
// comments alone removes the stored name.
TEST_F(MonteCarloFilesTest, InputRaysAreCountedAndKeptByOk) {
  const std::string rays = folder_.Write("three.inray", kThreeRays);
  // Both comment signs, the exclamation mark and the semicolon, are used here, so no line is left
  // to count as a ray.
  const std::string comments = folder_.Write("comments.inray", "! only\n; comments\n");
  auto* dialog = Open<ui::TMC_OutsideFileDlg>();
  EXPECT_EQ(Text(*dialog, ui::kMcFileName), "--- absent ---");
  user_.Dialogs().QueueFileName(rays);
  ClickControl(*dialog, ui::kMcFileOpen);
  EXPECT_EQ(Text(*dialog, ui::kMcFileName), "three.inray");
  EXPECT_EQ(Text(*dialog, ui::kMcFileRows), "3");
  EXPECT_EQ(Text(*dialog, ui::kMcRaysComments), "1");
  EXPECT_EQ(Text(*dialog, ui::kMcRaysLines), "5");
  EXPECT_TRUE(Enabled(*dialog, ui::kMcFileClear));
  testing_support::SaveRenderings(*dialog, "input_rays_dialog");
  ClickControl(*dialog, ui::kMcFileView);
  EXPECT_EQ(WindowsTitled("three.inray"), 1);
  ClickControl(*dialog, kIdOk);
  EXPECT_EQ(gMcInputRaysFile, "three.inray");
  EXPECT_EQ(gInputRayCount, 3);

  // A file without rays counts as no file: OK forgets the stored one.
  dialog = Open<ui::TMC_OutsideFileDlg>();
  // This 3 comes from the stored gInputRayCount; the file itself has not been read by the new
  // dialog, which is why the line count is still blank.
  EXPECT_EQ(Text(*dialog, ui::kMcFileRows), "3");
  EXPECT_EQ(Text(*dialog, ui::kMcRaysLines), " ");  // not counted in this dialog yet
  user_.Dialogs().QueueFileName(comments);
  ClickControl(*dialog, ui::kMcFileOpen);
  EXPECT_EQ(Text(*dialog, ui::kMcFileName), "--- absent ---");
  ClickControl(*dialog, kIdOk);
  EXPECT_TRUE(gMcInputRaysFile.empty());
  EXPECT_EQ(gInputRayCount, 0);
}

// The energy of the second row is -5. That row alone is dropped, so one ray is counted, and the
// message gives the full path, the line number counted from 1 and the column at fault.
TEST_F(MonteCarloFilesTest, AnInputRayOutOfRangeIsNamedAndNotCounted) {
  const std::string rays = folder_.Write("bad.inray", "16 26 16  0 1 0 2 0 1 0 2 140 0\n16 26 16  0 1 0 2 0 1 0 2 -5 0\n");
  auto* dialog = Open<ui::TMC_OutsideFileDlg>();
  // Drops earlier messages so that the size check below counts those of this one opening.
  user_.Channel().Clear();
  user_.Dialogs().QueueFileName(rays);
  ClickControl(*dialog, ui::kMcFileOpen);
  EXPECT_EQ(Text(*dialog, ui::kMcFileRows), "1");
  ASSERT_EQ(user_.Channel().Messages().size(), 1u);
  EXPECT_EQ(user_.Channel().Messages()[0].text,
            rays + ", line 2: the E is missing or out of range.\nThis line is not read as a ray.");
}

// Clear changes the dialog alone, so after Cancel the stored name and count are as before. The
// second half shows the exception: a stored file that no longer exists is forgotten.
TEST_F(MonteCarloFilesTest, InputRaysCancelKeepsTheStoredFile) {
  folder_.Write("three.inray", kThreeRays);
  gMcInputRaysFile = "three.inray";
  // Set by hand to match the file, since no dialog has counted its rays here.
  gInputRayCount = 3;
  auto* dialog = Open<ui::TMC_OutsideFileDlg>();
  ClickControl(*dialog, ui::kMcFileClear);
  ClickControl(*dialog, kIdCancel);
  EXPECT_EQ(gMcInputRaysFile, "three.inray");
  EXPECT_EQ(gInputRayCount, 3);
  gMcInputRaysFile = "gone.inray";
  dialog = Open<ui::TMC_OutsideFileDlg>();
  ClickControl(*dialog, kIdCancel);
  EXPECT_TRUE(gMcInputRaysFile.empty());
}

// Opens the generator dialog on gRayGenerator and position_. Edits stay in the dialog until OK is
// accepted, which writes both; Quit writes neither.
class RaysGeneratorTest : public MonteCarloFilesTest {
 protected:
  ui::TCN_MC_file_Dlg* OpenGenerator(int source = 0) {
    auto* dialog = new ui::TCN_MC_file_Dlg(nullptr, gRayGenerator, position_, source, *gSettingNucleus, 0);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->Create();
    return dialog;
  }
  static std::string Item(QWidget& dialog, int id, int index) {
    return FindControl<QComboBox>(dialog, id)->itemText(index).toStdString();
  }
  // Index of the block preselected in the dialog's block list. An accepted OK writes the chosen
  // index back here, so it must live as long as the dialog.
  int position_ = 2;
};

// A refused OK shows one message naming the cell, leaves the dialog open and does not touch the
// record.
TEST_F(RaysGeneratorTest, RefusesCountsOutOfRangeAndKeepsTheRecord) {
  struct Case {
    int cell;
    const char* value;
    const char* text;
    const char* caption;
  };
  // The field and location values lie just outside their limits: 0 and 16 for 1 to 15, and 11 for
  // 1 to 10.
  const Case cases[] = {
      {ui::kRgFieldCount, "0", "Range is 1 .. 15", "Check \"Number of fields\" cell!"},
      {ui::kRgFieldCount, "16", "Range is 1 .. 15", "Check \"Number of fields\" cell!"},
      {ui::kRgLocationCount, "11", "Range is 1 .. 10", "Check \"Number of locations\" cell!"},
      {ui::kRgRayCount, "0", "Range is 1 .. 1e6", "Check \"Number of rays\" cell!"},
      {ui::kRgRayCount, "2000000", "Range is 1 .. 1e6", "Check \"Number of rays\" cell!"},
  };
  const s_RayFileData before = gRayGenerator;
  for (const Case& c : cases) {
    // Each case gets a new dialog, so a bad value from the previous case cannot cause the refusal.
    auto* dialog = OpenGenerator();
    testing_support::TypeInto(*dialog, c.cell, c.value);
    user_.Channel().Clear();
    ClickControl(*dialog, kIdOk);
    ASSERT_EQ(user_.Channel().Messages().size(), 1u) << c.value;
    EXPECT_EQ(user_.Channel().Messages()[0].text, c.text);
    EXPECT_EQ(user_.Channel().Messages()[0].caption, c.caption);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(gRayGenerator.fieldCount, before.fieldCount);
    // The refused dialog never closed, so it has not deleted itself.
    delete dialog;
  }
}

// Walks through the unit, the location count and the output mode, checking which rows are shown,
// and then compares the record with the final choices.
TEST_F(RaysGeneratorTest, OutputModeAndUnitChangeTheFieldsAndRunStoresThem) {
  // Starts from the default record, on which the expected 6 fields, 2 locations and millimetres
  // depend.
  gRayGenerator = s_RayFileData{};
  auto* dialog = OpenGenerator();
  testing_support::SaveRenderings(*dialog, "rays_generator_dialog");
  EXPECT_EQ(Text(*dialog, ui::kRgGateFirstLine), "no gate");
  EXPECT_EQ(FindControl<QComboBox>(*dialog, ui::kRgBlock)->currentIndex(), 2);
  // 6 fields, 2 locations shown.
  EXPECT_TRUE(FindControl<QWidget>(*dialog, ui::kRgFieldFirst + 5)->isVisible());
  // Row ids count from 0: the sixth field is first + 5, so first + 6 must be hidden. Likewise
  // first + 2 is the third location.
  EXPECT_FALSE(FindControl<QWidget>(*dialog, ui::kRgFieldFirst + 6)->isVisible());
  EXPECT_FALSE(FindControl<QWidget>(*dialog, ui::kRgLocationFirst + 2)->isVisible());
  EXPECT_EQ(Item(*dialog, ui::kRgFieldFirst, 0), "X [mm]");

  Click(*dialog, ui::kRgCentimetre);
  // Changing the unit rewrites the item texts of the lists; the item indexes keep their meaning.
  EXPECT_EQ(Item(*dialog, ui::kRgFieldFirst, 0), "X [cm]");
  EXPECT_EQ(Item(*dialog, ui::kRgFieldFirst, 15), "Range (cm)");

  testing_support::TypeInto(*dialog, ui::kRgLocationCount, "3");
  EXPECT_TRUE(FindControl<QWidget>(*dialog, ui::kRgLocationFirst + 2)->isVisible());
  testing_support::TypeInto(*dialog, ui::kRgLocationCount, "0");  // out of range: the display stays
  EXPECT_TRUE(FindControl<QWidget>(*dialog, ui::kRgLocationFirst + 2)->isVisible());
  // Puts a valid count back, so that the mode change below starts from three locations.
  testing_support::TypeInto(*dialog, ui::kRgLocationCount, "3");

  // Mode 1: the 15 input-ray columns in mm, the field lists locked.
  Click(*dialog, ui::kRgModeFirst + 1);
  // Centimetres were chosen above, so this shows that the mode itself switches the unit back. The
  // record therefore ends with spatialUnit 0.
  EXPECT_TRUE(FindControl<QAbstractButton>(*dialog, ui::kRgMillimetre)->isChecked());
  EXPECT_FALSE(Enabled(*dialog, ui::kRgFieldFirst));
  EXPECT_TRUE(FindControl<QWidget>(*dialog, ui::kRgFieldFirst + 14)->isVisible());
  EXPECT_EQ(FindControl<QComboBox>(*dialog, ui::kRgFieldFirst)->currentIndex(), 25);  // Z
  // Mode 1 works with a single location: the count of 3 typed above is dropped and the record
  // stores 1.
  EXPECT_FALSE(FindControl<QWidget>(*dialog, ui::kRgLocationFirst + 1)->isVisible());

  FindControl<QComboBox>(*dialog, ui::kRgLocationFirst)->setCurrentIndex(4);
  FindControl<QComboBox>(*dialog, ui::kRgXField)->setCurrentIndex(7);
  testing_support::TypeInto(*dialog, ui::kRgRayCount, "250");
  FindControl<QComboBox>(*dialog, ui::kRgBlock)->setCurrentIndex(3);
  ClickControl(*dialog, kIdOk);
  EXPECT_EQ(gRayGenerator.outputMode, 1);
  EXPECT_EQ(gRayGenerator.fieldCount, 15);
  EXPECT_EQ(gRayGenerator.locationCount, 1);
  EXPECT_EQ(gRayGenerator.locations[0], 4);
  EXPECT_EQ(gRayGenerator.fieldIds[0], 25);
  EXPECT_EQ(gRayGenerator.xAxisField, 7);
  EXPECT_EQ(gRayGenerator.rayCount, 250);
  EXPECT_EQ(gRayGenerator.spatialUnit, 0);
  // The block list was moved from 2 to 3, and OK passed that back to the caller's variable.
  EXPECT_EQ(position_, 3);
}

// The typed 7 and mode 2 are dropped: the record keeps its defaults of 100 rays and mode 0, and
// the block index stays 2.
TEST_F(RaysGeneratorTest, QuitLeavesTheRecord) {
  gRayGenerator = s_RayFileData{};
  // The source index counts from 0, while the text in the dialog counts from 1, so source 2 is
  // shown as [3].
  auto* dialog = OpenGenerator(2);
  EXPECT_EQ(Text(*dialog, ui::kRgFragment), "[3] List of isotopes from file to produce inside target");
  testing_support::TypeInto(*dialog, ui::kRgRayCount, "7");
  Click(*dialog, ui::kRgModeFirst + 2);
  ClickControl(*dialog, kIdCancel);
  EXPECT_EQ(gRayGenerator.rayCount, 100);
  EXPECT_EQ(gRayGenerator.outputMode, 0);
  EXPECT_EQ(position_, 2);
}

// The Monte Carlo dialog over a list of two isotopes.
class ListRunTest : public MonteCarloFilesTest {
 protected:
  static ui::TCN_MC_Dlg* OpenMonteCarlo() {
    auto* dialog = new ui::TCN_MC_Dlg(nullptr, *gSettingNucleus, 1);
    dialog->SetDeleteOnClose();
    dialog->Create();
    return dialog;
  }
  // A run that starts creates its window as a child of the dialog, so null means that the run was
  // refused. With several windows the last child found is taken.
  static TMcTransGraph* WindowOf(QWidget& dialog) {
    const auto windows = dialog.findChildren<TMcTransGraph*>();
    return windows.empty() ? nullptr : windows.back();
  }
  // x and y after the second dipole.
  static void AfterSecondDipole(QWidget& dialog) {
    // The counter goes up only for dipole blocks, because the kind is tested first. With dipoles
    // at indexes 1 and 4, for example, position becomes 4; with fewer than two it stays -1 and the
    // assertion fails.
    int n = 0, position = -1;
    const std::vector<BLOCK*> blocks = ui::CurrentMcLineBlocks().line;
    for (std::size_t i = 0; i < blocks.size(); ++i)
      if (blocks[i]->GetKind() == kDipoleBlock && ++n == 2) position = static_cast<int>(i);
    ASSERT_GE(position, 0);
    // The items of both block lists follow the order of the line's blocks, so the same index
    // serves for each.
    FindControl<QComboBox>(dialog, ui::kMcXBlockList)->setCurrentIndex(position);
    FindControl<QComboBox>(dialog, ui::kMcYBlockList)->setCurrentIndex(position);
  }
};

// SetUp left no isotopes, so choosing the list as the source and pressing run must give one
// message and no window.
TEST_F(ListRunTest, AnEmptyListIsRefused) {
  auto* dialog = OpenMonteCarlo();
  // The source buttons have consecutive ids, so the enum value is the offset from the first.
  Click(*dialog, ui::kMcSourceFirst + int{kMcIsotopeList});
  user_.Channel().Clear();
  ClickControl(*dialog, ui::kMcRunButton);
  EXPECT_EQ(WindowOf(*dialog), nullptr);
  ASSERT_EQ(user_.Channel().Messages().size(), 1u);
  EXPECT_EQ(user_.Channel().Messages()[0].text, "There are not fragments the List of isotopes!\nCheck file!");
}

TEST_F(ListRunTest, RunsEveryProducedIsotopeOfTheList) {
  const std::string path = folder_.Write("two.listiso", kTwoIsotopes);
  auto* dialog = OpenMonteCarlo();
  Click(*dialog, ui::kMcSourceFirst + int{kMcIsotopeList});
  EXPECT_EQ(Text(*dialog, ui::kMcListFileButton), "-- no file --");
  // The handler must be set before the click below. The click does not return until the modal
  // dialog closes, so the handler itself has to end with OK.
  testing_support::WhenModalShows<ui::TMC_ListFileDlg>([&](ui::TMC_ListFileDlg& list) {
    user_.Dialogs().QueueFileName(path);
    ClickControl(list, ui::kMcFileOpen);
    ClickControl(list, kIdOk);
  });
  ClickControl(*dialog, ui::kMcListFileButton);
  // The button also serves as the status: the file name without its extension, then the number of
  // isotopes.
  EXPECT_EQ(Text(*dialog, ui::kMcListFileButton), "two: 2");

  AfterSecondDipole(*dialog);
  ClickControl(*dialog, ui::kMcRunButton);
  TMcTransGraph* window = WindowOf(*dialog);
  ASSERT_NE(window, nullptr) << (user_.Channel().Messages().empty() ? "" : user_.Channel().Messages()[0].text);
  EXPECT_NE(window->windowTitle().toStdString().find("List of isotopes"), std::string::npos);
  // There is one record for each isotope, in the order of the file: Z 16 first, then Z 15.
  ASSERT_EQ(window->Records()->GetMCRecordCount(), 2);
  EXPECT_EQ(window->Records()->GetMCRecord(0)->Fragment().GetZ(), 16);
  EXPECT_EQ(window->Records()->GetMCRecord(1)->Fragment().GetZ(), 15);
  window->SetSliceEvents(400);
  testing_support::Render(*window);
  // Drives the run by hand, at most 5 slices, so the test ends even if the run does not. Events
  // are random, so the checks ask only for counts above zero.
  for (int i = 0; i < 5 && McRunGoing(window->RunControl().State()); ++i) window->RunSlice();
  EXPECT_GT(window->Records()->Tried(0), 0);
  EXPECT_GT(window->Records()->Tried(1), 0);
  EXPECT_GT(window->Records()->Passed(0), 0);  // the setting fragment passes
}

// Output to a file passes through the modal generator dialog. Its OK stores the choices, carries
// the x field over to the Monte Carlo dialog and starts the run that writes the rays.
TEST_F(ListRunTest, CalculationToFileRunsWithTheGeneratorsChoices) {
  const std::string path = folder_ / "generated.ray";
  gMonteCarloRaysFile = path;
  gRayGenerator = s_RayFileData{};
  gRayGenerator.rayCount = 20;
  gRayGenerator.locationCount = 1;
  auto* dialog = OpenMonteCarlo();
  AfterSecondDipole(*dialog);
  // The index of the second dipole is read back from the list, to be used as the generator's only
  // location.
  const int position = FindControl<QComboBox>(*dialog, ui::kMcXBlockList)->currentIndex();
  testing_support::WhenModalShows<ui::TCN_MC_file_Dlg>([&](ui::TCN_MC_file_Dlg& generator) {
    FindControl<QComboBox>(generator, ui::kRgLocationFirst)->setCurrentIndex(position);
    FindControl<QComboBox>(generator, ui::kRgXField)->setCurrentIndex(7);  // Energy
    ClickControl(generator, kIdOk);
  });
  ClickControl(*dialog, ui::kMcToFileButton);
  // SetUp put 0 here, so the 7 can only come from the generator's x field.
  EXPECT_EQ(gMCAxisChoice.x, 7);
  EXPECT_EQ(dialog->XAxis().type, 7);
  // Besides the index, the record holds a pointer to the chosen block, which must be the one in
  // the current line.
  EXPECT_EQ(gRayGenerator.locationBlocks[0], ui::CurrentMcLineBlocks().line[position]);
  TMcTransGraph* window = WindowOf(*dialog);
  ASSERT_NE(window, nullptr) << (user_.Channel().Messages().empty() ? "" : user_.Channel().Messages()[0].text);
  ASSERT_NE(window->RayFile(), nullptr);
  window->SetSliceEvents(200);
  testing_support::Render(*window);
  // Not every event need yield a ray, so up to 100 slices of 200 events are allowed for the 20
  // rays.
  for (int i = 0; i < 100 && McRunGoing(window->RunControl().State()); ++i) window->RunSlice();
  // The count must be exactly 20: writing stops at the requested number even in the middle of a
  // slice.
  EXPECT_EQ(window->RayFile()->Written(), 20);
  // Column titles in the file carry a two-digit number from 01, followed by the field's name and
  // unit.
  EXPECT_NE(folder_.Read("generated.ray").find("01-X [mm]"), std::string::npos);
}

}  // namespace
}  // namespace zefa
