#pragma once
// The plot windows of the peak search: the input spectrum, or the results of
// a search (the peak list of a two-dimensional search drawn as ellipses of 3
// sigmas, the model curve of a one-dimensional one), with the search window
// as marker bands and the sizes, totals and settings in the notes.

#include <string>

#include <QWidget>

#include "numerics/distribution2.h"
#include "tools/spectra/bi_search.h"
#include "tools/spectra/bi_settings.h"
#include "tools/spectra/spectrum_file.h"

namespace zefa {
class TGraph;
}

namespace zefa::ui {

// What a peak-search plot shows: the input and its records, the settings,
// and for the results the peak list's file, the search's summary and the 1D model curve.
struct BiPlotData {
  G_spectre& input;
  const SpectrumAxes& axes;
  const SpectrumRunHeader& header;
  const BiSettings& settings;
  const std::string& resultFile;
  const BiSearchSummary& summary;
  const distribution2* modelCurve = nullptr;
};

// The window, shown; null when the input spectrum cannot be read (the readers say why).
TGraph* PlotBiSpectrum(QWidget* parent, const BiPlotData& data, bool results);

// Note 1: the sizes, with the results the totals; note 2 (results only): the settings of the search.
std::string BiSizeNote(const BiPlotData& data, bool results);
std::string BiSettingsNote(const BiPlotData& data);

}  // namespace zefa::ui
