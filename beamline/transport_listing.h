#pragma once
// The matrices of a block printed in the style of the TRANSPORT code: first
// order, the six second-order matrices (lower triangles), and the listed terms
// of third and higher order with their COSY exponent codes.

#include <string>
#include <vector>

#include "beamline/optical_block.h"

namespace zefa {

// Coordinate letters x, a, y, b, l, delta of the listing.
inline constexpr char kTransportLetters[] = "XTYFLD";

// "   0         " for exactly 0, else "  %+-11.4e".
std::string TransportElement(double v);
// "k-dddddd": the output coordinate (1..5), then the power of each input.
std::string CosyCode(const HighOrderElement& term);

struct TransportListingInput {
  std::string label;
  bool local = true;      // "LOCAL" or "GLOBAL"
  int unit = kUnitCm;     // of the matrices given; the terms are converted to it
  const MATRIX* first = nullptr;
  const SecondOrderMap* second = nullptr;  // null: no second-order section
  const HighOrderList* terms = nullptr;  // null: no section of higher orders
};

// The lines of the listing; the first is also the window's caption.
std::vector<std::string> TransportListing(const TransportListingInput& input);

}  // namespace zefa
