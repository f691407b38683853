/*
 * Checks the window around the nucleus report: the lines it shows, the buttons each mode offers
 * and where they lead. Buttons reach other dialogs by id through a registry and the main window
 * through a global command target, while the chart opens the report through an installed function.
 * The tests place recording handlers at these points and click. The window keeps its text as built
 * but looks up the nucleus's entries again when a button needs them. Teardown clears the registry
 * and globals, which would otherwise carry over into the next test.
 */
#include "views/nucleus_report_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>
#include <vector>

#include "platform/ui/command_target.h"
#include "settings/global_objects.h"
#include "settings/internet_options.h"
#include "settings/isomer_list.h"
#include "testing/gui_harness.h"
#include "testing/scripted_user.h"
#include "views/dialog_registry.h"
#include "views/nucleus_report_opener.h"
#include "views/tests/report_fixture.h"

namespace zefa {
namespace {

using testing::ReportTest;
using testing_support::ClickControl;
using testing_support::FindById;

class ReportWindowTest : public ReportTest {
 protected:
  void SetUp() override {
    ReportTest::SetUp();
    gSelectedNucleus = &selected_;
  }
  void TearDown() override {
    // The handlers registered by the tests hold references to local variables that are gone by
    // now, so none may stay in the registry.
    for (int id : {ui::kTransmissionStatisticsDialog, ui::kNuclideDatabaseDialog, ui::kDecayAnalysisDialog,
                   ui::kBranchingRatioDialog})
      ui::RegisterDialog(id, nullptr);
    gSelectedNucleus = nullptr;
    ui::gMainWindowTarget = nullptr;
    gDocumentationBase.clear();
    gIsomerCount = 0;
    ReportTest::TearDown();
  }
  // The window, deleted when the test ends (it would delete itself when closed).
  std::unique_ptr<TShowCalc> Open(const Celement& nucleus, int mode) {
    auto window = std::make_unique<TShowCalc>(nullptr, nucleus, mode);
    // The unique_ptr owns the window; if closing it also deleted it, it would be deleted twice.
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->show();
    return window;
  }
  // The ids of the buttons from the top down.
  static std::vector<int> ButtonIds(QWidget& window) {
    std::vector<std::pair<int, int>> buttons;
    for (QWidget* child : window.findChildren<QWidget*>()) {
      const QVariant id = child->property("id");
      // isVisibleTo asks whether the button would show when its window does, so buttons hidden for
      // the mode are skipped. Sorting the pairs orders them by height, then by id.
      if (id.isValid() && child->isVisibleTo(&window)) buttons.push_back({child->y(), id.toInt()});
    }
    std::sort(buttons.begin(), buttons.end());
    std::vector<int> ids;
    for (const auto& [y, id] : buttons) ids.push_back(id);
    return ids;
  }

  testing_support::ScriptedUser user_;
  // Starts as a different nucleus from those in the reports, so a test can see that a button has
  // changed the selection.
  Creglage selected_{1, 0};
};

TEST_F(ReportWindowTest, ShowsTheReportLinesOnlyAndTheButtonsOfItsMode) {
  AddEntry(28, 30, 28, 28, kProjectileFragmentation);
  const auto full = Open(Celement(28, 30, 28, true), kFullReport);
  EXPECT_EQ(full->windowTitle(), "statistics:  58Ni");
  EXPECT_EQ(full->Lines(), NucleusReport(Celement(28, 30, 28, true), kFullReport).Lines());
  EXPECT_EQ(ButtonIds(*full), (std::vector<int>{14320, 12043, 12052, 12837, 12838, 14324, 14323, 14325, 12044,
                                                14319, 14321}));

  // Mode 1 has no transmission analysis; a listed isomer with a page and a
  // documentation address add the isomer chart, a discovery document its button.
  gDocumentationBase = "https://docs.example.org/";
  gIsomerList[0] = {28030, 2, 0};
  gIsomerCount = 1;
  SetDiscoveryState(Celement(28, 30), 1);
  const auto data = Open(Celement(28, 30, 28, true), kNuclearDataReport);
  EXPECT_EQ(ButtonIds(*data), (std::vector<int>{12043, 12052, 12837, 12838, 14324, 14323, 14325, 12044, 14319,
                                                14321, 12040, 12051}));
  const std::vector<int> ids = ButtonIds(*data);
  EXPECT_EQ(FindById(*data, ids[1])->y() - FindById(*data, ids[0])->y(), 27);
}

TEST_F(ReportWindowTest, DialogsOfOtherPartsOpenThroughTheRegistry) {
  AddEntry(28, 30, 28, 27, kFusionResidue);
  const auto window = Open(Celement(28, 30, 28, true), kFullReport);

  // Clicked before any handler is registered, which must lead to a message and not to silence.
  ClickControl(*window, kCmTransmissionAnalysis);  // not there yet: the user is told
  ASSERT_EQ(user_.Channel().Messages().size(), 1u);
  EXPECT_NE(user_.Channel().Messages()[0].text.find("not available yet"), std::string::npos);

  std::vector<std::string> opened;
  ui::RegisterDialog(ui::kTransmissionStatisticsDialog, [&](QWidget*, Creglage& subject) {
    // The charge state shows that the analysis received the calculated entry, with the 27 given to
    // AddEntry above.
    opened.push_back(subject.GetText(0) + " " + std::to_string(subject.GetChargeState(1)));
    return kIdOk;
  });
  ui::RegisterDialog(ui::kNuclideDatabaseDialog, [&](QWidget*, Creglage& subject) {
    // Compares addresses: the database dialog must get the shared selected nucleus itself, not a
    // copy, and by then it must be 58Ni.
    opened.push_back(std::string(&subject == gSelectedNucleus ? "selected " : "") + subject.GetText(0));
    return kIdOk;
  });
  ClickControl(*window, kCmTransmissionAnalysis);
  ClickControl(*window, kCmNuclideDatabase);
  EXPECT_EQ(opened, (std::vector<std::string>{"58Ni 27", "selected 58Ni"}));
}

// The window outlives the entries it was built from: each button takes its
// own nucleus's entries as they are when pressed.
TEST_F(ReportWindowTest, ButtonsFindTheNucleusEntriesAgainAfterTheResultsGo) {
  std::vector<std::string> opened;
  for (int id : {ui::kTransmissionStatisticsDialog, ui::kNuclideDatabaseDialog, ui::kDecayAnalysisDialog,
                 ui::kBranchingRatioDialog})
    ui::RegisterDialog(id, [&opened](QWidget*, Creglage& subject) {
      opened.push_back(subject.GetText(0) + " " + std::to_string(subject.GetChargeState(1)));
      return kIdOk;
    });
  const std::vector<int> buttons = {kCmTransmissionAnalysis, kCmNuclideDatabase, kCmDecayAnalysis,
                                    kCmBranchingRatio};
  struct Case {
    const char* name;
    bool otherNucleusAfter;  // 132Sn registered after the clear
  };
  for (const Case& c : {Case{"cleared", false}, Case{"another nucleus registered", true}}) {
    SCOPED_TRACE(c.name);
    AddEntry(28, 30, 28, 27, kProjectileFragmentation);
    const auto window = Open(Celement(28, 30, 28, true), kFullReport);
    const std::vector<std::string> lines = window->Lines();
    ClearResults();
    // With another nucleus registered, a position remembered from before the clear could lead to
    // the wrong entry and open 132Sn.
    if (c.otherNucleusAfter) AddEntry(50, 82, 50, 49, kProjectileFragmentation);
    opened.clear();
    user_.Channel().Clear();
    for (int id : buttons) ClickControl(*window, id);
    // The analysis finds no entry of 58Ni: a word, no dialog; the others open on 58Ni.
    ASSERT_EQ(user_.Channel().Messages().size(), 1u);
    EXPECT_NE(user_.Channel().Messages()[0].text.find("results of 58Ni are gone"), std::string::npos);
    for (const std::string& subject : opened) EXPECT_EQ(subject.substr(0, 5), "58Ni ");
    // Four buttons are pressed; the analysis answers with the message, so three dialogs open.
    EXPECT_EQ(opened.size(), buttons.size() - 1);
    EXPECT_EQ(window->Lines(), lines);  // the report stays as built

    // 58Ni calculated again: the analysis takes its new entry.
    AddEntry(28, 30, 28, 26, kProjectileFragmentation);
    opened.clear();
    ClickControl(*window, kCmTransmissionAnalysis);
    EXPECT_EQ(opened, std::vector<std::string>{"58Ni 26"});
    ClearResults();
  }
}

TEST_F(ReportWindowTest, DiscoveryAsksTheMainWindowForTheDocument) {
  struct MainWindow : ui::CommandTarget {
    bool Command(int id) override {
      commands.push_back(id);
      return true;
    }
    std::vector<int> commands;
  } mainWindow;
  ui::gMainWindowTarget = &mainWindow;
  SetDiscoveryState(Celement(50, 82), 1);
  const auto window = Open(Celement(50, 82, 50, true), kNuclearDataReport);
  ClickControl(*window, kCmDiscovery);
  // The button's own id is not passed on; the main window gets a separate command. A command
  // carries no nucleus, so the selection has to name it, as the next check confirms.
  EXPECT_EQ(mainWindow.commands, std::vector<int>{kCmOpenDiscoveryDocument});
  EXPECT_TRUE(selected_.Is(132, 50));
}

TEST_F(ReportWindowTest, ChartOpensTheReportThroughItsOpener) {
  const NucleusReportOpener previous = InstallNucleusReportOpener(ShowNucleusReport);
  QWidget chart;
  OpenNucleusReport(chart, Creglage(50, 82), kNuclearDataReport);
  // Restored before the assertions, since a failing ASSERT leaves the test at once and would keep
  // the opener installed.
  InstallNucleusReportOpener(previous);
  const QList<TShowCalc*> reports = chart.findChildren<TShowCalc*>();
  ASSERT_EQ(reports.size(), 1);
  EXPECT_TRUE(reports[0]->isVisible());
  // The report is a child of the chart, and so is deleted with it, yet it stands as a window of
  // its own.
  EXPECT_TRUE(reports[0]->isWindow());
  EXPECT_TRUE(reports[0]->Nucleus().Is(132, 50));
  EXPECT_EQ(reports[0]->Mode(), kNuclearDataReport);
}

TEST_F(ReportWindowTest, RendersTidily) {
  AddEntry(28, 30, 28, 28, kProjectileFragmentation).SetResult(kSlotAllReactionsRate, 2.5e3);
  AddEntry(28, 30, 28, 27, kFusionResidue).SetResult(kSlotAllReactionsRate, 2.5e3);
  const auto window = Open(Celement(28, 30, 28, true), kFullReport);
  window->resize(900, 620);
  // Lets the new size reach the layout before the window is drawn.
  QApplication::processEvents();
  testing_support::SaveRenderings(*window, "nucleus_report");
  EXPECT_FALSE(testing_support::Render(*window, 2.0).isNull());
}

}  // namespace
}  // namespace zefa
