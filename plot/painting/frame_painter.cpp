#include "platform/ui/dc.h"
#include "plot/my_plot.h"

namespace zefa {

void TMyPlot::DrawFrame(ui::DC&) {}

}  // namespace zefa
