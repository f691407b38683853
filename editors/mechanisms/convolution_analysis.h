#pragma once
// "Plot - Conv.Analysis" of the convolution dialog: one characteristic of the
// convolution model of the parallel momentum distribution (velocity ratios,
// widths, asymmetry, separation energy, slope) for the chosen variant along
// chains of the chart of nuclides, wherever the chart knows a nucleus, drawn
// as curves or as a chart.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "plot/chart_axes.h"
#include "plot/chart_chains.h"

class QWidget;

namespace zefa {
class TGraph;
struct MomentumDistributionResult;
}  // namespace zefa

namespace zefa::ui {

struct ConvolutionAnalysisRequest {
  int parameter = 0;  // entry of gConvolutionCharacteristicNames
  int chainKind = kAxisZ;
  int xKind = kAxisA;
  AxisRange chains;
  bool chart = false;
};

// Parameter 0..9 of the figures a distribution left; gamma of the beam energy
// divides parameter 4. -777 for another parameter, and for the asymmetry (7)
// when the side widths do not add up to a positive value.
double ConvolutionCharacteristic(int parameter, const MomentumDistributionResult& result, double gamma);
// One curve "<kind>=<value>" per chain over the range the chart knows along
// it, the parameter at the beam energy (-777 where it knows no nucleus);
// progress hears the share of the points done (percent).
std::vector<ChainCurve> ComputeConvolutionAnalysis(const ConvolutionAnalysisRequest& request,
                                                   const std::function<void(int)>& progress = {});
std::string ConvolutionAnalysisTitle(int parameter);
std::array<std::string, 3> ConvolutionAnalysisNotes(const ConvolutionAnalysisRequest& request);
// The window of a computed request.
TGraph* ShowConvolutionAnalysis(QWidget* parent, const ConvolutionAnalysisRequest& request);
// Asks the chains and the characteristic (TPlotCS_VelocityConvolution_Dlg)
// and draws them; null after Cancel.
TGraph* PlotConvolutionAnalysis(QWidget* parent);

}  // namespace zefa::ui
