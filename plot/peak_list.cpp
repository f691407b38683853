#include "plot/peak_list.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "plot/my_plot.h"
#include "platform/system/regular_file.h"
#include "platform/system/user_file_limits.h"

namespace zefa {

namespace {

// The text up to the next comma (leading blanks skipped); moves past the comma.
std::string TextField(const char*& p) {
  while (*p == ' ') ++p;
  const char* end = std::strchr(p, ',');
  if (!end) end = p + std::strcspn(p, "\r\n");
  std::string text(p, end);
  p = *end == ',' ? end + 1 : end;
  return text;
}

double NumberField(const char*& p) { return std::atof(TextField(p).c_str()); }

}  // namespace

std::vector<PlotPeak> ReadPeakFile(const std::string& path, int count) {
  std::vector<PlotPeak> peaks;
  const RegularFileStream file = OpenRegularFileStream(path, kPeakListFileLimit);
  if (!file) return peaks;
  char line[202];
  if (std::fgets(line, sizeof line, file.get())) {
    while (static_cast<int>(peaks.size()) < count && std::fgets(line, sizeof line, file.get())) {
      const char* p = line;
      PlotPeak peak;
      peak.label = TextField(p);
      peak.shown = NumberField(p);
      peak.amplitude = NumberField(p);
      peak.xMean = NumberField(p);
      peak.yMean = NumberField(p);
      peak.xSigma = NumberField(p);
      peak.ySigma = NumberField(p);
      peak.members = static_cast<int>(NumberField(p));
      peak.name = TextField(p);
      peak.good = static_cast<int>(NumberField(p)) == 1;
      peaks.push_back(std::move(peak));
    }
  }
  return peaks;
}

void LoadPeakList(TMyPlot& plot, int count, const std::string& path) {
  plot.SetPeaks(ReadPeakFile(path, count), kPlotPeaks);
  plot.SetPeakFile(path);
  if (!plot.Colours()) plot.ToggleColours();
}

int PeakUnderCursor(std::span<const PlotPeak> peaks, double x, double y, int rings, double zMin) {
  for (std::size_t i = 0; i < peaks.size(); ++i) {
    const PlotPeak& p = peaks[i];
    if (!p.good || p.shown < zMin) continue;
    if (std::fabs(x - p.xMean) <= rings * p.xSigma && std::fabs(y - p.yMean) <= rings * p.ySigma)
      return static_cast<int>(i);
  }
  return -1;
}

}  // namespace zefa
