// Cross sections against the systematics on the started program with a 40Ar
// beam on its beryllium target: the points of EPAX 2.15 and of the user file
// by hand, the notes, the refusal of other mechanisms, a stopped run, and the
// bound command's window.

#include "commands/systematics_cross_sections.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>
#include <string>

#include "app/frame.h"
#include "app/tests/program_fixture.h"
#include "beamline/matter_blocks.h"
#include "commands/property_plot_commands.h"
#include "commands/systematics_window.h"
#include "deexcitation/evaporation_run.h"
#include "foundation/escape_poll.h"
#include "foundation/projectile.h"
#include "foundation/scoped_value.h"
#include "foundation/user_cross_sections.h"
#include "plot/chart_axes.h"
#include "plot/plot_type_choice.h"
#include "plot/window/graph_window.h"
#include "reactions/production_cross_section.h"
#include "settings/program_options.h"
#include "testing/gui_harness.h"
#include "testing/temp_folder.h"

namespace zefa {
namespace {

using testing::ProgramTest;

class SystematicsCrossSectionsTest : public ProgramTest {
 protected:
  // Start() has to come first because it loads the default experiment; the beam set afterwards
  // replaces the default one. It is fully stripped 40Ar (Z=18, N=22, charge 18) at 140 MeV/u.
  void SetUp() override {
    ProgramTest::SetUp();
    ASSERT_EQ(Start(), 0);
    gProjectile->Set(18, 22, 18);
    gProjectile->SetEnergy(140);
  }
  // With Z as the fixed number and first equal to last, the request covers a single curve, Z=16,
  // whose points run along N.
  static SystematicsCrossSectionRequest SulphurIsotopes(int method) {
    SystematicsCrossSectionRequest request;
    request.fixedKind = kAxisZ;
    request.axisKind = kAxisN;
    request.first = request.last = 16;
    request.method = method;
    return request;
  }
  // The point of the curve whose quantity is that of the nucleus.
  static int PointOf(const distribution2& curve, double quantity) {
    // GetN() is the index of the last point, not the number of points, hence the inclusive bound.
    // The comparison is exact on purpose: it finds the point only while the curve stores the very
    // double that SystematicsQuantity returns. A nucleus that is not on the curve gives -1.
    for (int i = 0; i <= curve.GetN(); ++i)
      if (curve.GetXAt(i) == quantity) return i;
    return -1;
  }
};

TEST_F(SystematicsCrossSectionsTest, PointsOfAMethodAndOfTheUserFile) {
  testing::TempFolder folder;
  // The data row gives Z=16, N=18, a cross section of 2.5 mb and its error 0.5; these two numbers
  // are expected back from the curve and its error curve below.
  folder.Write("user.cs", "! measured\n16 18 2.5 0.5 R0\n");
  CSfile file;
  file.SetFileName(folder / "user.cs", {}, FileNameSource::kUser);
  ASSERT_EQ(file.Read(1), 1);
  // Declared after the file, so it is destroyed first: the global pointer is put back before the
  // file it points to goes away.
  const ScopedValue<CSfile*> store(gUserCrossSections, &file);
  const ScopedValue<int> fitFile(gOptions->CrossSectionFitFile, 1);
  ASSERT_EQ(SystematicsMethodCount(), 7);

  // 34S is the nucleus of the user file's row, so one abscissa q locates the point to be checked
  // in both methods' curves.
  const Celement sulphur34(16, 18, 16, true);
  const double q = SystematicsQuantity(kSystematicsQg, sulphur34, nullptr, false, false);
  const struct {
    int method;
    double crossSection;
    std::string methodNote;
  } cases[] = {
      {kEpax215, EPAX().CrossSectionOf(sulphur34, kEpax215, false), "Method: 2 - EPAX 2.15"},
      {kUserFileMethod, 2.5, "Method: User CS file - \"" + file.GetFilePath(true) + "\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.method);
    const SystematicsCrossSectionData data =
        BuildSystematicsCrossSectionPlot(kSystematicsQg, SulphurIsotopes(c.method));
    ASSERT_EQ(data.curves.size(), 1u);
    EXPECT_EQ(data.legends[0], "Z=16");
    const int i = PointOf(data.curves[0], q);
    ASSERT_GE(i, 0);
    // The curve holds scaled values, and the weight of the same index brings them back to mb. The
    // tolerance is relative, 2.5e-9 mb for the user file's 2.5 mb, because the cross section of
    // the other method may be far smaller.
    EXPECT_NEAR(data.curves[0].GetValue(i) * data.weights[0], c.crossSection, 1e-9 * c.crossSection);
    EXPECT_EQ(data.notes[1], c.methodNote);
    // Only the user file supplies an error; a parametrization's point must carry exactly 0.
    EXPECT_EQ(data.errors[0].GetValue(i), c.method == kUserFileMethod ? 0.5 : 0);
    EXPECT_EQ(data.notes[0], gProjectile->GetText(10) + " + " + TargetNucleus()->GetText(10) + " -> Z=16");
  }
}

TEST_F(SystematicsCrossSectionsTest, OtherMechanismsAreRefusedAndAStoppedRunDrawsNothing) {
  {
    // The inner scope restores the mechanism before the stopped run, so the null result there
    // cannot come from this refusal.
    const ScopedValue<int> mechanism(gOptions->MainMechanism, 1);
    EXPECT_EQ(PlotSystematicsVsCrossSection(nullptr, kSystematicsQg), nullptr);
    ASSERT_EQ(Channel().Messages().size(), 1u);
    EXPECT_EQ(Channel().Messages()[0].text, "Temporary only for projectiole fragmentation reaction!");
    EXPECT_EQ(Channel().Messages()[0].caption, "Warning!");
  }
  // The flag is raised before the run starts. The run must return no window and also clear the
  // flag, or the next calculation would stop at once.
  gAbortCalculation = 1;
  EXPECT_EQ(ShowSystematicsCrossSections(nullptr, kSystematicsDBE, SulphurIsotopes(kEpax215)), nullptr);
  EXPECT_EQ(gAbortCalculation, 0);
}

TEST_F(SystematicsCrossSectionsTest, CommandOpensItsWindow) {
  // No dialog is answered in this test: the command takes its choice from the gLocalLine values
  // set here. Each ScopedValue restores its global at the end, so later tests see the old choice.
  const ScopedValue<uint8_t> unattended(gUnattendedRun, 1);
  const ScopedValue<int> kind(gLocalLineKind, static_cast<int>(kPlotIsotopes));
  const ScopedValue<int> axis(gLocalLineAxis, static_cast<int>(kAxisN));
  // Both limits are included: Z = 14, 15, 16 and 17 give the four curves expected below.
  const ScopedValue<int> first(gLocalLineValue, 14), last(gLocalLineValue2, 17);
  const ScopedValue<int> method(gLocalLineMethod, static_cast<int>(kEpax215));
  EXPECT_TRUE(App().Frame()->IsCommandEnabled(8906));
  ASSERT_TRUE(Window().Command(8906));
  TGraph* graph = nullptr;
  // The loop keeps the last graph it meets, so it relies on the command's window being the only
  // one open.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* shown = qobject_cast<TGraph*>(w)) graph = shown;
  ASSERT_NE(graph, nullptr);
  // The window has no other owner here; the unique_ptr deletes it before TearDown takes the
  // program down.
  std::unique_ptr<TGraph> owned(graph);
  EXPECT_EQ(graph->Title(), "X-sections (Projectile Fragmentation) vs Q~g~ systematics (P -> F)");
  EXPECT_EQ(graph->Plot(0).Curves().size(), 4u);
  EXPECT_EQ(graph->Plot(0).YTitle(), "Cross Section (mb)");
  graph->resize(1000, 800);
  testing_support::SaveRenderings(*graph, "systematics_cross_sections");
}

}  // namespace
}  // namespace zefa
