#include "settings/plot_options.h"

namespace zefa {

void PlotOptions::ResetDetectors() {
  dEDetector = "M1";
  dE2Detector = "M2";
  tofStart = "T1";
  tofStop = "M1";
  brhoPlot = "D1";
  wedgePlot = "D2";
  xDetector = "M1";
  x2Detector = "M1";
  yDetector = "M1";
  tkeDetector = "M1";
  acquisitionStart = 0;
  rfDivider = 1;
}

}  // namespace zefa
