#pragma once
// The plot windows of the ray-tracing results: the phase space between two
// locations of an intersection file (one chosen pair or six fixed pairs) and
// the raw, field and trajectory curves of a trace file.

#include <string>

#include <QWidget>

#include "tools/spectra/ray_tracing_intersections.h"
#include "tools/spectra/ray_tracing_plot_settings.h"
#include "tools/spectra/ray_tracing_traces.h"

namespace zefa {
class TGraph;
}

namespace zefa::ui {

// The texts of the chosen x and y locations and the file's name for the notes.
struct MoterPhaseSpaceTexts {
  std::string xLocation, yLocation, fileName;
};

// The pair of coordinates the settings choose.
TGraph* PlotMoterPhaseSpace(QWidget* parent, const Array_MOTER_location& locations, const MoterPlotSettings& settings,
                            const MoterPhaseSpaceTexts& texts);
// The six fixed pairs, shown maximized.
TGraph* PlotMoterPhaseSpaceSix(QWidget* parent, const Array_MOTER_location& locations,
                               const MoterPlotSettings& settings, const MoterPhaseSpaceTexts& texts);
// The twelve raw columns of the selected rays.
TGraph* PlotMoterTraceDebug(QWidget* parent, const MoterTraceData& data, const MoterPlotSettings& settings,
                            const std::string& fileName);
// The nine field curves, derived first when stale, with the block markers.
TGraph* PlotMoterFieldTrace(QWidget* parent, MoterTraceData& data, const MoterPlotSettings& settings,
                            const std::string& fileName);
// The six trajectory curves; X and Y show the blocks' apertures.
TGraph* PlotMoterTrajectory(QWidget* parent, MoterTraceData& data, const MoterPlotSettings& settings,
                            const std::string& fileName);

}  // namespace zefa::ui
