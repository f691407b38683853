#pragma once
// The peak search as a whole: the input spectrum read row by row inside the
// search window, every row searched for peaks, the row peaks chained into
// two-dimensional peaks, the peak list written as a result file (".bir") and,
// on request, a model spectrum of Gaussians at the found peaks.

#include <functional>
#include <memory>
#include <string>

#include "numerics/distribution2.h"
#include "tools/spectra/bi_search_state.h"

namespace zefa {

class TMyGauge;

// The counts the search reports as it goes (-1: not known yet).
struct BiProgress {
  int line = 0;
  int rowPeaks = 0;
  int newPeaks = 0;
  int chains = -1;
  int splitPeaks = -1;
  int finalPeaks = -1;
  bool summary = false;
};

// What a finished search found: the peaks listed in the result file, the
// total area and the area-weighted widths (2D: of the good peaks; 1D: of the
// row peaks, meanWidth).
struct BiSearchSummary {
  int peaks = 0;
  double totalArea = 0;
  double meanWidth = 0;
  double meanSigx = 0;
  double meanSigy = 0;
};

// What the peak-search dialog hands to a search.
struct BiSearchContext {
  G_spectre* input = nullptr;
  G_spectre* output = nullptr;  // the model spectrum's file and format
  std::string resultPath;       // the peak list
  SpectrumAxes axes;            // sizes and ranges of a VOTH binary input (its header holds none)
  bool createOutput = false;    // cleared when the model spectrum cannot be written
  std::unique_ptr<distribution2> modelCurve;  // replaced by the 1D model
  TMyGauge* gauge = nullptr;                  // a gauge of the search's own when none
  std::function<void(const BiProgress&)> progress;
  BiSearchSummary summary;  // set by a search that wrote its result file
};

enum BiSearchResult : int {
  kBiSearchDone = 1,
  kBiLeadingRowsUnread = -1,
  kBiRowUnread = -2,  // also: input header unreadable, result file not opened
  kBiNoRowPeak = -3,
  kBiSearchStopped = -4,  // Escape: no result file
};

// Runs a search with the settings (held values outside their ranges are
// brought back to the nearest sound value). The window is the settings'
// window within the spectrum.
int RunBiSearch(BiSearchContext& context, const BiSettings& settings = gBiSettings);

// The result file's lines.
std::string BiResultHeader2D();
std::string BiResultLine2D(int index, const BiPeak& peak);
std::string BiResultHeader1D();
std::string BiResultLine1D(int index, const BiLinePeak& peak);

}  // namespace zefa
