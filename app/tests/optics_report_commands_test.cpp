// The optics report commands: their windows, captions and the silent form.
#include "app/optics_report_commands.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QWidget>

#include "app/debug_printout.h"
#include "app/matrix_renewal_report.h"
#include "app/optics_printouts.h"
#include "beamline/tests/line_fixture.h"
#include "platform/ui/command_target.h"
#include "views/list_win.h"

namespace zefa {
namespace {

using testing::LineTest;

// The line holds a zero-length drift followed by the dipole D1. Report windows are children of
// window_, so Reports() can count and delete them.
class OpticsReportCommandsTest : public LineTest {
 protected:
  void SetUp() override {
    LineTest::SetUp();
    window_.setWindowTitle(" Z E F A ++  [run.zpp]");
    host_ = {&window_, [] { return std::string("run.zpp"); }, [this] { ++renewals_; }};
    BindOpticsReportCommands(target_, host_);
    AddDrift(0.0);
    Add(kDipoleBlock, "D1");
  }
  void TearDown() override {
    // Reports() returns a list of its own, so deleting a window does not disturb the loop. The
    // windows go before the base class clears the line.
    for (TListWin* report : Reports()) delete report;
    LineTest::TearDown();
  }
  QList<TListWin*> Reports() const { return window_.findChildren<TListWin*>(); }
  // Runs the command; the one report window it opened, null when none.
  TListWin* Run(int id) {
    // Earlier reports stay open, so a new one shows as a count raised by exactly one. Qt appends
    // children, which makes the newest window the last.
    const auto before = Reports().size();
    EXPECT_TRUE(ui::Send(&target_, id));
    const auto after = Reports();
    return after.size() == before + 1 ? after.back() : nullptr;
  }

  QWidget window_;
  OpticsReportHost host_;
  ui::CommandTarget target_;
  int renewals_ = 0;
};

TEST_F(OpticsReportCommandsTest, PrintoutsShowTheirLinesUnderTheirCaptions) {
  const struct {
    int id;
    const char* caption;
    std::vector<std::string> lines;
  } cases[] = {
      {kCmFirstOrderMatrixPrintout, kFirstOrderMatrixCaption, FirstOrderMatrixLines("run.zpp")},
      {kCmOpticsSettingsPrintout, kOpticsSettingsCaption, OpticsSettingsLines("run.zpp")},
      {kCmDebugInformation, kDebugInformationCaption, DebugInformationLines()},
  };
  // The expected lines come from the same builders, so this covers caption, contents and
  // visibility; the wording is pinned in optics_reports_test.cpp.
  for (const auto& c : cases) {
    TListWin* report = Run(c.id);
    ASSERT_NE(report, nullptr) << c.caption;
    EXPECT_EQ(report->windowTitle().toStdString(), c.caption);
    EXPECT_EQ(report->Lines(), c.lines);
    EXPECT_TRUE(report->isVisible());
    EXPECT_GT(report->Extent().cx, 0);
  }
  EXPECT_EQ(renewals_, 0);
}

TEST_F(OpticsReportCommandsTest, RenewalReportsCarryTheMainTitleAndRenewTheOptics) {
  TListWin* upload = Run(kCmUploadCosyMaps);
  ASSERT_NE(upload, nullptr);
  EXPECT_EQ(upload->windowTitle().toStdString(), kCosyUploadCaption);
  // Seven head lines and the counts line, as no block is linked to a map.
  ASSERT_EQ(upload->LineCount(), 8);
  EXPECT_EQ(upload->Lines()[1], " Z E F A ++  [run.zpp]");
  // The clock text varies, so only its length is compared: 10 for the date, 2 blanks, 8 for the
  // time.
  EXPECT_EQ(upload->Lines()[2].size(), 20u);
  EXPECT_EQ(upload->Lines().back(), "Number of links: 0      Number of good links: 0");
  EXPECT_EQ(renewals_, 1);

  TListWin* recalculation = Run(kCmRecalculateEBlocks);
  ASSERT_NE(recalculation, nullptr);
  EXPECT_EQ(recalculation->windowTitle().toStdString(), kEBlockRecalculationCaption);
  EXPECT_EQ(recalculation->Lines().back(), "Number of modified blocks: 0");
  EXPECT_EQ(renewals_, 2);
}

TEST_F(OpticsReportCommandsTest, SilentRecalculationShowsNoWindowButRenewsTheOptics) {
  // D1 is the last block, so Prev() is the drift; the cast relies on that order.
  auto* drift = static_cast<BLOCK_Drift*>(gLastBlock->Prev());
  // A zeroed matrix makes the rebuild visible even though no report is shown.
  drift->OwnMatrix().Zero();
  EXPECT_EQ(Run(kCmRecalculateEBlocksSilently), nullptr);
  EXPECT_TRUE(Reports().isEmpty());
  EXPECT_EQ(renewals_, 1);
  EXPECT_EQ(drift->OwnMatrix()(kX, kX), 1);  // the drift was rebuilt
  // The next recalculation shows its report again.
  EXPECT_NE(Run(kCmRecalculateEBlocks), nullptr);
}

}  // namespace
}  // namespace zefa
