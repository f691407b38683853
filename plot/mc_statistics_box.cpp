/*
 * Turns the counters and rates into the text lines of the statistics box, in the order they are
 * added. Four lines open the list in every mode, then the mode picks what follows; catcher runs
 * return early with lines flagged for the second box. The efficiency modes 26 and 28 to 30 also
 * store the value they print in a global.
 */
#include "plot/mc_statistics_box.h"

#include <algorithm>
#include <cstdio>

namespace zefa {

namespace {

// The format must take exactly one double, which is why the integer rate is cast by the caller.
// Text beyond 63 characters is cut.
std::string Printed(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace

std::vector<McStatisticsLine> McStatisticsLines(int mode, const McCounters& counters, const McRates& rates) {
  using enum McStatisticsColour;
  std::vector<McStatisticsLine> lines = {
      {"SUM", kLightRed},
      {Printed("%.3e", counters.PassedTotal()), kBlack},
      {"CPU speed", kLightBlue},
      {mode == 28 ? Printed("%.2e pps", rates.average) : Printed("%.0f pps", static_cast<double>(rates.current)),
       kBlack},
  };
  std::string last;
  if (mode == 20) {
    last = Printed("Beam: %5.1e", rates.beamPerEvent * counters.PassedTotal());
  } else if (mode == 26 || (mode >= 28 && mode <= 30)) {
    gLastMCEfficiency = counters.Efficiency();
    last = Printed("Eff:%8.3g%%", gLastMCEfficiency);
  } else if (mode == 27) {
    static constexpr const char* kCounted[] = {"Reaction rate", "Fragments (@catcher)", "Projectile(@catcher)"};
    lines.push_back({Printed("Eff(+bounds):%8.3g%%", rates.boundedEfficiency), kWhite});
    // The clamp keeps the index inside the three texts: a kind of 5 reads as 2.
    lines.push_back({kCounted[std::clamp(rates.catcherKind, 0, 2)], kCatcherKind, true});
    lines.push_back({Printed("%8.3g pps", rates.stoppedRate), kWhite, true});
    lines.push_back({"Survived (no bounds)", kCatcherSurvived, true});
    lines.push_back({Printed("%8.3g %%", rates.survived), kWhite, true});
    return lines;
  }
  lines.push_back({last, kWhite});
  const bool rateBlock = mode >= 28 && mode <= 30 && rates.summedRate > 0 && counters.tried > 0 && rates.crossSections;
  if (!rateBlock) return lines;
  const double tried = std::max(counters.TriedTotal(), 1.0);
  lines.push_back({"Rate (pps)", kRateTitle});
  // The summed rate scaled by the passed share: 200 passed of 1000 tried at 5e4 pps print
  // 1.000e+04.
  lines.push_back({Printed("%.3e", counters.PassedTotal() * rates.summedRate / tried), kRateValue});
  if (rates.beamLine) lines.push_back({Printed("Beam: %5.1e", rates.beamPerEvent * counters.TriedTotal()), kRateBeam});
  return lines;
}

}  // namespace zefa
