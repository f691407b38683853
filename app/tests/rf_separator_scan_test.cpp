// The RF separator's intensity and purity scan run as the user runs it, from
// the separator's modal dialog on the started program: the rate every point
// of the log gives the setting fragment is the rate a calculation from an
// empty registry gives with the separator and the slit of that point.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/tests/program_fixture.h"
#include "app/tests/user_under_calculation.h"
#include "beamline/beam_line.h"
#include "beamline/block_kind.h"
#include "beamline/rf_separator_block.h"
#include "editors/blocks/rf_optimization_dialog.h"
#include "editors/blocks/rf_separator_dialog.h"
#include "engine/nucleus_rate.h"
#include "engine/result_registry.h"
#include "engine/spectrometer_tuning.h"
#include "foundation/calculated_fragment.h"
#include "foundation/charge_state_setting.h"
#include "foundation/calculation_hold.h"
#include "foundation/paths.h"
#include "platform/ui/calculation_input_filter.h"
#include "platform/ui/qt_user_channel.h"
#include "settings/global_objects.h"
#include "settings/program_paths.h"
#include "testing/gui_harness.h"

namespace zefa {
namespace {

using testing::ProgramTest;

using testing_support::ClickControl;
using testing_support::FindControl;
using testing_support::TypeInto;
using testing_support::WhenModalShows;

struct ScanPoint {
  double phase;  // deg
  double width;  // mm, full width of the slit
  double rate;   // pps, as the log writes it
};

// The points of the log: "n  T  W  rate ..." lines up to the statistics.
std::vector<ScanPoint> LoggedPoints() {
  std::string path = gRfOptimisationFile;
  MakeAbsolutePath(path, gOptimisationResultsFolder);
  std::ifstream log(path);
  std::string line;
  std::getline(log, line);  // the column titles
  std::vector<ScanPoint> points;
  while (std::getline(log, line) && !line.empty()) {
    ScanPoint p{};
    int n = 0;
    if (std::sscanf(line.c_str(), "%d %lf %lf %lf", &n, &p.phase, &p.width, &p.rate) == 4) points.push_back(p);
  }
  return points;
}

// The summed rate of the setting fragment calculated from an empty registry.
double FreshRate(TMainWindow& window) {
  window.ClearCalculations();
  gSelectedNucleus->SetZNQ(gSettingNucleus->GetZ(), gSettingNucleus->GetN(), -1);
  CalculateNucleusRate(1);
  double rate = 0;
  for (int i = 0; i <= gLastResultIndex; ++i)
    if (gResults[i]->GetZNCode() == gSettingNucleus->GetZNCode()) rate += gResults[i]->GetResult(0);
  return rate;
}

class RfSeparatorScanTest : public ProgramTest {
 protected:
  // The tuned line with a separator behind the Wien filter, scanning its own slit.
  BLOCK_Kicker& AddSeparator() {
    EXPECT_TRUE(Window().Command(kCmTuneOnBeamAxis));
    BLOCK* wien = FindBlockOfKind(kWienBlock, 1);
    EXPECT_NE(wien, nullptr);
    auto* separator = static_cast<BLOCK_Kicker*>(CreateBlock(kRFseparBlock, "RF", wien));
    separator->tuningMode = kFindPosition;
    separator->SetFrom(separator);
    return *separator;
  }
  // The scan of the separator dialog over one phase and two widths.
  void Scan(BLOCK_Kicker& separator) {
    WhenModalShows<ui::TKickerDlg>([&](ui::TKickerDlg& dialog) {
      WhenModalShows<ui::T_RFopt_Dlg>([&](ui::T_RFopt_Dlg& settings) {
        TypeInto(settings, ui::kRfScanMinEdit, "30");
        TypeInto(settings, ui::kRfScanPointsEdit, "1");
        TypeInto(settings, ui::kRfWidthMinEdit, "1");
        TypeInto(settings, ui::kRfWidthMaxEdit, "10");
        TypeInto(settings, ui::kRfWidthPointsEdit, "2");
        TypeInto(settings, ui::kRfProtonsEdit, "0");
        TypeInto(settings, ui::kRfNeutronsEdit, "0");
        if (FindControl<QAbstractButton>(settings, ui::kRfPrimaryBeamBox)->isChecked())
          ClickControl(settings, ui::kRfPrimaryBeamBox);
        ClickControl(settings, kIdOk);
      });
      ClickControl(dialog, ui::kOptimizationButton);
      if (dialog.isVisible()) ClickControl(dialog, kIdCancel);
    });
    ui::TKickerDlg(&Window(), separator).Execute();
    QApplication::processEvents();
  }
};

TEST_F(RfSeparatorScanTest, EveryPointHasTheRateOfAFreshCalculationWithItsSlit) {
  ASSERT_EQ(Start(), 0);
  // A separator behind the Wien filter, whose own slit in its (vertical)
  // deflection plane is scanned.
  BLOCK_Kicker* separator = &AddSeparator();
  // 42S calculated before the scan with the slit as it was: replaced, as the run asks.
  ASSERT_GT(FreshRate(Window()), 0);
  Channel().QueueAnswer(kIdYes);
  Scan(*separator);
  // No result of the run outlives it.
  EXPECT_EQ(gLastResultIndex, -1);

  const std::vector<ScanPoint> points = LoggedPoints();
  ASSERT_EQ(points.size(), 2u);
  // The slit the separator dialog leaves for the scan: open, then each point's width.
  SlitRange& slit = separator->Plane(separator->DeflectionPlane()).slits;
  slit.Enable();
  slit.SetSymmetric(false, 0);
  slit.SetLowerBound(-10000, 0);
  slit.SetUpperBound(10000, 0);
  slit.SetLimits(-10000, 10000, false, 0);
  std::vector<double> fresh;
  for (const ScanPoint& p : points) {
    slit.SetWidth(p.width);
    separator->phaseShift = p.phase;
    TuneBlockFromUpstream(separator);
    fresh.push_back(FreshRate(Window()));
    EXPECT_NEAR(p.rate / fresh.back(), 1, 1e-3) << p.phase << " deg, " << p.width << " mm";
  }
  // The narrow slit takes much of the rate away, so a point that read another's rate would show.
  EXPECT_LT(fresh[0], 0.5 * fresh[1]);
}

// Clicks and keys on the main window and a posted edit of the slit while the
// scan waits between its points: none runs under the scan, the user is told,
// and the edit runs once the scan has ended.
TEST_F(RfSeparatorScanTest, InputAndPostsUnderTheScanWaitUntilItEnds) {
  ASSERT_EQ(Start(), 0);
  BLOCK_Kicker& separator = AddSeparator();
  SlitRange& slit = separator.Plane(separator.DeflectionPlane()).slits;
  testing::UserUnderCalculation user(App(), [&slit] { slit.SetWidth(0.5); });
  user.CheckTheButton();
  user.Start();
  Scan(separator);
  user.Stop();
  user.ExpectNothingRanUnderIt();
  EXPECT_EQ(LoggedPoints().size(), 2u);
  const std::vector<std::string>& texts = Channel().StatusTexts();
  EXPECT_NE(std::find(texts.begin(), texts.end(), ui::kHeldByCalculationText), texts.end());
  EXPECT_NE(texts.back(), ui::kHeldByCalculationText) << "the refusals' word outlived the scan";
}

// Escape pressed on the main window while the scan waits stops it: the
// calculation's question takes the answer, and no log is written.
TEST_F(RfSeparatorScanTest, EscapeDuringAWaitStopsTheScan) {
  ASSERT_EQ(Start(), 0);
  BLOCK_Kicker& separator = AddSeparator();
  auto recording = InstallUserChannel(std::make_unique<ui::QtUserChannel>());
  int escapes = 0;
  bool asked = false;
  QTimer user;
  user.setInterval(20);
  QObject::connect(&user, &QTimer::timeout, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      asked = true;
      QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
    } else if (CalculationHeld() && !ui::PollingForEscape() && escapes == 0) {  // in a wait
      ++escapes;
      QTest::keyClick(App().Frame(), Qt::Key_Escape);
    }
  });
  user.start();
  Scan(separator);
  user.stop();
  InstallUserChannel(std::move(recording));
  EXPECT_EQ(escapes, 1);
  EXPECT_TRUE(asked);
  EXPECT_TRUE(LoggedPoints().empty());
}

}  // namespace
}  // namespace zefa
