#pragma once
// What the chart-plot benchmarks share: the nuclide table, the nuclide states
// and the database masses as start-up loads them, from the installation data
// beside the benchmark executable; and a plot painted offscreen.

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <memory>
#include <optional>

#include "bench/installed_nuclides.h"
#include "foundation/chart_tables.h"
#include "foundation/mass_model.h"
#include "platform/ui/painter_dc.h"
#include "plot/my_plot.h"
#include "plot/painting/layout_mapping.h"
#include "settings/global_objects.h"
#include "settings/program_paths.h"
#include "settings/startup_paths.h"
#include "testing/test_paths.h"

namespace zefa::bench {

// Loaded for its lifetime; the benchmark is skipped when the data are missing.
class InstalledChart {
 public:
  explicit InstalledChart(benchmark::State& state) {
    if (!Load()) state.SkipWithError("the installation data are missing beside the benchmark");
  }
  ~InstalledChart() {
    gMassModel = nullptr;
    gInitStage = 0;
  }
  InstalledChart(const InstalledChart&) = delete;
  InstalledChart& operator=(const InstalledChart&) = delete;

  bool Loaded() const { return loaded_; }

 private:
  bool Load() {
    gProgramDir = gWorkDir = zefa::testing::ProgramDir() + "/";
    gMassTableFile = "AME2016.zme";
    gInitStage = 2;
    AllocateChartTables();
    masses_ = std::make_unique<s_mass>(0, 0, 2);
    gMassModel = masses_.get();
    return loaded_ = nuclides_.emplace().Loaded();
  }

  std::unique_ptr<s_mass> masses_;
  std::optional<InstalledNuclides> nuclides_;
  bool loaded_ = false;
};

// The plot painted into the whole image on white.
inline void PaintOffscreen(TMyPlot& plot, QImage& image) {
  image.fill(Qt::white);
  QPainter painter(&image);
  ui::PainterDC dc(painter);
  MapLayoutSpace(dc, {0, 0, image.width(), image.height()});
  plot.Paint(dc, 35, 2, false, false);
}

}  // namespace zefa::bench
