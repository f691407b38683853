#include "platform/ui/dc.h"
#include "plot/my_plot.h"

namespace zefa {

void TMyPlot::DrawPeaks(ui::DC&) {}
void TMyPlot::DrawPeakLabels(ui::DC&) {}

}  // namespace zefa
