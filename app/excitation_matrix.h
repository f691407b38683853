#pragma once
// The E* vs. sigma matrix: the fit of the user cross sections evaluated over
// a grid of the model's two excitation parameters. Each valid point is a line
// of the net file; the minimum file names the minimum and maximum of the five
// criteria; five colour maps show the criteria over the grid. Plot windows
// made while the grid runs stay hidden.

#include <functional>
#include <string>
#include <vector>

#include "tools/fitting/fit_settings.h"

class QWidget;

namespace zefa {

class CSfile;
class TGraph;
class ExcitationFitModel;
struct CrossSectionFitLine;

inline constexpr int kCmExcitationSigmaMatrix = 19036;
inline constexpr int kExcitationCriterionCount = 5;

// The criteria of one grid point; all kAbsentValue for an invalid point.
struct ExcitationCriteria {
  double values[kExcitationCriterionCount];  // Chi2 L, LD L, Chi2 T, LD T, comb T
};

// The grid step of a range of count points: the whole range below two
// points; 1 when the step would be below 1e-10.
double GridStep(double low, double high, int count);

struct ExcitationMatrixInput {
  std::string documentPath;  // empty: unnamed (the default file names stay)
  // The settings dialog; false stops the command.
  std::function<bool(DataFitSettings&)> editSettings;
  CSfile* data = nullptr;
  int mechanism = 0;
  const CrossSectionFitLine* line = nullptr;
  ExcitationFitModel* model = nullptr;
};

// Runs the command; returns the five plot windows, none when it stopped,
// was aborted or could not create its files.
std::vector<TGraph*> RunExcitationSigmaMatrix(QWidget* parent, const ExcitationMatrixInput& input);

}  // namespace zefa
