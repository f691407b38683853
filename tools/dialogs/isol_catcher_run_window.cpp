/*
 * Runs a catcher simulation and shows it as a Monte Carlo plot window. The event source owns the
 * run and feeds its coordinate pairs to the window, while the window keeps a plain pointer to the
 * same run for rates and settings. The opening function gives the run its depth map and the plot
 * its axes, markers and limits first; then it shows the window and presses the run button.
 */
#include "tools/dialogs/isol_catcher_run_window.h"

#include <memory>
#include <vector>

#include "foundation/constants.h"
#include "plot/block_plot_position.h"
#include "tools/setup/isol_catcher_picture.h"

namespace zefa {

namespace {

class IsolEventSource final : public McEventSource {
 public:
  explicit IsolEventSource(std::unique_ptr<MonteCarloIsolPlot> run) : run_(std::move(run)) {}
  McEvent Next() override {
    McEvent event;
    double x = kAbsentValue, y = kAbsentValue;
    event.code = run_->TransportEvent(x, y);
    // A negative code passes on no coordinates: event.first keeps its initial value and the reader
    // must go by the code.
    if (event.code >= 0) event.first = {x, y};
    return event;
  }
  MonteCarloIsolPlot& Run() { return *run_; }

 private:
  std::unique_ptr<MonteCarloIsolPlot> run_;
};

}  // namespace

TIsolCatcherGraph::TIsolCatcherGraph(QWidget* owner, const o_isol_catcher& settings)
    : TMcGraph(owner, kPlotMcCatcher, 0) {
  auto source = std::make_unique<IsolEventSource>(std::make_unique<MonteCarloIsolPlot>(settings));
  // The pointer is taken before the source is moved away. The run itself stays at the same heap
  // address, so the pointer remains good as long as the window keeps its source.
  run_ = &source->Run();
  SetEventSource(std::move(source));
}

void TIsolCatcherGraph::AddRateFigures(McRates& rates) const {
  // The efficiencies must be computed before the figures below are read from the run.
  run_->ComputeEfficiencies();
  rates.catcherKind = run_->Settings().place;
  rates.boundedEfficiency = run_->Efficiency();
  rates.survived = run_->Survived();
  rates.stoppedRate = run_->EventRate();
}

TIsolCatcherGraph* OpenIsolCatcherRun(QWidget* parent, const o_isol_catcher& settings) {
  auto* window = new TIsolCatcherGraph(parent, settings);
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->SetTitle(IsolWindowTitle(settings.place).c_str());
  window->StopProgress();
  window->CreatePlots(1, false);
  TMyPlot& plot = window->Plot(0);
  plot.SetMode(kPlotMcCatcher);
  const std::array<int, 2> pair = IsolPlotPair(settings.plot);
  plot.SetAxisTitles(IsolAxisTitle(pair[0], settings.minimumSize).c_str(),
                     IsolAxisTitle(pair[1], settings.minimumSize).c_str());

  MonteCarloIsolPlot& run = window->Run();
  IsolCatcherPicture picture = BuildIsolCatcherPicture(settings);
  run.SetDepthMap(std::move(picture.depthMap));
  // This has to come before SetLayout, which takes the plot limits from the run.
  if (pair[0] == 0) run.SetXMax(picture.xMax);
  if (settings.plot != 4) {
    std::vector<BlockPlotPosition> markers;
    for (const IsolLayerMarker& m : picture.markers)
      markers.emplace_back(m.kind, m.label.c_str(), m.z1, m.z2, -m.halfHeight, m.halfHeight);
    plot.SetBlockPositions(static_cast<int>(markers.size()), markers.data());
  }
  plot.SetXMarker(picture.targetHalfWidth, picture.targetCentre);
  plot.SetYMarker(1e-5, 0);
  const std::array<std::string, 3> notes = IsolRunNotes(settings);
  for (int i = 0; i < 3; ++i) window->SetNote(notes[i].c_str(), i);
  plot.SetLayout(0, 1000, 900, 0, 2, run.XMin(), run.XMax(), run.YMin(), run.YMax(), false, true, false);
  window->show();
  window->RunControl().PressRunButton();
  return window;
}

}  // namespace zefa
