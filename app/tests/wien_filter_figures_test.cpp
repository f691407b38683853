// The Wien filter of the default experiment after "Tune spectrometer": the
// setup panel, the filter's dialog and the results report show the same
// fields and dispersion, and the dialog the rigidity the dipoles are tuned to.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/tests/program_fixture.h"
#include "beamline/beam_line.h"
#include "beamline/dipole_block.h"
#include "beamline/wien_filter_block.h"
#include "editors/blocks/block_dialog.h"
#include "editors/blocks/wien_filter_dialog.h"
#include "engine/spectrometer_tuning.h"
#include "foundation/constants.h"
#include "foundation/text_format.h"
#include "testing/gui_harness.h"
#include "views/block_panel_texts.h"
#include "views/results_report.h"

namespace zefa {
namespace {

using testing::ProgramTest;

class WienFilterFiguresTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    ASSERT_EQ(Start(), 0);
    for (BLOCK* b = gFirstBlock; b; b = b->Next()) {
      if (b->GetKind() == kWienBlock) wien_ = static_cast<BLOCK_Wien*>(b);
      if (b->GetKind() == kDipoleBlock && !dipole_) dipole_ = static_cast<BLOCK_D*>(b);
    }
    ASSERT_NE(wien_, nullptr);
    ASSERT_NE(dipole_, nullptr);
    ASSERT_EQ(TuneDipolesForSettingNucleus(), 1);
  }
  // The value of the panel row with the label.
  std::string PanelValue(const char* label) {
    for (const BlockPanelRow& row : MakeBlockPanelRows(*wien_))
      if (row.label == label) return row.value;
    return "?";
  }

  BLOCK_Wien* wien_ = nullptr;
  BLOCK_D* dipole_ = nullptr;
};

TEST_F(WienFilterFiguresTest, PanelDialogAndReportShowTheSameFigures) {
  // Kept E, B for the fragment's velocity after D2: beta = E / (c B), by hand.
  const double E = wien_->ElectricField(), B = wien_->MagneticField();
  const double beta = E * 1e3 / (kSpeedOfLight * 1e6 * B * 1e-4);  // V/m over (m/s x T)
  EXPECT_NEAR(wien_->SelectedBeta(), beta, 1e-9 * beta);
  {
    ui::TWienDlg dialog(nullptr, *wien_);
    dialog.show();
    EXPECT_EQ(dialog.Text(ui::kTunedValueFirst), PanelValue("E"));
    EXPECT_EQ(dialog.Text(ui::kTunedValueFirst + 1), PanelValue("B"));
    EXPECT_EQ(dialog.Text(ui::kDispersionField), PanelValue("DL"));
    EXPECT_EQ(dialog.Text(ui::kWienBrhoField), Format("%.4f", dipole_->MainField()));
    testing_support::SaveRenderings(dialog, "wien_filter_tuned");
    dialog.reject();
  }
  // Opening and leaving the dialog changed nothing.
  EXPECT_EQ(wien_->ElectricField(), E);
  EXPECT_EQ(wien_->MagneticField(), B);
  EXPECT_NE(PanelValue("DL"), WienDispersionText(kAbsentValue));
  const std::string report = ResultsReportText("", 0);
  const std::string fields = "E=" + PanelValue("E") + " ";
  EXPECT_NE(report.find(fields), std::string::npos) << report;
  EXPECT_NE(report.find("B=" + PanelValue("B") + " G"), std::string::npos) << report;
}

}  // namespace
}  // namespace zefa
