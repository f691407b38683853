#include "platform/ui/dc.h"
#include "plot/my_plot.h"

namespace zefa {

void TMyPlot::DrawChartCells(ui::DC&) {}

}  // namespace zefa
