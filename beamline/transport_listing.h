#pragma once
// The matrices of a block printed in the style of the TRANSPORT code: first
// order, the six second-order matrices (lower triangles), and the listed terms
// of third and higher order with their COSY exponent codes.

#include <string>
#include <vector>

#include "beamline/beam.h"
#include "beamline/optical_block.h"

namespace zefa {

// Coordinate letters x, a, y, b, l, delta of the listing.
inline constexpr char kTransportLetters[] = "XTYFLD";

// "   0         " for exactly 0, with exactOne "   1         " for exactly 1,
// else "  %+-11.4e".
std::string TransportElement(double v, bool exactOne = false);
// "k-dddddd": the output coordinate (1..5), then the power of each input.
std::string CosyCode(const HighOrderElement& term);

struct TransportListingInput {
  std::string label;
  bool local = true;      // "LOCAL" or "GLOBAL"
  int unit = kUnitCm;     // of the matrices given; the terms are converted to it
  const MATRIX* first = nullptr;
  const SecondOrderMap* second = nullptr;  // null: the listing ends after the first order
  const HighOrderList* terms = nullptr;  // null: no section of higher orders
  bool blockLine = true;   // opens with "Block: ..."; else with a rule between blank lines
  bool exactOnes = false;  // first-order elements of exactly 1 print "   1         "
};

// The lines of the listing; with the block line the first is also the window's caption.
std::vector<std::string> TransportListing(const TransportListingInput& input);

// The aberrations of a block for the beam (in the unit of the matrices): the
// listing with R(i, j) weighted by beam(j) and T(k | i j) by beam(i) beam(j),
// then for each output coordinate the largest weighted first- and second-order
// element (the first of equal ones) with their indices ij and kji and the
// status. The first line is also the window's caption.
std::vector<std::string> AberrationListing(const std::string& label, int unit, const MATRIX& first,
                                           const SecondOrderMap& second, const BEAM& beam);

}  // namespace zefa
