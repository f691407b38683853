// The text exports of a plot: curve table, cell table, spot table, peak file
// and the statistics table of the curves.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <cstdio>
#include <string>

#include "foundation/constants.h"
#include "foundation/number_text.h"
#include "foundation/text_format.h"
#include "platform/system/atomic_file_writer.h"
#include "platform/system/user_channel.h"
#include "plot/curve_sampling.h"
#include "plot/my_plot.h"
#include "plot/peak_list.h"

namespace zefa {

namespace {

void Write(std::FILE* file, const std::string& text) { std::fputs(text.c_str(), file); }

// "! title" and "! note" lines of the cell and spot exports.
void WriteTitleAndNotes(std::FILE* file, const char* title, ExportNotes notes) {
  if (title) Write(file, Format("! %s\n", title));
  for (int i = 0; i < 3; ++i) {
    if (notes && notes[i]) Write(file, Format("! %s\n", notes[i]));
  }
}

// GetN is the index of the last point, so 0 still means one point and a negative value means an
// empty curve.
bool HasPoints(const PlotCurve& curve) { return curve.visible && curve.curve && curve.curve->GetN() >= 0; }

}  // namespace

// Simple lines and event spectra print the curves' own points, with an x column for each curve.
// Other drawing methods sample the curves at common x values over the visible axis.
int TMyPlot::WriteCurvesText(std::FILE* file) const {
  std::string text;
  std::vector<const PlotCurve*> shown;
  for (const PlotCurve& curve : curves_) {
    if (HasPoints(curve)) shown.push_back(&curve);
  }
  if (drawMethod_ == kDrawSimpleLine || mode_ == kPlotEventSpectrum) {
    int rows = -1;
    // Runs over curves_ rather than shown so that the number after the axis title stays the
    // curve's place in the plot: with the first of three hidden, the titles end in 2 and 3.
    for (std::size_t c = 0; c < curves_.size(); ++c) {
      const PlotCurve& curve = curves_[c];
      if (!HasPoints(curve)) continue;
      rows = std::max(rows, curve.curve->GetN());
      text += xTitle_;
      if (curves_.size() > 1) text += Format("%d", static_cast<int>(c) + 1);
      const std::string name = curve.name == " " ? "Y" : curve.name;
      text += "\t" + name + "\t";
      // The error column depends on yErrors alone, and the row loop below has to add its columns
      // by the same test to stay under this heading.
      if (curve.yErrors) text += Format("ERR_%s\t", name.c_str());
    }
    text += "\n";
    for (int k = 0; k <= rows; ++k) {
      for (const PlotCurve* curve : shown) {
        const distribution2& d = *curve->curve;
        // A curve shorter than the longest one fills its columns with dashes, so that the columns
        // after it stay in place.
        if (k > d.GetN()) {
          text += "-\t-\t";
        } else {
          text += Format("%f\t", d.GetXAt(k));
          // The absent marker is tested before the weight is applied, since the product would no
          // longer equal it.
          text += d.GetValue(k) == kAbsentValue ? "-\t" : Format("%-10g\t", d.GetValue(k) * curve->weight);
        }
        if (!curve->yErrors) continue;
        const bool hasError = k <= d.GetN() && k <= curve->yErrors->GetN() && curve->yErrors->GetValue(k) > 0;
        text += hasError ? Format("%-10g\t", curve->yErrors->GetValue(k)) : "-\t";
      }
      text += "\n";
    }
  } else {
    text += xTitle_;
    for (const PlotCurve* curve : shown) text += "\t" + curve->name;
    text += "\n";
    const double low = scale_.XLowValue();
    const double high = scale_.XHighValue();
    // The first shown curve sets the density of the table. The minimum of 1 keeps the divisor of
    // the step above zero when nothing is shown or that curve has a single point.
    const int n = shown.empty() ? 1 : std::max(1, shown.front()->curve->GetN());
    // Halves the spacing that n intervals would give: n = 100 over an axis from 0 to 50 makes
    // steps of 0.25 and 201 rows.
    const double step = (high - low) / (2 * n);
    const int order = drawMethod_ + 1;
    // Built in the order of shown, because the row loop pairs the two by index.
    std::vector<CurveSampler> samplers;
    for (const PlotCurve* curve : shown) samplers.emplace_back(*curve, mode_ == kPlotPointCurves);
    for (int s = 0; s <= 2 * n; ++s) {
      const double x = low + s * step;
      text += Format("%f", x);
      for (std::size_t c = 0; c < shown.size(); ++c) {
        const double v = samplers[c].At(x, order, false) * shown[c]->weight;
        // Zero, negative and NaN samples become a dash.
        text += v > 0 ? Format("\t%-10g", v) : "\t-";
      }
      text += "\n";
    }
  }
  Write(file, text);
  return 1;
}

int TMyPlot::WriteCellsText(std::FILE* file, const char* title, ExportNotes notes) const {
  WriteTitleAndNotes(file, title, notes);
  Write(file, "! \t" + xTitle_ + "\t" + yTitle_ + "\tValue" + Format(" [%s]", unit_.c_str()) + "\n");
  for (const PlotCell& cell : cells_) {
    if (cell.value != kAbsentValue) Write(file, Format("%.5g\t%.5g\t%.7g\n", cell.x, cell.y, cell.value));
  }
  return 1;
}

int TMyPlot::WritePeaksText(std::FILE* file, const char* title, ExportNotes notes) const {
  WriteTitleAndNotes(file, title, notes);
  std::string heading = "N\t ion\t";
  for (const std::string* axis : {&xTitle_, &yTitle_}) {
    // An axis without a title still adds two tabs, so the value heading stays over its column.
    heading += axis->empty() ? std::string("\t\t") : Format("%s\tSigma\t", axis->c_str());
  }
  Write(file, heading + "Value (pps)\n");
  for (std::size_t i = 0; i < peaks_.size(); ++i) {
    const PlotPeak& p = peaks_[i];
    // Skipped peaks still use up a number: if the second of three is not good, the rows are
    // numbered 1 and 3.
    if (!p.good || p.xMean == kAbsentValue || p.yMean == kAbsentValue) continue;
    Write(file, Format("%d\t%s\t%12.5g\t%12.5g\t%12.5g\t%12.5g\t%11.4g\n", static_cast<int>(i) + 1, p.name.c_str(),
                       p.xMean, p.xSigma, p.yMean, p.ySigma, p.shown));
  }
  return 1;
}

bool TMyPlot::WritePeakFile() {
  peaksModified_ = false;
  if (peakFile_.empty()) return false;
  // The peaks are checked before the file is opened, so a bad one stops the save before any
  // output. A comma or line break inside a text would break up the fields of its row. The first
  // fault found ends the check.
  for (const PlotPeak& p : peaks_) {
    const double numbers[] = {p.shown, p.amplitude, p.xMean, p.yMean, p.xSigma, p.ySigma};
    std::string fault;
    if (!std::all_of(std::begin(numbers), std::end(numbers), [](double x) { return std::isfinite(x); }))
      fault = "a value of peak \"" + p.label + "\" is not a finite number.";
    else if (!IsPeakFileText(p.label) || !IsPeakFileText(p.name))
      fault = "the label or name of peak \"" + p.label + "\" holds a comma or a line break.";
    if (fault.empty()) continue;
    User().MessageBox("Not saved: " + fault, peakFile_, mb::kOk | mb::kIconError);
    return false;
  }
  AtomicFileWriter output(peakFile_);
  std::FILE* file = output.Stream();
  if (!file) return false;
  Write(file, " N ,   Area   ,   Amp   ,  xmean ,  ymean ,  Sigx  ,  Sigy  , nb,   Name,  Good");
  // Two passes put the good peaks first and the others after them, each group in list order.
  for (const bool accepted : {true, false}) {
    for (const PlotPeak& p : peaks_) {
      if (p.good != accepted) continue;
      // The line break leads the row because the heading is written without one; the last row
      // therefore ends without a break.
      Write(file, Format("\n%s,%10s,%9s,%8s,%8s,%8s,%8s,%3d, %s,  %d", p.label.c_str(),
                         ExactNumberText("%.1f", p.shown).c_str(), ExactNumberText("%.1f", p.amplitude).c_str(),
                         ExactNumberText("%.1f", p.xMean).c_str(), ExactNumberText("%.1f", p.yMean).c_str(),
                         ExactNumberText("%.2f", p.xSigma).c_str(), ExactNumberText("%.2f", p.ySigma).c_str(),
                         p.members, p.name.c_str(), accepted ? 1 : 0));
    }
  }
  return output.Commit() == FileReplaceResult::kWritten;
}

std::vector<std::string> TMyPlot::StatisticsLines() const {
  constexpr int kTableWidth = 184;
  constexpr std::size_t kValuesColumn = 22;
  const std::string dashes(kTableWidth, '-');
  std::vector<std::string> lines = {
      dashes,
      "N |   distribution    |   x-mean    |    x-max    |   y-max   |StDeviation|   FWHM    |     area   "
      "|SumOfCounts| Pfit-xmax | P: -varnc | P: +varnc |  Median   | M: -varnc | M: +varnc ",
      dashes};
  for (std::size_t k = 0; k < curves_.size(); ++k) {
    const PlotCurve& curve = curves_[k];
    // The constness of the method does not reach through the pointer, which is what lets it reset
    // the statistics of the distribution.
    distribution2& d = *curve.curve;
    if (curve.weight == kAbsentValue || d.Integral() == 0) continue;
    std::string row = Format("%02d| ", static_cast<int>(k) + 1) + " ";
    for (const char c : curve.name) {
      if (c != '$') row += c;
    }
    // Pads or cuts the row to a fixed width. Up to curve 99 the number and its separators take 5
    // of the 22 characters, which leaves 17 for the name.
    row.resize(kValuesColumn, ' ');
    d.ResetStatistics();
    const double w = curve.weight;
    double peakX = 0;
    // These calls receive the address of peakX and so stand before the formatting: the order in
    // which the arguments of one call are evaluated is not specified.
    const double peakLeft = d.LeftSigma(1, &peakX);
    const double peakRight = d.RightSigma(3, &peakX);
    double median = 0;
    const double medianLeft = d.LeftSigma(2, &median);
    const double medianRight = d.RightSigma(3, &median);
    // The weight scales the height, area and sum, while positions and widths do not depend on it.
    // The factor 2.3548 turns the sigma of a Gaussian into its full width at half maximum, so 10
    // gives 23.548.
    row += Format(
        "| %+9.4e | %+9.4e | %9.3e | %9.3e | %9.3e | %10.4e | %9.3e | %9.3e | %9.3e | %9.3e | %9.3e | %9.3e | "
        "%9.3e |",
        d.Mean(), d.PeakX(), d.MaxValue() * w, d.Sigma(), d.SigmaFromFWHM(nullptr) * 2.3548, d.Integral() * w,
        d.Sum() * w, peakX, peakLeft, peakRight, median, medianLeft, medianRight);
    lines.push_back(row);
  }
  return lines;
}

}  // namespace zefa
