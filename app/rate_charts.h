#pragma once
// Precomputed production rates of a facility on the chart of nuclides: each
// nucleus of a rate file (a user cross-section file whose values are rates,
// in the installation's "bin/rates/" folder) is a cell coloured by its rate;
// a "beams" plot colours its cells by the classes of a chart-state file.

#include <string>

class QWidget;

namespace zefa {

class TGraph;
namespace ui {
class CommandTarget;
}

inline constexpr int kRateDataSetCount = 6;

// The files and the title of a data set; the state and class files are null
// for a set that has only rates.
struct RateDataSet {
  const char* rateFile;
  const char* stateFile;
  const char* classFile;
  const char* title;
  const char* notes[3];
};
extern const RateDataSet kRateDataSets[kRateDataSetCount];

// The file's path in the installation: program directory + "bin/rates/" + name.
std::string RateFilePath(const char* name);

// The rates plot (beams false, mode 25) or beams plot (mode 35; the rates
// plot for a set without a state file) of data set index 0..5; null, the
// user told, when a file is absent, holds no data or the state file cannot
// be read.
TGraph* PlotRateChart(QWidget* parent, int index, bool beams);

// The eleven plot commands of the rates menu.
void BindRateChartCommands(ui::CommandTarget& target, QWidget* window);

}  // namespace zefa
