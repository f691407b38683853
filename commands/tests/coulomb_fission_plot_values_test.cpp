// The Coulomb-fission plots of 238U at 500 MeV/u on 1 mm of lead on the
// started program: what the request dialog shows (electromagnetic fission
// cross section, mean excitation, the excitation typed by hand) is what the
// plot's notes say, and the cross section is that of the plot's model.

#include <gtest/gtest.h>

#include <QApplication>
#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "app/tests/program_fixture.h"
#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "commands/cross_section_plot_command.h"
#include "commands/fission_plot_requests.h"
#include "foundation/compound.h"
#include "foundation/constants.h"
#include "foundation/kinematics.h"
#include "foundation/mechanisms.h"
#include "foundation/projectile.h"
#include "foundation/scoped_value.h"
#include "plot/chart_axes.h"
#include "plot/fission_plot_choice.h"
#include "plot/plot_type_choice.h"
#include "plot/window/cross_section_plot_type_dialog.h"
#include "plot/window/fission_plot_dialogs.h"
#include "plot/window/graph_window.h"
#include "platform/ui/command_ids.h"
#include "reactions/fission_model_cache.h"
#include "settings/program_options.h"
#include "testing/gui_harness.h"

namespace zefa {
namespace {

using testing::ProgramTest;

using testing_support::ClickControl;
using testing_support::TypeInto;
using testing_support::WhenModalShows;

// The number after the label in a note, NaN when the label is missing.
double NumberAfter(const std::string& note, const std::string& label) {
  const size_t at = note.find(label);
  if (at == std::string::npos) return std::nan("");
  return std::stod(note.substr(at + label.size()));
}

// E1 excitation of 238U above its barrier (mb), from textbook formulas: the
// equivalent photon number of a straight-line path at impact parameter
// b = 1.2 fm (Ap^1/3 + At^1/3) (Bertulani and Baur, Phys. Rep. 163 (1988)
// 299) times a Lorentzian giant dipole resonance at the Berman-Fultz energy,
// 4.5 MeV wide, exhausting the Thomas-Reiche-Kuhn sum 60 NZ/A mb MeV.
double UraniumDipoleExcitationOnLead(double Eb, double from, double to) {
  const double A = 238, Z = 92, N = 146, Zt = 82, At = 207.2;
  const double beta = BetaFromEnergy(Eb), gamma = GammaFromEnergy(Eb);
  const double b = 1.2 * (std::cbrt(A) + std::cbrt(At));
  const double ER = 31.2 * std::pow(A, -1.0 / 3) + 20.6 * std::pow(A, -1.0 / 6), width = 4.5;
  const double peak = 2 / (kPi * width) * 60 * N * Z / A;
  const int n = 2000;
  const double h = (to - from) / n;
  double sum = 0;
  for (int i = 0; i <= n; ++i) {
    const double E = from + i * h;
    const double xi = E * b / (gamma * beta * kHbarC);
    const double K0 = std::cyl_bessel_k(0.0, xi), K1 = std::cyl_bessel_k(1.0, xi);
    const double photons = 2 / kPi * kFineStructure * Zt * Zt / (beta * beta) *
                           (xi * K0 * K1 - 0.5 * beta * beta * xi * xi * (K1 * K1 - K0 * K0));
    const double shape = (E * E - ER * ER) / (E * width);
    const double w = i == 0 || i == n ? 1 : i % 2 ? 4 : 2;
    sum += w * photons * peak / (1 + shape * shape) / E;
  }
  return sum * h / 3;
}

class CoulombFissionPlotValuesTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    DeletePlotWindows();  // closed plots of earlier tests may still exist
    ASSERT_EQ(Start(), 0);
    gProjectile->Set(92, 146, 92);
    gProjectile->SetEnergy(500);
    gTargetBlock->Material() = Compound(82, 1, kMillimetre);
    mechanism_.emplace(gOptions->MainMechanism, static_cast<int>(kCoulombFission));
    postScission_.emplace(gOptions->FisPostScissionEvaporation, 0);  // quicker models
  }
  void TearDown() override {
    postScission_.reset();
    mechanism_.reset();
    DeletePlotWindows();
    ProgramTest::TearDown();
  }
  static void DeletePlotWindows() {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (qobject_cast<TGraph*>(w)) delete w;
  }
  // Tin fragments against N, one line.
  static void ChooseTin(ui::Dialog& dialog) {
    ClickControl(dialog, ui::kPlotTypeRadio + kPlotIsotopes);
    ClickControl(dialog, ui::kOneDimensionalRadio);
    TypeInto(dialog, ui::kUpperLimitEdit, "50");
    TypeInto(dialog, ui::kLowerLimitEdit, "50");
    ClickControl(dialog, ui::kAxisRadio + kAxisN);
  }
  static std::unique_ptr<TGraph> ShownGraph() {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* shown = qobject_cast<TGraph*>(w)) return std::unique_ptr<TGraph>(shown);
    return nullptr;
  }

  std::optional<ScopedValue<int>> mechanism_;
  std::optional<ScopedValue<int>> postScission_;
  // The request's remembered choices, for the other plots of this executable.
  const ScopedValue<int> kind_{gLocalLineKind, gLocalLineKind}, axis_{gLocalLineAxis, gLocalLineAxis};
  const ScopedValue<int> lower_{gLocalLineValue, gLocalLineValue}, upper_{gLocalLineValue2, gLocalLineValue2};
  const ScopedValue<int> parity_{gLocalLineParity, gLocalLineParity};
  const ScopedValue<int> chart_{gTwoDimensionalPlot, 0};
  const ScopedValue<int> manual_{gCoulombFissionPlotManual, 0};
  const ScopedValue<FissionPropertyPlotMemory> kept_{gFissionPropertyPlotMemory, FissionPropertyPlotMemory{}};
};

// The cross-section request shows the EM fission of the model that the plot
// then uses (its note 1).
TEST_F(CoulombFissionPlotValuesTest, CrossSectionDialogShowsTheModelsElectromagneticFission) {
  double shownCS = 0, shownMean = 0;
  WhenModalShows<ui::TFissionPlotDlg>([&](ui::TFissionPlotDlg& dialog) {
    ClickControl(dialog, ui::kExcitationCalculationRadio);
    shownCS = std::stod(dialog.Text(ui::kFissionCrossSectionLabel));
    shownMean = std::stod(dialog.Text(ui::kFissionMeanExcitationLabel));
    ChooseTin(dialog);
    ClickControl(dialog, kIdOk);
  });
  ASSERT_TRUE(Window().Command(kCmCrossSectionDistributions));
  const std::unique_ptr<TGraph> graph = ShownGraph();
  ASSERT_NE(graph, nullptr);
  const std::string note = graph->GetNote(1);
  const double modelCS = NumberAfter(note, "EM fission CS: ");
  EXPECT_NEAR(shownCS, modelCS, 0.02 * modelCS) << note;
  EXPECT_NEAR(shownMean, NumberAfter(note, "<Ex.Energy>: "), 0.051) << note;
  EXPECT_EQ(gCoulombFissionCS.model, nullptr);  // the plot's own model is gone, the cache put back

  // Fission takes a part of the dipole excitation above the barrier: for
  // 238U about a quarter of the photoabsorption at the giant resonance
  // (photofission against photoabsorption), more above it.
  const double barrier = NumberAfter(note, "Bf: ");
  const double dipole = UraniumDipoleExcitationOnLead(500, barrier, 70);
  EXPECT_GT(modelCS, 0.2 * dipole) << dipole;
  EXPECT_LT(modelCS, 0.6 * dipole) << dipole;
}

// The fragment-property request by hand: the note gives the excitation typed.
TEST_F(CoulombFissionPlotValuesTest, PropertyNoteGivesTheExcitationTyped) {
  WhenModalShows<ui::TFissionPlotDlg>([&](ui::TFissionPlotDlg& dialog) {
    ClickControl(dialog, ui::kExcitationManualRadio);
    TypeInto(dialog, ui::kFissionExcitationEdit, "20");
    ChooseTin(dialog);
    ClickControl(dialog, ui::kFragmentQuantityRadio + kFragmentVelocity);
    ClickControl(dialog, kIdOk);
  });
  ASSERT_TRUE(Window().Command(kCmVelocityAfterReaction));
  const std::unique_ptr<TGraph> graph = ShownGraph();
  ASSERT_NE(graph, nullptr);
  EXPECT_EQ(std::string(graph->GetNote(1)).rfind("238U*   Ex.Energy: 20.0 MeV;", 0), 0u) << graph->GetNote(1);
}

}  // namespace
}  // namespace zefa
