/*
 * Turns a block's transfer matrices into text lines of fixed column width. TransportListing writes
 * the first order, then the second order and the higher terms as far as the input supplies them.
 * AberrationListing scales the matrices by the beam sizes, passes them through TransportListing,
 * replaces the caption and appends a table of the largest elements. Matrix elements go through
 * TransportElement, which keeps the columns aligned.
 */
#include "beamline/transport_listing.h"

#include <array>
#include <cmath>

#include "beamline/fit_constraint_line.h"
#include "foundation/text_format.h"

namespace zefa {

namespace {

const std::string kRule(87, '-');
const std::string kTitleIndent(24, ' ');

void AddTitle(std::vector<std::string>& lines, const char* title) {
  lines.push_back(" ");
  lines.push_back(kTitleIndent + title);
  lines.push_back(" ");
}

}  // namespace

// All three forms are 13 characters wide for two-digit exponents, so columns line up; a changed
// padding has to be matched in the others.
std::string TransportElement(double v, bool exactOne) {
  if (v == 0) return "   0         ";
  if (exactOne && v == 1) return "   1         ";
  return Format("  %+-11.4e", v);
}

// Counts how often each coordinate occurs among the factors. Output 0 with factors 0, 5, 5 gives
// "1-100002": x to the first power, delta squared. Factors outside the six coordinates are
// skipped.
std::string CosyCode(const HighOrderElement& term) {
  std::string code = "0-000000";
  code[0] = static_cast<char>('1' + term.output);
  for (int k = 0; k < term.order && k < static_cast<int>(term.factors.size()); ++k)
    if (term.factors[k] >= 0 && term.factors[k] < kPhaseSpaceSize) ++code[2 + term.factors[k]];
  return code;
}

// input.first must point to a matrix, as it is read without a test. The higher terms are printed
// only if second is given too, since a null second returns early.
std::vector<std::string> TransportListing(const TransportListingInput& input) {
  std::vector<std::string> lines;
  if (input.blockLine)
    lines.push_back(Format("Block: \"%s\"    Matrices: \"%s\"", input.label.c_str(), input.local ? "LOCAL" : "GLOBAL"));
  else
    lines.insert(lines.end(), {" ", kRule, " "});
  lines.push_back(std::string(59, ' ') + Format("transport format [%cm-mrad]", input.unit == kUnitCm ? 'c' : 'm'));
  AddTitle(lines, "* TRANSFORM 1 *");
  for (int i = 0; i < kPhaseSpaceSize; ++i) {
    std::string row = Format("  %d [%c]:  ", i + 1, kTransportLetters[i]);
    for (int j = 0; j < kPhaseSpaceSize; ++j) row += TransportElement((*input.first)(i, j), input.exactOnes);
    lines.push_back(row);
  }
  lines.push_back(" ");
  lines.push_back(kRule);
  if (input.second == nullptr) {
    lines.push_back(" ");
    return lines;
  }
  AddTitle(lines, "* TRANSFORM 2 *");
  for (int k = 0; k < kPhaseSpaceSize; ++k) {
    if (k > 0) lines.push_back(kRule);
    const MATRIX& t = (*input.second)[k];
    for (int q = 0; q < kPhaseSpaceSize; ++q) {
      std::string row = Format("  %d   %d:  ", k + 1, q + 1);
      // Only the lower triangle is read, so callers need not fill elements with j > q.
      for (int j = 0; j <= q; ++j) row += TransportElement(t(q, j));
      lines.push_back(row);
    }
  }
  if (input.terms == nullptr) return lines;
  lines.push_back(kRule);
  AddTitle(lines, "* TRANSFORM 3 and higher *");
  lines.push_back("          N   Order  Parameter   COSY        value");
  int number = 0;
  // Each term is taken by value because SetLengthUnit changes it, and the caller's list must keep
  // its own unit.
  for (HighOrderElement term : *input.terms) {
    term.SetLengthUnit(input.unit);
    std::string factors(6, ' ');
    for (int k = 0; k < term.order && k < 6; ++k)
      if (term.factors[k] >= 0 && term.factors[k] < kPhaseSpaceSize) factors[k] = kTransportLetters[term.factors[k]];
    const int output = term.output >= 0 && term.output < kPhaseSpaceSize ? term.output : 0;
    lines.push_back(Format("          %-3d  %d     %c / ", ++number, term.order, kTransportLetters[output]) + factors +
                    Format("  %s   %+-11.4e", CosyCode(term).c_str(), term.coefficient));
  }
  return lines;
}

namespace {

// The largest magnitude and its index; the first of equal ones is kept.
struct Largest {
  int index = 0;
  double value = 0;
  // Magnitudes are compared but the signed value is stored. The strict comparison keeps the first
  // of equal ones, and a row of zeros leaves index 0, printed as 00 or 000.
  void Offer(int i, double v) {
    if (std::fabs(v) > std::fabs(value)) index = i, value = v;
  }
};

}  // namespace

std::vector<std::string> AberrationListing(const std::string& label, int unit, const MATRIX& first,
                                           const SecondOrderMap& second, const BEAM& beam) {
  OPTICAL_MATRIX weightedFirst;
  SecondOrderMap weightedSecond;
  std::array<Largest, kPhaseSpaceSize> largestFirst, largestSecond;
  for (int i = 0; i < kPhaseSpaceSize; ++i)
    for (int j = 0; j < kPhaseSpaceSize; ++j) {
      // Weighting by the beam size gives each element's contribution at the beam's edge: a
      // coefficient of 0.5 with a size of 4 counts as 2.
      weightedFirst(i, j) = first(i, j) * beam[j];
      largestFirst[i].Offer((i + 1) * 10 + j + 1, weightedFirst(i, j));
    }
  for (int k = 0; k < kPhaseSpaceSize; ++k)
    for (int i = 0; i < kPhaseSpaceSize; ++i)
      for (int j = 0; j <= i; ++j) {
        weightedSecond[k](i, j) = second[k](i, j) * beam[j] * beam[i];
        // The index packs one-based digits, output first: k = 0, j = 1, i = 5 gives 126. As j
        // never exceeds i, the last two digits do not descend.
        largestSecond[k].Offer((k + 1) * 100 + (j + 1) * 10 + i + 1, weightedSecond[k](i, j));
      }

  TransportListingInput input;
  input.label = label;
  input.unit = unit;
  input.first = &weightedFirst;
  input.second = &weightedSecond;
  std::vector<std::string> lines = TransportListing(input);
  // This relies on blockLine keeping its default of true, which makes the first line the caption;
  // otherwise a blank line would be overwritten and the rule would stay.
  lines.front() = Format("Block: \"%s\"    Aberrations (Elements normalized on Phase Space)", label.c_str());
  lines.insert(lines.begin() + 1,
               {std::string(20, ' ') + "1st order : (a/b)*beam(b); 2nd order: (a/b/c)*beam(b)*beam(c)", " "});
  // With terms left null, the listing ends right after the last second-order row, so the
  // separating rule is added here.
  lines.insert(lines.end(), {" ", kRule, " ", "        *  Aberration analysis  *    (Absolute largest value)", " ",
                             "       :     1st order        |     2nd order       |",
                             "       : index     value      |  index     value    |   status",
                             kRule});
  for (int i = 0; i < kPhaseSpaceSize; ++i) {
    const Largest& h1 = largestFirst[i];
    const Largest& h2 = largestSecond[i];
    lines.push_back(Format("  %d [%c]:  %02d     %+8.2e    |   %03d    %+8.2e  |  %s", i + 1, kTransportLetters[i],
                           h1.index, h1.value, h2.index, h2.value,
                           AberrationStatus(std::fabs(h1.value), std::fabs(h2.value))));
  }
  return lines;
}

}  // namespace zefa
