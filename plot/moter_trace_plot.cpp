/*
 * Puts the same curve of several rays into one plot, and turns the blocks of the line into markers
 * for it. The kind selects both the source of the curves and the setter: raw curves lie on a grid,
 * the field and trajectory ones carry their own x values. Layout comes first, then curves, titles
 * and markers.
 */
#include "plot/moter_trace_plot.h"

#include <string>

namespace zefa {

std::vector<BlockPlotPosition> MoterBlockMarkers(const std::vector<MOTER_block>& blocks, int variant) {
  std::vector<BlockPlotPosition> markers;
  for (const MOTER_block& b : blocks)
    markers.push_back(BlockPlotPosition::FromElement(b.kind, b.name.c_str(), b.r[1], b.r[2], variant, b.r[4], b.r[5]));
  return markers;
}

void FillMoterTracePlot(TMyPlot& plot, MoterTracePlot kind, int curve, const std::vector<MOTER_TraceRay*>& rays,
                        const MoterFrame& frame, const std::vector<BlockPlotPosition>& markers) {
  if (rays.empty()) return;
  const MoterRange range = MoterTracePlotRange(rays, kind, curve);
  plot.SetLayout(frame.left, frame.top, frame.right, frame.bottom, 1, range.xLow, range.xHigh, range.yLow, range.yHigh,
                 false, true, false);
  std::vector<std::string> names;
  std::vector<const char*> namePointers;
  // The curve setters take only curves of positive weight, so a weight of 1 keeps each ray.
  std::vector<double> weights(rays.size(), 1.0);
  for (const MOTER_TraceRay* ray : rays) names.push_back(std::to_string(ray->number));
  // The pointers are taken once names is complete, since a growing vector would move its strings
  // and leave earlier pointers dangling.
  for (const std::string& name : names) namePointers.push_back(name.c_str());
  const int count = static_cast<int>(rays.size());
  const char* title = nullptr;
  if (kind == MoterTracePlot::kRaw) {
    std::vector<distribution*> curves;
    for (MOTER_TraceRay* ray : rays) curves.push_back(&ray->raw[curve]);
    plot.SetCurves(count, curves.data(), namePointers.data(), weights.data(), 0, true, 0, false);
    title = curves.front()->GetName();
  } else {
    std::vector<distribution2*> curves;
    for (MOTER_TraceRay* ray : rays)
      curves.push_back((kind == MoterTracePlot::kField ? ray->field : ray->trajectory)[curve].get());
    plot.SetCurvesFromDistributions(count, curves.data(), namePointers.data(), weights.data(), 0, true, 0, false);
    title = curves.front()->GetName();
  }
  plot.SetTitle(title);
  plot.SetAxisTitles(" ", title);
  plot.SetYMarker(1e-5, 0);
  // An empty marker list leaves the markers the plot already has.
  plot.SetBlockPositions(static_cast<int>(markers.size()), markers.data());
}

}  // namespace zefa
