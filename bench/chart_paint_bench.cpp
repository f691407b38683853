// Painting the whole chart of nuclides offscreen, page by page as its window
// paints them: about 3500 nuclei with labels, colours and marks, and a
// registry of 3000 entries whose values the cells show.

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include "beamline/calc_block.h"
#include "engine/result_registry.h"
#include "foundation/chart_tables.h"
#include "foundation/mechanisms.h"
#include "foundation/projectile.h"
#include "platform/ui/painter_dc.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"
#include "views/iso_table.h"

namespace {

using namespace zefa;

constexpr int kPageWidth = 1280;
constexpr int kPageHeight = 800;

// Z 1..118, each with 30 isotopes around a neutron number that grows faster than Z.
int FillChart() {
  AllocateChartTables();
  int count = 0;
  for (int Z = 1; Z <= 118; ++Z) {
    // The cast truncates: Z = 82 gives 116.96, so centre 116 and N from 101 to 130. Below Z = 14
    // the lower end is cut off at N = 0, which leaves 3436 nuclei in all.
    const int centre = static_cast<int>(Z * (1 + 0.0052 * Z));
    for (int N = std::max(0, centre - 15); N < centre + 15; ++N, ++count) {
      // For centre 116, N up to 112 is beta-plus, 113 to 119 stable and 120 to 129 beta-minus; the
      // outermost isotope, 130, is then set to unknown.
      const int state = N < centre - 3 ? kStateBetaPlus : N > centre + 3 ? kStateBetaMinus : kStateStable;
      SetNuclideState(Celement(Z, N, Z, true), N == centre + 14 ? kStateUnknown : state);
    }
  }
  return count;
}

// Three mechanisms for every third nucleus of the chart.
void FillRegistry() {
  ClearResults();
  int k = 0;
  for (int Z = 1; Z <= 118; ++Z) {
    const int centre = static_cast<int>(Z * (1 + 0.0052 * Z));
    for (int N = std::max(0, centre - 15); N < centre + 15; ++N) {
      // k must advance for each nucleus, so it is incremented before the cap is tested. The cap
      // leaves room for a whole group of three: starting from index -1, the last group ends at
      // index 2999, reached at Z = 104, and heavier elements get no entries.
      if (++k % 3 != 0 || gLastResultIndex + 3 >= 3000) continue;
      for (const int mechanism : {kProjectileFragmentation, kFusionResidue, kCoulombFission}) {
        auto entry = std::make_unique<Ccalc>(Z, N);
        entry->SetMechanism(mechanism);
        entry->SetResult(kSlotIonProductionRate, 1.0e3 * (N + 1) / (mechanism + 1));
        entry->SetResult(kSlotTargetCrossSection, 0.01 * Z);
        entry->SetResult(kSlotTotalTransmission, 0.37);
        // Entries are put straight into the registry here, so the rate sum and the last index have
        // to be kept in step by hand. The rate is read before the move, which leaves the pointer
        // null.
        gResultRateSum += entry->GetResult(kSlotIonProductionRate);
        gResults[++gLastResultIndex] = std::move(entry);
      }
    }
  }
}

void BM_PaintWholeChart(benchmark::State& state) {
  ProgramOptions options;
  CalcBlock calcBlock;
  gOptions = &options;
  gCalcBlock = &calcBlock;
  Creglage setting(50, 82);
  Creglage selected(50, 82);
  Cproj beam(92, 146, 92, 345.0, 1e10, kPps);
  gSettingNucleus = &setting;
  gSelectedNucleus = &selected;
  gProjectile = &beam;
  const int nuclei = FillChart();
  FillRegistry();
  {
    // The inner scope destroys the chart while the globals still point to live objects.
    TIsoTable chart(nullptr);
    const int chartWidth = kChartColumns * chart.CellWidth();
    const int chartHeight = kChartRows * chart.CellHeight();
    QImage page(kPageWidth, kPageHeight, QImage::Format_RGB32);
    for (auto _ : state) {
      for (int top = 0; top < chartHeight; top += kPageHeight) {
        for (int left = 0; left < chartWidth; left += kPageWidth) {
          QPainter painter(&page);
          // Shifts chart coordinates so that the corner (left, top) of this page falls on the
          // image's origin. The one image serves all pages, and each painter ends before the next
          // one opens on it.
          painter.translate(-left, -top);
          ui::PainterDC dc(painter);
          chart.Paint(dc, true, {left, top, left + kPageWidth, top + kPageHeight});
        }
      }
      benchmark::DoNotOptimize(page.constBits());
    }
    state.counters["nuclei"] = nuclei;
    state.counters["entries"] = gLastResultIndex + 1;
  }
  // Must follow the reading of the entry counter above. The globals are cleared afterwards because
  // they point to locals of this function.
  ClearResults();
  gSettingNucleus = nullptr;
  gSelectedNucleus = nullptr;
  gProjectile = nullptr;
  gCalcBlock = nullptr;
  gOptions = nullptr;
}
BENCHMARK(BM_PaintWholeChart)->Unit(benchmark::kMillisecond);

}  // namespace
