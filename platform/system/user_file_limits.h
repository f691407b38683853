#pragma once
// The largest file each kind of user file may be. A reader refuses a larger
// file before reading any of it, so a wrong or endless file (a device, a huge
// log chosen by mistake) costs neither time nor memory. Each limit is far above
// the largest real file of its kind.

#include <cstddef>

namespace zefa {

inline constexpr std::size_t kMiB = std::size_t{1} << 20;

// Spectra: the largest matrix (2^26 cells) as 8-byte values, or as text with
// a line of up to 30 characters per cell.
inline constexpr std::size_t kSpectrumFileLimit = std::size_t{2048} * kMiB;
// Rays files and input rays: millions of rays, one line of about 150 characters each.
inline constexpr std::size_t kRaysFileLimit = std::size_t{2048} * kMiB;
// Initial sets of the evaporation (CSEV): one line per nucleus and excitation bin.
inline constexpr std::size_t kCsevFileLimit = 256 * kMiB;
// Isotope lists and batch beam lists: one line per nucleus or beam.
inline constexpr std::size_t kIsotopeListFileLimit = 16 * kMiB;
inline constexpr std::size_t kBeamListFileLimit = 16 * kMiB;
// Contours, peak lists, calibrations, efficiencies, colour classes and compound
// dictionaries: hundreds to thousands of lines.
inline constexpr std::size_t kContourFileLimit = 16 * kMiB;
inline constexpr std::size_t kPeakListFileLimit = 16 * kMiB;
inline constexpr std::size_t kCalibrationFileLimit = 16 * kMiB;
inline constexpr std::size_t kEfficiencyFileLimit = 16 * kMiB;
inline constexpr std::size_t kColourClassFileLimit = 16 * kMiB;
inline constexpr std::size_t kCompoundDictionaryFileLimit = 16 * kMiB;
// Outside mass tables: one line per nucleus, some ten thousand lines.
inline constexpr std::size_t kMassTableFileLimit = 16 * kMiB;
// Transfer matrices (a 6 x 6 grid) and transfer maps up to fifth order.
inline constexpr std::size_t kMatrixFileLimit = 1 * kMiB;
inline constexpr std::size_t kMapFileLimit = 16 * kMiB;
// dBase tables: the nuclide tables with all their records.
inline constexpr std::size_t kTableFileLimit = 256 * kMiB;
// Beam-line decks to import: a few hundred cards.
inline constexpr std::size_t kTransportDeckLimit = 4 * kMiB;
// Text files shown in a list window (results, logs): only the first lines are shown.
inline constexpr std::size_t kShownTextFileLimit = 64 * kMiB;
// Excitation functions: one energy and cross section per line.
inline constexpr std::size_t kExcitationFileLimit = 4 * kMiB;
// Settings printouts of the separator: some hundred lines.
inline constexpr std::size_t kSettingsPrintoutFileLimit = 4 * kMiB;

}  // namespace zefa
