// Opening a document, whichever way the user asks: started with the file, or
// File > Open in a running program. Both give the same registry, the same
// setup and block panels and the same status bar; a refused file never
// becomes the document, and an untouched document is not offered for saving.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <ostream>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "app/calculation_commands.h"
#include "app/document_commands.h"
#include "app/frame.h"
#include "app/status_bar.h"
#include "app/tests/program_fixture.h"
#include "app/view_pane.h"
#include "beamline/beam_line.h"
#include "beamline/line_calculations.h"
#include "beamline/matter_blocks.h"
#include "documents/experiment_writer.h"
#include "engine/nucleus_rate.h"
#include "engine/result_registry.h"
#include "foundation/calculated_fragment.h"
#include "foundation/charge_state_setting.h"
#include "foundation/projectile.h"
#include "platform/ui/recording_dc.h"
#include "settings/global_objects.h"
#include "testing/temp_folder.h"
#include "views/block_list_panel.h"
#include "views/block_panel.h"
#include "views/results_report.h"
#include "views/setup_panel.h"

namespace zefa {
namespace {

using testing::ProgramTest;

// What the user sees of a document: the registry entry by entry, the texts the
// setup panel and each block panel paint, the status bar and the title.
struct DocumentView {
  // One line per entry with its ZN code, its mechanism and its results, in registry order, so a
  // changed order counts as a difference too.
  std::vector<std::string> registry;
  std::vector<std::string> panels;
  std::vector<std::string> statusBar;
  std::string title;
  // The default comparison covers all four parts, which lets a test compare whole views with one
  // EXPECT_EQ.
  bool operator==(const DocumentView&) const = default;
};

// GoogleTest finds this function through the namespace of DocumentView and calls it when a
// comparison fails. Without it the failure would show the raw bytes of the object.
void PrintTo(const DocumentView& view, std::ostream* os) {
  for (const auto* lines : {&view.registry, &view.panels, &view.statusBar})
    for (const std::string& line : *lines) *os << "\n  " << line;
  *os << "\n  " << view.title;
}

// The window is painted in full on a recording device, and only the text calls are kept. Each is
// stored as the whole recorded call and added behind what the list already holds, so several
// panels can share one list.
void PaintedTexts(ui::Window& window, std::vector<std::string>& texts) {
  ui::RecordingDC dc;
  window.Paint(dc, true, {0, 0, window.width(), window.height()});
  for (const std::string& call : dc.Calls())
    if (call.starts_with("TextOut")) texts.push_back(call);
}

class DocumentOpeningTest : public ProgramTest {
 protected:
  void OpenFromMenu(const std::string& path) {
    // The name is queued first because the command opens the file dialog at once. Settle then lets
    // the window finish its work before a test looks at it.
    Dialogs().QueueFileName(path);
    Window().Command(kCmDocumentOpen);
    Settle();
  }
  DocumentView View() {
    DocumentView view;
    // The bound is inclusive because gLastResultIndex is the index of the last entry: 1 stands for
    // two entries.
    for (int i = 0; i <= gLastResultIndex; ++i) {
      const Ccalc& entry = *gResults[i];
      std::string line = std::to_string(entry.GetZNCode()) + " m" + std::to_string(entry.GetMechanism());
      for (int j = 0; j < entry.GetResultCount(); ++j) line += " " + std::to_string(entry.GetResult(j));
      view.registry.push_back(line);
    }
    TShowSetup& setup = *Window().SetupPanel()->findChild<TShowSetup*>();
    PaintedTexts(setup, view.panels);
    // The target and stripper panels are taken from the setup panel and the others from the block
    // list. This fixed order makes two views comparable line by line.
    std::vector<TShowBlock*> blocks = {setup.TargetPanel(), setup.StripperPanel()};
    const std::vector<TShowBlock*>& listed = setup.BlockList()->Panels();
    blocks.insert(blocks.end(), listed.begin(), listed.end());
    for (TShowBlock* panel : blocks) PaintedTexts(*panel, view.panels);
    const StatusBar& bar = App().Frame()->GetStatusBar();
    for (int gadget = 0; gadget < StatusBar::kGadgetCount; ++gadget)
      view.statusBar.push_back(bar.GadgetText(static_cast<StatusBar::Gadget>(gadget)).toStdString());
    view.title = App().Frame()->windowTitle().toStdString();
    return view;
  }
  static void Calculate(int Z, int N) {
    // CalculateNucleusRate takes no nucleus as an argument; it works on the global selection,
    // which therefore has to be set first.
    gSelectedNucleus->SetZNQ(Z, N, -1);
    CalculateNucleusRate(1);
  }
  // The default experiment with results, and a second one on another beam,
  // fragment, target and tuning, with results of its own.
  void WriteDocuments() {
    StartWith("");
    ASSERT_TRUE(Window().Command(kCmTuneOnBeamAxis));
    Calculate(16, 26);
    Calculate(15, 25);
    ASSERT_GE(gLastResultIndex, 1);
    // A negative code means that the file was not written. Stopping here keeps the tests from
    // failing later on a missing document.
    ASSERT_GE(WriteExperimentFile(first_, false).code, 0);
    gProjectile->Set(18, 22, 18);
    gSettingNucleus->SetZNQ(14, 20, 14);
    gTargetBlock->Material().SetThickness(400, kMgPerCm2);
    // The beam, fragment and target were changed directly in the global objects, so the program is
    // reset and refreshed before the line is tuned for them. Tuning earlier would use the old
    // state.
    Window().Command(kCmResetAndRefreshAll);
    ASSERT_TRUE(Window().Command(kCmTuneOnBeamAxis));
    Calculate(14, 20);
    ASSERT_GE(gLastResultIndex, 0);
    ASSERT_GE(WriteExperimentFile(second_, false).code, 0);
  }
  // Whether a question came up is judged by the message count, not by the result. Cancel is the
  // answer, so the probe itself neither saves nor discards anything.
  bool AsksToSave() {
    const std::size_t before = Channel().Messages().size();
    Channel().QueueAnswer(kIdCancel);
    Window().Documents().AskSaveChanges();
    return Channel().Messages().size() > before;
  }

  // Both paths are built when the fixture is constructed; this works because Home() belongs to the
  // base class, which is complete by then.
  const std::string first_ = Home().Path() + "/first.zpp";
  const std::string second_ = Home().Path() + "/second.zpp";
};

TEST_F(DocumentOpeningTest, FileOpenShowsWhatAProgramStartedWithTheFileShows) {
  WriteDocuments();
  StartWith(first_);
  // The view is a copy of texts, so it stays valid when the next start replaces the program's
  // state.
  const DocumentView startedWithFirst = View();
  StartWith(second_);
  const DocumentView startedWithSecond = View();
  ASSERT_FALSE(startedWithFirst.registry.empty());
  // The calculation counter in the status bar must contain the number of registry entries, which
  // ties what is shown to what was loaded.
  EXPECT_NE(startedWithFirst.statusBar[StatusBar::kCalcCount].find(std::to_string(startedWithFirst.registry.size())),
            std::string::npos);
  // Unless the two documents look different, the comparisons below would also pass for an opening
  // that changed nothing.
  ASSERT_NE(startedWithFirst.panels, startedWithSecond.panels);
  EXPECT_EQ(startedWithSecond.title, " Z E F A ++  [" + second_ + "]");

  struct Case {
    std::string startFile;
    std::string opened;
    // A reference is enough here, since both views live longer than the table of cases.
    const DocumentView& expected;
  };
  // The first case opens a document over the default experiment, the second over another document,
  // where anything left from the old one would show as a difference.
  const Case cases[] = {{"", first_, startedWithFirst}, {first_, second_, startedWithSecond}};
  for (const Case& c : cases) {
    StartWith(c.startFile);
    OpenFromMenu(c.opened);
    const DocumentView opened = View();
    EXPECT_EQ(opened.registry, c.expected.registry) << c.opened;
    EXPECT_EQ(opened.panels, c.expected.panels) << c.opened;
    EXPECT_EQ(opened.statusBar, c.expected.statusBar) << c.opened;
    EXPECT_EQ(opened.title, c.expected.title) << c.opened;
  }
}

// The report of a reopened document states what was calculated before saving:
// the line's momentum acceptance, the dipoles' fields and every block's
// transmission (the document keeps results to a few digits).
TEST_F(DocumentOpeningTest, AReopenedDocumentReportsWhatWasCalculated) {
  // Only the lines that depend on the calculated line are taken from the report. The filter keeps
  // the report's order, so the 42S line comes last, which the comparison below relies on.
  const auto reportLines = [this] {
    std::istringstream in(ResultsReportText(first_, 0));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
      if (line.find("Momentum Acceptance") != std::string::npos || line.starts_with("| Dipole") ||
          line.starts_with("| 42S | 42|"))
        lines.push_back(line);
    return lines;
  };
  // The line is cut at its bars and each cell is read as a number; atof gives 0 for a cell without
  // one. "| 42S | 42|" becomes 0, 42, 42, so plain text cells compare as equal zeros.
  const auto cells = [](const std::string& line) {
    std::vector<double> numbers;
    std::istringstream in(line);
    for (std::string cell; std::getline(in, cell, '|');) numbers.push_back(std::atof(cell.c_str()));
    return numbers;
  };
  StartWith("");
  ASSERT_TRUE(Window().Command(kCmTuneOnBeamAxis));
  Calculate(16, 26);
  const double acceptance = MomentumAcceptance();
  ASSERT_LT(acceptance, 50);  // percent; 100 would be a line without optics
  const std::vector<std::string> calculated = reportLines();
  ASSERT_EQ(calculated.size(), 4u);
  ASSERT_GE(WriteExperimentFile(first_, false).code, 0);
  // The same checks run for both ways of opening: false starts the program with the file, true
  // opens it from the menu.
  for (const bool fromMenu : {false, true}) {
    StartWith(fromMenu ? "" : first_);
    if (fromMenu) OpenFromMenu(first_);
    EXPECT_NEAR(MomentumAcceptance(), acceptance, 1e-9) << fromMenu;
    const std::vector<std::string> reopened = reportLines();
    ASSERT_EQ(reopened.size(), calculated.size()) << fromMenu;
    // All lines but the last must match as text. The 42S line holds stored results rounded to a
    // few digits, so it is compared as numbers instead.
    for (std::size_t i = 0; i + 1 < calculated.size(); ++i) EXPECT_EQ(reopened[i], calculated[i]) << fromMenu;
    const std::vector<double> want = cells(calculated.back()), got = cells(reopened.back());
    ASSERT_EQ(got.size(), want.size());
    // The tolerance has a fixed part for rounded small values and a share of the value for large
    // ones: 0.011 for a cell of 0, and 0.016 for one of 50.
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], 0.011 + 1e-4 * want[i]) << i;
  }
}

TEST_F(DocumentOpeningTest, ARefusedFileNeverBecomesTheDocumentAndIsNeverWritten) {
  WriteDocuments();
  const std::string bad = Home().Path() + "/bad.zpp";
  // The file is a run of one repeated byte and has no version line. Its content is compared again
  // at the end, to show that neither save below wrote to it.
  testing::WriteBytes(bad, std::string(5120, '\x7f'));
  StartWith("");
  const DocumentView plain = View();

  Channel().Clear();
  StartWith(bad);
  ASSERT_EQ(Channel().Messages().size(), 1u);
  EXPECT_EQ(Channel().Messages()[0].caption, "This is not Zefa's file!");
  EXPECT_EQ(Channel().Messages()[0].text.find(bad + "\n"), 0u);
  EXPECT_GT(Channel().Messages()[0].text.size(), bad.size() + 1);  // the reason follows the file
  // A start with a refused file must look exactly like a start without one, down to the window
  // title.
  EXPECT_EQ(View(), plain);
  EXPECT_TRUE(Window().DocumentUnnamed());
  // As the document is still unnamed, Save has to ask for a name. Had the refused path been kept,
  // the command would have written over that file without a dialog.
  Window().Command(kCmDocumentSave);
  ASSERT_EQ(Dialogs().FileRequests().size(), 1u);
  EXPECT_TRUE(Dialogs().FileRequests()[0].save);

  // Now the refusal happens in a program that already has a document. That document, its results
  // and its name must stay, so the following Save goes to it and not to the refused file.
  StartWith(first_);
  const DocumentView first = View();
  OpenFromMenu(bad);
  EXPECT_EQ(View(), first);
  EXPECT_EQ(Window().DocumentFile(), first_);
  Window().Command(kCmDocumentSave);
  EXPECT_EQ(testing::ReadBytes(bad), std::string(5120, '\x7f'));
}

TEST_F(DocumentOpeningTest, AnUntouchedDocumentIsNotOfferedForSavingAndACalculationIsAChange) {
  WriteDocuments();
  struct Case {
    std::string startFile;
    std::string opened;
  };
  // The four cases are a plain start, a start with a file, a menu opening, and a menu opening over
  // another document.
  const Case cases[] = {{"", ""}, {first_, ""}, {"", second_}, {first_, second_}};
  for (const Case& c : cases) {
    StartWith(c.startFile);
    if (!c.opened.empty()) OpenFromMenu(c.opened);
    EXPECT_FALSE(AsksToSave()) << c.startFile << " " << c.opened;
    // None of the documents holds a result for this nucleus, so the calculation adds an entry and
    // the same probe must now find a question.
    Calculate(16, 27);
    EXPECT_TRUE(AsksToSave()) << c.startFile << " " << c.opened;
  }
}

}  // namespace
}  // namespace zefa
