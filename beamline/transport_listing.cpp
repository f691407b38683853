#include "beamline/transport_listing.h"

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

std::string TransportElement(double v) { return v == 0 ? "   0         " : Format("  %+-11.4e", v); }

std::string CosyCode(const HighOrderElement& term) {
  std::string code = "0-000000";
  code[0] = static_cast<char>('1' + term.output);
  for (int k = 0; k < term.order && k < static_cast<int>(term.factors.size()); ++k)
    if (term.factors[k] >= 0 && term.factors[k] < kPhaseSpaceSize) ++code[2 + term.factors[k]];
  return code;
}

std::vector<std::string> TransportListing(const TransportListingInput& input) {
  std::vector<std::string> lines;
  lines.push_back(Format("Block: \"%s\"    Matrices: \"%s\"", input.label.c_str(), input.local ? "LOCAL" : "GLOBAL"));
  lines.push_back(std::string(59, ' ') + Format("transport format [%cm-mrad]", input.unit == kUnitCm ? 'c' : 'm'));
  AddTitle(lines, "* TRANSFORM 1 *");
  for (int i = 0; i < kPhaseSpaceSize; ++i) {
    std::string row = Format("  %d [%c]:  ", i + 1, kTransportLetters[i]);
    for (int j = 0; j < kPhaseSpaceSize; ++j) row += TransportElement((*input.first)(i, j));
    lines.push_back(row);
  }
  lines.push_back(" ");
  if (input.second != nullptr) {
    lines.push_back(kRule);
    AddTitle(lines, "* TRANSFORM 2 *");
    for (int k = 0; k < kPhaseSpaceSize; ++k) {
      if (k > 0) lines.push_back(kRule);
      const MATRIX& t = (*input.second)[k];
      for (int q = 0; q < kPhaseSpaceSize; ++q) {
        std::string row = Format("  %d   %d:  ", k + 1, q + 1);
        for (int j = 0; j <= q; ++j) row += TransportElement(t(q, j));
        lines.push_back(row);
      }
    }
  }
  if (input.terms == nullptr) return lines;
  lines.push_back(kRule);
  AddTitle(lines, "* TRANSFORM 3 and higher *");
  lines.push_back("          N   Order  Parameter   COSY        value");
  int number = 0;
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

}  // namespace zefa
