// 1D-Plot > Isomeric Gamma spectrum: the spectrum window holds a line per
// detected isomer level and the reference line; the table file is written to
// the chosen name, and a name that cannot be written is reported.

#include "commands/isomer_gamma_commands.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <filesystem>

#include "engine/isomer_gamma_spectrum.h"
#include "engine/isomer_levels.h"
#include "engine/tests/isomer_line_fixture.h"
#include "foundation/calculated_fragment.h"
#include "platform/system/file_text.h"
#include "plot/window/graph_window.h"
#include "settings/program_paths.h"
#include "testing/gui_harness.h"
#include "testing/scripted_user.h"
#include "testing/temp_folder.h"

namespace zefa {
namespace {

class IsomerGammaCommands : public testing_fixtures::IsomerLine {
 protected:
  void SetUp() override {
    IsomerLine::SetUp();
    Ccalc hafnium(72, 106);
    hafnium.SetResult(kSlotAllReactionsRate, 5e4);
    gResults[++gLastResultIndex] = std::make_unique<Ccalc>(hafnium);
    gResultRateSum = 5e4;
    ASSERT_EQ(RegisterIsomerResult(hafnium), 0);
  }
  testing_support::ScriptedUser user_;
  testing::TempFolder folder_;
};

TEST_F(IsomerGammaCommands, SpectrumHoldsTheLinesAndTheReference) {
  std::unique_ptr<TGraph> graph(CmIsomericGammaPlot(nullptr));
  ASSERT_EQ(graph->PlotCount(), 1);
  const TMyPlot& plot = graph->Plot(0);
  ASSERT_EQ(plot.Count(), 3);
  EXPECT_TRUE(plot.YLog());
  EXPECT_EQ(graph->Title(), "Isomeric Gamma Spectrum (after Stripper)");
  EXPECT_EQ(plot.XTitle(), "Energy [keV]");
  testing_support::SaveRenderings(*graph, "/tmp/zefa-renders/g3", "isomer_gamma_spectrum");
}

TEST_F(IsomerGammaCommands, TableFileIsWrittenOrReported) {
  const std::string path = folder_.Path() + "/hafnium.gamma";
  user_.Dialogs().QueueFileName(path);
  CmIsomericGammaFile(nullptr, "");
  EXPECT_EQ(gIsomerGammaFile, path);
  EXPECT_EQ(ReadFileText(path), IsomerGammaTable());

  const std::string blocked = folder_.Path() + "/missing/inner.gamma";
  user_.Dialogs().QueueFileName(blocked);
  CmIsomericGammaFile(nullptr, "/data/run7.zefa");
  ASSERT_FALSE(user_.Channel().Messages().empty());
  EXPECT_EQ(user_.Channel().Messages().back().text, "Can't open file!");
  EXPECT_EQ(user_.Channel().Messages().back().caption, blocked);
  for (QWidget* widget : QApplication::topLevelWidgets()) widget->close();
}

}  // namespace
}  // namespace zefa
