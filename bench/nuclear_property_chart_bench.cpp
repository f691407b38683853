// The one-neutron separation energy as a chart over the whole installed
// mass table (about 3500 nuclei): computed from the database and painted
// offscreen into a 1200 x 900 image. Reads the installation data beside the
// benchmark executable.

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <filesystem>
#include <memory>

#include "commands/nuclear_property_plot.h"
#include "commands/nuclear_property_window.h"
#include "foundation/chart_tables.h"
#include "foundation/mass_model.h"
#include "foundation/nuclear_properties.h"
#include "foundation/nuclide_database.h"
#include "platform/ui/painter_dc.h"
#include "plot/chart_axes.h"
#include "plot/my_plot.h"
#include "plot/painting/layout_mapping.h"
#include "settings/databases.h"
#include "settings/global_objects.h"
#include "settings/program_paths.h"
#include "settings/startup_paths.h"

namespace {

using namespace zefa;

// The nuclide table, the nuclide states and the database masses as start-up
// loads them; false when the installation data are missing.
bool LoadInstalledMasses(DBF& nuclides, std::unique_ptr<s_mass>& masses) {
  const std::string folder = std::filesystem::canonical("/proc/self/exe").parent_path().string() + "/";
  gProgramDir = gWorkDir = folder;
  gMassTableFile = "AME2016.zme";
  nuclides.path = folder + "bin/zefa2016.dbf";
  if (d_open(nuclides) != 0) return false;
  gNuclideDatabase = &nuclides;
  gInitStage = 2;
  AllocateChartTables();
  if (ReadNuclideStateTable() != 1) return false;
  masses = std::make_unique<s_mass>(0, 0, 2);
  gMassModel = masses.get();
  gMassModel->LoadDatabaseMasses();
  gMassModel->Rebuild();
  return true;
}

void BM_SeparationEnergyChart(benchmark::State& state) {
  DBF nuclides;
  std::unique_ptr<s_mass> masses;
  if (!LoadInstalledMasses(nuclides, masses)) {
    state.SkipWithError("the installation data are missing beside the benchmark");
    return;
  }
  PropertyPlotRequest request;
  request.fixedKind = kAxisN;
  request.axisKind = kAxisZ;
  request.first = 0;
  request.last = 180;
  request.chart = true;
  QImage image(1200, 900, QImage::Format_RGB32);
  std::size_t cells = 0;
  for (auto _ : state) {
    const PropertyPlotData data = BuildNuclearPropertyPlot(kSn, request);
    TMyPlot plot;
    plot.SetLayout(0, 1000, 900, 0, 2, data.x.low - 0.4, data.x.high + 0.4, data.y.low - 0.4, data.y.high + 0.4, false,
                   true, false);
    SetPropertyCells(plot, data.cells, kPlotChart);
    plot.SetChartAxes(kAxisN, kAxisZ);
    plot.BuildChartCells(kAxisN, kAxisZ);
    plot.ComputeColourScale();
    image.fill(Qt::white);
    QPainter painter(&image);
    ui::PainterDC dc(painter);
    MapLayoutSpace(dc, {0, 0, 1200, 900});
    plot.Paint(dc, 35, 2, false, false);
    cells = data.cells.size();
    benchmark::DoNotOptimize(image.constBits());
  }
  state.counters["cells"] = static_cast<double>(cells);
  gMassModel = nullptr;
  gNuclideDatabase = nullptr;
  d_close(nuclides);
  gInitStage = 0;
}
BENCHMARK(BM_SeparationEnergyChart)->Unit(benchmark::kMillisecond);

}  // namespace
