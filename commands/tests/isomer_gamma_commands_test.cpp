// 1D-Plot > Isomeric Gamma spectrum: the spectrum window holds a line per
// detected isomer level and the reference line; the table file is written to
// the chosen name, and a name that cannot be written is reported.

#include "commands/isomer_gamma_commands.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <filesystem>
#include <span>
#include <string>

#include "engine/isomer_gamma_spectrum.h"
#include "engine/isomer_levels.h"
#include "engine/tests/isomer_line_fixture.h"
#include "platform/ui/command_target.h"
#include "foundation/calculated_fragment.h"
#include "platform/system/file_text.h"
#include "plot/window/graph_window.h"
#include "settings/program_paths.h"
#include "testing/gui_harness.h"
#include "testing/scripted_user.h"
#include "testing/temp_folder.h"

namespace zefa {
namespace {

// Checks the isomeric gamma commands on top of a prepared isomer line by looking at the spectrum
// window, the written table and the recorded messages. Each test starts with one 178Hf result that
// is both stored in the global result list and registered as an isomer result. The commands read
// that shared state, so results have to be added before a command is called. The last test adds a
// second nucleus and goes through a double click to show that the spectrum is limited to the
// nucleus selected.
class IsomerGammaCommands : public testing_fixtures::IsomerLine {
 protected:
  void SetUp() override {
    IsomerLine::SetUp();
    Ccalc hafnium(72, 106);
    hafnium.SetResult(kSlotAllReactionsRate, 5e4);
    // The index names the last filled slot, so it is raised before storing. The number of results
    // is therefore the index plus one, as the span in the double-click test uses it.
    gResults[++gLastResultIndex] = std::make_unique<Ccalc>(hafnium);
    gResultRateSum = 5e4;
    // Registration returns the position of the new entry: 0 here, 1 for the lead added later.
    ASSERT_EQ(RegisterIsomerResult(hafnium), 0);
  }
  testing_support::ScriptedUser user_;
  testing::TempFolder folder_;
};

TEST_F(IsomerGammaCommands, SpectrumHoldsTheLinesAndTheReference) {
  std::unique_ptr<TGraph> graph(CmIsomericGammaPlot(nullptr));
  ASSERT_EQ(graph->PlotCount(), 1);
  const TMyPlot& plot = graph->Plot(0);
  // Two hafnium lines plus the reference line.
  ASSERT_EQ(plot.Count(), 3);
  EXPECT_TRUE(plot.YLog());
  EXPECT_EQ(graph->Title(), "Isomeric Gamma Spectrum (after Stripper)");
  EXPECT_EQ(plot.XTitle(), "Energy [keV]");
  testing_support::SaveRenderings(*graph, "isomer_gamma_spectrum");
}

TEST_F(IsomerGammaCommands, TableFileIsWrittenOrReported) {
  const std::string path = folder_.Path() + "/hafnium.gamma";
  // Queued before the call, because the command asks for the file name while it runs.
  user_.Dialogs().QueueFileName(path);
  CmIsomericGammaFile(nullptr, "");
  EXPECT_EQ(gIsomerGammaFile, path);
  EXPECT_EQ(ReadFileText(path), IsomerGammaTable());

  // The folder "missing" is never created, so the file cannot be opened for writing.
  const std::string blocked = folder_.Path() + "/missing/inner.gamma";
  user_.Dialogs().QueueFileName(blocked);
  CmIsomericGammaFile(nullptr, "/home/user/data/run7.zefa");
  ASSERT_FALSE(user_.Channel().Messages().empty());
  EXPECT_EQ(user_.Channel().Messages().back().text, "Can't open file!");
  EXPECT_EQ(user_.Channel().Messages().back().caption, blocked);
  // Closes the windows still open, so that they do not linger into the double-click test, which
  // searches the visible top-level windows.
  for (QWidget* widget : QApplication::topLevelWidgets()) widget->close();
}

TEST_F(IsomerGammaCommands, DoubleClickOnANucleusOfAnIdentificationPlotDrawsItsSpectrum) {
  Ccalc lead(82, 126);
  lead.SetResult(kSlotAllReactionsRate, 2e4);
  gResults[++gLastResultIndex] = std::make_unique<Ccalc>(lead);
  ASSERT_EQ(RegisterIsomerResult(lead), 1);
  // With three lines known, an unfiltered spectrum would hold four curves including the reference.
  // The three expected at the end therefore show that the lead line was left out.
  ASSERT_EQ(IsomerGammaLines(nullptr).size(), 3u) << "two lines of 178Hf, one of 208Pb";
  ui::CommandTarget main;
  BindIsomerGammaCommands(main, nullptr, [] { return std::string(); });
  // The double click reaches the bound command through this global. It is reset right after the
  // click because the target is a local object.
  ui::gMainWindowTarget = &main;

  TGraph identification(nullptr, kPlotSpots, 0);
  identification.CreatePlots(1, false);
  TMyPlot& plot = identification.Plot(0);
  plot.SetLayout(0, 1000, 1000, 0, 0, 0, 3, 0, 3, false, true, false);
  const double x[] = {1, 2}, y[] = {1, 2}, width[] = {0.1, 0.1};
  plot.SetPeaksFromFragments(2, x, width, y, width, std::span(gResults.data(), gLastResultIndex + 1));
  ASSERT_EQ(plot.Peaks().size(), 2u);
  identification.resize(600, 400);
  // Drawn at the new size first, so that the inner rectangle read next belongs to the 600 by 400
  // window.
  testing_support::Render(identification);
  const PlotRect inner = plot.InnerDevice();
  // The click below lands in the middle of the plot, not on a computed peak position, so this
  // selection decides which nucleus is meant.
  plot.SetSelectedPeak(0);  // 178Hf under the cursor
  identification.EvLButtonDblClk(0, {(inner.left + inner.right) / 2, (inner.top + inner.bottom) / 2});
  ui::gMainWindowTarget = nullptr;

  // The click handler hands back no window, so the new one is looked up among the visible
  // top-level windows, leaving out the plot that was clicked.
  TGraph* spectrum = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* g = qobject_cast<TGraph*>(w); g && g != &identification && g->isVisible()) spectrum = g;
  ASSERT_NE(spectrum, nullptr);
  EXPECT_EQ(spectrum->Title(), "Isomeric Gamma Spectrum (after Stripper):  " + Celement(72, 106).GetText(10));
  EXPECT_EQ(spectrum->Plot(0).Count(), 3) << "the two hafnium lines and the reference";
  // The nucleus filter must be empty again, or a later spectrum would still be limited to hafnium.
  EXPECT_FALSE(gGammaSpectrumNucleus.has_value());
  testing_support::SaveRenderings(*spectrum, "isomer_gamma_spectrum_one_nucleus");
  spectrum->close();
  delete spectrum;
}

}  // namespace
}  // namespace zefa
