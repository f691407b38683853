#pragma once
// The two-fragment registration-efficiency batch: for each fragment of a Z-N
// list the fragment plot's Monte Carlo runs once, and the batch collects its
// registration efficiency and the fragment data of gFragmentPlotResults,
// writes them to a result file and gives the cells of two charts (the
// efficiency and the final yield = yield x efficiency).

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "deexcitation/fission_kinematics_mc_settings.h"
#include "tools/calculators/fission_fragment_plot.h"

namespace zefa {

class Celement;

// Monte Carlo events per fragment while a batch runs; kept for the program run.
inline double gFragmentBatchEvents = 1e5;
// The input list and the result file, from one opening of the batch dialog to the next.
inline std::string gFragmentBatchListFile;
inline std::string gFragmentBatchOutputFile;
// The list file, a relative one taken in the "CrossSections" folder.
std::string FragmentBatchListPath();
// 10 .. 1e8.
bool FragmentBatchEventsAcceptable(double events);

// The result file of an input list: "_out" before the last "." of the file
// name, or appended to a name without one (never the list itself).
std::string FragmentBatchOutputPath(const std::string& inputPath);

struct FragmentBatch {
  std::vector<int> codes;           // Z x 1000 + N, -777 for an entry not read
  std::vector<double> yields;       // of the list
  std::vector<double> efficiencies; // %, 0 until computed
  int computed = 0;
};
// The count entries of the list file.
FragmentBatch ReadFragmentBatch(const std::string& listPath, int count);

// What the notes of the file and the charts tell about the batch's set-up.
struct FragmentBatchSetup {
  std::string listPath;
  std::string targetText;  // empty when the target thickness is not included
  std::string beamText;    // plot markup
  double beamEnergy = 0;   // MeV/u, or MeV for neutron and gamma beams
  double beamExcitation = 0;
  bool finalChosen = true;
};
std::array<std::string, 3> FragmentBatchNotes(const FragmentBatchSetup& setup,
                                              const FissionKinematicsMCSettings& settings);

// The file's header: the three notes, the separator and the column line.
std::string FragmentBatchHeader(const std::array<std::string, 3>& notes);
// One computed fragment.
std::string FragmentBatchRow(int code, double yield, double efficiency, const FragmentPlotResults& results);

// What one fragment's run gave; stop ends the batch after it.
struct FragmentRunOutcome {
  double efficiency = 0;
  bool stop = false;
};
using FragmentRunner = std::function<FragmentRunOutcome(int index, const Celement& fragment)>;

// Runs the entries in list order until one asks to stop or gAbortCalculation
// is set, writing a row per computed fragment to outputPath (an output that
// cannot be written is told with its name, "File open error!", and the batch
// runs without it); the notes are read when the first row is written, after
// the first fragment's run. gUnattendedRun is set while it runs; it and
// gAbortCalculation are cleared at the end. Returns the computed count.
int RunFragmentBatch(FragmentBatch& batch, const std::array<std::string, 3>& notes, const std::string& outputPath,
                     const FragmentRunner& run);

// Cells of a chart of the batch, one per list entry at (N, Z) with half
// widths 0.5: the efficiency, or the final yield; the axis ranges reach 0.6
// beyond the outermost cells.
struct FragmentBatchChart {
  std::vector<double> n, z, values;
  double nLow = 0, nHigh = 0, zLow = 0, zHigh = 0;
};
FragmentBatchChart MakeFragmentBatchChart(const FragmentBatch& batch, bool finalYield);

}  // namespace zefa
