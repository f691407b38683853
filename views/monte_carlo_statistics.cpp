/*
 * Writes a Monte Carlo run as text lines with fields at fixed columns. MonteCarloRunTotals
 * multiplies the transmissions of blocks and active gates, and MonteCarloStatisticsLines prints
 * that total, then the isotopes, the blocks and the gates. Both walk the line with ForRunBlocks,
 * from gTargetBlock to the run's last block. Isotope counts come from the run, but block and gate
 * counts are read from the blocks themselves at the time of the call.
 */
#include "views/monte_carlo_statistics.h"

#include <algorithm>
#include <cmath>

#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "foundation/calculated_fragment.h"
#include "foundation/tab_stops.h"
#include "foundation/text_format.h"
#include "settings/program_options.h"

namespace zefa {

namespace {

constexpr int kRuleWidth = 80;
constexpr int kShortRuleWidth = 40;
constexpr int kValueColumn = 30;

// Category labels of TransmissionStatistics stages 2..8.
constexpr const char* kCategoryLabels[] = {"Angular acceptance", "Matrix", "Slits", "NoReacted",
                                           "NoStopped", "Q-state", "Inside of bounds"};

std::string WithoutDollars(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), '$'), text.end());
  return text;
}

// The width includes the two style characters of the prefix: 80 gives 78 blanks after them.
std::string Rule(const char* prefix, int width) { return prefix + std::string(width - 2, ' '); }

// A line of fields written at their columns over blanks.
class Line {
 public:
  explicit Line(std::string prefix) : text_(std::move(prefix)) {}
  Line& Put(std::size_t column, const std::string& text) {
    // Pads with blanks up to the field but never shortens the line, so fields may be put in any
    // order and a later one overwrites what lies at its columns.
    if (text_.size() < column + text.size()) text_.resize(column + text.size(), ' ');
    text_.replace(column, text.size(), text);
    return *this;
  }
  std::string Take() { return std::move(text_); }

 private:
  std::string text_;
};

// 100 with one decimal, above 1 with two, else four.
std::string PercentText(double v) { return Format(v == 100 ? "%.1f%%" : v > 1 ? "%.2f%%" : "%.4f%%", v); }

// The last block is visited before the walk stops. If it is not met, the walk goes on to the end
// of the chain.
template <typename Visit>
void ForRunBlocks(const MonteCarloRun& run, Visit visit) {
  const BLOCK* last = run.LastBlock();
  if (last == nullptr) return;  // the run's block left the line: its counts are no block's
  for (BLOCK* b = gTargetBlock; b != nullptr; b = b->NextEnabledNotFit()) {
    visit(*b);
    if (b == last) break;
  }
}

std::string IsotopeLine(const MonteCarloRun& run, int j) {
  const Ccalc& n = run.Isotope(j);
  const int p = run.PassedRays(j), g = run.GeneratedRays(j);
  Line line("  ");
  line.Put(0, Format(" #%d", j)).Put(8, n.GetText(0)).Put(15, Format("%d", p)).Put(25, Format("%d", g));
  // An isotope without generated rays keeps the transmission and error columns blank, which also
  // avoids a division by zero.
  if (g > 0) {
    const double t = 100.0 * p / g;
    // The error is the square root of the passed count over the generated count; no passed rays
    // count as one, so the error stays above zero. With p = 25 and g = 200 the line shows 12.50%
    // and 2.5%; with p = 0 it shows 0% and 0.50%.
    const double e = std::sqrt(std::max(p, 1)) / g * 100;
    line.Put(36, t == 0 ? std::string("0%") : PercentText(t)).Put(44, "(+/-");
    line.Put(48, Format(e == 0 ? "%0.f%%" : e == 100 ? "%.0f%%" : e > 1 ? "%.1f%%" : "%.2f%%", e) + ")");
  }
  line.Put(57, Format("%d", n.GetZ())).Put(61, Format("%d", n.GetN())).Put(66, Format("R%d", n.GetMechanism()));
  for (int k = 0; k < n.GetChargeStateCount(); ++k) line.Put(72 + 5 * k, Format("%d+", n.GetChargeState(k)));
  return line.Take();
}

void AddBlockLines(const BLOCK& b, std::vector<std::string>& lines) {
  const TransmissionStatistics& s = const_cast<BLOCK&>(b).Statistics();
  lines.push_back(Rule("-_", kShortRuleWidth));
  lines.push_back(Line("__").Put(2, b.GetLabel()).Put(kValueColumn, PercentText(s.Percent(1))).Take());
  const bool matter = b.IsMatter() || b.IsGasFilledSeparator();
  // Runs parallel to kCategoryLabels, both indexed by stage minus 2, so a change of order must be
  // made in both. The matrix stage counts if it changed the number of rays, and three stages apply
  // to matter or a gas-filled separator.
  const bool shown[] = {b.IsOptical(), s.Passed(3) != s.Passed(0), true, matter, matter, matter,
                        gOptions->McOutsideCikl != 0};
  for (int k = 2; k <= 8; ++k) {
    const double v = s.Percent(k);
    // A stage that lost nothing, at 100%, gets no line.
    if (shown[k - 2] && v < 100)
      lines.push_back(Line("  ").Put(3, kCategoryLabels[k - 2]).Put(kValueColumn, PercentText(v)).Take());
  }
}

}  // namespace

MonteCarloTotals MonteCarloRunTotals(const MonteCarloRun& run) {
  MonteCarloTotals totals;
  if (run.LastBlock() == nullptr) {  // the run's block left the line: the isotopes' own counts
    for (int j = 0; j < run.IsotopeCount(); ++j) {
      totals.passed += run.PassedRays(j);
      totals.generated += run.GeneratedRays(j);
    }
    totals.transmission = totals.generated > 0 ? 100.0 * totals.passed / totals.generated : 0;
    return totals;
  }
  // Starts from 100 and takes each percentage as a factor: blocks of 50% and 40% give 100 x 0.5 x
  // 0.4 = 20.
  ForRunBlocks(run, [&](BLOCK& b) { totals.transmission *= 0.01 * b.Statistics().Percent(1); });
  for (int i = 0; i < BLOCK_Cible::kGateCount; ++i)
    if (run.GateActive(i)) totals.transmission *= 0.01 * gTargetBlock->GateStatistics(i).Percent(1);
  totals.generated = gTargetBlock->Statistics().Passed(0);
  // Derived from the product, not summed over isotopes, so it can differ from the sum of the rows
  // below: 1000 rays at 20% give 200.
  totals.passed = static_cast<int>(totals.generated * totals.transmission * 0.01);
  return totals;
}

std::vector<std::string> MonteCarloStatisticsLines(const MonteCarloRun& run) {
  const MonteCarloTotals totals = MonteCarloRunTotals(run);
  std::vector<std::string> lines = {"", "_-" + WithoutDollars(run.Title()), ""};
  for (int i = 0; i < 3; ++i) {
    const std::string note = run.Note(i);
    if (!note.empty()) lines.push_back((i == 2 ? "__" : "  ") + WithoutDollars(note));
  }
  lines.push_back("");
  lines.push_back(Rule("- ", kRuleWidth));
  lines.push_back("_-              N of      N of                                   Reac-");
  lines.push_back("_-#     Ion    Passed    Initial    Transmission         Z   N   tion   Q1   Q2  ...");
  // The columns 15, 25 and 36 are those of IsotopeLine, so the totals stand above the isotopes'
  // values.
  lines.push_back(Line("_+All")
                      .Put(15, Format("%d", totals.passed))
                      .Put(25, Format("%d", totals.generated))
                      .Put(36, PercentText(totals.transmission))
                      .Take());
  for (int j = 0; j < run.IsotopeCount(); ++j) lines.push_back(IsotopeLine(run, j));
  lines.push_back(Rule("- ", kRuleWidth));
  lines.push_back("");
  ForRunBlocks(run, [&](BLOCK& b) {
    // Leaves the lambda for this block alone and the walk continues. A stripper without thickness
    // is not listed, though its percentage still enters the totals.
    if (&b == gStripperBlock && gStripperBlock->MaterialThickness() <= 0) return;
    AddBlockLines(b, lines);
  });
  for (int i = 0; i < BLOCK_Cible::kGateCount; ++i) {
    if (!run.GateActive(i)) continue;
    lines.push_back(Rule("--", kShortRuleWidth));
    lines.push_back(Line("_-")
                        .Put(2, Format("Filter-gate %d", i + 1))
                        .Put(kValueColumn, PercentText(gTargetBlock->GateStatistics(i).Percent(1)))
                        .Take());
  }
  // Done last, on whole lines, so tab stops are counted with the style characters included.
  for (std::string& line : lines) ExpandTabs(line);
  return lines;
}

}  // namespace zefa
