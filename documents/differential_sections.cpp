#include "documents/differential_sections.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "foundation/constants.h"
#include "foundation/differential_cross_section.h"
#include "foundation/document_range.h"
#include "foundation/model_ranges.h"
#include "foundation/number_text.h"
#include "foundation/text_format.h"
#include "foundation/user_cross_sections.h"
#include "numerics/distribution2.h"
#include "documents/document_key.h"
#include "documents/document_text.h"

namespace zefa {

namespace {

constexpr double kLargestAngle = 180;
constexpr int kHeaderLines = 5;

// The value after the '=' of the line; nullopt without one.
std::optional<std::string_view> ValueOf(std::string_view line) {
  const std::size_t equal = line.find('=');
  if (equal == std::string_view::npos) return std::nullopt;
  return TrimRight(line.substr(equal + 1));
}

// A text value as written: blanks alone (one is written for an empty text) are the empty text,
// any other value is kept with its leading blanks (a comment read after its '!').
std::string TextOf(std::string_view value) {
  return value.find_first_not_of(' ') == std::string_view::npos ? std::string() : std::string(value);
}

// "%-7g", or with all the digits the value needs to read back unchanged.
std::string PointNumber(double value) {
  std::string text = Format("%-7g", value);
  if (std::strtod(text.c_str(), nullptr) != value) text = Format("%-7.17g", value);
  return text;
}

bool ReadSection(const DocumentText& document, std::size_t begin, std::size_t end) {
  if (end - begin < kHeaderLines) return false;
  std::optional<std::string_view> values[kHeaderLines];
  for (int i = 0; i < kHeaderLines; ++i)
    if (!(values[i] = ValueOf(document.Line(begin + i)))) return false;
  const int entry = ValueToInt(*values[0]);
  if (entry < 0 || entry >= gUserCrossSections->Count()) return false;
  const std::string ex(*values[3]);
  double ex1 = kAbsentValue;
  double ex2 = 0;
  ReadDoubleToken(ex2, ReadDoubleToken(ex1, ex.c_str()));
  const QuantityRange excitation = DocumentRange(kProductExcitationRange);
  if (!excitation.Contains(ex1) || !excitation.Contains(ex2)) return false;
  const int announced = ValueToInt(*values[4]);
  if (announced <= 1 || announced > kMaxDifferentialPoints) return false;
  if (announced > kMaxAngularPoints) ReportIgnoredAngularPoints(std::string(document.Line(begin - 1)), announced);
  const int m = std::min(announced, kMaxAngularPoints);

  std::vector<std::pair<double, double>> points(m);
  for (int i = 0; i < m; ++i) {
    points[i] = {kLargestAngle * i / (m - 1), 0};
    const std::size_t line = begin + kHeaderLines + i;
    if (line >= end) continue;
    const std::string text(document.Line(line));
    double angle = kAbsentValue;
    double value = kAbsentValue;
    ReadDoubleToken(value, ReadDoubleToken(angle, text.c_str()));
    if (angle >= 0 && angle <= kLargestAngle && value >= 0) points[i] = {angle, value};
  }
  DifCcross differential;
  differential.SetFileName(TextOf(*values[1]));
  differential.SetComment(TextOf(*values[2]));
  differential.SetExcitationInterval(ex1, ex2);
  differential.SetAngularTable(points);
  return gUserCrossSections->SetDifferentialAt(entry, &differential) == 1;
}

}  // namespace

std::string FormatDifferentialCrossSections() {
  std::string out;
  CSfile* u = gUserCrossSections;
  if (!u) return out;
  for (int e = 0, k = 0; e < u->Count(); ++e) {
    DifCcross* differential = u->GetEntryType(e) == 2 ? u->GetDifferential(e) : nullptr;
    distribution2* table = differential ? differential->GetOmegaDistribution() : nullptr;
    if (!table) continue;
    const std::string file = differential->GetFilePath(false);
    out += Format("\n[DiffCS%04d]\nCorrelatedTo=%d\nFilename=%s\nComment=%s\n", k++, e,
                  file.empty() ? " " : file.c_str(),
                  differential->GetComment().empty() ? " " : differential->GetComment().c_str());
    out += Format("Ex12 = %s %s\nNofPoints  = %d\n", ExactNumberText("%.3f", differential->GetExLow()).c_str(),
                  ExactNumberText("%.3f", differential->GetExHigh()).c_str(), table->GetN() + 1);
    for (int i = 0; i <= table->GetN(); ++i)
      out += PointNumber(table->GetXAt(i)) + " " + PointNumber(table->GetValue(i)) + "\n";
  }
  return out;
}

int ReadDifferentialCrossSections(const DocumentText& document, int count) {
  if (!gUserCrossSections) return 0;
  int attached = 0;
  for (int i = 0; i < count; ++i) {
    const std::optional<SectionLinesSpan> span = document.Find(Format("DiffCS%04d", i));
    if (span && ReadSection(document, span->begin, span->end)) ++attached;
  }
  return attached;
}

}  // namespace zefa
