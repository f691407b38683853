#pragma once
// Model spectra of the peak search: Gaussians at the found peaks over the
// search window, written in the output descriptor's format kind (VOTH binary
// files with a blank text header, so that they read back).

#include "tools/spectra/bi_search_state.h"

namespace zefa {

class distribution2;

// Sum over the good 2D peaks within 3 sigma of each channel; false when the
// output cannot be opened or a binary row cannot be written.
bool WriteModelSpectrum2D(BiSearchState& state, G_spectre& output, const SpectrumRunHeader& header);
// Row peaks with area above level, within 3 sigma, added to the row and to
// the model curve; written when create is set. The create flag, cleared (with
// "Reading error!") when the output cannot be opened.
bool WriteModelSpectrum1D(BiSearchState& state, G_spectre& output, const SpectrumRunHeader& header,
                          distribution2& curve, bool create);

}  // namespace zefa
