#include "platform/ui/dc.h"
#include "plot/my_plot.h"

namespace zefa {

void TMyPlot::DrawColourLegend(ui::DC&) {}

}  // namespace zefa
