#include "platform/ui/dc.h"
#include "plot/my_plot.h"

namespace zefa {

void TMyPlot::DrawCurves(ui::DC&) {}

}  // namespace zefa
